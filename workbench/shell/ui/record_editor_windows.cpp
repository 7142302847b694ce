/*
 * Builds the modal editors for a surface and a dimension and moves values between their controls
 * and a plain state object. Tables pairing a line edit with a state text drive both directions, so
 * showing and reading agree on the fields; radio groups travel as the index of the checked button.
 * The accept button ends a dialog with code 6, the other button rejects it. The surface editor
 * works on the state passed to it, while the dimension editor keeps its own copy, which a type
 * click and the final check work on before the window closes.
 */
#include "workbench/shell/ui/record_editor_windows.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

namespace vz::shell::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

// Button ids are the positions in items, so checkedId can be stored as an index; with 3 columns
// item 4 lands in row 1, column 1. The box is the buttons' parent, which is how showState reaches
// it.
QButtonGroup* radioGroup(QWidget* parent, QLayout* into, const QString& caption, const QStringList& items,
                         int columns) {
  auto* box = new QGroupBox(caption, parent);
  auto* grid = new QGridLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    group->addButton(b, i);
    grid->addWidget(b, i / columns, i % columns);
  }
  into->addWidget(box);
  return group;
}

// An exclusive group does not let its checked button be cleared, so exclusivity is lifted
// meanwhile. An index with no button, such as -1, leaves nothing chosen, and checkedId then gives
// -1.
void choose(QButtonGroup* g, int index) {
  g->setExclusive(false);
  for (auto* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
  if (auto* b = g->button(index)) b->setChecked(true);
}

/// The real-number key filter of the editors on a line edit: every character
/// typed or pasted goes through it, so "," "б" "ю" become "." and any other
/// key that is no part of a number is dropped.
class TFloatKeyFilter : public QValidator {
 public:
  using QValidator::QValidator;
  // Edits the text instead of refusing it, hence the constant Acceptable. Each character dropped
  // before the cursor pulls the cursor back by one: "1x2" with the cursor at 2 becomes "12" with
  // the cursor at 1.
  State validate(QString& input, int& pos) const override {
    QString kept;
    int newPos = pos;
    for (int i = 0; i < input.size(); ++i) {
      const char32_t key = tables::Filter_Float_UTF8KeyPress(input[i].unicode());
      // A backspace is a key and not text, so it is left out like the 0 of a refused key.
      if (key != 0 && key != U'\b') kept += QChar(static_cast<char16_t>(key));
      else if (i < pos) --newPos;
    }
    input = kept;
    pos = newPos;
    return Acceptable;
  }
};

// setValidator takes no ownership, so callers pass the line edit itself as parent and the filter
// goes with it.
QValidator* floatValidator(QObject* parent) { return new TFloatKeyFilter(parent); }

// Only the reject side is connected here; the accept button is returned because each window ends
// in its own way.
QPushButton* buttons(QDialog* dlg, QLayout* into) {
  auto* box = new QDialogButtonBox(dlg);
  auto* set = box->addButton("Установить", QDialogButtonBox::AcceptRole);
  box->addButton("Отмена", QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  into->addWidget(box);
  return set;
}

/// A text control of an editor window and the editor state's text it shows and reads back.
template <class Window, class Form>
struct TTextControl {
  QLineEdit* Window::*control;
  std::string Form::*text;
};

// The roughness field of the surface editor is shown but not carried by the state's copies.
constexpr TTextControl<Tfrm_SurfEdit, tables::TSurfEditState> kSurfTexts[] = {
    {&Tfrm_SurfEdit::edSurfID, &tables::TSurfEditState::edSurfID},
    {&Tfrm_SurfEdit::edNearSURF1, &tables::TSurfEditState::edNearSURF1},
    {&Tfrm_SurfEdit::edNearSURF2, &tables::TSurfEditState::edNearSURF2},
    {&Tfrm_SurfEdit::edIT, &tables::TSurfEditState::edIT},
    {&Tfrm_SurfEdit::edZmin, &tables::TSurfEditState::edZmin},
    {&Tfrm_SurfEdit::edRaRz, &tables::TSurfEditState::edRaRz},
};

// The three read-only fields are listed too: reading them returns the text that was last shown.
constexpr TTextControl<Tfrm_DimEdit, tables::TDimEditState> kDimTexts[] = {
    {&Tfrm_DimEdit::edDimID, &tables::TDimEditState::edDimID},
    {&Tfrm_DimEdit::edSurfNR, &tables::TDimEditState::edSurfNR},
    {&Tfrm_DimEdit::edSurfKR, &tables::TDimEditState::edSurfKR},
    {&Tfrm_DimEdit::edDimNom, &tables::TDimEditState::edDimNom},
    {&Tfrm_DimEdit::edDimBO, &tables::TDimEditState::edDimBO},
    {&Tfrm_DimEdit::edDimHO, &tables::TDimEditState::edDimHO},
    {&Tfrm_DimEdit::edZmin, &tables::TDimEditState::edZmin},
    {&Tfrm_DimEdit::edIT, &tables::TDimEditState::edIT},
    {&Tfrm_DimEdit::edRARZ, &tables::TDimEditState::edRARZ},
    {&Tfrm_DimEdit::edSeqNo, &tables::TDimEditState::edSeqNo},
    {&Tfrm_DimEdit::edTmar, &tables::TDimEditState::edTmar},
};

template <class Window, class Form, std::size_t N>
void showTexts(const Window& w, const Form& st, const TTextControl<Window, Form> (&rows)[N]) {
  for (const auto& r : rows) (w.*r.control)->setText(q(st.*r.text));
}

template <class Window, class Form, std::size_t N>
void readTexts(const Window& w, Form& st, const TTextControl<Window, Form> (&rows)[N]) {
  for (const auto& r : rows) st.*r.text = s(w.*r.control);
}

}  // namespace

Tfrm_SurfEdit::Tfrm_SurfEdit(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Параметры поверхности");
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edSurfID = new QLineEdit(this);
  edSurfID->setToolTip("Целое уникальное число в диапазоне 1..199. Не должно быть другой поверхности с таким номером.");
  form->addRow("Номер поверхности", edSurfID);
  lay->addLayout(form);
  rgSurfType =
      radioGroup(this, lay, "Тип поверхности", {"Левая", "Правая", "Вал", "Отверстие", "Ось", "Поверхность"}, 3);
  rgSurfDir = radioGroup(this, lay, "Направление поверхности", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 5);
  auto* form2 = new QFormLayout;
  edNearSURF1 = new QLineEdit("0", this);
  edNearSURF2 = new QLineEdit("0", this);
  edIT = new QLineEdit(this);
  edZmin = new QLineEdit(this);
  edZmin->setValidator(floatValidator(edZmin));
  edRaRz = new QLineEdit(this);
  form2->addRow("Сосед 1", edNearSURF1);
  form2->addRow("Сосед 2", edNearSURF2);
  form2->addRow("Экономический квалитет - IT", edIT);
  form2->addRow("Минимальный припуск - Zmin", edZmin);
  form2->addRow("Шероховатость (Ra/Rz)", edRaRz);
  lay->addLayout(form2);
  auto* set = buttons(this, lay);
  // exec() then returns 6, which is neither Accepted (1) nor Rejected (0), so a caller has to
  // compare with 6; the accepted signal is not sent.
  connect(set, &QPushButton::clicked, this, [this] { done(6); });
}

void Tfrm_SurfEdit::showState(const tables::TSurfEditState& st) {
  showTexts(*this, st, kSurfTexts);
  choose(rgSurfType, st.rgSurfTypeIndex);
  // The box is found through its first button; disabling it greys the whole group while the chosen
  // item stays visible.
  rgSurfType->buttons().front()->parentWidget()->setEnabled(st.rgSurfTypeEnabled);
  choose(rgSurfDir, st.rgSurfDirIndex);
  rgSurfDir->buttons().front()->parentWidget()->setEnabled(st.rgSurfDirEnabled);
}

void Tfrm_SurfEdit::readState(tables::TSurfEditState& st) const {
  readTexts(*this, st, kSurfTexts);
  // A disabled group leaves the index as it came, so an index without a button is not overwritten
  // by the -1 of checkedId.
  if (st.rgSurfTypeEnabled) st.rgSurfTypeIndex = rgSurfType->checkedId();
  if (st.rgSurfDirEnabled) st.rgSurfDirIndex = rgSurfDir->checkedId();
}

namespace {
constexpr const char* kZminCaption = "Минимальный припуск Zmin";
constexpr const char* kITCaption = "Экономический квалитет IT";
}  // namespace

Tfrm_DimEdit::Tfrm_DimEdit(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Параметры размера");
  auto* lay = new QVBoxLayout(this);
  rgDimType = radioGroup(this, lay, "Тип размера",
                         {"Линейный", "Диаметральный", "Радиальный ", "Симметричный", "Цементация", "Покрытие"}, 3);
  rgDimType->buttons().front()->parentWidget()->setToolTip(
      "Тип размера, определяющий коэффициент для номинала и отклонений");
  auto* form = fields = new QFormLayout;
  auto edit = [&](const char* label, bool readOnly = false, bool real = false) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(readOnly);
    if (real) e->setValidator(floatValidator(e));
    form->addRow(label, e);
    return e;
  };
  edDimID = edit("Имя размера", true);
  edSurfNR = edit("Начало размера", true);
  edSurfKR = edit("Конец размера", true);
  edDimNom = edit("Номинальное значение");
  edDimBO = edit("Верхнее отклонение", false, true);
  edDimHO = edit("Нижнее отклонение", false, true);
  edZmin = edit(kZminCaption, false, true);
  edIT = edit(kITCaption);
  edRARZ = edit("Шероховатость Ra/Rz");
  edSeqNo = edit("Номер перехода");
  edTmar = edit("Порядковый номер обработки");
  lay->addLayout(form);
  auto* set = buttons(this, lay);
  connect(set, &QPushButton::clicked, this, [this] { bbSetParamsClick(); });
  // idClicked comes from the user's click and not from setChecked, so choose does not set this
  // off. The controls are read first so that rgDimTypeClick works on what has been typed, and only
  // the name is shown again afterwards.
  connect(rgDimType, &QButtonGroup::idClicked, this, [this](int id) {
    readState(state);
    state.rgDimTypeIndex = id;
    tables::rgDimTypeClick(state);
    edDimID->setText(q(state.edDimID));
  });
  edDimNom->setFocus();
}

