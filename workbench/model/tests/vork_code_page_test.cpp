// The code page an old project is converted in, and what is told of a file
// cut inside a letter or holding drawing rows of numbers: the conversion of
// the same old file gives the same new project whatever project is open.

#include "workbench/model/model_state.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vork_convert.h"
#include "workbench/os/codepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

using CP = TProjectCodePage;

std::string sourceFile(const std::string& relative) {
  std::ifstream in(fs::path(VZ_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const char* const kOldUtf8 = "tests/e2e/workbench/fixtures/old.VORk";
const char* const kShaft1251 = "tests/e2e/number_roads/fixtures/shaft_old.VORk";
/// The head old.VORk begins with: «[COMMONDATA]», «CODEPAGE=UTF8» and a blank line, 28 bytes.
const std::string kUtf8Head = "[COMMONDATA]\nCODEPAGE=UTF8\n\n";

class VorkCodePage : public testing::ProjectDirTest {
 protected:
  VorkCodePage() : ProjectDirTest("vz_vork_cp_") {}
  /// The conversion of `text` as p.VORk into a fresh p.VORz, the code page
  /// `current` being that of the project open; the new project's text, or
  /// "" when refused. The code page open afterwards is in `after`.
  std::string converted(const std::string& text, CP current, CP* after = nullptr) {
    const std::string old = path("p.VORk"), out = path("p.VORz");
    fs::remove(out);
    put(old, text);
    modelState().CURRENT_Project_CodePage = current;
    const bool ok = Convert_VORk_To_VORz_File(old, out);
    if (after) *after = modelState().CURRENT_Project_CodePage;
    return ok ? slurp(out) : std::string();
  }
  std::string message() const { return Last_Section_Fault().Message; }
};

// The project's three old fixtures, and old.VORk without its head: one new
// project whatever code page the project open has (1251 at the program's
// start, on the batch line; UTF-8 with every shipped example open; 866),
// recording the old file's code page, which is then the one current (the
// project open is the one converted).
TEST_F(VorkCodePage, AnOldProjectConvertsAlikeWhateverCodePageIsOpen) {
  struct Case {
    const char* what;
    std::string text;
    const char* codePage;  ///< the line the new project records
    CP recorded;           ///< the same, as the code page current after it
    std::string shaftRow;  ///< its surface 2, the literal «ВАЛ» as the code 7
  };
  const std::string utf8 = sourceFile(kOldUtf8);
  const Case cases[] = {
      {"the model's old project, 1251", slurp(dataFile("project_old.VORk")), "CODEPAGE=1251", CP::_1251_,
       "2=7, 0, 1, Ra1.6, 0, 40, 80, 40"},
      {"the old shaft, 1251", sourceFile(kShaft1251), "CODEPAGE=1251", CP::_1251_, "2=7, 1, 0, Ra0.8, 0, 15, 40, 15"},
      {"old.VORk, naming UTF8", utf8, "CODEPAGE=UTF8", CP::UTF8_, "2=7, 1, 0, Ra1.6, 0, 15, 60, 15"},
      {"old.VORk without its head", utf8.substr(kUtf8Head.size()), "CODEPAGE=UTF8", CP::UTF8_,
       "2=7, 1, 0, Ra1.6, 0, 15, 60, 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string batch = converted(c.text, CP::_1251_);
    ASSERT_FALSE(batch.empty()) << message();
    EXPECT_EQ(batch.rfind("[COMMONDATA]\n" + std::string(c.codePage) + "\n", 0), 0u) << batch;
    EXPECT_NE(batch.find("\n" + c.shaftRow + "\n"), std::string::npos) << batch;
    for (const CP open : {CP::UTF8_, CP::_866_, CP::_1251_}) {
      SCOPED_TRACE(Get_Project_Ini_CodePage(open));
      CP after = CP::_1251_;
      EXPECT_EQ(converted(c.text, open, &after), batch) << message();
      // The project converted is the one open now, in the code page it records.
      EXPECT_EQ(after, c.recorded);
    }
  }
  EXPECT_EQ(converted(slurp(dataFile("project_old.VORk")), CP::UTF8_), slurp(dataFile("project_old_converted.VORz")));
  EXPECT_EQ(converted(utf8.substr(kUtf8Head.size()), CP::_1251_), converted(utf8, CP::_866_))
      << "a UTF-8 old file converts as if it named its code page";
  // Text of ASCII alone reads alike in every code page: it is recorded as
  // 1251, as the batch line reads it.
  const std::string ascii = "[surfsPARAM]\n1=?, 0, 0\n[OPTIONS]\nISO_OCT=0\n";
  for (const CP open : {CP::UTF8_, CP::_866_}) {
    const std::string made = converted(ascii, open);
    EXPECT_EQ(made.rfind("[COMMONDATA]\nCODEPAGE=1251\n", 0), 0u) << made << message();
  }
}

// A text whose code page cannot be told, or could be 866, is read in the
// code page open and judged as it always was; a refusal, like a
// conversion, leaves the code page open as it was.
TEST_F(VorkCodePage, AnOldFileOfAnotherCodePageIsJudgedAsBeforeAndTheOpenOneKept) {
  const std::string in866 = vz::os::utf8ToCp866(vz::os::cp1251ToUtf8(slurp(dataFile("project_old.VORk"))));
  struct Case {
    const char* what;
    std::string text;
    CP open;
    std::string refusal;  ///< what follows «Файл проекта «p.VORk»»; "" when it converts
  };
  const std::string none = ", строка 5: файл не называет свою кодировку ([COMMONDATA] CODEPAGE), и он прочитался бы в ";
  const Case cases[] = {
      {"866, UTF-8 open", in866, CP::UTF8_, none + "кодировке UTF-8, а его текст записан в кодировке 866"},
      {"866, 1251 open", in866, CP::_1251_, none + "кодировке 1251, а его текст записан в кодировке 866"},
      {"866, 866 open", in866, CP::_866_, ""},
      {"UTF-8 naming 1251, UTF-8 open", "[COMMONDATA]\nCODEPAGE=1251\n" + sourceFile(kOldUtf8).substr(kUtf8Head.size()),
       CP::UTF8_,
       ", строка 4: файл называет кодировку 1251 ([COMMONDATA] CODEPAGE=1251), а его текст записан в кодировке UTF-8"},
      {"1251 naming 866, 1251 open", "[COMMONDATA]\nCODEPAGE=866\n" + slurp(dataFile("project_old.VORk")), CP::_1251_,
       ", строка 7: файл называет кодировку 866 ([COMMONDATA] CODEPAGE=866), а его текст записан в кодировке 1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CP after = CP::_1251_;
    const std::string made = converted(c.text, c.open, &after);
    EXPECT_EQ(after, c.open);
    if (c.refusal.empty()) {
      EXPECT_EQ(made.rfind("[COMMONDATA]\nCODEPAGE=866\n", 0), 0u) << made << message();
      continue;
    }
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(message().rfind("Файл проекта «" + path("p.VORk") + "»" + c.refusal, 0), 0u) << message();
  }
  // The refusal asked before the question keeps it too.
  put(path("n.VORk"), "[COMMONDATA]\nCODEPAGE=866\nCOLUMNSSTYLE=VORTENA-Z-u\n[surfsPARAM]\n1=1, 0, 0\n");
  modelState().CURRENT_Project_CodePage = CP::UTF8_;
  EXPECT_FALSE(VORk_Convert_File_Refusal(path("n.VORk"), path("n.VORz")).empty());
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, CP::UTF8_);
}

// old.VORk cut at each of its 519 points, read with the UTF-8 examples'
// code page open: no cut is told as a file of 1251 (advice that would spoil
// the file); each of the 15 cut inside a letter (ЛВ, ВАЛ, ПР, ОСЬ, ЛВ, ВАЛ:
// the cut ends on the first of its two bytes) is told as cut where it ends,
// the line and section counted by hand; the others are refused or
// converted as before this mend (53 of them converted then).
TEST_F(VorkCodePage, OldVorkCutInsideALetterIsToldAsCut) {
  const std::string whole = sourceFile(kOldUtf8);
  ASSERT_EQ(whole.size(), 520u);
  struct Cut {
    std::size_t at;
    int line;
    const char* section;
  };
  const Cut letters[] = {{44, 5, "surfsPARAM"},  {46, 5, "surfsPARAM"},  {77, 6, "surfsPARAM"},  {79, 6, "surfsPARAM"},
                         {81, 6, "surfsPARAM"},  {114, 7, "surfsPARAM"}, {116, 7, "surfsPARAM"}, {149, 8, "surfsPARAM"},
                         {151, 8, "surfsPARAM"}, {153, 8, "surfsPARAM"}, {198, 11, "dimsPARAM"}, {200, 11, "dimsPARAM"},
                         {227, 12, "dimsPARAM"}, {229, 12, "dimsPARAM"}, {231, 12, "dimsPARAM"}};
  auto cutAt = [&](std::size_t at) -> const Cut* {
    for (const Cut& c : letters)
      if (c.at == at) return &c;
    return nullptr;
  };
  // The reasons a cut whole letters gives, as before.
  const char* const before[] = {"вероятно, он обрезан", "нет ни одного раздела старого проекта",
                                "записан без закрывающей «]»", "не содержат ни одного параметра"};
  int made = 0;
  for (std::size_t at = 1; at < whole.size(); ++at) {
    SCOPED_TRACE(at);
    const std::string text = converted(whole.substr(0, at), CP::UTF8_);
    EXPECT_EQ(message().find("CODEPAGE=1251"), std::string::npos) << message();
    EXPECT_EQ(message().find("записан в кодировке"), std::string::npos) << message();
    if (const Cut* c = cutAt(at)) {
      EXPECT_EQ(message(), "Файл проекта «" + path("p.VORk") +
                               "»: в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается "
                               "строкой " +
                               std::to_string(c->line) + " раздела [" + c->section +
                               "] - вероятно, он обрезан. Расчет без параметров проекта не выполняется.");
      continue;
    }
    if (!text.empty()) {
      ++made;
      continue;
    }
    EXPECT_TRUE(std::any_of(std::begin(before), std::end(before), [&](const char* r) {
      return message().find(r) != std::string::npos;
    })) << message();
  }
  EXPECT_EQ(made, 53);
}

// A letter cut at the end of a file that names no code page: its text is
// UTF-8, and the cut is told. After the options the cut letter has its own
// sentence, for the file would convert with it broken; in a file naming 1251
// the UTF-8 text is a fault of its own, told first.
TEST_F(VorkCodePage, ALetterCutElsewhereIsToldAsCutAndNoOtherFaultHidden) {
  const std::string whole = sourceFile(kOldUtf8);
  const std::string body = whole.substr(kUtf8Head.size());
  struct Case {
    const char* what;
    std::string text;
    std::string told;  ///< after «Файл проекта «p.VORk»»
  };
  const Case cases[] = {
      {"naming none, cut in «ЛВ» of drawing row 1", body.substr(0, 200 - kUtf8Head.size()),
       ": в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой 8 раздела "
       "[dimsPARAM] - вероятно, он обрезан."},
      // old.VORk ends with line 28, «surfsROOT=1»; a name «Вал» after it,
      // line 29, is cut after «В» and the first byte of «а».
      {"cut in «Вал» after the options", whole + "NAME=\xD0\x92\xD0",
       ": файл кончается строкой 29 раздела [SURFS] посреди буквы (ее код UTF-8 оборван) - вероятно, он обрезан: "
       "последняя строка перешла бы в новый проект с испорченной буквой. Преобразуйте целый файл."},
      {"naming 1251, cut in a letter", "[COMMONDATA]\nCODEPAGE=1251\n" + body.substr(0, 172),
       ", строка 4: файл называет кодировку 1251 ([COMMONDATA] CODEPAGE=1251), а его текст записан в кодировке UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const CP open : {CP::UTF8_, CP::_1251_}) {
      EXPECT_TRUE(converted(c.text, open).empty());
      EXPECT_EQ(message().rfind("Файл проекта «" + path("p.VORk") + "»" + c.told, 0), 0u) << message();
    }
  }
  // The same name whole converts, the letters as they were.
  const std::string made = converted(whole + "NAME=\xD0\x92\xD0\xB0\xD0\xBB\n", CP::_1251_);
  EXPECT_NE(made.find("\n2=7, 1, 0, Ra1.6"), std::string::npos) << message();
}

// old.VORk whose drawing rows hold the kind third as a number («1=1, 3, 1,
// 0, 60, 0, -0.3»), its surface types the old literals: an old project, whose
// rows convert as those of the literal kinds do. Drawing rows of numbers
// still mark the new format where no surface type is a literal.
TEST_F(VorkCodePage, DrawingRowsOfNumbersBesideOldTypeLiteralsAreAnOldProject) {
  std::string numbered = sourceFile(kOldUtf8);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"1=1, 3, ЛВ,", "1=1, 3, 1,"}, {"2=4, 2, ВАЛ,", "2=4, 2, 2,"}}) {
    ASSERT_NE(numbered.find(from), std::string::npos);
    numbered.replace(numbered.find(from), from.size(), to);
  }
  for (const CP open : {CP::UTF8_, CP::_1251_}) {
    const std::string literal = converted(sourceFile(kOldUtf8), open);
    const std::string made = converted(numbered, open);
    ASSERT_FALSE(made.empty()) << message();
    EXPECT_NE(made.find("\n00000000100010003=1, 3, 60, 0, -0.3\n00000000200040002=4, 2, D30h8, 0, -0.033\n"),
              std::string::npos)
        << made;
    EXPECT_EQ(made, literal);
    EXPECT_TRUE(VORk_Convert_File_Refusal(path("p.VORk"), path("p.VORz")).empty());
  }
  const std::string newFormat = "»: это уже проект нового формата (";
  const std::string rows = "строки размеров записаны в новом порядке полей (раздел [dimsPARAM] в строке 11";
  struct Case {
    const char* what;
    std::string text;
    std::string marks;  ///< "" for none: no project of the new format
  };
  std::string codes = numbered;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"1=ЛВ,", "1=1,"},
                                 {"2=ВАЛ,", "2=7,"},
                                 {"3=ПР,", "3=6,"},
                                 {"4=ОСЬ,", "4=4,"}})
    codes.replace(codes.find(from), from.size(), to);
  std::string oneCode = numbered;
  oneCode.replace(oneCode.find("2=ВАЛ,"), 9, "2=7,");
  // The literals in 1251 under the head of UTF-8: literals all the same.
  const std::string in1251 = vz::os::utf8ToCp1251(numbered);
  const Case cases[] = {
      {"types as codes", codes,
       "типы поверхностей записаны кодами, а не буквами (раздел [surfsPARAM] в строке 5: тип «1»); " + rows},
      {"one type a code", oneCode, ""},
      {"literals of 1251 under UTF8", in1251, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(path("p.VORk"), c.text);
    const TSectionFault f = VORk_Convert_File_Refusal(path("p.VORk"), path("p.VORz"));
    if (c.marks.empty()) {
      // Not taken for the new format; a file of another code page is
      // still refused, for that (below).
      EXPECT_EQ(f.Message.find("нового формата"), std::string::npos) << f.Message;
      if (c.text != in1251) {
        EXPECT_TRUE(f.empty()) << f.Message;
      }
      continue;
    }
    EXPECT_EQ(f.Message.rfind("Файл проекта «" + path("p.VORk") + newFormat + c.marks, 0), 0u) << f.Message;
  }
  // The literals of 1251 under the head of UTF-8 are told by their code page.
  EXPECT_TRUE(converted(in1251, CP::UTF8_).empty());
  EXPECT_NE(message().find("а его текст записан в кодировке 1251"), std::string::npos) << message();
}

