#include "workbench/office/biff8_records.h"
#include "workbench/office/biff8_workbook.h"
#include "workbench/office/office_utils.h"
#include "workbench/office/ole_compound.h"
#include "workbench/office/tests/office_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vz::office {
namespace {

using vz::model::GridModel;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

std::string readFile(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CompoundFile, StreamsComeBackWholeAndDamageIsReported) {
  ScratchDir dir;
  std::string big(9 << 20, '\0');  // more FAT sectors than the header lists
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
  const std::string small = "short stream";
  const std::string file = writeCompoundFile({{"Workbook", small}, {"Big", big}});
  auto s = readCompoundStream(file, "workbook");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->substr(0, small.size()), small);  // padded to the small-stream limit
  EXPECT_EQ(s->size(), 4096u);
  auto b = readCompoundStream(file, "Big");
  ASSERT_TRUE(b);
  EXPECT_TRUE(*b == big);
  // An independent reader of compound files: xlrd's own.
  std::ofstream(dir.path("big.bin"), std::ios::binary) << file;
  std::ofstream(dir.path("big.raw"), std::ios::binary) << big;
  EXPECT_EQ(runPython(dir,
                      "import xlrd.compdoc as c\n"
                      "d=c.CompDoc(open('" +
                          dir.path("big.bin") +
                          "','rb').read(), logfile=open('/dev/null','w'))\n"
                          "print(d.get_named_stream('Big') == open('" +
                          dir.path("big.raw") + "','rb').read())\n"),
            "True");
  std::string error;
  EXPECT_FALSE(readCompoundStream(file.substr(0, 3000), "Big", &error));
  EXPECT_EQ(error, "составной документ поврежден");
  EXPECT_FALSE(readCompoundStream("plain text, no container", "Workbook", &error));
  EXPECT_EQ(error, "файл не является составным документом");
  EXPECT_FALSE(readCompoundStream(file, "Book", &error));
  // A header that claims more FAT sectors than the file holds.
  std::string bad = file;
  bad[44] = bad[45] = bad[46] = '\x7F';
  EXPECT_FALSE(readCompoundStream(bad, "Big", &error));
  EXPECT_EQ(error, "составной документ поврежден");
}

// The stream of a new book with one sheet "Лист" of the given cells.
std::string oneSheetBook(const std::vector<XlsCell>& cells) {
  XlsWorkbook book;
  XlsSheet sheet;
  sheet.name = "Лист";
  sheet.cells = cells;
  book.addSheet(sheet);
  return book.workbookStream();
}

// What the reader takes it can write back: a book whose list of records
// lost its end (the first sheet's records follow without it) is refused as
// damaged instead of being read with the sheet's records among the book's,
// which wrote a stream that no longer read.
TEST(XlsWorkbookStream, ABookWithoutTheEndOfItsListIsRefused) {
  const std::string whole = oneSheetBook({{1, 1, XlsCell::Text, 0, "текст", {}}});
  ASSERT_TRUE(XlsWorkbook::fromStream(whole));
  // Cut the first end record (the list's) out of the stream.
  std::string cut;
  std::size_t at = 0;
  bool dropped = false;
  while (at + 4 <= whole.size()) {
    const std::size_t len =
        static_cast<unsigned char>(whole[at + 2]) | (static_cast<unsigned char>(whole[at + 3]) << 8);
    const bool end = whole[at] == '\x0A' && whole[at + 1] == '\0';
    if (!(end && !dropped)) cut.append(whole, at, 4 + len);
    dropped = dropped || end;
    at += 4 + len;
  }
  ASSERT_TRUE(dropped);
  std::string error;
  EXPECT_FALSE(XlsWorkbook::fromStream(cut, &error));
  EXPECT_EQ(error, "книга повреждена: список записей без конца");
}

// The bytes of a workbook stream as the format spells them: a record is a
// 2-byte type, a 2-byte length and at most 8224 bytes of data, little-endian.
struct StreamRecord {
  std::size_t at;  // of its header
  unsigned type;
  std::string data;
};
unsigned le(const std::string& s, std::size_t at, int bytes) {
  unsigned v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[at + k]);
  return v;
}
std::string leBytes(unsigned v, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  return out;
}
std::vector<StreamRecord> streamRecords(const std::string& s) {
  std::vector<StreamRecord> out;
  for (std::size_t at = 0; at + 4 <= s.size();) {
    const unsigned len = le(s, at + 2, 2);
    out.push_back({at, le(s, at, 2), s.substr(at + 4, len)});
    at += 4 + len;
  }
  return out;
}
std::string streamRecord(unsigned type, const std::string& data) { return leBytes(type, 2) + leBytes(data.size(), 2) + data; }

