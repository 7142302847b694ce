// The secondary windows with the main window on a copy of the example
// project: the notes picture kept with the project when it is saved, the
// repository's slot buttons on the main tables and its saved result across
// a save and a reopen, the support request's warning and its outcome shown
// from the GUI thread, and the menus that reach the windows.

#include "workbench/shell/ui/secondary_windows.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_import.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"
#include "workbench/os/ini_file.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/project_notes.h"
#include "workbench/shell/support_mail.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/notes_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/support_mail_window.h"
#include "workbench/shell/ui/table_variants_window.h"
#include "workbench/shell/ui/tests/program_folder.h"
#include "workbench/tables/table_variants.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::shell::ui;
using vz::shell::testing::ProgramFolder;
using vz::tables::frm_TableVariants;

namespace {

/// Answers every question with `answer` and records the notices.
struct Answers : vz::os::BatchDialogPresenter {
  int answer = vz::os::mrYes;
  std::vector<std::string> notices, dialogs;
  int askQuestion(std::string_view, std::string_view, vz::os::TMsgDlgButtons) override { return answer; }
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    dialogs.emplace_back(text);
    return answer;
  }
  void showNotice(std::string_view, std::string_view text) override { notices.emplace_back(text); }
};

QString artefact(const char* name) {
  const auto dir = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

class SecondaryWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = m_program.copyExampleProject();
    Create_Secondary_Windows();
    openWindow();
  }
  void TearDown() override {
    m_window.reset();
    Free_Secondary_Windows();
  }
  void openWindow() {
    m_window.reset();
    m_window = std::make_unique<Tfrm_vorMain>();
    shellUiState().frm_vorMain = m_window.get();
    m_window->show();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
    ClearProjectModified();
    QCoreApplication::processEvents();
  }
  /// A picture of the given size with a mark in its corner.
  fs::path picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter(&img).fillRect(0, 0, w / 4, h / 4, Qt::darkBlue);
    const fs::path f = m_dir / ("pic" + std::to_string(w) + ".png");
    img.save(QString::fromStdString(f.string()));
    return f;
  }
  std::string projectValue(const char* section, const char* key) {
    return vz::os::IniFile(m_project).readString(section, key);
  }
  ProgramFolder m_program{"vz_secondary_", ProgramFolder::Options::StartedFresh};
  const fs::path m_dir = m_program.dir();
  fs::path m_project;
  std::unique_ptr<Tfrm_vorMain> m_window;
  Answers m_answers;
  vz::os::ScopedDialogPresenter m_scope{m_answers};
};

}  // namespace

TEST_F(SecondaryWindows, NotesPictureIsWrittenIntoTheProjectOnSaveAndComesBack) {
  Tfrm_Notes_IMG_RTF& notes = *shellUiState().frm_Notes_IMG_RTF;
  m_window->acLoadEtalonsExecute(0);  // an example brings the notes window up
  EXPECT_TRUE(notes.isVisible());
  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  EXPECT_TRUE(projectValue("NOTES", "PNG").empty());
  EXPECT_TRUE(notes.picture().isNull());
  notes.actSaveAllToINIExecute();
  EXPECT_TRUE(notes.isVisible()) << "nothing changed: the window stays";

  // A wide picture is kept 1800 pixels wide; the notes text goes to the options.
  notes.Load_IMG_From_File(QString::fromStdString(picture(3600, 1000).string()));
  notes.rmNotes->setPlainText("эскиз заготовки");
  notes.actSaveAllToINIExecute();
  EXPECT_FALSE(notes.isVisible());
  EXPECT_EQ(vz::model::ui::modelUiState().frm_all_Options->NOTES->toPlainText(), "эскиз заготовки");
  ASSERT_TRUE(m_window->acFileSaveExecute());
  const std::string stored = projectValue("NOTES", "PNG");
  ASSERT_FALSE(stored.empty());
  std::string bytes;
  ASSERT_TRUE(vz::shell::base64Decode(stored, bytes));
  const QImage back = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  EXPECT_EQ(back.size(), QSize(1800, 500));

  // Reopened, the window shows it again; the text came back as the option.
  openWindow();
  EXPECT_EQ(notes.picture().size(), QSize(1800, 500));
  EXPECT_EQ(vz::model::ui::modelUiState().frm_all_Options->NOTES->toPlainText(), "эскиз заготовки");
  notes.resize(700, 420);
  EXPECT_TRUE(notes.grab().save(artefact("notes_window.png")));

  // Cleared and handed back, the picture leaves the project at the next save.
  notes.actClearIMGExecute();
  notes.actSaveAllToINIExecute();
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_FALSE(vz::os::IniFile(m_project).valueExists("NOTES", "PNG"));
  notes.actSaveIMGExecute();
  EXPECT_EQ(m_answers.notices.back(), "Картинка пуста");

  // The notes text from an RTF file; a file that is no RTF is refused.
  const fs::path rtf = m_dir / "notes.rtf";
  std::ofstream(rtf) << vz::office::writeRtf(vz::office::plainRichLines({"первая", "вторая"}));
  notes.loadNotesFile(QString::fromStdString(rtf.string()));
  EXPECT_EQ(notes.rmNotes->toPlainText(), "первая\nвторая");
  std::ofstream(m_dir / "plain.rtf") << "no rtf";
  notes.loadNotesFile(QString::fromStdString((m_dir / "plain.rtf").string()));
  EXPECT_EQ(m_answers.notices.back(), "Ошибка загрузка содержимого файла: " + (m_dir / "plain.rtf").string());
}

