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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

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

std::string sourceFile(const std::string& relative) {
  std::ifstream in(fs::path(VZ_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// With the user's word the project there is replaced by the conversion
// alone: byte for byte what the conversion writes with nothing beside it,
// none of the sections the project had (its stage plan, its column widths).
TEST_F(VorkConvertTest, AProjectReplacedIsTheConversionAloneByteForByte) {
  for (const char* old : {"tests/e2e/workbench/fixtures/old.VORk", "tests/e2e/number_roads/fixtures/shaft_old.VORk"}) {
    SCOPED_TRACE(old);
    modelState().CURRENT_Project_CodePage = TProjectCodePage::_1251_;  // the program's own, for a file naming none
    put(path("alone/p.VORk"), sourceFile(old));
    ASSERT_TRUE(Convert_VORk_To_VORz_File(path("alone/p.VORk"), path("alone/p.VORz")));
    const std::string alone = slurp(path("alone/p.VORz"));
    modelState().CURRENT_Project_CodePage = TProjectCodePage::_1251_;
    put(path("beside/p.VORk"), sourceFile(old));
    put(path("beside/p.VORz"), sourceFile("EXT/VORTENA.ETA"));
    ASSERT_TRUE(Convert_VORk_To_VORz_File(path("beside/p.VORk"), path("beside/p.VORz"), true));
    EXPECT_EQ(slurp(path("beside/p.VORz")), alone);
    EXPECT_EQ(slurp(path("beside/p.VORz")).find("[TABLPLN]"), std::string::npos);
    EXPECT_EQ(namesIn(path("beside")), (std::set<std::string>{"p.VORk", "p.VORz"})) << "no copy left beside";
    fs::remove_all(path("alone"));
    fs::remove_all(path("beside"));
  }
}

// A project of the present format is no old project, whatever its name, and
// the old and the new file are never one file: refused, and left as they
// were. Each mark alone is enough; an old project with none converts.
TEST_F(VorkConvertTest, AProjectOfThePresentFormatOrTheNewFileItselfIsRefused) {
  const std::string eta = sourceFile("EXT/VORTENA.ETA");
  const std::string old = path("p.VORk"), out = path("p.VORz");
  const std::string newFormat = ": это уже проект нового формата (";
  struct Case {
    const char* what;
    std::string text;
    std::string mark;
  };
  // The shipped example without its column style, and drawing rows alone:
  // a nominal of digits alone, and one with its kind letter and fit, which
  // is no number and no old kind of letters either.
  std::string unstyled = eta;
  unstyled.replace(unstyled.find("COLUMNSSTYLE=VORTENA-Z-u\n"), 25, "");
  const std::string drawing =
      "[dimsPARAM]\n1= 1, 5, 120, 0, -0.2\n2= 6, 2, D30h7, 0, -0.021\n[OPTIONS]\nLGAUSS=5\n";
  const Case cases[] = {
      {"the shipped example", eta, "[COMMONDATA] называет стиль столбцов нового формата (COLUMNSSTYLE=VORTENA-Z-u)"},
      {"without its column style", unstyled,
       "типы поверхностей записаны кодами, а не буквами (раздел [surfsPARAM] в строке 8: тип «1»)"},
      {"drawing rows alone", drawing,
       "строки размеров записаны в новом порядке полей (раздел [dimsPARAM] в строке 2: третье поле - номинал «120»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(old, c.text);
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out));
    EXPECT_EQ(Last_Section_Fault().Message.rfind("Файл проекта «" + old + "»" + newFormat, 0), 0u)
        << Last_Section_Fault().Message;
    EXPECT_NE(Last_Section_Fault().Message.find(c.mark), std::string::npos) << Last_Section_Fault().Message;
    EXPECT_NE(Last_Section_Fault().Message.find("преобразовывать его не нужно"), std::string::npos);
    EXPECT_EQ(VORk_Convert_File_Refusal(old, out).Message, Last_Section_Fault().Message);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(slurp(old), c.text);
  }
  // The example given as its own old file, the user having said «Да».
  put(out, eta);
  EXPECT_FALSE(Convert_VORk_To_VORz_File(out, out, true));
  EXPECT_NE(Last_Section_Fault().Message.find(newFormat), std::string::npos) << Last_Section_Fault().Message;
  EXPECT_EQ(slurp(out), eta);
  // An old project named as the new file, or linked to it, is one file with it.
  put(out, oldProject());
  fs::remove(old);
  fs::create_symlink("p.VORz", old);
  for (const std::string& given : {out, old}) {
    SCOPED_TRACE(given);
    EXPECT_FALSE(Convert_VORk_To_VORz_File(given, out, true));
    EXPECT_EQ(Last_Section_Fault().Message, "Файл проекта «" + given +
                                                "»: старый проект и новый - один и тот же файл («" + out +
                                                "»): преобразование записало бы новый проект на место старого, и "
                                                "старый пропал бы. Старый проект преобразуется из файла с "
                                                "расширением .VORk.");
    EXPECT_EQ(slurp(out), oldProject());
  }
  // The project's old fixtures carry none of the marks.
  for (const char* fixture : {"tests/e2e/workbench/fixtures/old.VORk", "tests/e2e/number_roads/fixtures/shaft_old.VORk",
                              "workbench/model/tests/data/project_old.VORk"}) {
    SCOPED_TRACE(fixture);
    fs::remove(old);
    fs::remove(out);
    put(old, sourceFile(fixture));
    modelState().CURRENT_Project_CodePage = TProjectCodePage::_1251_;
    EXPECT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  }
  // One row of the new form among old ones makes no project of the new
  // format: a surface type written as a code, a drawing row's third field a
  // number, each beside rows of the old form.
  const std::string fixture = sourceFile("tests/e2e/workbench/fixtures/old.VORk");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"2=ВАЛ,", "2=7,"}, {"1=1, 3, ЛВ,", "1=1, 3, 5,"}}) {
    SCOPED_TRACE(to);
    std::string mixed = fixture;
    ASSERT_NE(mixed.find(from), std::string::npos);
    mixed.replace(mixed.find(from), from.size(), to);
    fs::remove(old);
    fs::remove(out);
    put(old, mixed);
    Convert_VORk_To_VORz_File(old, out);
    EXPECT_EQ(Last_Section_Fault().Message.find(newFormat), std::string::npos) << Last_Section_Fault().Message;
    EXPECT_TRUE(VORk_Convert_File_Refusal(old, out).empty()) << VORk_Convert_File_Refusal(old, out).Message;
  }
}

