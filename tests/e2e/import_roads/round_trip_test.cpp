// The computed technology taken back into the table three times over, through
// the main window with the built kernel behind it: calculate, answer «Да» to
// the import, save, calculate again. Every round calculates; the kernel's
// result records and its warnings of round 1 come back in rounds 2 and 3;
// where the kernel marked a found grade with a sign, or warned that the
// allowance fell below the one required, the user's grade and allowance stay
// in the row. The projects are the shipped examples and variants of the
// example shaft with one cell changed as a user would.

#include "import_texts.h"
#include "tests/e2e/batch_line.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/codepage.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace {

using vz::import_roads_e2e::linesOf;
using vz::import_roads_e2e::readBytes;
using vz::import_roads_e2e::trimmed;

/// Every box kept; every question answered «Да».
struct Boxes : vz::import_roads_e2e::YesToAll {
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  std::string all() const {
    std::string s;
    for (const auto& t : texts) s += t + "\n";
    return s;
  }
};

/// The fields of a technology line of the saved project, the key first (so
/// 1 the operation, 2 the step, 10 the grade, 11 the allowance).
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  const auto eq = line.find('=');
  f.push_back(line.substr(0, eq));
  std::stringstream v(eq == std::string::npos ? "" : line.substr(eq + 1));
  for (std::string x; std::getline(v, x, ',');) f.push_back(trimmed(x));
  return f;
}

/// The technology line of an operation between two surfaces in the saved
/// project; with `step`, the line of that step of the operation.
std::vector<std::string> technologyRow(const std::string& project, const std::string& op, const std::string& nr,
                                       const std::string& kr, const char* step = nullptr) {
  bool in = false;
  for (const auto& l : linesOf(project)) {
    if (!l.empty() && l[0] == '[') in = l == "[dimsPARAM.T]";
    if (!in || l.empty() || l[0] == ';' || l[0] == '[') continue;
    const auto f = fields(l);
    if (f.size() > 11 && f[1] == op && f[5] == nr && f[6] == kr && (!step || f[2] == step)) return f;
  }
  return {};
}

/// The warnings of the kernel's error file: the text lines of its W messages.
std::vector<std::string> warnings(const std::string& errText) {
  std::vector<std::string> w;
  for (const auto& l : linesOf(errText))
    if (l.size() > 5 && l.find_first_not_of(' ') != std::string::npos && l[l.find_first_not_of(' ')] == 'W')
      w.push_back(l);
  return w;
}

/// A warning of an allowance below the one required, as the kernel's error
/// file gives it: «W398 Размер D2 (6 - 2, оп. 5): ...», then the line of its
/// values «Zmin=0.280, Zmin+wZ=1.025, Z=1.500.» (no Z in W399 and W400).
struct AllowanceWarning {
  std::string head;  ///< the first line
  std::string from, to;
  int op = 0;
  double zmin = 0, z = -1;
};

std::vector<AllowanceWarning> allowanceWarnings(const std::string& errBytes) {
  static const std::regex re(
      R"re((W39[89]|W400) Размер (\S+) \((\d+) - (\d+), оп\. (\d+)\)[^\n]*\n\s*Zmin=\s*(-?[0-9.]+), Zmin\+wZ=\s*-?[0-9.]+(, Z=\s*([0-9.]+))?)re");
  const std::string text = vz::os::cp866ToUtf8(errBytes);
  std::vector<AllowanceWarning> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    AllowanceWarning w;
    w.head = m.str(0).substr(0, m.str(0).find('\n'));
    w.from = m.str(3);
    w.to = m.str(4);
    w.op = std::stoi(m.str(5));
    w.zmin = std::stod(m.str(6));
    if (m[8].matched) w.z = std::stod(m.str(8));
    found.push_back(w);
  }
  return found;
}

std::string twoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

/// The kernel's records of the technological dimensions (the drawing's aside).
std::vector<std::string> technologyRecords(const std::string& dimText) {
  static const std::regex drawing(R"re(\("NOP" \.\s*-1000\s*\))re");
  std::vector<std::string> r;
  for (const auto& l : linesOf(dimText))
    if (l.find("\"NOP\"") != std::string::npos && !std::regex_search(l, drawing)) r.push_back(l);
  return r;
}

/// A cell the user gave that every round must leave as it was.
struct Kept {
  const char* op;
  const char* nr;
  const char* kr;
  std::size_t field;  ///< 10 the grade, 11 the allowance
  const char* value;
  const char* step = nullptr;  ///< the step of the operation, where two rows share its surfaces
};