/// `text` with its line `n` (from 1) written in UTF-8 instead, from the
/// code page `toUtf8` reads.
std::string lineInUtf8(const std::string& text, int n, std::string (*toUtf8)(std::string_view)) {
  std::size_t from = 0;
  for (int k = 1; k < n; ++k) from = text.find('\n', from) + 1;
  const std::size_t to = text.find('\n', from);
  return text.substr(0, from) + toUtf8(text.substr(from, to - from)) + text.substr(to);
}

// Lines of two code pages are refused whatever code page is open or named:
// read in either, the letters of the other kind would become other ones (a
// surface «ВАЛ» of UTF-8 read in 1251 as «Р’РђР›»). The lines are told by
// their numbers, counted by hand, each shown as its own code page reads it.
TEST_F(VorkCodePage, LinesOfTwoCodePagesAreRefusedWhateverIsOpen) {
  const std::string shaft = sourceFile(kShaft1251);
  const std::string oldNoHead = sourceFile(kOldUtf8).substr(kUtf8Head.size());
  // old.VORk without its head, its line 3 («2=ВАЛ, …») in 1251.
  std::string u8With1251 = oldNoHead;
  {
    const std::size_t from = u8With1251.find("2=");
    const std::size_t to = u8With1251.find('\n', from);
    u8With1251.replace(from, to - from, vz::os::utf8ToCp1251(u8With1251.substr(from, to - from)));
  }
  struct Case {
    const char* what;
    std::string text;
    std::string refusal;  ///< what follows «Файл проекта «p.VORk»»
  };
  const std::string tail =
      ": в какой его ни читать, типы поверхностей и тексты строк другой кодировки прочитались бы другими буквами. "
      "Сохраните весь файл в одной кодировке и укажите ее в нем (CODEPAGE=UTF8 или CODEPAGE=";
  const Case cases[] = {
      {"the old shaft (1251), its line 6 in UTF-8", lineInUtf8(shaft, 6, &vz::os::cp1251ToUtf8),
       ", строка 6: строки файла записаны в двух кодировках: строка 5 - в кодировке 1251 («1=ЛВ, 0, 0, Ra6.3, 0, 0, 0, "
       "15»), строка 6 - в кодировке UTF-8 («2=ВАЛ, 1, 0, Ra0.8, 0, 15, 40, 15»)" +
           tail + "1251)."},
      {"old.VORk without its head (UTF-8), its line 3 in 1251", u8With1251,
       ", строка 3: строки файла записаны в двух кодировках: строка 2 - в кодировке UTF-8 («1=ЛВ, 0, 0, Ra6.3, 0, 0, "
       "0, "
       "15»), строка 3 - в кодировке 1251 («2=ВАЛ, 1, 0, Ra1.6, 0, 15, 60, 15»)" +
           tail + "1251)."},
      {"the same naming 1251", "[COMMONDATA]\nCODEPAGE=1251\n" + u8With1251,
       ", строка 5: строки файла записаны в двух кодировках: строка 4 - в кодировке UTF-8 («1=ЛВ, 0, 0, Ra6.3, 0, 0, "
       "0, "
       "15»), строка 5 - в кодировке 1251 («2=ВАЛ, 1, 0, Ra1.6, 0, 15, 60, 15»)" +
           tail + "1251)."},
      {"the old shaft in 866, its line 6 in UTF-8",
       lineInUtf8(vz::os::utf8ToCp866(vz::os::cp1251ToUtf8(shaft)), 6, &vz::os::cp866ToUtf8),
       ", строка 6: строки файла записаны в двух кодировках: строка 5 - в кодировке 866 («1=ЛВ, 0, 0, Ra6.3, 0, 0, 0, "
       "15»), строка 6 - в кодировке UTF-8 («2=ВАЛ, 1, 0, Ra0.8, 0, 15, 40, 15»)" +
           tail + "866)."},
  };
  for (const CP open : {CP::UTF8_, CP::_1251_, CP::_866_})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", open " + std::to_string(static_cast<int>(open)));
      CP after = CP::_1251_;
      EXPECT_TRUE(converted(c.text, open, &after).empty());
      EXPECT_EQ(after, open);
      EXPECT_EQ(message(), "Файл проекта «" + path("p.VORk") + "»" + c.refusal);
      // The same refusal before the window's question.
      EXPECT_EQ(VORk_Convert_File_Refusal(path("p.VORk"), path("p.VORz")).Message, message());
    }
}

