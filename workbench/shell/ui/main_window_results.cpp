// The main window's commands on results: the comparison of the current
// result with a saved one, and the export of the four tables to a workbook.

#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/ui/standard_icons.h"
#include "workbench/office/office_utils.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/table_variants_window.h"
#include "workbench/tables/table_variants.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace vz::shell::ui {

using vz::runs::ui::runsUiState;

namespace {

constexpr const char* kXlsQuestionCaption = "«VORTENA-Новарил ТМ»";
// The text ends with a line break because the file name is appended to it and is to stand on a
// line of its own.
constexpr const char* kXlsQuestion =
    "Будет проведен экспорт выбранной таблицы в xls-файл.\n\"Да\" - открыть таблицу, \"Пропустить\" -  Таблица "
    "будет сохранена\nв каталоге проекта под именем:\n";

/// The saved result of the repository becomes the saved side of the
/// comparison; an emptied one is compared as an empty side.
void compareWithRepositoryRezult(const std::string& rtf) {
  // With a window the comparison runs on the window's own object, otherwise on the shared one. It
  // is held by reference so that the result lands in that object and not in a copy.
  vz::runs::TRezultsDiff& diff =
      runsUiState().frm_RezultsDiff ? runsUiState().frm_RezultsDiff->diff() : vz::runs::RezultsDiff();
  diff.rmFile2.Tag = 0;
  const std::vector<vz::office::RichLine> lines = vz::office::readRtf(rtf);
  // Text without any lines is compared as an empty memo against rmFile1, the other side of the
  // comparison, instead of being passed on as a repository result.
  if (lines.empty()) diff.Compare_RezultsDiff_Memos(diff.rmFile1, vz::runs::TRichMemo{});
  else diff.Set_Repository_Rezult(lines);
}

}  // namespace

// Only makes the actions and the button; buildMenus() and buildToolBar() put them in place. The
// window is their parent and deletes them.
void Tfrm_vorMain::buildResultActions() {
  acCompareRezults = new QAction(QStringLiteral("Сравнение результатов расчетов"), this);
  acCompareRezults->setObjectName(QStringLiteral("acCompareRezults"));
  // There is nothing to compare at the start. Enabling this action later is enough, as the tool
  // button follows it.
  acCompareRezults->setEnabled(false);
  QObject::connect(acCompareRezults, &QAction::triggered, this, [this] { acCompareRezultsExecute(false); });
  // The tool button shows and hides the window; the menu item only shows it.
  m_compareButton = new QToolButton(this);
  m_compareButton->setObjectName(QStringLiteral("tbCompareRezults"));
  m_compareButton->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_FileDialogContentsView));
  m_compareButton->setToolTip(acCompareRezults->text());
  m_compareButton->setEnabled(false);
  // The button is not tied to the action by Qt, so its enabled state is copied each time the
  // action reports a change. Code that enables or disables the comparison should therefore touch
  // only the action.
  QObject::connect(acCompareRezults, &QAction::changed, m_compareButton,
                   [this] { m_compareButton->setEnabled(acCompareRezults->isEnabled()); });
  QObject::connect(m_compareButton, &QToolButton::clicked, this, [this] { acCompareRezultsExecute(true); });

  acExportToXLS = new QAction(vz::model::ui::standardIcon(style(), QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("Экспорт таблиц в XLS"), this);
  acExportToXLS->setObjectName(QStringLiteral("acExportToXLS"));
  acExportToXLS->setToolTip(QStringLiteral("Экспорт таблиц проекта в xls-файл"));
  QObject::connect(acExportToXLS, &QAction::triggered, this, [this] { acExportToXLSExecute(); });

  acLoadOffice = new QAction(QStringLiteral("Загрузка результатов в редактор"), this);
  acLoadOffice->setObjectName(QStringLiteral("acLoadOffice"));
  acLoadOffice->setToolTip(QStringLiteral("Документ с результатами расчета и эскизами операций"));
  QObject::connect(acLoadOffice, &QAction::triggered, this, [this] { acLoadOfficeExecute(); });
}

void Tfrm_vorMain::acLoadOfficeExecute() {
  // Making the document walks the board's operations for their sketches:
  // the operation the user had chosen is chosen again afterwards.
  vz::board::TKtmWindow* board = vz::board::boardState().frm_KTM;
  // Without a board the index is -1 and is not used again.
  const int chosen = board ? board->OperIndex() : -1;
  // Without a results memo no document is made.
  if (rmRezults) vz::runs::ui::Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(*rmRezults, Get_OfficeKind_Index());
  // The choice is set again only if making the document has moved it.
  if (board && board->OperIndex() != chosen) board->SetOperIndex(chosen);
}

// Connects the repository's comparison commands with the comparison window. The window is created
// only if there is none yet, and m_ownsRezultsDiff records that so that unlinkResultWindows()
// deletes just what was made here.
void Tfrm_vorMain::linkResultWindows() {
  if (!runsUiState().frm_RezultsDiff) {
    runsUiState().frm_RezultsDiff = new vz::runs::ui::Tfrm_RezultsDiff();
    m_ownsRezultsDiff = true;
  }
  tables::frm_TableVariants().OnCompareRezults = compareWithRepositoryRezult;
  // The handler looks the window up at each call instead of keeping a pointer, so it does not hold
  // on to a window that has since been replaced.
  if (shellUiState().frm_TableVariants_window)
    shellUiState().frm_TableVariants_window->OnToggleCompare = [] { Form_ToggleShow(runsUiState().frm_RezultsDiff); };
}