// A stream cut anywhere is refused with the reason, never read as a book
// (nor read on for ever): in the book's first record, in the header of a
// later one, in the body of a later one.
TEST(XlsWorkbookStream, ACutBookIsRefused) {
  const std::string whole = oneSheetBook({{1, 1, XlsCell::Text, 0, "текст", {}}});
  const std::vector<StreamRecord> recs = streamRecords(whole);
  ASSERT_GT(recs.size(), 3u);
  ASSERT_GT(recs[2].data.size(), 2u);
  const struct {
    std::size_t length;
    const char* error;
  } cases[] = {
      {6, "книга не в формате BIFF8 (Excel 97-2003)"},
      {recs[1].at + 3, "книга повреждена: список записей оборван"},
      {recs[2].at + 4 + recs[2].data.size() - 1, "книга повреждена: список записей оборван"},
      {recs[2].at + 5, "книга повреждена: список записей оборван"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(XlsWorkbook::fromStream(whole.substr(0, c.length), &error)) << c.length;
    EXPECT_EQ(error, c.error) << c.length;
  }
}

// A string of a book made elsewhere may carry rich-text runs (4 bytes each:
// character, font). Written back, no record grows past 8224 bytes of data,
// and a run that no longer fits goes whole into the continuation record.
// The book here has two strings whose second's runs begin 3 bytes before
// the limit: its string table as the format lays it out, spelled below.
TEST(XlsWorkbookStream, RichTextRunsAtTheEndOfARecordGoOnInTheNext) {
  const std::string first(8000, 'a'), second(205, 'b');
  const std::string plain =
      oneSheetBook({{0, 0, XlsCell::Text, 0, first, {}}, {1, 0, XlsCell::Text, 0, second, {}}});
  // Header: 2 strings used, 2 unique; then each string: length, flags
  // (0x08 = with runs, then their count), 8-bit characters, runs.
  const std::string runs = leBytes(10, 2) + leBytes(1, 2) + leBytes(100, 2) + leBytes(0, 2);
  const std::string sst = leBytes(2, 4) + leBytes(2, 4) + leBytes(8000, 2) + leBytes(0, 1) + first + leBytes(205, 2) +
                          leBytes(0x08, 1) + leBytes(2, 2) + second;
  ASSERT_EQ(sst.size(), 8224u - 3);
  const std::string table = streamRecord(0x00FC, sst) + streamRecord(0x003C, runs);
  // The string table replaced; the sheet after it moves by the difference,
  // and the sheet list's entry with it.
  std::size_t oldTable = 0;
  for (const StreamRecord& r : streamRecords(plain))
    if (r.type == 0x00FC || r.type == 0x003C) oldTable += 4 + r.data.size();
  std::string rich;
  for (const StreamRecord& r : streamRecords(plain)) {
    if (r.type == 0x00FC) rich += table;
    else if (r.type == 0x0085)
      rich += streamRecord(r.type, leBytes(le(r.data, 0, 4) + table.size() - oldTable, 4) + r.data.substr(4));
    else if (r.type != 0x003C) rich += plain.substr(r.at, 4 + r.data.size());
  }
  auto read = XlsWorkbook::fromStream(rich);
  ASSERT_TRUE(read);
  const std::string written = read->workbookStream();
  std::string writtenTable;
  for (const StreamRecord& r : streamRecords(written)) {
    EXPECT_LE(r.data.size(), 8224u) << "record " << std::hex << r.type;
    if (r.type == 0x00FC || r.type == 0x003C) writtenTable += written.substr(r.at, 4 + r.data.size());
  }
  EXPECT_TRUE(writtenTable == table) << "the string table is not as spelled";
  // xlrd reads both strings and the runs of the second.
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(read->saveToFile(dir.path("rich.xls"), &error)) << error;
  EXPECT_EQ(runPython(dir, "import xlrd\nb=xlrd.open_workbook('" + dir.path("rich.xls") +
                               "',formatting_info=True)\ns=b.sheet_by_index(0)\n"
                               "print(len(s.cell_value(0,0)), s.cell_value(1,0)[:3], s.rich_text_runlist_map.get((1,0)))"),
            "8000 bbb [(10, 1), (100, 0)]");
}

// A sheet of a book made elsewhere may hold a row index: its entries are
// the stream positions of the sheet's row blocks (DBCELL records). A sheet
// added ahead of it in the sheet list moves it; every entry must still name
// one of its row blocks.
TEST(XlsWorkbookStream, AKeptSheetsRowIndexFollowsTheSheet) {
  const std::string plain = oneSheetBook({{0, 0, XlsCell::Text, 0, "текст", {}}});
  const std::vector<StreamRecord> recs = streamRecords(plain);
  // The sheet is the stream's last part: BOF .. EOF. A row index goes after
  // its BOF, two row blocks before its EOF; positions are the stream's own.
  std::size_t bof = 0;
  for (std::size_t i = 1; i < recs.size(); ++i)
    if (recs[i].type == 0x0809) bof = i;
  ASSERT_GT(bof, 0u);
  const std::size_t eofAt = recs.back().at;
  const std::size_t indexAt = recs[bof + 1].at, indexLen = 4 + 16 + 8;
  const std::size_t block1 = eofAt + indexLen, block2 = block1 + 4 + 4;
  const std::string index = streamRecord(0x020B, leBytes(0, 4) + leBytes(0, 4) + leBytes(1, 4) + leBytes(0, 4) +
                                                     leBytes(block1, 4) + leBytes(block2, 4));
  const std::string blocks = streamRecord(0x00D7, leBytes(0, 4)) + streamRecord(0x00D7, leBytes(0, 4));
  const std::string withIndex = plain.substr(0, indexAt) + index + plain.substr(indexAt, eofAt - indexAt) + blocks +
                                plain.substr(eofAt);
  ASSERT_EQ(le(withIndex, block1, 2), 0x00D7u);
  ASSERT_EQ(le(withIndex, block2, 2), 0x00D7u);
  auto read = XlsWorkbook::fromStream(withIndex);
  ASSERT_TRUE(read);
  XlsSheet added;
  added.name = "Новый лист с длинным именем";
  added.cells.push_back({0, 0, XlsCell::Text, 0, "другой текст", {}});
  read->addSheet(added);
  const std::string written = read->workbookStream();
  int indexes = 0;
  for (const StreamRecord& r : streamRecords(written)) {
    if (r.type != 0x020B) continue;
    ++indexes;
    ASSERT_EQ(r.data.size(), 24u);
    for (std::size_t p = 16; p < r.data.size(); p += 4) {
      const unsigned pos = le(r.data, p, 4);
      ASSERT_LT(pos + 4, written.size());
      EXPECT_EQ(le(written, pos, 2), 0x00D7u) << "entry " << (p - 16) / 4 << " names no row block";
    }
  }
  EXPECT_EQ(indexes, 1);
}

// A workbook's strings are UTF-16: letters past the 16-bit plane take two
// code units each way; the units and bytes here are the standard's own.
TEST(XlsStrings, Utf16CodeUnitsOfEveryPlane) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"A\xD0\x96", {u'A', char16_t(0x0416)}},                            // Ж
      {"\xE2\x82\xAC", {char16_t(0x20AC)}},                               // €
      {"\xEF\xBF\xBD", {char16_t(0xFFFD)}},                               // the last units below the pairs
      {"\xF0\x90\x80\x80", {char16_t(0xD800), char16_t(0xDC00)}},         // U+10000, the first pair
      {"\xF0\x90\x8F\xBF", {char16_t(0xD800), char16_t(0xDFFF)}},         // U+103FF
      {"\xF0\x9F\x94\xA7x", {char16_t(0xD83D), char16_t(0xDD27), u'x'}},  // U+1F527
      {"\xF4\x8F\xBF\xBF", {char16_t(0xDBFF), char16_t(0xDFFF)}},         // U+10FFFF, the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(biff::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(biff::utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(TextFile, OnlyTheFirstSymbolFontIsReplaced) {
  ScratchDir dir;
  const std::string file = dir.path("r.rtf");
  ASSERT_TRUE(Save_Text_To_File("{\\f1 segoe ui symbol;}{\\f2 SEGOE UI SYMBOL;}", file, true));
  EXPECT_EQ(readFile(file), "{\\f1 Courier New;}{\\f2 SEGOE UI SYMBOL;}");
  ASSERT_TRUE(Save_Text_To_File("segoe ui symbol", file, false));
  EXPECT_EQ(readFile(file), "segoe ui symbol");
}

