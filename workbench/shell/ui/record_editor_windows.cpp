#include "workbench/shell/ui/record_editor_windows.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vz::shell::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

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

void choose(QButtonGroup* g, int index) {
  g->setExclusive(false);
  for (auto* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
  if (auto* b = g->button(index)) b->setChecked(true);
}

/// The real-number filter as a validator: digits, signs and one point.
QValidator* floatValidator(QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression("[-+.0-9]*"), parent);
}

QPushButton* buttons(QDialog* dlg, QLayout* into) {
  auto* box = new QDialogButtonBox(dlg);
  auto* set = box->addButton("Установить", QDialogButtonBox::AcceptRole);
  box->addButton("Отмена", QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  into->addWidget(box);
  return set;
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
  connect(set, &QPushButton::clicked, this, [this] { done(6); });
}

void Tfrm_SurfEdit::showState(const tables::TSurfEditState& st) {
  edSurfID->setText(q(st.edSurfID));
  choose(rgSurfType, st.rgSurfTypeIndex);
  rgSurfType->buttons().front()->parentWidget()->setEnabled(st.rgSurfTypeEnabled);
  choose(rgSurfDir, st.rgSurfDirIndex);
  rgSurfDir->buttons().front()->parentWidget()->setEnabled(st.rgSurfDirEnabled);
  edNearSURF1->setText(q(st.edNearSURF1));
  edNearSURF2->setText(q(st.edNearSURF2));
  edIT->setText(q(st.edIT));
  edZmin->setText(q(st.edZmin));
}

void Tfrm_SurfEdit::readState(tables::TSurfEditState& st) const {
  st.edSurfID = s(edSurfID);
  if (st.rgSurfTypeEnabled) st.rgSurfTypeIndex = rgSurfType->checkedId();
  if (st.rgSurfDirEnabled) st.rgSurfDirIndex = rgSurfDir->checkedId();
  st.edNearSURF1 = s(edNearSURF1);
  st.edNearSURF2 = s(edNearSURF2);
  st.edIT = s(edIT);
  st.edZmin = s(edZmin);
}

Tfrm_DimEdit::Tfrm_DimEdit(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Параметры размера");
  auto* lay = new QVBoxLayout(this);
  rgDimType = radioGroup(this, lay, "Тип размера",
                         {"Линейный", "Диаметральный", "Радиальный ", "Симметричный", "Цементация", "Покрытие"}, 3);
  rgDimType->buttons().front()->parentWidget()->setToolTip(
      "Тип размера, определяющий коэффициент для номинала и отклонений");
  auto* form = new QFormLayout;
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
  edZmin = edit("Минимальный припуск Zmin", false, true);
  edIT = edit("Экономический квалитет IT");
  edRARZ = edit("Шероховатость Ra/Rz");
  edSeqNo = edit("Номер перехода");
  edTmar = edit("Порядковый номер обработки");
  lay->addLayout(form);
  auto* set = buttons(this, lay);
  connect(set, &QPushButton::clicked, this, [this] { bbSetParamsClick(); });
  connect(rgDimType, &QButtonGroup::idClicked, this, [this](int id) {
    readState(state);
    state.rgDimTypeIndex = id;
    tables::rgDimTypeClick(state);
    edDimID->setText(q(state.edDimID));
  });
  edDimNom->setFocus();
}

void Tfrm_DimEdit::showState(const tables::TDimEditState& st) {
  state = st;
  choose(rgDimType, st.rgDimTypeIndex);
  auto colour = [](QLineEdit* e, vz::model::TColor c) {
    e->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(c & 255).arg((c >> 8) & 255).arg((c >> 16) & 255));
  };
  edDimID->setText(q(st.edDimID));
  edSurfNR->setText(q(st.edSurfNR));
  colour(edSurfNR, st.colorNR);
  edSurfKR->setText(q(st.edSurfKR));
  colour(edSurfKR, st.colorKR);
  edDimNom->setText(q(st.edDimNom));
  edDimBO->setText(q(st.edDimBO));
  edDimHO->setText(q(st.edDimHO));
  edZmin->setText(q(st.edZmin));
  edIT->setText(q(st.edIT));
  edRARZ->setText(q(st.edRARZ));
  edSeqNo->setText(q(st.edSeqNo));
  edTmar->setText(q(st.edTmar));
}

void Tfrm_DimEdit::readState(tables::TDimEditState& st) const {
  st.rgDimTypeIndex = rgDimType->checkedId();
  st.edDimID = s(edDimID);
  st.edSurfNR = s(edSurfNR);
  st.edSurfKR = s(edSurfKR);
  st.edDimNom = s(edDimNom);
  st.edDimBO = s(edDimBO);
  st.edDimHO = s(edDimHO);
  st.edZmin = s(edZmin);
  st.edIT = s(edIT);
  st.edRARZ = s(edRARZ);
  st.edSeqNo = s(edSeqNo);
  st.edTmar = s(edTmar);
}

void Tfrm_DimEdit::bbSetParamsClick() {
  readState(state);
  if (vz::tables::bbSetParamsClick(state)) done(6);
}

}  // namespace vz::shell::ui
