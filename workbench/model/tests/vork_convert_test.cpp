#include "workbench/model/vork_convert.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class VorkConvertTest : public testing::ProjectDirTest {
 protected:
  VorkConvertTest() : ProjectDirTest("vz_vork_test_") {}
  /// The old project's text, with every "\n" made `lineEnd`.
  static std::string oldProject(const std::string& lineEnd = "\n") {
    std::string out;
    for (char c : slurp(dataFile("project_old.VORk"))) out += c == '\n' ? lineEnd : std::string(1, c);
    return out;
  }
};

TEST_F(VorkConvertTest, OldProjectBecomesTheNewFormat) {
  const std::string out = path("new.VORz");
  ASSERT_TRUE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out));
  EXPECT_EQ(slurp(out), slurp(dataFile("project_old_converted.VORz")));
}

TEST_F(VorkConvertTest, ConvertedProjectOpensInTheTables) {
  const std::string out = path("new.VORz");
  ASSERT_TRUE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out));
  std::array<GridModel, GRID_COUNT> grids;
  for (int i = 0; i < GRID_COUNT; ++i) setupTableGrid(grids[static_cast<std::size_t>(i)], i);
  ASSERT_EQ(Read_Grids_and_Options_From_VORz_File(out, grids[0], grids[1], grids[2], grids[3]), VORZ_OK);
  EXPECT_EQ(grids[0].cell(2, 2), "ВАЛ");
  EXPECT_EQ(grids[0].cell(0, 3), "*");
  EXPECT_EQ(grids[1].cell(3, 1), "b80");
  EXPECT_EQ(grids[1].cell(3, 2), "40h7");
  EXPECT_EQ(grids[2].cell(1, 2), "010К");
  EXPECT_EQ(grids[2].cell(6, 1), "80");
  resetModelState();
}

TEST_F(VorkConvertTest, MissingOldFileOrUnwritableNewFile) {
  EXPECT_FALSE(Convert_VORk_To_VORz_File(path("none.VORk"), path("new.VORz")));
  EXPECT_FALSE(fs::exists(path("new.VORz")));
  const std::string out = path("ro.VORz");
  std::ofstream(out) << "[KEEP]\nA=1\n";
  fs::permissions(out, fs::perms::owner_read);
  vz::os::LogCapture log;
  // Replacing it is allowed here (the user said so); the file may not be written.
  EXPECT_FALSE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out, true));
  EXPECT_TRUE(log.contains("RewriteIni - ReadOnly: " + out));
  EXPECT_EQ(slurp(out), "[KEEP]\nA=1\n");
}

std::string randomBytes(std::size_t n) {
  std::string out;
  std::uint32_t x = 2463534242u;  // xorshift, fixed: the same bytes in every run
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out += static_cast<char>(x & 0xFF);
  }
  return out;
}