// The counterpart of linkResultWindows(). The callbacks are taken away before the window is
// deleted, so that the repository cannot call into a comparison that is being taken down.
void Tfrm_vorMain::unlinkResultWindows() {
  tables::frm_TableVariants().OnCompareRezults = nullptr;
  if (shellUiState().frm_TableVariants_window) shellUiState().frm_TableVariants_window->OnToggleCompare = nullptr;
  if (m_ownsRezultsDiff) {
    delete runsUiState().frm_RezultsDiff;
    // The shared pointer is reset because other code tests it before use, and with the ownership
    // flag cleared a second call deletes nothing.
    runsUiState().frm_RezultsDiff = nullptr;
    m_ownsRezultsDiff = false;
  }
}

// The results memo must exist when this is called, because its lines are read without a test.
void Tfrm_vorMain::compareCurrentRezult() {
  vz::runs::ui::RezultsDiff_LoadCurrentRezult_And_Compare(runsUiState().frm_RezultsDiff, rmRezults->lines());
}

void Tfrm_vorMain::acCompareRezultsExecute(bool fromToolButton) {
  if (!runsUiState().frm_RezultsDiff) return;
  if (fromToolButton) {
    Form_ToggleShow(runsUiState().frm_RezultsDiff);
    return;
  }
  // showNormal() also restores a minimised window; raise() and activateWindow() then bring it to
  // the front with the focus.
  runsUiState().frm_RezultsDiff->showNormal();
  runsUiState().frm_RezultsDiff->raise();
  runsUiState().frm_RezultsDiff->activateWindow();
}

// Settles the file name first, then asks, then writes every table as a sheet of the same file, and
// opens it last if the user wanted that. Nothing is exported before the question is answered.
void Tfrm_vorMain::acExportToXLSExecute() {
  std::string file = vz::model::modelState().CURRENT_VORz_Files.ProjectBase + ".xls";
  const std::string checked = vz::os::CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(file, "XLS-файл уже открыт: ");
  // An empty name means that no writable file could be settled on, so the export is dropped. A
  // different name is taken over and the user is told of it.
  if (checked.empty()) return;
  if (checked != file) {
    file = checked;
    vz::os::AppMessageBox_and_LOG("Имя файла было заменено на " + file);
  }
  // The question names its Ignore button "Пропустить": the button says so too.
  vz::os::Set_Ignore_Button_Caption("Пропустить");
  const int answer = vz::os::AskQuestionDlg_and_LOG(kXlsQuestionCaption, kXlsQuestion + file);
  // The caption is a setting shared by the dialogs, so it is put back right after the question and
  // before the return below; otherwise later dialogs would show this button text.
  vz::os::Set_Ignore_Button_Caption({});
  // A negative answer leaves before anything is written. Any other answer writes the file, but
  // only mrYes opens it.
  if (vz::os::IsNegativeModalResult(answer)) return;
  vz::office::PixelsPerMM ppmm;
  // Dots per inch become pixels per millimetre: 96 / 25.4 is about 3.78. Without a screen, or with
  // a resolution of 0, the defaults of PixelsPerMM stay in force.
  if (const QScreen* s = screen(); s && s->physicalDotsPerInchX() > 0)
    ppmm = {s->physicalDotsPerInchX() / 25.4, s->physicalDotsPerInchY() / 25.4};
  // One index serves the table, its view and its tab, so all three must keep the same order. The
  // tab's caption is passed along as the sheet's name.
  for (int t = 0; t < vz::model::GRID_COUNT; ++t) {
    const vz::model::GridModel* grid = vz::model::modelState().TABLE_GRIDS[static_cast<std::size_t>(t)];
    if (!grid) continue;
    // The sheet hides what the table's view hides (the stage plan's service
    // columns, a column of width 0).
    std::set<int> hidden;
    // A table without a view hides no columns.
    if (const GridView* view = grids[static_cast<std::size_t>(t)])
      for (int c = 0; c < grid->colCount(); ++c)
        if (view->isColumnHidden(c)) hidden.insert(c);
    std::string error;
    if (!vz::office::Export_StringGrid_To_XLS_Sheet(*grid, file, pcMain->tabText(t).toStdString(), nullptr, &error,
                                                    ppmm, hidden)) {
      // The first failure ends the export: the remaining tables are skipped and the file is not
      // opened.
      vz::os::ShowErrCodeMsg_and_LOG("{ERR}Ошибка экспорта таблиц в xls-файл: " + error, false);
      return;
    }
  }
  if (answer == vz::os::mrYes) {
    // A handler set in openDocument takes the place of the usual opening.
    if (openDocument) openDocument(file);
    else vz::runs::ui::openDocumentOrTell(file, "Таблицы проекта записаны в файл");
  }
}

}  // namespace vz::shell::ui