struct Project {
  const char* name;
  const char* ext;  ///< the shipped example
  std::vector<std::pair<std::string, std::string>> edits;
  std::vector<Kept> kept;
  const char* told;               ///< part of the import's box in round 1; empty: none asked for
  const char* notTold = nullptr;  ///< what the box of round 1 must not say
};

const std::string kRow020 = "020, 1, 6    ,      , 6    , 2    , D30  , 0    , -0.021, 7    ,";
const std::string kRow005 = "005, 1, 5    ,      , 5    , 1    , 122.5,";
const std::string kRow015 = "015, 4, 1    ,      , 1    , 5    , 120  , 0    , -0.2 , 11   , 0.3  ,";
const std::string kRow005_2 = "005, 2, 1    ,      , 1    , 5    , 121  , 0    , -0.4 , 12   , 0.5  ,";
const std::string kRow015_3 = "015, 3, 1    ,      , 1    , 3    , 40   , 0.1  , -0.1 , 11   , 0.15 ,";
const std::string kLine015_4 =
    "00015001200010005=015, 4, 1    ,      , 1    , 5    , 120  , 0    , -0.2 , 11   , 0.3  ,      ,      ,      ,"
    "      ,      ,      ,      ,      ";

const Project kProjects[] = {
    // The found grade of 020.1 is tighter than 7 ("-5"): the user's 7 stays.
    {"020.1 D30 0 -0.008 IT7",
     ".ETA",
     {{kRow020, "020, 1, 6    ,      , 6    , 2    , D30  , 0    , -0.008, 7    ,"}},
     {{"020", "6", "2", 10, "7"}},
     ""},
    // The blank's nominal left to the kernel: 010.3 reaches no allowance.
    {"005.1 * APROXNOM=1",
     ".ETA",
     {{kRow005, "005, 1, 5    ,      , 5    , 1    , *    ,"}, {"APROXNOM=0", "APROXNOM=1"}},
     {{"010", "1", "3", 11, "0.5"}},
     "Расчетный припуск меньше заданного"},
    // 015.4 asks more allowance than the process leaves.
    {"015.4 Zmin 1.0",
     ".ETA",
     {{kRow015, "015, 4, 1    ,      , 1    , 5    , 120  , 0    , -0.2 , 11   , 1.0  ,"}},
     {{"015", "1", "5", 11, "1.0"}},
     "15: 1 - 5 (0.60 < 1.0)"},
    // 005.2 asks more than the process leaves; the kernel warns of L4 only,
    // from 1 to 5, and 005.1 from 5 to 1 takes its computed 1.00 (as the
    // import of the example as shipped writes it).
    {"005.2 Zmin 2.0",
     ".ETA",
     {{kRow005_2, "005, 2, 1    ,      , 1    , 5    , 121  , 0    , -0.4 , 12   , 2.0  ,"}},
     {{"005", "1", "5", 11, "2.0"}, {"005", "5", "1", 11, "1.00"}},
     "5: 1 - 5 (1.10 < 2.0)",
     "5: 5 - 1"},
    // The blank's nominal left to the kernel: of operation 5 only L4 (1 to
    // 5) is warned of; 005.1 (5 to 1) takes its computed 1.90.
    {"005.1 * APROXNOM=0",
     ".ETA",
     {{kRow005, "005, 1, 5    ,      , 5    , 1    , *    ,"}},
     {{"005", "1", "5", 11, "0.5"}, {"005", "5", "1", 11, "1.90"}},
     "5: 1 - 5 (0.20 < 0.5)",
     "5: 5 - 1"},
    // Two rows of operation 15 from 1 to 3: the kernel warns of the new
    // 015.5 (L8) alone, and 015.3 (L6) takes its computed 0.15.
    {"015.5 1-3 beside 015.3",
     ".ETA",
     {{kRow015_3, "015, 3, 1    ,      , 1    , 3    , 40   , 0.1  , -0.1 , 11   , 0.1  ,"},
      {kLine015_4, kLine015_4 +
                       "\n00015001250010003=015, 5, 1    ,      , 1    , 3    , 39.9 , 0    , -0.1 , 11   , 0.3  ,"
                       "      ,      ,      ,      ,      ,      ,      ,      "}},
     {{"015", "1", "3", 11, "0.15", "3"}, {"015", "1", "3", 11, "0.3", "5"}},
     "15: 1 - 3 (-0.00 < 0.3)",
     "15: 1 - 3 (0.15"},
    // As shipped: the found grades "+10" of 015.4 and "+8" of 015.1 are no
    // grades 10 and 8; the blank's
    // 44 ±0.5 is exactly grade 15, which it takes for the user's 14.
    {"ETA", ".ETA", {}, {{"015", "1", "5", 10, "11"}, {"015", "6", "2", 10, "9"}, {"0", "1", "3", 10, "15"}}, ""},
    {"ET3", ".ET3", {}, {}, ""},
    {"ETP", ".ETP", {}, {}, ""},
};

