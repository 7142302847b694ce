/*
 * Runs the modeless options window: builds its tabs, greys controls that depend on others and
 * hands the values to the options table. The enabling rules run on each show, and most of them
 * again when their switch changes. Values are written in bulk by unloadToTable, when the window
 * loses activation and when it is hidden, so there is no separate confirming step. Two child
 * dialogs are created once and reused, one editing a copy of the optimisation flags and one
 * showing an example picture. Work outside the window goes through optional callbacks, which are
 * tested before each call.
 */
#include "workbench/model/ui/options_window.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_dialog.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace vz::model::ui {

namespace {

/// The colour of an inactive window caption's gradient, which a memo that
/// cannot be typed into takes.
const QColor kInactiveCaptionColor(0xD7, 0xE4, 0xF2);

// Asked before anything is touched, because a yes replaces the contents of the technology table.
constexpr const char* kMakeZagQuestion =
    "Будет произведено копирование модели размерного каркаса ДЕТАЛИ из таблицы <Чертеж>\nв таблицу <Технология> и "
    "формирование модели ЗАГОТОВКИ, полностью повторяющей ДЕТАЛЬ.\nОтклонения расположения и размеры ХТО/ПОКРЫТИЯ в "
    "ЗАГОТОВКУ не переносятся.\nВсе текущие данные в таблице <Технология> будут сброшены.";

/// A picture of a size optimisation: a stepped shaft with its chain of
/// technological dimensions, drawn once for the example window.
QPixmap optimisationExample() {
  QPixmap pm(640, 360);
  // A new pixmap has undefined contents, so it is filled before drawing.
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  // Only the upper half of the shaft is drawn: the outline starts and ends at y = 200, where the
  // dash-dotted axis runs.
  const QPolygon shaft({{60, 200}, {60, 140}, {200, 140}, {200, 110}, {380, 110}, {380, 150}, {560, 150}, {560, 200}});
  p.drawPolyline(shaft);
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashDotLine));
  p.drawLine(40, 200, 580, 200);
  p.setPen(QPen(QColor(0, 90, 170), 1));
  // These are the x positions of the shaft's faces in the outline above; the two must be changed
  // together.
  const int xs[] = {60, 200, 380, 560};
  // The dimensions share the left face as their base: A1 runs from 60 to 200, A2 from 60 to 380
  // and A3 from 60 to 560, each 30 pixels below the one before.
  for (int i = 0; i < 3; ++i) {
    const int y = 240 + 30 * i;
    p.drawLine(xs[0], y, xs[i + 1], y);
    p.drawLine(xs[0], y - 6, xs[0], y + 6);
    p.drawLine(xs[i + 1], y - 6, xs[i + 1], y + 6);
    p.drawText(xs[0] + 8, y - 4, QString("A%1").arg(i + 1));
  }
  p.setPen(QPen(QColor(170, 40, 40), 1));
  // The closing link spans 200 to 380, which is A2 less A1: 320 - 140 = 180 pixels.
  p.drawLine(200, 60, 380, 60);
  p.drawText(260, 52, "Замыкающее звено");
  p.setPen(Qt::black);
  p.drawText(20, 30, "Оптимизация: цепи по кратчайшим путям, замыкаемые чертежными размерами");
  return pm;
}

/// A page of the window in a scroll area that asks for the page's own size:
/// where the screen has room the window is as large as its pages, and where
/// it has not (a laptop screen), the page scrolls while its tabs and the
/// window's edges stay on the screen.
class PageScroll : public QScrollArea {
 public:
  // setWidget makes the scroll area the owner of the page. With the resizable flag the page grows
  // with the area, and scroll bars appear only when it can't shrink further.
  PageScroll(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
  }
  // QScrollArea limits its own hint to a size based on the font, which would open large pages
  // already scrolled. This one takes the larger of the page's two hints in each direction and adds
  // the frame on both sides.
  QSize sizeHint() const override {
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(2 * frameWidth(), 2 * frameWidth());
  }
};

}  // namespace

