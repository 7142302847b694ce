// The README's batch line on hand-edited and damaged projects: the
// preparation refuses each, with the section, the line, the table row and
// the reason on the run's output, and the kernel never runs (no report, a
// failed step's code). Every shipped example and a converted old project
// are prepared as before.

#include "tests/e2e/comma_rows/hand_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vz::testing;

namespace {

std::string quoted(const std::string& s) { return shellQuoted(s); }

class BatchLine : public BatchLineTest {
 protected:
  BatchLine() : BatchLineTest("vz_comma_rows_") {}
  int calculate(const fs::path& p, int command = 3) {
    return run("--load-prepare-tkr-ttr=" + quoted(p.string()) + " --exec-kernod-silence=" + std::to_string(command));
  }
};

constexpr int kPreparationFailed = 20;

TEST_F(BatchLine, EachHandEditedDecimalCommaIsRefusedWithItsRow) {
  for (const HandEdit& e : kHandEdits) {
    SCOPED_TRACE(e.what);
    const std::string text = editedExample(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = project("edited.VORz", text);
    // The stage plan is read only by the calculation on the stages.
    const bool plan = std::string(e.section) == "TABLPLN";
    EXPECT_EQ(calculate(p, plan ? 5 : 3), kPreparationFailed) << m_out;
    EXPECT_NE(m_out.find(whereNamed(e, text)), std::string::npos) << m_out;
    if (e.number) {
      EXPECT_NE(m_out.find(std::string("«") + e.number + "»"), std::string::npos) << m_out;
    }
    EXPECT_NE(m_out.find(e.said), std::string::npos) << m_out;
    if (e.column) {
      EXPECT_NE(m_out.find(std::string(" (строка ") + std::to_string(e.row) + " таблицы «" + e.table + "», " +
                           e.column + "): "),
                std::string::npos)
          << m_out;
    }
    // The kernel never ran: no report stands beside the project.
    EXPECT_FALSE(fs::exists(p.parent_path() / "$VORTENA.REZ"));
  }
}

// The old-project conversion writes rows of ", ": a decimal comma typed into
// one of them afterwards is refused at the preparation, whatever the row's
// field count, and an old project that holds one is not converted at all
// (the split would move its values with nothing left to tell it by).
TEST_F(BatchLine, ADecimalCommaInAConvertedOrAnOldProjectIsRefusedWithItsRow) {
  constexpr int kConversionFailed = 30;
  const std::string oldText = slurpFile(oldProject());
  // The old drawing row 1 (surfaces 1 and 3, kind, its text, nominal 60)
  // becomes the drawing's row 1 with the nominal in column 3.
  const std::string oldRow = "1=1, 3, ЛВ, 0, 60, 0, -0.3";
  ASSERT_NE(oldText.find(oldRow), std::string::npos);

  const fs::path old = project("old.VORk", oldText);
  ASSERT_EQ(run("--covert-vork=" + quoted(old.string())), 0) << m_out;
  const fs::path converted = fs::path(old).replace_extension(".VORz");
  std::string text = slurpFile(converted);
  const std::string row = "=1, 3, 60, 0, -0.3";
  const std::size_t at = text.find(row);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, row.size(), "=1, 3, 59,8, 0, -0.3");
  std::ofstream(converted, std::ios::binary) << text;
  EXPECT_EQ(calculate(converted), kPreparationFailed) << m_out;
  const std::string where = "раздел [dimsPARAM], строка " + std::to_string(lineHolding(text, "=1, 3, 59,8, 0")) +
                            " (строка 1 таблицы «Чертеж», столбец 3 «номинал»)";
  EXPECT_NE(m_out.find(where), std::string::npos) << m_out;
  EXPECT_NE(m_out.find("«59,8»"), std::string::npos) << m_out;
  EXPECT_FALSE(fs::exists(converted.parent_path() / "$VORTENA.REZ"));

  std::string edited = oldText;
  edited.replace(edited.find(oldRow), oldRow.size(), "1=1, 3, ЛВ, 0, 59,8, 0, -0.3");
  const fs::path oldEdited = project("old.VORk", edited);
  EXPECT_EQ(run("--covert-vork=" + quoted(oldEdited.string())), kConversionFailed) << m_out;
  const std::string oldWhere = "Файл проекта «" + oldEdited.string() + "», раздел [dimsPARAM], строка " +
                               std::to_string(lineHolding(edited, "59,8")) +
                               " (строка 1 таблицы «Чертеж», столбец 3 «номинал»)";
  EXPECT_NE(m_out.find(oldWhere), std::string::npos) << m_out;
  EXPECT_NE(m_out.find("«59,8»"), std::string::npos) << m_out;
  EXPECT_FALSE(fs::exists(fs::path(oldEdited).replace_extension(".VORz")));
}

TEST_F(BatchLine, ADamagedProjectSaysWhatIsDamagedAndWhere) {
  const std::string text = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETPR1");
  // NUL bytes over the second surface line, its line end kept.
  std::string nul = text;
  const std::size_t second = nul.find("\n2=") + 1, end = nul.find('\n', second);
  nul.replace(second, end - second, std::string(end - second, '\0'));
  const int secondLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(second), '\n')) + 1;
  std::string unclosed = text;
  unclosed.replace(unclosed.find("[surfsPARAM]"), 12, "[surfsPARAM");
  const std::string cut = text.substr(0, text.find("[OPTIONS]"));
  const std::string held = cut.substr(0, cut.find_last_not_of('\n') + 1);
  const int lastLine = static_cast<int>(std::count(held.begin(), held.end(), '\n')) + 1;
  struct Damage {
    const char* what;
    std::string content;
    std::string said;  ///< where and why, as the output must say it
  };
  const Damage damages[] = {
      {"NUL bytes in a surface line", nul,
       "раздел [surfsPARAM], строка " + std::to_string(secondLine) + ": строка содержит нулевые байты (NUL)"},
      {"a head without its bracket", unclosed,
       "строка " + std::to_string(lineHolding(text, "[surfsPARAM]")) +
           ": заголовок раздела «[surfsPARAM» записан без закрывающей «]»"},
      {"cut before its options", cut,
       "в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой " +
           std::to_string(lastLine) + " раздела [TABLPLN]"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const fs::path p = project("damaged.VORz", d.content);
    EXPECT_EQ(calculate(p), kPreparationFailed) << m_out;
    EXPECT_NE(m_out.find(d.said), std::string::npos) << m_out;
    // A refusal, never first the word that defaults were taken.
    EXPECT_EQ(m_out.find("взяты по умолчанию"), std::string::npos) << m_out;
    EXPECT_FALSE(fs::exists(p.parent_path() / "$VORTENA.REZ"));
  }
}