// The conversion tells what the open tells of the same file: a file cut
// before its options is refused (its project would not open), a section
// twice and an option section missing are told and converted. The line
// numbers are those of the cut files, counted by hand.
TEST_F(VorkConvertTest, ACutOldProjectIsToldAsTheOpenTellsIt) {
  const std::string shaft = sourceFile("tests/e2e/number_roads/fixtures/shaft_old.VORk");
  const std::string old = path("s.VORk"), out = path("s.VORz");
  struct Cut {
    std::size_t at;
    int line;
    const char* section;
  };
  for (const Cut& c : {Cut{200, 9, "surfsPARAM"}, Cut{500, 21, "dimsPARAM.T"}, Cut{800, 28, "dimsPARAM.T"},
                       Cut{1000, 32, "dimsPARAM.T"}}) {
    SCOPED_TRACE(c.at);
    put(old, shaft.substr(0, c.at));
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out));
    EXPECT_EQ(Last_Section_Fault().Message,
              "Файл проекта «" + old +
                  "»: в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой " +
                  std::to_string(c.line) + " раздела [" + c.section +
                  "] - вероятно, он обрезан. Расчет без параметров проекта не выполняется.");
    EXPECT_FALSE(fs::exists(out));
  }
  // Cut inside its last option section: converted, the cut told as the
  // options' reader tells it. The whole file, of a few options, is told nothing.
  put(old, shaft.substr(0, 1100));
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  ASSERT_EQ(Last_VORk_Convert_Warnings().size(), 1u) << ::testing::PrintToString(Last_VORk_Convert_Warnings());
  EXPECT_EQ(Last_VORk_Convert_Warnings()[0].rfind("Файл проекта «" + old +
                                                      "»: файл кончается строкой 42 в разделе [NOVARIL-TM] - "
                                                      "вероятно, он обрезан; значения по умолчанию приняли параметры",
                                                  0),
            0u)
      << Last_VORk_Convert_Warnings()[0];
  fs::remove(out);
  put(old, shaft);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out));
  EXPECT_TRUE(Last_VORk_Convert_Warnings().empty()) << ::testing::PrintToString(Last_VORk_Convert_Warnings());
  fs::remove(out);
  // Every section twice: each told, the first one converted.
  std::string twice = shaft + "\n" + shaft;
  put(old, twice);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  const auto& told = Last_VORk_Convert_Warnings();
  EXPECT_NE(std::find(told.begin(), told.end(),
                      "Файл проекта «" + old +
                          "»: раздел [surfsPARAM] повторяется в строке 47 (первый раз в строке 4): читается только "
                          "первый, повтор пропущен."),
            told.end())
      << ::testing::PrintToString(told);
  EXPECT_EQ(std::count_if(told.begin(), told.end(),
                          [](const std::string& t) { return t.find("повторяется") != std::string::npos; }),
            6);
  // The first of each section is what converts: the whole file's project.
  put(path("w/s.VORk"), shaft);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(path("w/s.VORk"), path("w/s.VORz")));
  EXPECT_EQ(slurp(out), slurp(path("w/s.VORz")));
  fs::remove(out);
  // One option section missing: told, its options the defaults.
  std::string noNovaril = sourceFile("tests/e2e/workbench/fixtures/old.VORk");
  noNovaril.erase(noNovaril.find("[NOVARIL-TM]"), std::string("[NOVARIL-TM]\nCONTOUR_MAKE=1\n").size());
  put(old, noNovaril);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  ASSERT_FALSE(Last_VORk_Convert_Warnings().empty());
  EXPECT_NE(Last_VORk_Convert_Warnings().back().find("нет раздела [NOVARIL-TM]"), std::string::npos)
      << Last_VORk_Convert_Warnings().back();
}