TEST_F(SecondaryWindows, RepositorySlotsChangeTheMainTableAndSurviveSaveAndReopen) {
  Tfrm_TableVariants& repo = *shellUiState().frm_TableVariants_window;
  GridModel& tkr = *modelState().TABLE_GRIDS[GRID_TKR];
  const std::string original = tkr.cell(3, 1);
  repo.show();
  repo.pcTables->setCurrentIndex(0);
  EXPECT_FALSE(repo.bbLoadFromTable->isEnabled());
  repo.rgSelectTables->group()->button(1)->click();  // slot 2 of the drawing
  ASSERT_TRUE(repo.bbLoadFromTable->isEnabled());
  repo.bbLoadFromTable->click();
  EXPECT_EQ(frm_TableVariants().slotGrid(1, 2).cell(3, 1), original);
  EXPECT_FALSE(modelState().PROJECT_MODIFIED) << "copying into a slot leaves the project's tables alone";

  tkr.setCell(3, 1, "999");
  repo.bbUnloadToTable->click();
  EXPECT_EQ(tkr.cell(3, 1), original);
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  EXPECT_EQ(m_window->grids[GRID_TKR]->gridModel()->index(1, 3).data().toString().toStdString(), original);
  repo.adjustSize();
  EXPECT_TRUE(repo.grab().save(artefact("table_variants_slots.png")));

  // A slot cell with blanks, quotes and the separator, and a saved result.
  frm_TableVariants().slotGrid(1, 2).setCell(5, 1, "a \"b\"|c");
  m_window->rmRezults->showLines(vz::runs::ui::plainReportLines({"РЕЗУЛЬТАТ 1", "строка 2"}, 10));
  repo.pcTables->setCurrentIndex(3);
  repo.bbLoadRezultClick();
  EXPECT_EQ(repo.rmSavedRezult->toPlainText().toStdString().find("РЕЗУЛЬТАТ 1"), 0u);
  repo.adjustSize();
  EXPECT_TRUE(repo.grab().save(artefact("table_variants_window.png")));
  ASSERT_TRUE(m_window->acFileSaveExecute());

  openWindow();
  EXPECT_EQ(frm_TableVariants().slotGrid(1, 2).cell(5, 1), "a \"b\"|c");
  EXPECT_EQ(frm_TableVariants().slotGrid(1, 2).cell(3, 1), original);
  const std::vector<std::string> saved = savedRezultLines(frm_TableVariants().SavedRezult);
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[0].rfind("РЕЗУЛЬТАТ 1", 0), 0u) << saved[0];
  EXPECT_EQ(saved[1].rfind("строка 2", 0), 0u) << saved[1];

  // A cleared result is gone from the file after the next save.
  repo.bbClearRezultClick();
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_FALSE(vz::os::IniFile(m_project).valueExists(vz::tables::REPOSIT_SECTION, vz::tables::REPOSIT_KEY_REZULT));
}