// The group starts empty and disabled; btn_OptimizationFlagsClick fills and enables it before each
// run. The fixed-size constraint makes the dialog follow its layout, so it grows when the items
// arrive.
Tfrm_optimization_flags::Tfrm_optimization_flags(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Настройка флагов оптимизации размеров");
  auto* lay = new QVBoxLayout(this);
  cg_OptimizationFlagsAlienFrm =
      new TCheckGroupBox("cg_OptimizationFlagsAlienFrm", "Оптимизация размерных связей. Параметры:", {}, 1, this);
  cg_OptimizationFlagsAlienFrm->setToolTip(optflHint());
  cg_OptimizationFlagsAlienFrm->setEnabled(false);
  lay->addWidget(cg_OptimizationFlagsAlienFrm);
  auto* box = new QDialogButtonBox(this);
  QPushButton* yes = box->addButton("Да", QDialogButtonBox::YesRole);
  QPushButton* cancel = box->addButton("Отмена", QDialogButtonBox::RejectRole);
  // The buttons end the dialog with the message-box codes, not with accept and reject, because the
  // caller compares the result of exec with mrYes.
  QObject::connect(yes, &QPushButton::clicked, this, [this] { done(vz::os::mrYes); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { done(vz::os::mrCancel); });
  lay->addWidget(box);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Escape gives the same code as the cancel button; the QDialog default would end with its own
// rejected code instead.
void Tfrm_optimization_flags::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(vz::os::mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

Tfrm_image_optimization::Tfrm_image_optimization(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Плато концепта технологии механообработки. Пример оптимизация размеров");
  auto* lay = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(optimisationExample());
  picture->setScaledContents(false);
  lay->addWidget(picture);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The pages are built first, since the connections further down need the members they set and the
// controls they name. The two dialogs are children of this window and are deleted with it.
Tfrm_all_Options::Tfrm_all_Options(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_all_Options");
  setWindowTitle("Параметры");
  setModal(false);
  auto* lay = new QVBoxLayout(this);
  pcOPTONS_and_NOVARIL_TM = new QTabWidget(this);
  pcOPTONS_and_NOVARIL_TM->setObjectName("pcOPTONS_and_NOVARIL_TM");
  pcOPTONS_and_NOVARIL_TM->setTabPosition(QTabWidget::South);
  pcOPTONS_and_NOVARIL_TM->addTab(new PageScroll(buildVortenaPage(), this), " VORTENA ");
  pcOPTONS_and_NOVARIL_TM->addTab(new PageScroll(buildNovarilPage(), this), " Новарил ТМ ");
  pcOPTONS_and_NOVARIL_TM->addTab(new PageScroll(buildSystemPage(), this), " Оптимизация ");
  lay->addWidget(pcOPTONS_and_NOVARIL_TM);
  frm_optimization_flags = new Tfrm_optimization_flags(this);
  frm_image_optimization = new Tfrm_image_optimization(this);

  // FormCreate: the binding's hooks, and a width that follows the main window.
  INIT_PREPROC_LOAD_and_UNLOAD_frm_all_Options();
  // The minimum width stays 10 pixels under that of the main window, so 1000 gives 990. Main
  // windows with a minimum below 100 are passed over: an unset minimum of 0 would otherwise give
  // -10.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->minimumWidth() >= 100)
      setMinimumWidth(main->minimumWidth() - 10);

  // Connects a check box to a rule without arguments; the rule reads the states it needs itself.
  // The name must belong to an existing QCheckBox, as the cast is unchecked. toggled also fires
  // when code changes the box, so loading values keeps the greying in step.
  auto onToggle = [this](const char* name, void (Tfrm_all_Options::*rule)()) {
    QObject::connect(static_cast<QCheckBox*>(control(name)), &QCheckBox::toggled, this,
                     [this, rule] { (this->*rule)(); });
  };
  onToggle("DIM_MAKE", &Tfrm_all_Options::DIM_MAKEChange);
  onToggle("PRINBIEN", &Tfrm_all_Options::PRINBIENChange);
  onToggle("BIEN_ZAG_MODE", &Tfrm_all_Options::BIEN_ZAG_MODEChange);
  onToggle("BIEN_DET_MODE", &Tfrm_all_Options::BIEN_DET_MODEChange);
  // idClicked fires on user clicks only, not when code selects a button. FormShowRules therefore
  // applies this rule again when the window is shown.
  QObject::connect(static_cast<TRadioGroupBox*>(control("PLAN_USETTRZAG"))->group(), &QButtonGroup::idClicked, this,
                   [this] { PLAN_USETTRZAGClick(); });
  BIENBASELIST->installEventFilter(this);
  zagSURFACES->installEventFilter(this);
  QObject::connect(btn_CalcModeSelectBitBtn, &QPushButton::clicked, this, [this] { btn_CalcModeBitBtnClick(); });
  QObject::connect(btn_OptimizationFlags, &QPushButton::clicked, this, [this] { btn_OptimizationFlagsClick(); });
  QObject::connect(btn_OptimizationSample, &QPushButton::clicked, this, [this] { btn_OptimizationSampleClick(); });
  QObject::connect(btn_MAKE_ZAG_FROM_TKR, &QPushButton::clicked, this, [this] { act_MAKE_ZAG_FROM_TKRExecute(); });
  QObject::connect(btn_NotesImage, &QPushButton::clicked, this, [this] { act_Notes_RTF_IMGExecute(); });
  // The window's design size is that of its largest page, whole: a window
  // sized on its first show would be held to a part of the screen instead.
  ensurePolished();
  resize(sizeHint());
}

// The global pointers are cleared only while they still refer to this window, so destroying an old
// one doesn't unhook another that has taken its place.
Tfrm_all_Options::~Tfrm_all_Options() {
  if (Get_Options_GUI_Form() == &optionsForm()) Set_Options_GUI_Form(nullptr);
  if (modelUiState().frm_all_Options == this) modelUiState().frm_all_Options = nullptr;
}

// Searches the whole tree of children by object name and returns null for an unknown one. Most
// callers use the result unchecked, so the names they pass must match those given in the page
// builders.
QWidget* Tfrm_all_Options::control(const char* name) const { return findChild<QWidget*>(name); }

bool Tfrm_all_Options::ticked(const char* name) const {
  auto* c = qobject_cast<QCheckBox*>(control(name));
  return c && c->isChecked();
}

// Brings the greying and the combo lists in line with the current values, since a change signal
// may not have come for each of them. PRINBIENChange covers both runout modes.
void Tfrm_all_Options::FormShowRules() {
  DIM_MAKEChange();
  PLAN_USETTRZAGClick();
  PRINBIENChange();
  BIEN_ZAG_MODEChange();
  ISO_OCT_change_FREEDOP();
}

void Tfrm_all_Options::DIM_MAKEChange() {
  const bool on = ticked("DIM_MAKE");
  for (const char* n : {"DIM_MODE", "DIM_EXT", "DIM_OVR", "DIM_TXT", "DIM_LAY"}) control(n)->setEnabled(on);
}

// Sets the panels first and then the single controls inside them. Enabling a parent doesn't enable
// a child that was disabled by itself, so the two mode rules have to decide about value and class
// afterwards.
void Tfrm_all_Options::PRINBIENChange() {
  const bool on = ticked("PRINBIEN");
  for (QWidget* p : {m_pnlBienDet, m_pnlBienZag, m_pnlBienBase, m_pnlTechBien}) p->setEnabled(on);
  BIEN_DET_MODEChange();
  BIEN_ZAG_MODEChange();
}

// Takes only the blank's half of the answer; BIEN_DET_MODEChange takes the part's half. If
// PRINBIEN has disabled the panel, the controls stay grey even when enabled here, because a Qt
// child can't be active inside a disabled parent.
void Tfrm_all_Options::BIEN_ZAG_MODEChange() {
  const TRunoutEnabling e = Runout_Enabling(true, ticked("BIEN_DET_MODE"), ticked("BIEN_ZAG_MODE"));
  control("BIEN_ZAG_VALUE")->setEnabled(e.ZagValue);
  control("BIEN_ZAG_CLASS_HKL")->setEnabled(e.ZagClass);
}

void Tfrm_all_Options::BIEN_DET_MODEChange() {
  const TRunoutEnabling e = Runout_Enabling(true, ticked("BIEN_DET_MODE"), ticked("BIEN_ZAG_MODE"));
  control("BIEN_DET_VALUE")->setEnabled(e.DetValue);
  control("BIEN_DET_CLASS_HKL")->setEnabled(e.DetClass);
}

void Tfrm_all_Options::PLAN_USETTRZAGClick() {
  const TZagEnabling e = Zag_Enabling(static_cast<TRadioGroupBox*>(control("PLAN_USETTRZAG"))->itemIndex());
  zagSURFACES->setEnabled(e.Memo);
  QPalette pal = zagSURFACES->palette();
  // The normal colour comes from the application's palette, because the memo's own may still hold
  // the inactive colour from an earlier call.
  pal.setColor(QPalette::Base, e.Memo ? QApplication::palette().color(QPalette::Base) : kInactiveCaptionColor);
  zagSURFACES->setPalette(pal);
  btn_MAKE_ZAG_FROM_TKR->setEnabled(e.MakeButton);
}

void Tfrm_all_Options::ISO_OCT_change_FREEDOP() {
  const int system = static_cast<TRadioGroupBox*>(control("ISO_OCT"))->itemIndex();
  QStringList items;
  for (const std::string& v : Get_FREEDOP_Values(system)) items << QString::fromStdString(v);
  for (const char* n : {"FREEDOP", "FREEDOP_ZAG"}) {
    auto* c = static_cast<QComboBox*>(control(n));
    // The boxes keep their texts: only the lists change.
    const QString text = c->currentText();
    // clear also empties the edit field, and adding items to an empty box selects the first one,
    // so the text is saved before and restored after.
    c->clear();
    c->addItems(items);
    c->setCurrentText(text);
  }
}

void Tfrm_all_Options::btn_CalcModeBitBtnClick() {
  if (OnCalcModeClick) OnCalcModeClick();
}

// Copies the OPTFL group into the flags window, runs it and copies the ticks back on yes. A caller
// may pass its own showModal to run the dialog; otherwise exec is used.
void Tfrm_all_Options::btn_OptimizationFlagsClick(const std::function<int(Tfrm_optimization_flags&)>& showModal) {
  auto* from = static_cast<TCheckGroupBox*>(control("OPTFL"));
  TCheckGroupBox* to = frm_optimization_flags->cg_OptimizationFlagsAlienFrm;
  // The items go first because setItems clears the ticks. Afterwards both groups have the same
  // count, so one index serves both.
  to->setItems(from->items());
  for (int i = 0; i < from->count(); ++i) to->setChecked(i, from->checked(i));
  to->setEnabled(true);
  const int r = showModal ? showModal(*frm_optimization_flags) : frm_optimization_flags->exec();
  if (r != vz::os::mrYes) return;
  for (int i = 0; i < from->count(); ++i) from->setChecked(i, to->checked(i));
}

void Tfrm_all_Options::btn_OptimizationSampleClick() { frm_image_optimization->exec(); }

// After a yes, passes the part's dimensions through a temporary file: the model is loaded, written
// to the file and read back by the ReplaceTTRFromFile callback.
void Tfrm_all_Options::act_MAKE_ZAG_FROM_TKRExecute() {
  if (vz::os::AskYesNoMsg(kMakeZagQuestion) != vz::os::mrYes) return;
  // The dimension file passed to the table's reader: in the process's own
  // folder, not under a name another user of the shared temporary folder
  // could foresee and plant.
  const std::string name = GetVORzTempFileNameUTF8(vz::os::privateTempDir(), "DIM", ".expCAD");
  Load_GTKR_To_TKR_Dims_Model();
  Set_TKR_Dims_Model_NOP(0);
  // A negative result ends the action before the callback that replaces the technology table is
  // reached.
  if (Make_ZAG_DIM_File_via_GTKR(name) < 0) return;
  if (seams.ReplaceTTRFromFile) {
    seams.ReplaceTTRFromFile(name);
  } else {
    vz::os::ShowMessage_and_LOG("Замена таблицы \"Технология\" из файла размеров в этой сборке не реализована: " +
                                name);
  }
  // The file is removed as soon as the callback returns, so the callback must have finished
  // reading it by then. With the error code a failed removal doesn't throw, and the page is still
  // shown.
  std::error_code ec;
  std::filesystem::remove(name, ec);
  if (seams.ShowTTRPage) seams.ShowTTRPage();
}

void Tfrm_all_Options::act_Notes_RTF_IMGExecute() {
  if (seams.ShowNotesWindow) seams.ShowNotesWindow();
}

void Tfrm_all_Options::Notes_RTF_IMG_Load_FirstTime(const std::string& FileName) {
  if (seams.LoadNotes) seams.LoadNotes(FileName);
}

// Both sections are read from the same form into the same table, so the three pages are saved
// together whichever tab is open.
void Tfrm_all_Options::unloadToTable() {
  UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, optionsForm(), modelState().vnvxOPTIONS);
  UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, optionsForm(), modelState().vnvxOPTIONS);
}

void Tfrm_all_Options::showEvent(QShowEvent* event) {
  FormShowRules();
  QDialog::showEvent(event);
}

// ActivationChange comes on gaining and on losing the focus; the isActiveWindow test keeps only
// the loss. A window that is no longer visible is left to hideEvent.
void Tfrm_all_Options::changeEvent(QEvent* event) {
  // FormDeactivate: whatever the user changed is in the table as soon as the
  // window loses the focus.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) unloadToTable();
  QDialog::changeEvent(event);
}

void Tfrm_all_Options::hideEvent(QHideEvent* event) {
  unloadToTable();
  QDialog::hideEvent(event);
}

// Escape closes the window and does not discard changes: closing hides it, and hideEvent writes
// the values to the table.
void Tfrm_all_Options::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Filters typing in the two surface memos. Returning true swallows the key, returning false lets
// the memo handle it as usual.
bool Tfrm_all_Options::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == BIENBASELIST || watched == zagSURFACES) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!static_cast<QWidget*>(watched)->isEnabled()) return false;
    const QString text = key->text();
    // Only typed characters are filtered; moving and deleting keys pass.
    if (text.isEmpty() || key->key() == Qt::Key_Delete || (key->modifiers() & Qt::ControlModifier)) return false;
    // Converting to UCS-4 gives one whole code point even for a character that QString stores as
    // two units; 0 stands in if there is none.
    const char32_t typed = text.toUcs4().value(0);
    const char32_t passed = MemoSurfList_KeyPress(typed);
    // The result has three cases: 0 drops the key, an unchanged character goes on to the memo, and
    // a different one is inserted in place of the typed one.
    if (passed == 0) return true;
    if (passed != typed) {
      // Inserting at the cursor replaces a selection just as typing would; the original key is
      // then swallowed so that it isn't added as well.
      static_cast<QPlainTextEdit*>(watched)->insertPlainText(QString(QChar(static_cast<char16_t>(passed))));
      return true;
    }
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vz::model::ui
