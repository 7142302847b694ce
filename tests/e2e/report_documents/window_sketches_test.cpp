// The main window's results document with the real kernel and the real
// board behind it, on the example shaft: sketches built by «Расчет и
// генерация эскизов», then a new technology synthesised and calculated from
// its stages. The document puts sketches beside a report only when the
// board was built by the calculation of that report; otherwise the user is
// asked whether to take the report alone. The board does not write the
// operations of the older technology back into the new one. The documents
// are read by python3-docx and zipfile, not by the workbench.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

/// Every box kept; questions with Yes and No answered as set.
struct Answers : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int answer = vz::os::mrYes;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    texts.emplace_back(text);
    if (b & vz::os::mbYes) return answer;
    return BatchDialogPresenter::showDialog(c, text, k, b, s);
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    return answer;
  }
  bool said(const std::string& part) const {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

std::string python(const std::string& program) {
  const fs::path script = fs::temp_directory_path() / ("vz_sketches_" + std::to_string(::getpid()) + ".py");
  std::ofstream(script) << program;
  std::string out;
  if (std::FILE* p = ::popen(("/usr/bin/python3 '" + script.string() + "' 2>&1").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  fs::remove(script);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

/// The pictures the document holds (its media entries) and whether its text
/// holds every given text.
std::string picturesAndTexts(const std::string& docx, const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& t : texts) list += "'" + t + "',";
  return python("import zipfile, docx\nz = zipfile.ZipFile('" + docx +
                "')\nn = len([i for i in z.namelist() if i.startswith('word/media/')])\n"
                "d = docx.Document('" +
                docx +
                "')\ntext = '\\n'.join(p.text for p in d.paragraphs)\nfor t in d.tables:\n"
                " for r in t.rows:\n  for c in r.cells: text += '\\n' + c.text\n"
                "print(n, all(x in text for x in [" +
                list + "]))");
}

/// The operation numbers of the technology table as its column 1 reads them.
std::vector<int> technologyOperations() {
  std::vector<int> ops;
  const GridModel* g = modelState().TABLE_GRIDS[GRID_TTR];
  for (int r = 1; g && r < g->rowCount(); ++r) {
    std::string s = g->cell(1, r);
    s.erase(0, s.find_first_not_of(' '));
    if (s.empty() || s[0] == '*' || g->cell(0, r).find('*') != std::string::npos) continue;
    const int op = std::atoi(s.substr(0, s.find('.')).c_str());
    if (ops.empty() || ops.back() != op) ops.push_back(op);
  }
  return ops;
}

std::vector<std::vector<std::string>> technologyRows() {
  std::vector<std::vector<std::string>> rows;
  const GridModel* g = modelState().TABLE_GRIDS[GRID_TTR];
  for (int r = 0; g && r < g->rowCount(); ++r) rows.push_back(g->rowCells(r));
  return rows;
}

class ResultSketches : public vz::shell::testing::ExampleResultsWindow {
 protected:
  ResultSketches() : ExampleResultsWindow("vz_result_sketches_") {
    // What the program's start installs: the board, and the joining of contours.
    vz::shell::ui::Install_Board_Services();
    vz::cad::Install_Contour_Seq_Routines();
  }
  ~ResultSketches() override {
    vz::runs::ui::docxDocumentOpener() = m_desktop;
    m_window.reset();
    vz::shell::ui::Free_Board_Window();
    vz::shell::ui::mainWindowSeams() = {};
  }
  void SetUp() override {
    ExampleResultsWindow::SetUp();
    // The menus the program adds at its start: the visualisation after a
    // calculation, which builds the board, among them.
    vz::shell::ui::Complete_Main_Window_Menus(*m_window);
    vz::runs::ui::docxDocumentOpener() = [this](const std::string& f) { return m_docs.push_back(f), true; };
  }
  /// The results document command as the menu gives it; the document made, or none.
  std::string document(int answer) {
    m_answers.texts.clear();
    m_answers.answer = answer;
    m_docs.clear();
    for (const auto& e : fs::directory_iterator(m_dir))
      if (e.path().extension() == ".docx") fs::remove(e.path());
    m_window->acLoadOfficeExecute();
    return m_docs.empty() ? std::string() : m_docs.back();
  }
  Answers m_answers;
  vz::os::ScopedDialogPresenter m_scoped{m_answers};
  std::function<bool(const std::string&)> m_desktop = vz::runs::ui::docxDocumentOpener();
  std::vector<std::string> m_docs;
};

}  // namespace

TEST_F(ResultSketches, TheDocumentTakesOnlyTheSketchesOfTheCalculationItReports) {
  vz::board::ui::Tfrm_KTM& board = vz::shell::ui::Board_Window();
  ASSERT_EQ(m_window->acKernod_Execute(3), 0) << "«Расчет и генерация эскизов»";
  // The example's own technology: the blank and operations 5 to 20.
  const std::vector<std::string> older = {"Чертеж", "Заг.0000", "Оп. 0005", "Оп. 0010", "Оп. 0015", "Оп. 0020"};
  ASSERT_EQ(board.OperItems(), older);
  std::string docx = document(vz::os::mrYes);
  ASSERT_FALSE(docx.empty());
  EXPECT_TRUE(m_answers.texts.empty()) << m_answers.texts.front();
  EXPECT_EQ(picturesAndTexts(docx, {}), std::to_string(older.size()) + " True") << "one sketch per frame";

  // A technology of the stages: the synthesis and the calculation on it,
  // each taken into the project («Да»).
  ASSERT_EQ(m_window->acKernod_Execute(4), 0) << "«Синтез этапов обработки»";
  ASSERT_EQ(m_window->acKernod_Execute(5), 0) << "«Расчет на основе этапов обработки»";
  const std::vector<int> newer = technologyOperations();
  ASSERT_EQ(newer, (std::vector<int>{0, 5, 60, 125, 185})) << "the technology of the stages";
  ASSERT_EQ(board.OperItems(), older) << "the board is still that of the sketches' calculation";

  // The board's operation is not written into the new technology.
  const auto rows = technologyRows();
  board.SetOperIndex(2);  // «Оп. 0005», which the new technology has too, with rows of its own
  ASSERT_NE(board.KTM_CurrentFrame, nullptr);
  ASSERT_EQ(board.KTM_CurrentFrame->OperNum, 5);
  // One of its dimensions edited through the popup's editor, as the user does.
  const auto dims = board.KTM_CurrentFrame->GetEntitiesOfClass(&vz::board::TvnvxEntDim::ClassInfo);
  ASSERT_FALSE(dims.empty());
  auto* dim = static_cast<vz::board::TvnvxEntDim*>(dims.front());
  auto& actions = vz::board::KtmActions();
  const auto editor = actions.Dialogs.DimEdit;
  actions.Dialogs.DimEdit = [](vz::tables::TDimEditState& form) {
    form.edDimNom = "77.7";
    return true;
  };
  actions.KTM_PopupEntity = dim;
  actions.ac_EntityEditExecute();
  actions.Dialogs.DimEdit = editor;
  ASSERT_EQ(dim->Nom, "77.7");
  m_answers.texts.clear();
  EXPECT_FALSE(board.actSaveCurrentOperExecute());
  EXPECT_TRUE(m_answers.said("после построения технологической доски расчет заменил технологию"))
      << ::testing::PrintToString(m_answers.texts);
  EXPECT_EQ(technologyRows(), rows);
  EXPECT_EQ(technologyOperations(), newer);

  // The user declines the report without sketches: no document, and the
  // question said why and what to run.
  EXPECT_EQ(document(vz::os::mrNo), "");
  ASSERT_EQ(m_answers.texts.size(), 1u) << ::testing::PrintToString(m_answers.texts);
  EXPECT_NE(m_answers.texts[0].find("построены предыдущим расчетом"), std::string::npos) << m_answers.texts[0];
  EXPECT_NE(m_answers.texts[0].find("«Расчет и генерация эскизов»"), std::string::npos) << m_answers.texts[0];
  // Taken: the report of the new technology (its blank of L1 45.3 ±0.31
  // and D1 36.36), no sketch of the old one (L1 124 ±0.5, D1 34).
  docx = document(vz::os::mrYes);
  ASSERT_FALSE(docx.empty());
  EXPECT_EQ(picturesAndTexts(docx, {"L1       45.300 +0.310  -0.310", "D1       36.360"}), "0 True");
  m_window->rmRezults->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "sketches_report_pane.png").string()));
  fs::copy_file(docx, vz::shell::testing::artefactsDir() / "sketches_without.docx",
                fs::copy_options::overwrite_existing);

  // The sketches of the new technology: the document takes them again.
  ASSERT_EQ(m_window->acKernod_Execute(3), 0);
  ASSERT_EQ(board.OperItems(),
            (std::vector<std::string>{"Чертеж", "Заг.0000", "Оп. 0005", "Оп. 0060", "Оп. 0125", "Оп. 0185"}));
  docx = document(vz::os::mrYes);
  ASSERT_FALSE(docx.empty());
  EXPECT_TRUE(m_answers.texts.empty()) << m_answers.texts.front();
  EXPECT_EQ(picturesAndTexts(docx, {}), "6 True");
  fs::copy_file(docx, vz::shell::testing::artefactsDir() / "sketches_with.docx", fs::copy_options::overwrite_existing);
  // The board built again from the tables (the technology's outline) is no
  // calculation's: the question comes back.
  ASSERT_TRUE(vz::shell::ui::mainWindowSeams().Show_Outline_TTR_On_KTM());
  EXPECT_EQ(document(vz::os::mrNo), "");
  ASSERT_EQ(m_answers.texts.size(), 1u) << ::testing::PrintToString(m_answers.texts);
  EXPECT_NE(m_answers.texts[0].find("построены по таблицам проекта"), std::string::npos) << m_answers.texts[0];
}

