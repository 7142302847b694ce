// The template of a new project is refused for what a project needs of it
// and what the open of a project refuses, nothing more; and the line ends
// the open takes: CRs right before the LF end a line, a CR inside one is
// the damage. The cases are the shipped template and example edited by hand.

#include "workbench/model/template_file.h"

#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vork_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class TemplateFile : public testing::ProjectGridsTest {
 protected:
  TemplateFile() : ProjectGridsTest("vz_template_test_") {}
  static std::string shipped(const std::string& name) {
    return slurp((fs::path(VZ_SOURCE_DIR) / "EXT" / name).string());
  }
};

std::string withoutSection(std::string text, const std::string& name) {
  const auto at = text.find("[" + name + "]");
  if (at == std::string::npos) return {};
  const auto next = text.find("\n[", at);
  return text.erase(at, next == std::string::npos ? std::string::npos : next + 1 - at);
}

std::string withLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

std::string inserted(std::string text, const std::string& after, const std::string& what) {
  const auto at = text.find(after);
  return at == std::string::npos ? std::string() : text.insert(at + after.size(), what);
}

}  // namespace

TEST_F(TemplateFile, IsRefusedForWhatAProjectNeedsOfItAndNothingMore) {
  const std::string whole = shipped("VORTENA_VORz-u.INI");
  std::string lowerLayout = whole, unclosed = whole;
  lowerLayout.replace(lowerLayout.find("[GRID_GTKR]"), 11, "[grid_gtkr]");
  unclosed.erase(unclosed.find("[GRID_GTTR]") + 10, 1);
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  ///< empty: taken
  };
  const Case cases[] = {
      {"the shipped template", whole, ""},
      {"without [GRID_GPLN]", withoutSection(whole, "GRID_GPLN"), ""},
      {"without [GRID_GSURF]", withoutSection(whole, "GRID_GSURF"), ""},
      {"without its tables' sections", withoutSection(withoutSection(whole, "surfsPARAM"), "TABLPLN"), ""},
      {"a byte-order mark", "\xEF\xBB\xBF" + whole, ""},
      {"[COMMONDATA] after a blank line", "\n" + whole, ""},
      {"lines ended by CR LF", withLineEnds(whole, "\r\n"), ""},
      {"lines ended by CR CR LF", withLineEnds(whole, "\r\r\n"), ""},
      {"a layout section's name in lower case", lowerLayout, ""},
      {"only [NOVARIL-TM] holds options", withoutSection(whole, "OPTIONS"), ""},
      {"no option line", withoutSection(withoutSection(whole, "OPTIONS"), "NOVARIL-TM"),
       "нет ни одной строки параметров расчета в разделах [OPTIONS] и [NOVARIL-TM]"},
      {"without [GRID_GTKR]", withoutSection(whole, "GRID_GTKR"), "нет раздела [GRID_GTKR]"},
      {"without [GRID_GTTR]", withoutSection(whole, "GRID_GTTR"), "нет раздела [GRID_GTTR]"},
      {"a CR inside line 2", inserted(whole, "CODE", "\r"),
       "строка 2: строка содержит знак CR (возврат каретки) без LF"},
      {"NUL bytes in line 3", inserted(whole, "COLUMNS", std::string(3, '\0')),
       "строка 3: строка содержит нулевые байты (NUL)"},
      {"a head without its \"]\"", unclosed, "строка 139: заголовок раздела «[GRID_GTTR» записан без закрывающей «]»"},
      {"empty", "", "файл пуст"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "t";
    name += std::to_string(++n);
    name += ".INI";
    const std::string file = path(name);
    put(file, c.text);
    const std::string fault = Template_File_Fault(file);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
  }
  EXPECT_EQ(Template_File_Fault(path("missing.INI")), "файл не найден");
  fs::create_directories(path("folder.INI"));
  EXPECT_EQ(Template_File_Fault(path("folder.INI")), "это не обычный файл");
}

// The one sentence of a damaged shipped file, spelled by hand.
TEST_F(TemplateFile, TheRefusalNamesTheProgramsFile) {
  EXPECT_EQ(Template_Refusal("/p/EXT/VORTENA_VORz-u.INI", "файл пуст", "/u/new.VORz"),
            "Шаблон нового проекта: файл программы /p/EXT/VORTENA_VORz-u.INI поврежден (файл пуст). Это файл "
            "поставки программы, а не проекта: восстановите папку EXT программы (установите ее заново). Проект "
            "/u/new.VORz не создан.");
}

// A project whose every line ends in CR CR LF, or in blanks and CRs, opens
// as the example; a CR with text after it in its line is refused there.
TEST_F(TemplateFile, CrsBeforeTheLineFeedEndTheLine) {
  const std::string example = shipped("VORTENA.ETA");
  struct Case {
    const char* what;
    std::string text;
    int line;  ///< the line refused; 0: it opens
  };
  const Case cases[] = {
      {"CR CR LF", withLineEnds(example, "\r\r\n"), 0},
      {"CR blank CR LF", withLineEnds(example, "\r \r\n"), 0},
      {"a CR at a line's start", withLineEnds(example, "\n\r"), 0},
      {"a CR inside line 2", inserted(example, "CODE", "\r"), 2},
      {"a CR inside line 2 of CR CR LF", withLineEnds(inserted(example, "CODE", "\r"), "\r\r\n"), 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "p";
    name += std::to_string(++n);
    name += ".VORz";
    const std::string file = path(name);
    put(file, c.text);
    const TSectionFault damage = Find_File_Damage(file);
    EXPECT_EQ(damage.Line, c.line) << damage.Message;
    EXPECT_EQ(damage.empty(), c.line == 0) << damage.Message;
    EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file) >= 0, c.line == 0);
  }
}

// The conversion of an old project reads its lines as the open does: every
// line ended by CR CR LF converts to the same project as LF line ends.
TEST_F(TemplateFile, AnOldProjectOfCrCrLfLineEndsConvertsAsBefore) {
  const std::string old = slurp((fs::path(VZ_TEST_DATA_DIR) / "project_old.VORk").string());
  const std::string twice = path("twice.VORk"), out = path("twice.VORz");
  put(twice, withLineEnds(old, "\r\r\n"));
  ASSERT_TRUE(Convert_VORk_To_VORz_File(twice, out)) << Last_Section_Fault().Message;
  EXPECT_EQ(slurp(out), slurp((fs::path(VZ_TEST_DATA_DIR) / "project_old_converted.VORz").string()));
}

}  // namespace vz::model
