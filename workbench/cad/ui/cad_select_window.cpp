/*
 * Lets the user pick the CAD program and the OpenSCAD launcher, and hands each choice straight to
 * the CAD settings without waiting for a final confirmation. The constructor builds the widgets,
 * loads the stored settings and then connects the signals. The labels and button states come from
 * Update_CADselect_Form, which rereads the selected row after a choice, after a reset and at each
 * showing. The dialog's result tells the caller how it was closed, with 3 kept for the reset
 * button.
 */
#include "workbench/cad/ui/cad_select_window.h"

#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_select.h"
#include "workbench/cad/cad_startup.h"
#include "workbench/cad/cad_state.h"
#include "workbench/os/os_helpers.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QUrl>

namespace vz::cad::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* AUTOLISP_NOTE =
    "Для запуска CAD-системы текущему пользователю нужны права на запуск ее исполняемого файла и на запись в "
    "каталог проекта. Если CAD-система требует других учетных данных, создайте ярлык ее запуска с нужными "
    "правами и выберите его вместо исполняемого файла.";

}  // namespace

Tfrm_CADselect::Tfrm_CADselect(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_CADselect");
  setWindowTitle(qs(std::string(CADselect_Caption)));
  auto* g = new QGridLayout(this);
  CADinfo = new QLabel("Полное имя файла для запуска CAD-системы:", this);
  CADfileName = new QLabel(this);
  CADname = new QLabel("CAD-система:", this);
  ImCAD = new QLabel(this);
  ImCAD->setFixedSize(48, 48);
  CADsysemBrandName = new QLabel("???", this);
  QFont bold = CADsysemBrandName->font();
  bold.setBold(true);
  CADsysemBrandName->setFont(bold);
  BtnSelectCAD = new QPushButton("Выбор Auto[Brics/nano/Gstar/ZW]CAD-системы", this);
  BBtnOKselectCOMPAS = new QPushButton("Выбор CAD-системы Компас", this);
  BTestExecCADsystem = new QPushButton("Тестовый запуск CAD-системы", this);
  cb_CAD_systev_SQ_MUST_DEFINED = new QCheckBox("Предупреждать, если CAD-система не определена", this);
  BBtnOK_OpenSCAD = new QPushButton("Настройка вызова OpenSCAD", this);
  BBtnOK_OpenSCAD->setDefault(true);
  OPENSCAD_FN = new QSpinBox(this);
  // The range is set before the stored value is loaded, so a value outside it is clamped: 10 shows
  // as 20 and 250 as 200.
  OPENSCAD_FN->setRange(20, 200);
  OPENSCAD_FN->setSingleStep(10);
  BBtnResetselectCAD = new QPushButton("Сбросить CAD", this);
  BBtnOKselectCAD = new QPushButton("Установить", this);
  mAutoLISP = new QPlainTextEdit(AUTOLISP_NOTE, this);
  mAutoLISP->setReadOnly(true);
  mAutoLISP->setMaximumHeight(80);

  g->addWidget(CADinfo, 0, 0, 1, 3);
  g->addWidget(CADfileName, 1, 0, 1, 3);
  g->addWidget(CADname, 2, 0);
  g->addWidget(ImCAD, 2, 1);
  g->addWidget(CADsysemBrandName, 2, 2);
  g->addWidget(BtnSelectCAD, 3, 0, 1, 2);
  g->addWidget(BBtnOKselectCOMPAS, 3, 2);
  g->addWidget(BTestExecCADsystem, 4, 0, 1, 2);
  g->addWidget(BBtnResetselectCAD, 4, 2);
  g->addWidget(cb_CAD_systev_SQ_MUST_DEFINED, 5, 0, 1, 3);
  g->addWidget(BBtnOK_OpenSCAD, 6, 0, 1, 2);
  g->addWidget(OPENSCAD_FN, 6, 2);
  g->addWidget(mAutoLISP, 7, 0, 1, 3);
  g->addWidget(BBtnOKselectCAD, 8, 2);

  m_openSCADHint = "Выбор файла запуска OpenSCAD";
  BBtnOK_OpenSCAD->setToolTip(m_openSCADHint + "\n" + qs(cadState().OPENSCAD_LAUNCHER));
  // The stored values go in before toggled and valueChanged are connected, otherwise creating the
  // window would write them back to the settings.
  cb_CAD_systev_SQ_MUST_DEFINED->setChecked(CADselect_MustDefined_Checked());
  OPENSCAD_FN->setValue(Get_OpenSCAD_FN_Setting());

  DlgSelectCAD = [this] {
    return QFileDialog::getOpenFileName(this, "Выбрать исполняемый файл CAD-системы",
                                        qs(vz::os::GetEnvProgramFilesDir()),
                                        "*CAD*.lnk *CAD*.exe (*CAD*.lnk *CAD*.exe)");
  };
  DlgOpenSCAD = [this] {
    return QFileDialog::getOpenFileName(this, "Выбрать исполняемый файл OpenSCAD", "openSCAD.sh");
  };

  // A choice here leaves the window open with the new name shown, while the KOMPAS button closes
  // it at once with 1.
  connect(BtnSelectCAD, &QPushButton::clicked, this, [this] { BtnSelectCADClick(); });
  connect(BBtnOKselectCOMPAS, &QPushButton::clicked, this, [this] {
    Select_KOMPAS_CAD();
    done(1);
  });
  connect(BTestExecCADsystem, &QPushButton::clicked, this, [] { Exec_CAD_System("", {}); });
  connect(cb_CAD_systev_SQ_MUST_DEFINED, &QCheckBox::toggled, this,
          [](bool on) { Set_CADselect_MustDefined_Checked(on); });
  connect(BBtnOK_OpenSCAD, &QPushButton::clicked, this, [this] {
    BBtnOK_OpenSCADClick();
    done(1);
  });
  connect(OPENSCAD_FN, &QSpinBox::valueChanged, this, [](int v) { Set_OpenSCAD_FN_Setting(v); });
  // The labels are reread when the reset was carried out, but the window closes with 3 either way,
  // which mcfg_CADClick does not take as an accepted choice.
  connect(BBtnResetselectCAD, &QPushButton::clicked, this, [this] {
    if (Ask_And_Reset_CAD_System()) Update_CADselect_Form();
    done(3);
  });
  connect(BBtnOKselectCAD, &QPushButton::clicked, this, [this] { done(1); });
  Update_CADselect_Form();
}