class ImportRoundTrip : public ::testing::Test {
 protected:
  ImportRoundTrip() : m_program("vz_import_round_trip_") {}
  void SetUp() override { vz::cad::Install_CAD_Exchange_Routines(); }
  void TearDown() override {
    vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
    vz::runs::calculationServices().importTTRResults = nullptr;
    m_window.reset();
    vz::dialogs::Free_Dialogs_Container();
    vz::model::ClearProjectModified();
  }
  /// The project with its edits and the import switched on, open in a fresh window.
  void open(const Project& p) {
    m_project = m_program.dir() / (std::string("p") + p.ext + ".VORz");
    std::string text = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / (std::string("VORTENA") + p.ext));
    auto edits = p.edits;
    edits.emplace_back("IMPORTTTR=0", "IMPORTTTR=1");
    for (const auto& [from, to] : edits) {
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    std::ofstream(m_project, std::ios::binary) << text;
    vz::model::ClearProjectModified();
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_project;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

TEST_F(ImportRoundTrip, ThreeRoundsGiveRoundOnesResultsAndKeepWhatTheUserAsked) {
  // One project's failure stops its rounds, not the other projects'.
  auto rounds = [this](const Project& p) {
    ASSERT_NO_FATAL_FAILURE(open(p));
    const auto& files = vz::model::modelState().KERNEL_WORK_FILES;
    std::vector<std::string> firstRecords, firstWarnings;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      Boxes boxes;
      int status = -1;
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        status = m_window->acKernod_Execute(1);
        ASSERT_TRUE(m_window->acFileSaveExecute());
      }
      ASSERT_EQ(status, 0) << "every round calculates:\n" << boxes.all();
      const std::string saved = readBytes(m_project);
      std::ofstream(vz::shell::testing::artefactsDir() /
                        ("round_trip_" + std::string(p.name).substr(0, 5) + "_" + std::to_string(round) + ".VORz"),
                    std::ios::binary)
          << saved;
      const auto records = technologyRecords(readBytes(files[vz::model::kwfDIM]));
      const auto warned = warnings(readBytes(files[vz::model::kwfERR]));
      if (round == 1) {
        firstRecords = records;
        firstWarnings = warned;
        ASSERT_FALSE(records.empty());
        if (*p.told) {
          EXPECT_NE(boxes.all().find(p.told), std::string::npos) << boxes.all();
        }
        if (p.notTold) {
          EXPECT_EQ(boxes.all().find(p.notTold), std::string::npos) << boxes.all();
        }
      } else {
        EXPECT_EQ(records, firstRecords) << "the kernel's results of round 1 come back";
        EXPECT_EQ(warned, firstWarnings) << "and so do its warnings";
      }
      for (const Kept& k : p.kept) {
        const auto row = technologyRow(saved, k.op, k.nr, k.kr, k.step);
        ASSERT_FALSE(row.empty()) << k.op << ": " << k.nr << " - " << k.kr << (k.step ? k.step : "");
        EXPECT_EQ(row[k.field], k.value) << k.op << ": " << k.nr << " - " << k.kr << ", field " << k.field;
      }
    }
  };
  for (const Project& p : kProjects) {
    SCOPED_TRACE(p.name);
    rounds(p);
    m_window.reset();
  }
}