/// A table grid: a header row and data rows of texts.
void fillGrid(GridModel& g, const std::vector<std::vector<std::string>>& rows) {
  g.setColCount(static_cast<int>(rows[0].size()));
  g.setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) g.setCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
}

struct XlsExport : ::testing::Test {
  ScratchDir dir;
  std::string file = dir.path("p.xls");
  std::string py(const std::string& body) {
    // Cells print as xlrd prints them, without their format index.
    return runPython(dir, "import xlrd\nb=xlrd.open_workbook('" + file +
                              "',formatting_info=True)\nxlrd.sheet.Cell.__repr__=lambda c: '%s:%r' % "
                              "(xlrd.sheet.ctype_text[c.ctype], c.value)\n" +
                              body);
  }
  void exportTable(const std::string& sheet, const std::vector<std::vector<std::string>>& rows) {
    GridModel g;
    fillGrid(g, rows);
    g.setColWidth(0, 76);  // 20 mm at 96 dpi
    g.setRowHeight(0, 38);
    std::string error;
    ASSERT_TRUE(Export_StringGrid_To_XLS_Sheet(g, file, sheet, nullptr, &error)) << error;
  }
};

const std::vector<std::vector<std::string>> kSurfaces = {
    {"Номер", "Тип", "Длина", "Прим.", "Доп."}, {"005", "12", "1.5", "-65535", " 7"}, {"", "  ", "текст", "2e3", "8 "}};