TEST_F(SecondaryWindows, SupportRequestWarnsWhenEmptyAndShowsTheOutcomeFromTheGuiThread) {
  Tfrm_SendEmail& mail = *shellUiState().frm_SendEmail;
  const fs::path request = vz::shell::Support_Request_File(m_project.string());
  mail.show();
  EXPECT_TRUE(mail.CBAttachVORxFile->isChecked());
  EXPECT_EQ(mail.LbVORxFileName->text(), "shaft.VORz");
  EXPECT_TRUE(mail.grab().save(artefact("support_mail_window.png")));

  // Nothing typed and nothing attached: the warning, and no worker.
  mail.CBAttachVORxFile->setChecked(false);
  EXPECT_FALSE(mail.LbVORxFileName->isVisible());
  EXPECT_FALSE(mail.BbSendEmailClick());
  ASSERT_FALSE(m_answers.dialogs.empty());
  EXPECT_NE(m_answers.dialogs.back().find("пустое письмо без вложенного файла"), std::string::npos);

  // Without the user's settings nothing is sent; the request stays.
  mail.EEmailAddress->setText("me@example.test");
  EXPECT_FALSE(mail.BbSendEmailClick());
  EXPECT_TRUE(fs::exists(request));

  // A server that is not there: the worker's "sendBAD" is shown in the GUI thread.
  const fs::path cfg = vz::shell::supportSettingsFile(modelState().CURRENT_VORz_Files.ConfigDir);
  std::ofstream(cfg) << "[SUPPORT]\nSUPPORT_SMTP_HOST=127.0.0.1\nSUPPORT_SMTP_PORT=1\nSUPPORT_MAILBOX=s@example.test\n";
  ::chmod(cfg.c_str(), 0600);
  const auto gui = std::this_thread::get_id();
  std::thread::id shownIn;
  struct Watch : Answers {
    std::thread::id* where;
    void showNotice(std::string_view c, std::string_view t) override {
      *where = std::this_thread::get_id();
      Answers::showNotice(c, t);
    }
  } watch;
  watch.where = &shownIn;
  vz::os::ScopedDialogPresenter scope(watch);
  ASSERT_TRUE(mail.BbSendEmailClick());
  for (int i = 0; i < 500 && watch.notices.empty(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(watch.notices, (std::vector<std::string>{"_TrySendVorSupportMail: sendBAD  "}));
  EXPECT_EQ(shownIn, gui);
  EXPECT_TRUE(fs::exists(request));
}

TEST_F(SecondaryWindows, MenusReachTheWindows) {
  ASSERT_NE(m_window->ac_ShowOPTIONS, nullptr);
  m_window->ac_ShowOPTIONS->trigger();
  EXPECT_TRUE(vz::model::ui::modelUiState().frm_all_Options->isVisible());
  m_window->ac_TableRepository->trigger();
  EXPECT_TRUE(shellUiState().frm_TableVariants_window->isVisible());
  m_window->ac_TableRepository->trigger();
  EXPECT_FALSE(shellUiState().frm_TableVariants_window->isVisible());
  bool inInfo = false;
  for (QAction* menu : m_window->menuBar()->actions())
    if (menu->text() == "Информация")
      for (QAction* a : menu->menu()->actions()) inInfo = inInfo || a == m_window->minfo_UserSupport;
  EXPECT_TRUE(inInfo);
  // The options window's calculation-mode button reaches the mode window.
  EXPECT_TRUE(vz::model::ui::modelUiState().frm_all_Options->OnCalcModeClick);
}

TEST_F(SecondaryWindows, BlankFromTheDrawingGoesThroughADimensionFileThatIsRemovedAfterwards) {
  auto& options = *vz::model::ui::modelUiState().frm_all_Options;
  std::string file, text;
  options.seams.ReplaceTTRFromFile = [&](const std::string& f) {
    file = f;
    std::ifstream in(f);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 1;
  };
  m_answers.answer = vz::os::mrNo;
  options.act_MAKE_ZAG_FROM_TKRExecute();
  EXPECT_TRUE(file.empty()) << "only Yes makes the blank";
  m_answers.answer = vz::os::mrYes;
  options.act_MAKE_ZAG_FROM_TKRExecute();
  ASSERT_FALSE(file.empty());
  EXPECT_NE(text.find("\n"), std::string::npos) << "one line per dimension of the drawing";
  // In the process's own folder: a name counted up in the shared temporary
  // folder could be foreseen and planted by another user of the machine.
  EXPECT_EQ(file.rfind(vz::os::privateTempDir(), 0), 0u) << file;
  EXPECT_EQ(fs::status(fs::path(file).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all) << file;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(m_window->pcMain->currentIndex(), PAGE_TTR);
}

// The blank made from the drawing, as the technology table shows it after
// the options window's command: the example shaft's drawing with a treated
// layer of surface 2 (2 - 202), a coating of surface 4 (4 - 404), a runout
// of 4 against 6 ("Б0.05") and a commented row among its four plain
// dimensions. The blank repeats the plain ones, in the drawing's order, a
// zero deviation shown empty: 1 - 5 120 0/-0.2, 1 - 3 40 +0.1/-0.1, 6 - 2
// D30h7 0/-0.021, 6 - 4 D20h9 0/-0.052, each with the fit of its nominal as
// its grade (h7, h9; none for a nominal without one), so that the table can
// be calculated; the question said that runouts and layers are not carried
// over, and no box appears.
TEST_F(SecondaryWindows, TheBlankFromTheDrawingHoldsThePlainDimensionsOnly) {
  const std::string third =
      "00000000300060002= 6    , 2    , D30h7, 0    , -0.021,      ,      ,      ,      ,      ,      \n";
  const fs::path p = m_program.copyExampleProjectWith(
      third,
      third +
          "00000000500020202= 2    , 202  , 0.8  , 0.2  , 0    ,      ,      ,      ,      ,      ,      \n"
          "00000000600040404= 4    , 404  , 0.02 , 0.01 , 0    ,      ,      ,      ,      ,      ,      \n"
          "00000000700060004= 6    , 4    , Б0.05,      ,      ,      ,      ,      ,      ,      ,      \n"
          "*0000000800010003= 1    , 3    , 41   ,      ,      ,      ,      ,      ,      ,      ,      \n",
      "layers.VORz");
  ASSERT_FALSE(p.empty());
  ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
  vz::cad::Install_CAD_Exchange_Routines();  // the technology table's reader of dimension files
  m_answers.answer = vz::os::mrYes;
  m_answers.notices.clear();
  vz::model::ui::modelUiState().frm_all_Options->act_MAKE_ZAG_FROM_TKRExecute();
  vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
  vz::runs::calculationServices().importTTRResults = nullptr;
  const GridModel& ttr = *modelState().TABLE_GRIDS[GRID_TTR];
  std::vector<std::string> rows;
  for (int r = 1; r < ttr.rowCount(); ++r)
    if (!ttr.cell(4, r).empty() || !ttr.cell(6, r).empty())
      rows.push_back(ttr.cell(4, r) + " - " + ttr.cell(5, r) + " " + ttr.cell(6, r) + " " + ttr.cell(7, r) + "/" +
                     ttr.cell(8, r) + " [" + ttr.cell(9, r) + "]");
  EXPECT_EQ(rows, (std::vector<std::string>{"1 - 5 120 /-0.2 []", "1 - 3 40 0.1/-0.1 []", "6 - 2 D30h7 /-0.021 [h7]",
                                            "6 - 4 D20h9 /-0.052 [h9]"}));
  EXPECT_TRUE(m_answers.notices.empty()) << ::testing::PrintToString(m_answers.notices);
  EXPECT_EQ(m_window->pcMain->currentIndex(), PAGE_TTR);
}

// The blank replaces the whole technology table in one step, and one undo
// brings back the table as it was before the command (the example shaft's
// fourteen rows, its blank 1 - 5 124 +0.5/-0.5 first), not a table half
// filled by the command; redo gives the blank again.
TEST_F(SecondaryWindows, OneUndoAfterTheBlankFromTheDrawingBringsTheTechnologyTableBack) {
  const fs::path p = m_program.copyExampleProjectWith("", "", "undo.VORz");
  ASSERT_FALSE(p.empty());
  ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
  vz::cad::Install_CAD_Exchange_Routines();
  GridModel& ttr = *modelState().TABLE_GRIDS[GRID_TTR];
  auto rowsOf = [&] {
    std::vector<std::string> rows;
    for (int r = 1; r < ttr.rowCount(); ++r)
      if (!ttr.cell(4, r).empty() || !ttr.cell(6, r).empty())
        rows.push_back(ttr.cell(1, r) + ": " + ttr.cell(4, r) + " - " + ttr.cell(5, r) + " " + ttr.cell(6, r) + " " +
                       ttr.cell(7, r) + "/" + ttr.cell(8, r));
    return rows;
  };
  const std::vector<std::string> before = rowsOf();
  ASSERT_EQ(before.size(), 14u);
  EXPECT_EQ(before.front(), "0: 1 - 5 124 0.5/-0.5");
  EXPECT_EQ(before.back(), "020.1: 6 - 2 D30 0/-0.021");
  m_answers.answer = vz::os::mrYes;
  vz::model::ui::modelUiState().frm_all_Options->act_MAKE_ZAG_FROM_TKRExecute();
  vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
  vz::runs::calculationServices().importTTRResults = nullptr;
  const std::vector<std::string> blank{": 1 - 5 120 /-0.2", ": 1 - 3 40 0.1/-0.1", ": 6 - 2 D30h7 /-0.021",
                                       ": 6 - 4 D20h9 /-0.052"};
  ASSERT_EQ(rowsOf(), blank);
  modelState().CURRENT_Grid = &ttr;
  vz::model::Grid_Undo();
  EXPECT_EQ(rowsOf(), before);
  vz::model::Grid_Redo();
  EXPECT_EQ(rowsOf(), blank);
  modelState().CURRENT_Grid = nullptr;
}

// The 3-D model's import fills the surfaces and the drawing tables, each in
// one step of its own history: one undo in a table brings back what the
// example shaft had there (six surfaces; four drawing rows, 1 - 5 120
// first), not a table half filled; redo gives the imported rows again
// (surfaces 1, 2, 3; the drawing rows 1 - 3 50 and 6 - 2 D30).
TEST_F(SecondaryWindows, OneUndoAfterTheModelImportBringsEachTableBack) {
  const fs::path p = m_program.copyExampleProjectWith("", "", "import.VORz");
  ASSERT_FALSE(p.empty());
  ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
  const fs::path ctr = p.parent_path() / "part.CTR";
  auto line = [](int id, float x1, float y1, float x2, float y2) {
    return vz::model::testing::ctrLine(id, 1, 1, 0, x1, y1, x2, y2);
  };
  {
    std::ofstream(ctr, std::ios::binary) << vz::model::testing::ctrBlock(
        -1000, {line(1, 0, 0, 0, 15), line(2, 0, 15, 50, 15), line(3, 50, 15, 50, 0)});
    std::ofstream(p.parent_path() / "part.DIM", std::ios::binary)
        << "((\"NOP\" . -1000 )(\"NR\" . 1 )(\"KR\" . 3 )(\"NOM\" . \"50\" )(\"DTYPE\" . 3 )(\"ZNAK\" . 1 ))\n"
           "((\"NOP\" . -1000 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"30\" )(\"DTYPE\" . 4 )(\"ZNAK\" . 1 ))\n";
  }
  GridModel& surf = *modelState().TABLE_GRIDS[GRID_SURF];
  GridModel& tkr = *modelState().TABLE_GRIDS[GRID_TKR];
  auto column = [](const GridModel& g, int c) {
    std::vector<std::string> v;
    for (int r = 1; r < g.rowCount(); ++r)
      if (!g.cell(1, r).empty()) v.push_back(g.cell(1, r) + (c > 0 ? " - " + g.cell(2, r) + " " + g.cell(c, r) : ""));
    return v;
  };
  const std::vector<std::string> surfaces{"1", "2", "3", "4", "5", "6"};
  const std::vector<std::string> drawing{"1 - 5 120", "1 - 3 40", "6 - 2 D30h7", "6 - 4 D20h9"};
  ASSERT_EQ(column(surf, 0), surfaces);
  ASSERT_EQ(column(tkr, 3), drawing);
  ASSERT_TRUE(vz::cad::acLoad3DKompasDETAILAccept(ctr.string()));
  const std::vector<std::string> importedSurfaces{"1", "2", "3"};
  const std::vector<std::string> importedDrawing{"1 - 3 50", "6 - 2 D30"};
  ASSERT_EQ(column(surf, 0), importedSurfaces);
  ASSERT_EQ(column(tkr, 3), importedDrawing);
  for (GridModel* g : {&surf, &tkr}) {
    modelState().CURRENT_Grid = g;
    vz::model::Grid_Undo();
  }
  EXPECT_EQ(column(surf, 0), surfaces);
  EXPECT_EQ(column(tkr, 3), drawing);
  for (GridModel* g : {&surf, &tkr}) {
    modelState().CURRENT_Grid = g;
    vz::model::Grid_Redo();
  }
  EXPECT_EQ(column(surf, 0), importedSurfaces);
  EXPECT_EQ(column(tkr, 3), importedDrawing);
  modelState().CURRENT_Grid = nullptr;
}