// A comment reaches no project: one in another code page than the file's
// turns neither the code page it is read in nor anything of the project.
TEST_F(VorkCodePage, ACommentInAnotherCodePageChangesNothing) {
  const std::string shaft = sourceFile(kShaft1251);
  const std::string oldUtf8 = sourceFile(kOldUtf8);
  const std::string oldNoHead = oldUtf8.substr(kUtf8Head.size());
  const std::string note = "; 2=ВАЛ, примечание\n";  // UTF-8, as this source file
  const std::string note1251 = vz::os::utf8ToCp1251(note);
  struct Case {
    const char* what;
    std::string plain, commented;
  };
  const Case cases[] = {
      {"the old shaft (1251), a comment of UTF-8 first", shaft, note + shaft},
      {"old.VORk without its head, a comment of 1251 first", oldNoHead, note1251 + oldNoHead},
      {"old.VORk naming UTF8, a comment of 1251 in [surfsPARAM]", oldUtf8,
       std::string(oldUtf8).insert(oldUtf8.find("1=ЛВ"), note1251)},
  };
  for (const CP open : {CP::UTF8_, CP::_1251_})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string plain = converted(c.plain, open);
      ASSERT_FALSE(plain.empty()) << message();
      EXPECT_EQ(converted(c.commented, open), plain) << message();
    }
}

}  // namespace
}  // namespace vz::model