TEST_F(XlsExport, FourTablesFourSheetsWithNumbersAndTexts) {
  for (const char* name : {"Поверхности", "Чертеж", "Технология", "Этапы"}) exportTable(name, kSurfaces);
  EXPECT_EQ(py("print(b.sheet_names(),b.sheet_by_index(0).cell(1,0))"),
            "['Поверхности', 'Чертеж', 'Технология', 'Этапы'] text:'005'");
  EXPECT_EQ(py("s=b.sheet_by_index(1)\nprint([repr(s.cell(r,c)) for r in range(1,3) for c in range(5)])"),
            "[\"text:'005'\", 'number:12.0', 'number:1.5', \"text:'-65535'\", 'number:7.0', \"blank:''\", "
            "\"text:'  '\", \"text:'текст'\", \"text:'2e3'\", \"text:'8 '\"]");
  // Header wrapped, data right-aligned, first row and column frozen,
  // custom width and height in millimetres.
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nx=lambda r,c:b.xf_list[s.cell_xf_index(r,c)].alignment\n"
               "print(x(0,1).text_wrapped, x(0,1).hor_align, x(1,1).hor_align, x(1,1).text_wrapped,"
               " s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos,"
               " round(s.colinfo_map[0].width/256*1.94), round(s.rowinfo_map[0].height/1440*25.4))"),
            "1 0 3 0 1 1 1 20 10");
  // A new workbook given no font has the four fonts its styles name (Excel
  // reads no book without them), Arial 10 pt (200 twentieths of a point).
  EXPECT_EQ(py("print(len(b.font_list), b.font_list[0].name, b.font_list[0].height,"
               " b.xf_list[b.sheet_by_index(0).cell_xf_index(1,1)].font_index)"),
            "4 Arial 200 0");
}