// The question comes exactly when the pane's report and the board are of
// different calculations. A calculation refused at a cell, and a topology
// check that ends without a report, leave the pane the report of the
// calculation that built the board: the document takes its sketches and
// asks nothing. A pane that holds the kernel's information is no
// calculation's report: its document has no sketches, and no question.
TEST_F(ResultSketches, TheQuestionComesOnlyWhenThePaneAndTheBoardAreOfDifferentCalculations) {
  vz::board::ui::Tfrm_KTM& board = vz::shell::ui::Board_Window();
  ASSERT_EQ(m_window->acKernod_Execute(3), 0) << "«Расчет и генерация эскизов»";
  const std::size_t frames = board.OperItems().size();
  ASSERT_EQ(frames, 6u);
  const QString sketched = m_window->rmRezults->toPlainText();
  GridModel& drawing = *modelState().TABLE_GRIDS[GRID_TKR];
  const std::string nominal = drawing.cell(3, 1);
  ASSERT_EQ(trimBlanks(nominal), "120") << "«Чертеж» row 1's nominal";

  // «30d7»: «Размерный расчет» is refused at the cell, the pane keeps the report.
  drawing.setCell(3, 1, "30d7");
  m_answers.texts.clear();
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  EXPECT_TRUE(m_answers.said("30d7")) << ::testing::PrintToString(m_answers.texts);
  EXPECT_EQ(m_window->rmRezults->toPlainText(), sketched) << "the pane changed";
  // «Проверка топологии» on the same cell: «BAD CALC!!! in 6».
  {
    vz::os::LogCapture said;
    m_window->acCheckTopologyExecute();
    EXPECT_TRUE(said.contains("BAD CALC!!! in 6"));
  }
  EXPECT_EQ(m_window->rmRezults->toPlainText(), sketched) << "the pane changed";
  drawing.setCell(3, 1, nominal);

  std::string docx = document(vz::os::mrNo);
  ASSERT_FALSE(docx.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_TRUE(m_answers.texts.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_EQ(picturesAndTexts(docx, {}), std::to_string(frames) + " True") << "the sketches of the pane's report";

  // «О системе»: the kernel's information in the pane, no sketches beside it.
  m_window->minfo_AboutClick();
  const QString about = m_window->rmRezults->toPlainText();
  ASSERT_NE(about, sketched);
  ASSERT_TRUE(about.contains(QStringLiteral("MIRSEL"))) << about.toStdString();
  docx = document(vz::os::mrNo);
  ASSERT_FALSE(docx.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_TRUE(m_answers.texts.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_EQ(picturesAndTexts(docx, {"MIRSEL"}), "0 True") << "the information without sketches";
  m_window->rmRezults->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "sketches_about_pane.png").string()));

  // A calculation that puts its own report into the pane: the question, as before.
  ASSERT_EQ(m_window->acKernod_Execute(1), 0) << "«Размерный расчет»";
  EXPECT_EQ(document(vz::os::mrNo), "");
  ASSERT_EQ(m_answers.texts.size(), 1u) << ::testing::PrintToString(m_answers.texts);
  EXPECT_NE(m_answers.texts[0].find("построены предыдущим расчетом"), std::string::npos) << m_answers.texts[0];

  // The sketches again, then a kernel killed half way through its report:
  // the previous report comes back into the pane, and with it its sketches.
  ASSERT_EQ(m_window->acKernod_Execute(3), 0) << "«Расчет и генерация эскизов»";
  const QString again = m_window->rmRezults->toPlainText();
  const fs::path bin = m_dir / "killed_bin";
  fs::create_directories(bin);
  std::ofstream(bin / "kernodLIN.exe") << "#!/bin/sh\necho half > \"$2\"\nkill -9 $$\n";
  fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
  const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  modelState().CURRENT_VORz_Files.ProgramDir = programDir;
  EXPECT_EQ(m_window->rmRezults->toPlainText(), again) << "the previous report is not back";
  docx = document(vz::os::mrNo);
  ASSERT_FALSE(docx.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_TRUE(m_answers.texts.empty()) << ::testing::PrintToString(m_answers.texts);
  EXPECT_EQ(picturesAndTexts(docx, {}), std::to_string(frames) + " True");
}