TEST_F(BatchLine, ShippedExamplesAndAConvertedOldProjectArePrepared) {
  int seen = 0;
  for (const auto& f : fs::directory_iterator(fs::path(VZ_BIN_DIR) / "EXT")) {
    const std::string name = f.path().filename().string();
    if (!name.starts_with("VORTENA.ET")) continue;
    SCOPED_TRACE(name);
    ++seen;
    const fs::path p = project("example.VORz", slurpFile(f.path()));
    EXPECT_EQ(run("--load-prepare-tkr-ttr=" + quoted(p.string())), 0) << m_out;
  }
  EXPECT_EQ(seen, 10);
  // An old project made new by the batch's conversion: no row of it is refused.
  const fs::path old =
      project("old.VORk", slurpFile(fs::path(VZ_SOURCE_DIR) / "workbench/model/tests/data/project_old.VORk"));
  ASSERT_EQ(run("--covert-vork=" + quoted(old.string())), 0) << m_out;
  const fs::path converted = fs::path(old).replace_extension(".VORz");
  ASSERT_TRUE(fs::exists(converted));
  run("--load-prepare-tkr-ttr=" + quoted(converted.string()));
  EXPECT_EQ(m_out.find("полей вместо"), std::string::npos) << m_out;
  EXPECT_EQ(m_out.find("нулевые байты"), std::string::npos) << m_out;
}

}  // namespace