// A text becomes a number only when the cell can show it as typed: the
// operation numbers keep their leading zeros, and "010.1" and "010.10" stay
// two different operations; an allowance "1.0" or "0.30" is a number shown
// with the decimals typed, so that a sum over its column counts it. xlrd
// reads each cell and the decimals of its number format; a number cell's
// value then printed by python with those decimals (the shortest way under
// the general format) must be the text typed.
TEST_F(XlsExport, ACellIsANumberOnlyWhenItsNumberGivesBackItsText) {
  struct Case {
    const char* text;
    const char* read;  // xlrd's cell: ctype and value
  };
  const Case cases[] = {
      {"005", "text:'005'"},
      {"005.1", "text:'005.1'"},
      {"010.10", "text:'010.10'"},
      {"010.1", "text:'010.1'"},
      {"1.50", "number:1.5"},
      {"5.", "text:'5.'"},
      {".5", "number:0.5"},
      {"-.5", "number:-0.5"},
      {"-.50", "number:-0.5"},
      {" .25", "number:0.25"},
      {"-.0", "text:'-.0'"},
      {".", "text:'.'"},
      {"-.", "text:'-.'"},
      {".5.", "text:'.5.'"},
      {"05", "text:'05'"},
      {"07.5", "text:'07.5'"},
      {"-05", "text:'-05'"},
      {"+5", "text:'+5'"},
      {"-0", "text:'-0'"},
      {"1e3", "text:'1e3'"},
      {"12,5", "text:'12,5'"},
      {"1234567890123456", "text:'1234567890123456'"},
      {"-65535", "text:'-65535'"},
      {"5.1", "number:5.1"},
      {"0", "number:0.0"},
      {"0.05", "number:0.05"},
      {"-3.25", "number:-3.25"},
      {"120", "number:120.0"},
      {"123456789012345", "number:123456789012345.0"},
      {"1.0", "number:1.0"},
      {"-1.0", "number:-1.0"},
      {"0.30", "number:0.3"},
      {"0.0", "number:0.0"},
      {"-0.0", "text:'-0.0'"},
      {"-65535.00", "text:'-65535.00'"},
      {"12345678901234.50", "number:12345678901234.5"},
  };
  std::vector<std::vector<std::string>> rows = {{"Текст"}};
  for (const Case& c : cases) rows.push_back({c.text});
  exportTable("Технология", rows);
  std::string expected;
  for (const Case& c : cases) expected += std::string(c.read) + "\n";
  expected.pop_back();
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nprint('\\n'.join(repr(s.cell(r,0)) for r in range(1,s.nrows)))"), expected);
  // Judged by python over the same texts, case for case: a cell is a number
  // exactly when python reads the text as a number that, shown as the
  // office program shows it (the decimals of the cell's format "0.00", else
  // 15 digits; no sign on a zero), is that text, with the zero of a fraction
  // typed without it (".5") put back; the no-value mark -65535 stays a text.
  std::string typed;
  for (const Case& c : cases) typed += std::string(c.text) + "\n";
  std::ofstream(dir.path("typed.txt")) << typed;
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nz=lambda x: '0'+x if x[:1]=='.' else '-0'+x[1:] if x[:2]=='-.' else x\n"
               "t=[z(x) for x in open('" +
               dir.path("typed.txt") +
               "').read().split()]\n"
               "def shown(r):\n"
               "  f = b.format_map[b.xf_list[s.cell_xf_index(r,0)].format_key].format_str\n"
               "  v = s.cell(r,0).value + 0.0\n"
               "  return '%.*f' % (len(f) - 2, v) if f.startswith('0.') else '%.15g' % v\n"
               "def back(x):\n"
               "  try: v = float(x)\n"
               "  except ValueError: return False\n"
               "  return v != -65535 and '%.*f' % (len(x) - x.index('.') - 1, v + 0.0) == x if x.endswith('0') and "
               "'.' in x else v != -65535 and '%.15g' % (v + 0.0) == x\n"
               "print([t[r-1] for r in range(1,s.nrows) if (s.cell(r,0).ctype==2) != back(t[r-1]) or "
               "(s.cell(r,0).ctype==2 and shown(r) != t[r-1])])"),
            "[]");
}

// The number formats of a workbook read back are kept and reused; one the
// book lacks gets an index of its own, so that no sheet's cells change.
TEST_F(XlsExport, NumberFormatsSurviveAMerge) {
  exportTable("Чертеж", {{"Z"}, {"1.0"}, {"0.30"}});
  exportTable("Технология", {{"Z"}, {"0.30"}, {"2.000"}, {"1.0"}});
  EXPECT_EQ(py("f=lambda s,r: b.format_map[b.xf_list[s.cell_xf_index(r,0)].format_key].format_str\n"
               "print([(s.name, [(s.cell_value(r,0), f(s,r)) for r in range(1,s.nrows)]) for s in b.sheets()])"),
            "[('Чертеж', [(1.0, '0.0'), (0.3, '0.00')]), ('Технология', [(0.3, '0.00'), (2.0, '0.000'), (1.0, "
            "'0.0')])]");
}

