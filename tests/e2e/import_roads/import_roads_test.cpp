// The results of a calculation taken back into the tables, through the main
// window with the built kernel behind it, on each shipped example. The
// expectation is the project as the same window saves it when the question
// is answered "Нет": against it only the computed cells may differ.

#include "import_texts.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace {

using vz::import_roads_e2e::linesOf;
using vz::import_roads_e2e::readBytes;
using vz::import_roads_e2e::trimmed;

/// Answers the question after a calculation as set, every other question "Да".
struct Answering : vz::os::BatchDialogPresenter {
  int answer = vz::os::mrYes;
  int reply(std::string_view text) const {
    return text.find("IMPORTTTR Load TTR?") != std::string_view::npos ||
                   text.find("этапов обработки") != std::string_view::npos
               ? answer
               : vz::os::mrYes;
  }
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    return reply(text);
  }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override { return reply(text); }
};

const char* const kExamples[] = {".ETA", ".ETC", ".ETF",    ".ETPR1",     ".ET3",
                                 ".ETP", ".ETK", ".ETCONE", ".ETADDSURF", ".ET3D"};

/// The lines of a project file's section (its header left out).
std::vector<std::string> section(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : linesOf(text)) {
    if (!l.empty() && l[0] == '[') {
      in = l == "[" + name + "]";
      continue;
    }
    if (in && !l.empty() && l[0] != ';') out.push_back(l);
  }
  return out;
}

/// The lines of a project file outside one section.
std::vector<std::string> outside(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : linesOf(text)) {
    if (!l.empty() && l[0] == '[') in = l == "[" + name + "]";
    if (!in) out.push_back(l);
  }
  return out;
}

/// key=value of a line; the fields of the value split at commas, kept as they stand.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  const auto eq = line.find('=');
  f.push_back(line.substr(0, eq));
  std::string v = eq == std::string::npos ? "" : line.substr(eq + 1);
  std::size_t p = 0;
  for (;;) {
    const auto c = v.find(',', p);
    f.push_back(v.substr(p, c == std::string::npos ? std::string::npos : c - p));
    if (c == std::string::npos) break;
    p = c + 1;
  }
  return f;
}

/// The fields of a technology line that a calculation computes (counted
/// after the key: 7 nominal, 8 and 9 deviations, 10 grade, 11 allowance).
const std::set<std::size_t> kComputedFields = {7, 8, 9, 10, 11};