void Tfrm_DimEdit::showState(const tables::TDimEditState& st) {
  // Kept whole, since readState refreshes just the type and the texts; the rest of the state stays
  // as given here.
  state = st;
  choose(rgDimType, st.rgDimTypeIndex);
  auto colour = [](QLineEdit* e, vz::model::TColor c) {
    // Red sits in the lowest byte: 0xFF8000 gives rgb(0,128,255).
    e->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(c & 255).arg((c >> 8) & 255).arg((c >> 16) & 255));
  };
  showTexts(*this, st, kDimTexts);
  colour(edSurfNR, st.colorNR);
  colour(edSurfKR, st.colorKR);
  // A value the table leaves to the calculation shows what the calculation
  // took, and says so.
  auto caption = [this](QLineEdit* e, const char* text, bool computed) {
    // The label is rebuilt from the base caption, so repeated showing does not pile up the suffix,
    // and a cleared flag removes it.
    if (auto* label = qobject_cast<QLabel*>(fields->labelForField(e)))
      label->setText(computed ? QString(text) + " (расчетное значение)" : QString(text));
  };
  caption(edZmin, kZminCaption, st.computedZmin);
  caption(edIT, kITCaption, st.computedIT);
}

void Tfrm_DimEdit::readState(tables::TDimEditState& st) const {
  st.rgDimTypeIndex = rgDimType->checkedId();
  readTexts(*this, st, kDimTexts);
}

void Tfrm_DimEdit::bbSetParamsClick() {
  readState(state);
  // On false the window stays open with the input as typed, though state already holds it. The
  // qualified name is needed because the member of the same name would hide the function.
  if (vz::tables::bbSetParamsClick(state)) done(6);
}

}  // namespace vz::shell::ui