// The technology by stages taken into the table three times over: synthesis
// of the stages with its plan taken, then in each round the calculation by
// stages with its technology taken, a save and a plain calculation. The
// kernel's warning of an allowance below the one required (ETP: W398 of D2,
// 6 - 2 in operation 5, Zmin 0.280 where Z is 1.500) names a row that keeps
// the required allowance the warning gives, the box names it, and the plain
// calculation of the saved project, in the window and on the batch line,
// warns of it again. Every round gives round 1's results and warnings.
TEST_F(ImportRoundTrip, TheStageRoadKeepsTheAllowanceTheKernelWarnedOfThroughThreeRounds) {
  m_project = m_program.dir() / "pETP.VORz";
  std::ofstream(m_project, std::ios::binary) << readBytes(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETP");
  m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  const auto& files = vz::model::modelState().KERNEL_WORK_FILES;
  {
    Boxes boxes;
    vz::os::ScopedDialogPresenter scoped(boxes);
    ASSERT_EQ(m_window->acKernod_Execute(4), 0) << boxes.all();
  }
  std::vector<std::string> firstStageHeads, firstHeads, firstRecords;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      m_window->acKernod_Execute(5);
      ASSERT_TRUE(m_window->acFileSaveExecute());
    }
    const auto stageWarnings = allowanceWarnings(readBytes(files[vz::model::kwfERR]));
    const std::string saved = readBytes(m_project);
    int named = 0;
    std::vector<std::string> stageHeads;
    for (const AllowanceWarning& w : stageWarnings) {
      stageHeads.push_back(w.head);
      if (w.zmin < 0 || w.z < 0) continue;  // below zero: the negative allowances' own rule
      SCOPED_TRACE(w.head);
      char op[8];
      std::snprintf(op, sizeof op, "%03d", w.op);
      const auto row = technologyRow(saved, op, w.from, w.to);
      ASSERT_FALSE(row.empty()) << "the row the warning names";
      EXPECT_EQ(row[11], twoDecimals(w.z)) << "the required allowance stays in the row";
      const std::string entry = std::string(op) + "." + row[2] + ": " + w.from + " - " + w.to + " (" +
                                twoDecimals(w.zmin) + " -> " + twoDecimals(w.z) + ")";
      EXPECT_NE(boxes.all().find("Расчетный припуск меньше заданного (предупреждения расчета W398, W399, W400): "),
                std::string::npos)
          << boxes.all();
      EXPECT_NE(boxes.all().find(entry), std::string::npos) << entry << "\n" << boxes.all();
      ++named;
    }
    if (round == 1) {
      ASSERT_GE(named, 1) << "the calculation by stages of ETP warns of D2";
      firstStageHeads = stageHeads;
    } else {
      EXPECT_EQ(stageHeads, firstStageHeads);
    }
    // The saved project calculated plainly warns again of every row named.
    {
      Boxes plain;
      vz::os::ScopedDialogPresenter scoped(plain);
      ASSERT_EQ(m_window->acKernod_Execute(1), 0) << plain.all();
    }
    std::vector<std::string> heads;
    for (const AllowanceWarning& w : allowanceWarnings(readBytes(files[vz::model::kwfERR]))) heads.push_back(w.head);
    for (const AllowanceWarning& w : stageWarnings) {
      if (w.zmin < 0 || w.z < 0) continue;
      EXPECT_NE(std::find(heads.begin(), heads.end(), w.head), heads.end()) << w.head;
    }
    const auto records = technologyRecords(readBytes(files[vz::model::kwfDIM]));
    if (round == 1) {
      firstHeads = heads;
      firstRecords = records;
    } else {
      EXPECT_EQ(heads, firstHeads) << "the plain calculation's warnings of round 1";
      EXPECT_EQ(records, firstRecords) << "and its results";
    }
  }
  // The batch line on the saved project: exit 0, the same warnings.
  const fs::path batch = m_program.dir() / "batch";
  fs::create_directories(batch);
  fs::copy_file(m_project, batch / "p.VORz", fs::copy_options::overwrite_existing);
  const std::string cmd = "cd " + vz::testing::shellQuoted(batch.string()) +
                          " && XDG_CONFIG_HOME=" + vz::testing::shellQuoted((batch / "cfg").string()) + " " +
                          vz::testing::shellQuoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                          " --load-prepare-tkr-ttr=" + vz::testing::shellQuoted((batch / "p.VORz").string()) +
                          " --exec-kernod-silence=1 >" + vz::testing::shellQuoted((batch / "out.txt").string()) +
                          " 2>&1";
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << readBytes(batch / "out.txt");
  std::vector<std::string> heads;
  for (const AllowanceWarning& w : allowanceWarnings(readBytes(batch / "VORz.tmp" / "VORTENA.ERR")))
    heads.push_back(w.head);
  EXPECT_EQ(heads, firstHeads) << "the batch line warns as the window does";
}