class ImportRoads : public ::testing::Test {
 protected:
  ImportRoads() : m_program("vz_import_roads_") {}
  // The program installs the readers of the exchange module at its start.
  void SetUp() override { vz::cad::Install_CAD_Exchange_Routines(); }
  void TearDown() override {
    vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
    vz::runs::calculationServices().importTTRResults = nullptr;
    m_window.reset();
    vz::dialogs::Free_Dialogs_Container();
  }
  /// The example with the import of results switched on, open in a fresh window.
  void open(const std::string& ext) {
    m_project = m_program.dir() / ("p" + ext + ".VORz");
    std::string text = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA" + ext));
    const auto at = text.find("IMPORTTTR=0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "IMPORTTTR=1");
    std::ofstream(m_project, std::ios::binary) << text;
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  }
  /// A calculation with the question after it answered `answer`, then a save; the saved bytes.
  std::string calculateAndSave(int tag, int answer, int& status) {
    m_presenter.answer = answer;
    vz::os::ScopedDialogPresenter scoped(m_presenter);
    status = m_window->acKernod_Execute(tag);
    EXPECT_TRUE(m_window->acFileSaveExecute());
    return readBytes(m_project);
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_project;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
  Answering m_presenter;
};

}  // namespace

TEST_F(ImportRoads, ComputedTechnologyChangesOnlyTheComputedCellsAndCalculatesAgain) {
  int imported = 0;
  for (const char* ext : kExamples) {
    SCOPED_TRACE(ext);
    ASSERT_NO_FATAL_FAILURE(open(ext));
    int before = 0, after = 0, again = 0;
    const std::string kept = calculateAndSave(1, vz::os::mrNo, before);
    const std::string taken = calculateAndSave(1, vz::os::mrYes, after);
    EXPECT_EQ(after, before) << "the same project calculates the same way twice";
    // Left beside the pictures of the window tests for a diff by eye.
    std::ofstream(vz::shell::testing::artefactsDir() / ("import_kept" + std::string(ext) + ".VORz"), std::ios::binary)
        << kept;
    std::ofstream(vz::shell::testing::artefactsDir() / ("import_taken" + std::string(ext) + ".VORz"), std::ios::binary)
        << taken;
    // Every line outside the technology table stays as it was.
    EXPECT_EQ(outside(taken, "dimsPARAM.T"), outside(kept, "dimsPARAM.T"));
    const auto k = section(kept, "dimsPARAM.T"), t = section(taken, "dimsPARAM.T");
    ASSERT_EQ(t.size(), k.size()) << "no row added, none lost";
    bool changed = false;
    for (std::size_t i = 0; i < k.size(); ++i) {
      SCOPED_TRACE(k[i]);
      const auto kf = fields(k[i]), tf = fields(t[i]);
      ASSERT_EQ(tf.size(), kf.size());
      for (std::size_t f = 0; f < kf.size(); ++f) {
        if (kComputedFields.count(f) == 0) {
          EXPECT_EQ(tf[f], kf[f]) << "field " << f;
          continue;
        }
        changed = changed || tf[f] != kf[f];
        EXPECT_EQ(tf[f].find("-11111"), std::string::npos) << "a not-set marker is an empty cell";
        if (f == 10) {
          EXPECT_TRUE(std::regex_match(trimmed(tf[f]), std::regex("[0-9]*"))) << "grade " << tf[f];
        }
        // Where the kernel computed no value the user's own stays: an
        // allowance (or any computed cell) given is never emptied.
        if (!trimmed(kf[f]).empty()) {
          EXPECT_FALSE(trimmed(tf[f]).empty()) << "field " << f << " was " << kf[f];
        }
      }
    }
    if (before == 0) {
      EXPECT_TRUE(changed) << "a good calculation gives its values";
      ++imported;
    }
    // A third run on the saved project ends as the first did.
    {
      m_presenter.answer = vz::os::mrNo;
      vz::os::ScopedDialogPresenter scoped(m_presenter);
      again = m_window->acKernod_Execute(1);
    }
    EXPECT_EQ(again, before);
    m_window.reset();
  }
  EXPECT_GE(imported, 1) << "at least one example calculates in this mode";
}

// The stage plan (synthesis of the stages) and the technology built from the
// stages are taken into the tables and saved in the forms the tables write
// themselves: an operation as its padded number with its step, a grade as
// its number, no not-set marker, no empty row.
TEST_F(ImportRoads, StagePlanAndTechnologyByStagesAreSavedInTheTablesOwnForms) {
  const std::regex operation(R"(0|[0-9]{3}K?)");
  const std::regex step(R"([0-9]+)");
  const std::regex grade(R"([0-9]*)");
  int planned = 0, built = 0;
  for (const char* ext : kExamples) {
    SCOPED_TRACE(ext);
    ASSERT_NO_FATAL_FAILURE(open(ext));
    int before = 0, plan = 0, stages = 0;
    {
      m_presenter.answer = vz::os::mrNo;
      vz::os::ScopedDialogPresenter scoped(m_presenter);
      before = m_window->acKernod_Execute(1);
    }
    const std::string afterPlan = calculateAndSave(4, vz::os::mrYes, plan);
    {
      // The plan taken into its table leaves a project that calculates as before.
      m_presenter.answer = vz::os::mrNo;
      vz::os::ScopedDialogPresenter scoped(m_presenter);
      EXPECT_EQ(m_window->acKernod_Execute(1), before) << "the project with the plan taken";
    }
    const std::string afterStages = calculateAndSave(5, vz::os::mrYes, stages);
    std::ofstream(vz::shell::testing::artefactsDir() / ("import_stages" + std::string(ext) + ".VORz"), std::ios::binary)
        << afterStages;
    if (plan == 0) {
      ++planned;
      EXPECT_FALSE(section(afterPlan, "TABLPLN").empty()) << "the plan was taken";
    }
    for (const auto& l : section(afterPlan, "TABLPLN")) {
      SCOPED_TRACE(l);
      EXPECT_TRUE(std::regex_match(l, std::regex(R"([0-9]{4}=[:*]( +-?([0-9]+(\.[0-9]+)?|\.[0-9]+))+ *)")))
          << "a plan line";
    }
    if (stages != 0) {
      m_window.reset();
      continue;
    }
    ++built;
    const auto t = section(afterStages, "dimsPARAM.T");
    EXPECT_FALSE(t.empty());
    for (const auto& l : t) {
      SCOPED_TRACE(l);
      const auto f = fields(l);
      ASSERT_GE(f.size(), 12u);
      EXPECT_EQ(l.find("-11111"), std::string::npos) << "a not-set marker is an empty cell";
      bool empty = true;
      for (std::size_t i = 1; i < f.size(); ++i) empty = empty && trimmed(f[i]).empty();
      EXPECT_FALSE(empty) << "no empty row";
      const std::string op = trimmed(f[1]);
      EXPECT_TRUE(std::regex_match(op, operation)) << "operation " << op;
      // A commented row is no step of its operation.
      if (op != "0" && l[0] != '*') {
        EXPECT_TRUE(std::regex_match(trimmed(f[2]), step)) << "step " << f[2];
      }
      EXPECT_TRUE(std::regex_match(trimmed(f[10]), grade)) << "grade " << f[10];
      EXPECT_NE(trimmed(f[11]).rfind('-', 0), 0u) << "no allowance below zero in the input column";
    }
    // The technology the stages made is the project's own now: it
    // calculates as the project did before.
    m_window.reset();
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
    int again = 0;
    calculateAndSave(1, vz::os::mrNo, again);
    EXPECT_EQ(again, before) << "the saved technology calculates again";
    m_window.reset();
  }
  EXPECT_GE(planned + built, 1) << "at least one example makes stages";
}