// An option section missing is told and the file converted, whatever section
// ends the file: the one option section last, first, or cut inside its last
// line (then the cut is told, naming every option lost, once). The shaft's
// [OPTIONS] starts at line 34; its cut line is line 36.
TEST_F(VorkConvertTest, AMissingOptionSectionIsToldWhateverSectionEndsTheFile) {
  const std::string shaft = sourceFile("tests/e2e/number_roads/fixtures/shaft_old.VORk");
  const std::size_t options = shaft.find("[OPTIONS]"), novaril = shaft.find("[NOVARIL-TM]");
  const std::string tables = shaft.substr(0, options);
  const std::string optionsPart = shaft.substr(options, novaril - options), novarilPart = shaft.substr(novaril);
  const std::string noNovaril =
      "нет раздела [NOVARIL-TM]: параметры расчета этого раздела взяты по умолчанию (среди них CONTOUR_MAKE=0: "
      "контуры детали не строятся).";
  const std::string noOptions = "нет раздела [OPTIONS]: параметры расчета этого раздела взяты по умолчанию.";
  const std::string cut =
      "файл кончается строкой 36 в разделе [OPTIONS] - вероятно, он обрезан; значения по "
      "умолчанию приняли параметры [OPTIONS] ";
  struct Case {
    const char* what;
    std::string text;
    std::string told;  ///< after "Файл проекта «old»: ", its start
  };
  const Case cases[] = {
      {"[OPTIONS] last", tables + optionsPart, noNovaril},
      {"[OPTIONS] first", optionsPart + tables, noNovaril},
      {"[NOVARIL-TM] last", tables + novarilPart, noOptions},
      {"[NOVARIL-TM] first", novarilPart + "\n" + tables, noOptions},
      {"[OPTIONS] last, cut in its last line", tables + optionsPart.substr(0, optionsPart.find("SS=5")), cut},
  };
  const std::string old = path("o.VORk"), out = path("o.VORz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(old, c.text);
    fs::remove(out);
    modelState().CURRENT_Project_CodePage = TProjectCodePage::_1251_;
    ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
    const auto& told = Last_VORk_Convert_Warnings();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("Файл проекта «" + old + "»: " + c.told, 0), 0u) << told[0];
  }
}

// A folder this process cannot write is named; the old file is no cause and
// stays as it was. A folder without a write bit is read-only for root too.
TEST_F(VorkConvertTest, AFolderThatCannotBeWrittenIsNamed) {
  const std::string old = path("ro/p.VORk"), out = path("ro/p.VORz");
  put(old, oldProject());
  fs::permissions(path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  vz::os::LogCapture log;
  EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out));
  fs::permissions(path("ro"), fs::perms::owner_all);
  EXPECT_EQ(Last_Section_Fault().Message,
            "Старый проект «" + old + "» не преобразован (он не изменен): новый проект «" + out +
                "» не записан - в папку «" + path("ro") +
                "» запись запрещена (нет права на запись в эту папку): файл «p.VORz» записывается через новый файл "
                "рядом с ним, и его не записать. Выберите папку, доступную для записи, или дайте право на запись в "
                "эту.");
  EXPECT_TRUE(log.contains("{ERR} " + Last_Section_Fault().Message));
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(slurp(old), oldProject());
}

}  // namespace
}  // namespace vz::model