void Tfrm_CADselect::Update_CADselect_Form() {
  // The full qualification is needed: inside the class the bare name finds this method and not the
  // free function that computes the view.
  const TCADselectView v = vz::cad::Update_CADselect_Form();
  CADfileName->setText(qs(v.FileName));
  CADsysemBrandName->setText(qs(v.BrandName));
  if (v.ImageCleared) ImCAD->clear();
  BTestExecCADsystem->setEnabled(v.TestEnabled);
  BBtnResetselectCAD->setEnabled(v.ResetEnabled);
}

// The window outlives a single showing and the CAD choice may change in between, so it is reread
// before the base class handles the event.
void Tfrm_CADselect::showEvent(QShowEvent* event) {
  Update_CADselect_Form();
  QDialog::showEvent(event);
}

void Tfrm_CADselect::BtnSelectCADClick() {
  const QString file = DlgSelectCAD ? DlgSelectCAD() : QString();
  if (file.isEmpty()) return;
  // On emptyCAD no program was set, and the labels keep what they showed.
  if (Set_CAD_System_From_File(file.toStdString()) != emptyCAD) Update_CADselect_Form();
}

void Tfrm_CADselect::BBtnOK_OpenSCADClick() {
  const QString file = DlgOpenSCAD ? DlgOpenSCAD() : QString();
  if (file.isEmpty()) return;
  // The desktop opens the chosen file before it is stored. fromLocalFile makes a file URL from the
  // plain path; parsed as URL text, a drive letter would be read as the scheme.
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  Set_OpenSCAD_Launcher(file.toStdString());
  BBtnOK_OpenSCAD->setToolTip(m_openSCADHint + "\n" + file);
}

}  // namespace vz::cad::ui