TEST_F(XlsExport, ReexportMovesTheSheetToTheEndAndKeepsTheOthers) {
  for (const char* name : {"Поверхности", "Чертеж", "Технология"}) exportTable(name, kSurfaces);
  exportTable("Поверхности", {{"новый"}, {"7"}});
  EXPECT_EQ(py("print(b.sheet_names(), b.sheet_by_index(2).cell(1,0), b.sheet_by_index(0).cell(2,2))"),
            "['Чертеж', 'Технология', 'Поверхности'] number:7.0 text:'текст'");
}

TEST_F(XlsExport, AnOnlySheetOfTheSameNameGetsTheNewOneBesideIt) {
  exportTable("Этапы", kSurfaces);
  exportTable("Этапы", {{"второй"}});
  EXPECT_EQ(py("print(b.sheet_names(), b.sheet_by_index(0).cell(0,0), b.sheet_by_index(1).cell(0,0))"),
            "['Этапы', 'Этапы1'] text:'Номер' text:'второй'");
  // With another sheet beside it, the sheet of that name is replaced.
  exportTable("Этапы", {{"третий"}});
  EXPECT_EQ(py("print(b.sheet_names(), b.sheet_by_index(1).cell(0,0))"), "['Этапы1', 'Этапы'] text:'третий'");
}

TEST_F(XlsExport, ManyLongStringsSurviveAMerge) {
  // Far more shared text than one record holds: the strings run on over
  // continuation records, are read back and written anew with the merge.
  std::vector<std::vector<std::string>> rows = {{"Строка", "Текст"}};
  for (int i = 0; i < 3000; ++i)
    rows.push_back({std::to_string(i), "Поверхность номер " + std::to_string(i) + std::string(40, 'z') + "ЯЁ"});
  exportTable("Длинные", rows);
  exportTable("Второй", kSurfaces);
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nprint(s.nrows, s.cell(1,1).value[:19], s.cell(2999,1).value[-4:],"
               " len(set(s.col_values(1))))"),
            "3001 Поверхность номер 0 zzЯЁ 3001");
  auto book = XlsWorkbook::fromFile(file);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->sheetNames(), (std::vector<std::string>{"Длинные", "Второй"}));
}

TEST_F(XlsExport, AFileThatIsNoWorkbookIsLeftAlone) {
  std::ofstream(file) << "not a workbook";
  GridModel g;
  fillGrid(g, kSurfaces);
  std::string error;
  EXPECT_FALSE(Export_StringGrid_To_XLS_Sheet(g, file, "Поверхности", nullptr, &error));
  EXPECT_EQ(error, file + ": файл не является составным документом (нужна книга Excel 97-2003)");
  EXPECT_EQ(readFile(file), "not a workbook");
}

TEST_F(XlsExport, ComparisonSheetHasTitlesAndColouredMarks) {
  GridModel g("diff", 4, 0, 0, 0);
  fillGrid(g, {{" 1 ", "a", "1", "a"}, {"*2*", "b", "2", "B2"}, {"+3+", "c", "", ""}, {"-@-", "", "3", "d"}});
  const XlsFontSpec font{"Courier New", 8};
  std::string error;
  ASSERT_TRUE(Export_RezultsDiff_Grid_To_XLS_Sheet(g, file, "Сравнение результатов", &font, &error)) << error;
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nprint(s.cell(0,1), s.cell(0,3), s.cell(2,0), s.cell(2,2), s.nrows)"),
            "text:'Current Calc' text:'Previos Calc' text:'*2*' number:2.0 5");
  EXPECT_EQ(py("s=b.sheet_by_index(0)\n"
               "def bg(r,c):\n x=b.xf_list[s.cell_xf_index(r,c)].background\n"
               " return b.colour_map.get(x.pattern_colour_index) if x.fill_pattern else None\n"
               "print([bg(r,0) for r in range(1,5)], bg(2,1), b.font_list[0].name, b.font_list[0].height,"
               " b.xf_list[s.cell_xf_index(0,2)].alignment.text_wrapped, "
               "b.xf_list[s.cell_xf_index(3,3)].alignment.hor_align)"),
            "[None, (192, 220, 192), (166, 202, 240), (255, 255, 0)] None Courier New 160 1 3");
}

TEST_F(XlsExport, RowsPastTheFormatsLastAreLeftOut) {
  GridModel g("diff", 4, 0, 0, 0);
  g.setRowCount(70000);
  for (int r = 0; r < g.rowCount(); ++r) g.setCell(0, r, std::to_string(r + 1));
  std::string error;
  ASSERT_TRUE(Export_RezultsDiff_Grid_To_XLS_Sheet(g, file, "Сравнение результатов", nullptr, &error)) << error;
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nprint(s.nrows, s.cell(65535,0))"), "65536 number:65535.0");
}