// Files given as old projects that are none, or not in the code page they
// name: refused with their reason, and the new file is not made. The line
// numbers are counted by hand in the old project's text (its surfaces start
// at line 5, two lines later where a code page is put in front).
TEST_F(VorkConvertTest, AFileThatIsNoOldProjectOrNotInItsCodePageIsRefusedWithItsReason) {
  const std::string inUtf8 = vz::os::cp1251ToUtf8(oldProject());
  const std::string named1251 = "[COMMONDATA]\nCODEPAGE=1251\n";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", "", ": файл пуст (0 байт): в нем нет ни одного раздела старого проекта"},
      {"random bytes", randomBytes(3000), ": в файле нет ни одного раздела старого проекта ([surfsPARAM],"},
      {"UTF-8 named 1251", named1251 + inUtf8,
       ", строка 7: файл называет кодировку 1251 ([COMMONDATA] CODEPAGE=1251), а его текст записан в кодировке UTF-8 "
       "(строка «1=ЛВ, 0, 1, Ra3.2, 0, 0, 0, 40»)"},
      {"866 named 1251", named1251 + vz::os::utf8ToCp866(inUtf8),
       ", строка 7: файл называет кодировку 1251 ([COMMONDATA] CODEPAGE=1251), а его текст записан в кодировке 866 "
       "(строка «1=ЛВ, 0, 1, Ra3.2, 0, 0, 0, 40»)"},
      {"1251 named UTF8", "[COMMONDATA]\nCODEPAGE=UTF8\n" + oldProject(),
       ", строка 7: файл называет кодировку UTF-8 ([COMMONDATA] CODEPAGE=UTF8), а его текст записан в кодировке 1251"},
      {"CR line ends", oldProject("\r"), ": строки файла разделены одним знаком CR (возврат каретки) без LF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = path("old.VORk"), out = path("old.VORz");
    put(old, c.text);
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out));
    EXPECT_EQ(Last_Section_Fault().Message.rfind("Файл проекта «" + old + "»" + c.reason, 0), 0u)
        << Last_Section_Fault().Message;
    EXPECT_FALSE(fs::exists(out));
  }
}

// A project beside the old one is never replaced unasked, a link there never
// at all; with the user's word the conversion writes it.
TEST_F(VorkConvertTest, AProjectBesideIsReplacedOnlyWhenAskedAndALinkNever) {
  const std::string old = path("p.VORk"), out = path("p.VORz");
  put(old, oldProject());
  const std::string project = "[surfsPARAM]\n1=1, 0, 0\n";
  put(out, project);
  EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out));
  EXPECT_EQ(Last_Section_Fault().Message, "Файл проекта «" + out +
                                              "»: файл уже существует, и преобразование его не заменяет - старый "
                                              "проект «" +
                                              old +
                                              "» не преобразован; перенесите или переименуйте этот файл и "
                                              "повторите преобразование.");
  EXPECT_EQ(slurp(out), project);
  EXPECT_TRUE(Convert_VORk_To_VORz_File(old, out, true));
  EXPECT_NE(slurp(out).find("2=7, 0, 1, Ra1.6, 0, 40, 80, 40"), std::string::npos) << slurp(out);

  const std::string link = path("link.VORz");
  fs::create_symlink("link.VORz", link);  // a loop
  put(path("link.VORk"), oldProject());
  for (const bool mayReplace : {false, true}) {
    EXPECT_FALSE(Convert_VORk_To_VORz_File(path("link.VORk"), link, mayReplace));
    EXPECT_NE(Last_Section_Fault().Message.find("путь уже существует как символическая ссылка"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// A surface type literal the old format does not know is converted as 0 and
// told with its row; the rest converts as written.
TEST_F(VorkConvertTest, AnUnknownTypeLiteralIsToldWithItsRow) {
  std::string text = vz::os::cp1251ToUtf8(oldProject());
  const std::string shaft = "2=ВАЛ";
  text.replace(text.find(shaft), shaft.size(), "2=ВАЛИК");
  const std::string old = path("k.VORk"), out = path("k.VORz");
  put(old, "[COMMONDATA]\nCODEPAGE=UTF8\n" + text);
  vz::os::LogCapture log;
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out));
  ASSERT_EQ(Last_VORk_Convert_Warnings().size(), 1u);
  const std::string told = "Файл проекта «" + old +
                           "», раздел [surfsPARAM], строка 8 (строка 2 таблицы «Поверхности», столбец 2 «тип»): тип "
                           "поверхности «ВАЛИК» не известен";
  EXPECT_EQ(Last_VORk_Convert_Warnings()[0].rfind(told, 0), 0u) << Last_VORk_Convert_Warnings()[0];
  EXPECT_TRUE(log.contains("{WARN} " + told));
  EXPECT_NE(slurp(out).find("2=0, 0, 1, Ra1.6"), std::string::npos) << slurp(out);
}

}  // namespace
}  // namespace vz::model
