// The four tables of every shipped example project exported as the main
// window exports them, one workbook per project, and read back by xlrd. Each
// cell is judged by python from the text the table shows: a plain decimal
// without a leading zero (at most 15 significant digits, not the no-value
// mark, no minus on a zero) is a number cell of that value, shown with the
// decimals typed when its fraction ends in a zero; any other text is a text
// cell holding it unchanged.

#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/office/office_utils.h"
#include "workbench/office/tests/office_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vz::office {
namespace {

namespace fs = std::filesystem;
using namespace vz::model;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

constexpr const char* kExamples[] = {"VORTENA.ET3", "VORTENA.ET3D",   "VORTENA.ETA", "VORTENA.ETADDSURF",
                                     "VORTENA.ETC", "VORTENA.ETCONE", "VORTENA.ETF", "VORTENA.ETK",
                                     "VORTENA.ETP", "VORTENA.ETPR1"};

struct Table {
  int index;
  const char* sheet;
  bool (*load)(GridModel&, const TVORz_IniFile&);
};
const Table kTables[] = {{GRID_SURF, "Поверхности", Load_SurfsPARAM_To_Grid},
                         {GRID_TKR, "Чертеж", Load_DimsPARAM_To_Grid},
                         {GRID_TTR, "Технология", Load_DimsPARAM_T_To_Grid},
                         {GRID_PLN, "Этапы", Load_TABLPLN_To_Grid}};

// The judge: every cell of every sheet against its typed text; prints the
// cells it disagrees with, then how many number cells showed fraction zeros
// ("1.0") and how many texts kept a leading zero ("005", "005.1").
constexpr const char* kJudge = R"(import re, xlrd
plain = re.compile(r'[ \t]*(-?)(0|[1-9][0-9]*)(?:\.([0-9]+))?$')
def expected(text):
    m = plain.match(text)
    if not m or float(text) == -65535:
        return None
    digits = (m.group(2) + (m.group(3) or '').rstrip('0')).lstrip('0')
    if len(digits) > 15 or (m.group(1) and not digits):
        return None
    frac = m.group(3) or ''
    return float(text), (len(frac) if frac.endswith('0') else -1)
wrong, zeros, leading, books = [], 0, 0, {}
for line in open(TYPED, encoding='utf-8').read().split('\n')[:-1]:
    book, sheet, r, c, text = line.split('\t')
    if book not in books:
        books[book] = xlrd.open_workbook(book, formatting_info=True)
    b = books[book]
    s = b.sheet_by_name(sheet)
    cell = s.cell(int(r), int(c))
    e = expected(text)
    if e is None:
        ok = (cell.ctype == xlrd.XL_CELL_TEXT and cell.value == text) or (text == '' and cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK))
        leading += bool(re.match(r'-?0[0-9]', text.strip()))
    else:
        fmt = b.format_map[b.xf_list[s.cell_xf_index(int(r), int(c))].format_key].format_str
        shown = '0.' + '0' * e[1] if e[1] > 0 else 'General'
        ok = cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == e[0] and fmt == shown
        zeros += e[1] > 0
    if not ok:
        wrong.append('%s %s %s,%s %r: %r' % (book.split('/')[-1], sheet, r, c, text, cell))
print('\n'.join(wrong[:20]))
print(zeros > 0, leading > 0)
)";

TEST(XlsExamples, EveryTableCellOfTheExamplesIsANumberOrATextAsTyped) {
  ScratchDir dir;
  std::string typed;
  for (const char* example : kExamples) {
    SCOPED_TRACE(example);
    auto ini = Open_VORz_IniFile_For_Read((fs::path(VZ_SOURCE_DIR) / "EXT" / example).string());
    ASSERT_TRUE(ini);
    const std::string book = dir.path(std::string(example) + ".xls");
    for (const Table& t : kTables) {
      GridModel g;
      ASSERT_TRUE(setupTableGrid(g, t.index));
      ASSERT_TRUE(t.load(g, *ini));
      std::string error;
      ASSERT_TRUE(Export_StringGrid_To_XLS_Sheet(g, book, t.sheet, nullptr, &error)) << error;
      for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c) {
          const std::string& text = g.cell(c, r);
          ASSERT_EQ(text.find_first_of("\t\n"), std::string::npos) << text;
          typed += book + "\t" + t.sheet + "\t" + std::to_string(r) + "\t" + std::to_string(c) + "\t" + text + "\n";
        }
    }
    Close_VORz_IniFile(ini);
  }
  std::ofstream(dir.path("typed.tsv"), std::ios::binary) << typed;
  EXPECT_EQ(runPython(dir, "TYPED = '" + dir.path("typed.tsv") + "'\n" + kJudge), "\nTrue True");
}

}  // namespace
}  // namespace vz::office