/// The first sheet of the workbook as the office program shows it, as CSV.
std::string officeCsv(const ScratchDir& dir) {
  // A profile of its own (office programs started at once by other tests
  // would otherwise share the user's and refuse to start), and the CSV in
  // UTF-8 so that the Cyrillic texts can be compared.
  const std::string cmd = "cd '" + dir.dir() + "' && soffice -env:UserInstallation=file://" + dir.path("lo-profile") +
                          " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' p.xls >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "soffice failed";
  return readFile(dir.path("p.csv"));
}

TEST_F(XlsExport, LibreOfficeOpensTheWorkbook) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  exportTable("Поверхности", kSurfaces);
  exportTable("Чертеж", kSurfaces);
  EXPECT_NE(officeCsv(dir).find("Номер"), std::string::npos);
}

// The office program shows each number cell as it was typed, its fraction
// zeros kept by the cell's format.
TEST_F(XlsExport, LibreOfficeShowsTheTypedDecimals) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  exportTable("Технология",
              {{"Zmin", "Номер"},
               {"1.0", "005.1"},
               {"0.30", "010.10"},
               {"-1.0", "5.25"},
               {"0.000", "1.50"},
               {".5", "-.5"}});
  // A fraction typed without its zero is a number the office program shows with it.
  EXPECT_EQ(officeCsv(dir), "Zmin,Номер\n1.0,005.1\n0.30,010.10\n-1.0,5.25\n0.000,1.50\n0.5,-0.5\n");
}

// Operation numbers with a leading zero ("05", "07.5") stay texts, as typed;
// and the sheet's DIMENSION record spans every row and column written, so
// that a reader which takes the sheet's size from it (and reads no cell
// beyond) gets the last row too. The record is read from the workbook
// stream by python's own walk over the records; the sizes are the table's,
// counted by hand: four rows, three columns.
TEST_F(XlsExport, LeadingZeroNumbersStayTextsAndTheDimensionsCoverTheLastRow) {
  exportTable("Технология", {{"Опер", "Z", "Прим."}, {"05", "07.5", "1.5"}, {"010", "0.30", "7"}, {"", "", "x"}});
  EXPECT_EQ(py("s=b.sheet_by_index(0)\nprint([repr(s.cell(r,c)) for r in range(1,4) for c in range(3)])"),
            "[\"text:'05'\", \"text:'07.5'\", 'number:1.5', \"text:'010'\", 'number:0.3', 'number:7.0', "
            "\"blank:''\", \"blank:''\", \"text:'x'\"]");
  EXPECT_EQ(py("import struct, xlrd.compdoc as cd\n"
               "d=cd.CompDoc(open('" + file + "','rb').read(), logfile=open('/dev/null','w'))\n"
               "w=d.get_named_stream('Workbook')\n"
               "i=0; sheet=False; out=[]\n"
               "while i+4<=len(w):\n"
               "  t,n=struct.unpack('<HH',w[i:i+4]); body=w[i+4:i+4+n]; i+=4+n\n"
               "  if t==0x0809: sheet = struct.unpack('<H',body[2:4])[0]==0x0010\n"
               "  if t==0x0200 and sheet: out.append(struct.unpack('<IIHHH',body[:14])[:4])\n"
               "print(out, b.sheet_by_index(0).nrows, b.sheet_by_index(0).ncols)"),
            "[(0, 4, 0, 3)] 4 3");
}

// A text that reads as a decimal no double can hold (its first digit 401
// places after the point, below the smallest double, about 4.9e-324) stays
// the text it is: written as a number it would show as 0. The smallest
// fractions a double does hold are numbers.
TEST(XlsNumbers, ADecimalNoDoubleCanHoldStaysAText) {
  const std::string tiny = "0." + std::string(400, '0') + "1";
  EXPECT_FALSE(xlsNumberOfText(tiny).has_value());
  EXPECT_FALSE(xlsNumberOfText("-" + tiny).has_value());
  const auto small = xlsNumberOfText("0.0001");
  ASSERT_TRUE(small.has_value());
  EXPECT_DOUBLE_EQ(small->value, 1e-4);
}

}  // namespace
}  // namespace vz::office
