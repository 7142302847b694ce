#include "kernel/input/dbf_table.h"

#include "kernel/frame/text_lib.h"
#include "kernel/input/tests/dbf_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::kernel::input {
namespace {

using testing::dbfBytes;
using testing::FixField;

std::string msg(const std::string& utf8) { return frame::fitWidth(frame::utf8To866(utf8), kDbfErrTextWidth); }

// A small size table: NOMMIN, NOMMAX and two values per row.
std::string sizeTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& deleted = {}) {
  return dbfBytes({{"NOMMIN", 'N', 6, 1}, {"NOMMAX", 'N', 6, 1}, {"A", 'N', 6, 2}, {"B", 'N', 6, 2}}, rows, deleted);
}

class DbfTable : public testing::DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    writeTable("SIZES.DBF", sizeTable({{"   0.0", "  10.0", "  1.00", "  2.00"},
                                       {"  10.0", "  20.0", "  3.00", "  4.00"},
                                       {"  10.0", "  30.0", "  5.00", "  6.00"}}));
  }
  // Query of the size table by NOMMIN < k <= NOMMAX.
  void query(const std::string& table, double k, int first, int count, float* out) {
    const DbfKey keys[2] = {{"NOMMIN", ".LT.", k}, {"NOMMAX", ".GE.", k}};
    QueryDBF(table, first, count, std::span<float>(out, static_cast<std::size_t>(count)), 2, keys);
  }
};

TEST_F(DbfTable, FirstMatchingRecordAnswersAndStatusIsKept) {
  DBF_STATUS = 42;  // a successful query does not touch the status
  float r[2] = {-1, -1};
  query("SIZES.DBF", 15.0, 3, 2, r);
  EXPECT_EQ(DBF_STATUS, 42);
  EXPECT_FLOAT_EQ(r[0], 3.0f);  // the second record matches too, the first one wins
  EXPECT_FLOAT_EQ(r[1], 4.0f);
  query("SIZES.DBF", 25.0, 4, 1, r);
  EXPECT_FLOAT_EQ(r[0], 6.0f);
  query("SIZES.DBF", 10.0, 1, 2, r);  // the row that ends at 10, not the one that starts there
  EXPECT_FLOAT_EQ(r[0], 0.0f);
  EXPECT_FLOAT_EQ(r[1], 10.0f);
}

TEST_F(DbfTable, FailuresSetStatusAndTextAndLeaveResults) {
  const std::string dir = DBF_DIR;
  struct Case {
    const char* what;
    std::string table;
    int first, count, keyCount;
    const char* relation;
    const char* field;
    double key;
    int status;
    std::string text;
  };
  const Case cases[] = {
      {"no record", "SIZES.DBF", 3, 1, 2, ".LT.", "NOMMIN", 99.0, 96, msg("DBF:SIZES.DBF Запись не найдена ")},
      {"too many results", "SIZES.DBF", 3, 3, 2, ".LT.", "NOMMIN", 5.0, 97,
       msg("DBF:SIZES.DBF Кол-во результатов больше max")},
      {"first beyond", "SIZES.DBF", 5, 1, 2, ".LT.", "NOMMIN", 5.0, 98,
       msg("DBF:SIZES.DBF Номер поля больше допустимого")},
      {"key count 0", "NOFILE.DBF", 1, 1, 0, ".LT.", "NOMMIN", 5.0, 99,
       msg("DBF:NOFILE.DBF Число ключей поиска больше 10")},
      {"key count 11", "NOFILE.DBF", 1, 1, 11, ".LT.", "NOMMIN", 5.0, 99,
       msg("DBF:NOFILE.DBF Число ключей поиска больше 10")},
      {"unknown relation", "SIZES.DBF", 1, 1, 2, ".NE.", "NOMMIN", 5.0, 94,
       msg("RELATION:.NE. Отношение не используется")},
      {"unknown field", "SIZES.DBF", 1, 1, 2, ".LT.", "NOMMID", 5.0, 93, msg("RECORD:NOMMID   Поле не найдено")},
      {"missing file", "NOFILE.DBF", 1, 1, 2, ".LT.", "NOMMIN", 5.0, 93,
       msg("DBF:" + dir + "NOFILE.DBF Не найден файл")},
      {"no table name", "", 1, 1, 2, ".LT.", "NOMMIN", 5.0, 93, msg("DBF:" + dir + " Не найден файл")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DBF_STATUS = 0;
    float r[3] = {-1, -1, -1};
    const DbfKey keys[11] = {{c.field, c.relation, c.key}, {"NOMMAX", ".GE.", c.key}};
    QueryDBF(c.table, c.first, c.count, r, c.keyCount, keys);
    EXPECT_EQ(DBF_STATUS, c.status);
    EXPECT_EQ(GetDBFErrorText(), c.text);
    EXPECT_EQ(DBF_ERRTEXT, std::string(kDbfErrTextWidth, ' '));  // handed out and blanked
    EXPECT_FLOAT_EQ(r[0], -1.0f);
  }
  // A key count outside 1..10 reads no file.
  for (const DbfSlot& s : DBF_CACHE) EXPECT_NE(frame::trimRight(s.name), "NOFILE.DBF");
}

TEST_F(DbfTable, FieldValuesAndNames) {
  writeTable("KINDS.DBF", dbfBytes({{"VIDPOV", 'C', 5, 0}, {"NOMMINIMUM", 'N', 6, 2}, {"N0", 'N', 6, 0}},
                                   {{"SHAFT", " 12.50", "   120"}, {"HOLE", " -3.25", "    -7"}}, {false, true}));
  float r[2] = {0, 0};
  // "HOLE" of a 5-character field is the 8 bytes "HOLE    "; the record marked deleted is found.
  const DbfKey byText[1] = {{"VIDPOV", ".EQ.", DbfTextKey("HOLE")}};
  QueryDBF("KINDS.DBF", 2, 2, r, 1, byText);
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_FLOAT_EQ(r[0], 3.25f);  // the reader takes the magnitude
  EXPECT_FLOAT_EQ(r[1], 7.0f);
  // An 8-character key matches the longer field name that begins with it.
  const DbfKey byNumber[1] = {{"NOMMINIM", ".GE.", 12.5}};
  QueryDBF("KINDS.DBF", 1, 3, std::span<float>(r, 2), 1, byNumber);
  EXPECT_EQ(DBF_STATUS, kDbfTooManyResults);  // three results do not fit two places
  DBF_STATUS = 0;
  float all[3] = {0, 0, 0};
  QueryDBF("KINDS.DBF", 1, 3, all, 1, byNumber);
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_EQ(DbfKeyText(DBF_CACHE[0].values[0]), "SHAFT   ");
  EXPECT_FLOAT_EQ(all[1], 12.5f);
  EXPECT_FLOAT_EQ(all[2], 120.0f);
}

TEST_F(DbfTable, ThreeSlotCache) {
  for (const char* t : {"T1.DBF", "T2.DBF", "T3.DBF", "T4.DBF"})
    writeTable(t, sizeTable({{"0.0", "10.0", "1.00", "2.00"}}));
  float r[1];
  query("T1.DBF", 5, 3, 1, r);
  query("T2.DBF", 5, 3, 1, r);
  query("T3.DBF", 5, 3, 1, r);
  std::filesystem::remove(m_dir / "T2.DBF");
  query("T2.DBF", 5, 3, 1, r);  // cached: no file read
  EXPECT_EQ(DBF_STATUS, 0);
  query("T4.DBF", 5, 3, 1, r);  // evicts the table loaded first
  EXPECT_EQ(frame::trimRight(DBF_CACHE[0].name), "T4.DBF");
  EXPECT_EQ(DBF_CACHE[0].name.size(), kDbfTableNameWidth);
  EXPECT_EQ(frame::trimRight(DBF_CACHE[1].name), "T2.DBF");

  // A missing table leaves its slot alone; the next table takes the slot after it.
  query("GONE.DBF", 5, 3, 1, r);
  EXPECT_EQ(DBF_STATUS, kDbfNotFound);
  EXPECT_EQ(frame::trimRight(DBF_CACHE[1].name), "T2.DBF");
  EXPECT_FLOAT_EQ(static_cast<float>(DBF_CACHE[1].values[2]), 1.0f);
  DBF_STATUS = 0;
  query("T1.DBF", 5, 3, 1, r);
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_EQ(frame::trimRight(DBF_CACHE[2].name), "T1.DBF");
}

// A damaged table is reported, never read in part, and never read beyond its
// buffers; the slot it was to go into keeps what it held.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(DbfTable, DamagedAndOversizedTablesAreReported) {
  const std::string good = sizeTable({{"0.0", "10.0", "1.00", "2.00"}, {"10.0", "20.0", "3.00", "4.00"}});
  std::string wideRecord = dbfBytes({{"NOMMIN", 'N', 200, 0}, {"NOMMAX", 'N', 201, 0}}, {});
  std::vector<FixField> many;
  many.reserve(129);
  for (int i = 0; i < 129; ++i) many.push_back({"F" + std::to_string(i), 'N', 1, 0});
  std::vector<std::vector<std::string>> rows(139, std::vector<std::string>{"1", "2", "3", "4"});
  std::string badField = good;
  badField[32 + 16] = static_cast<char>(60);  // first field longer than the record
  // Header words that cannot describe a table: a header shorter than its
  // own 16 bytes, a record count with the sign bit set, records of no bytes.
  std::string shortHeader = good, negativeCount = good, noRecordBytes = good;
  shortHeader[8] = static_cast<char>(15), shortHeader[9] = 0;
  negativeCount[7] = static_cast<char>(0x80);
  noRecordBytes[10] = 0, noRecordBytes[11] = 0;
  struct Case {
    const char* what;
    std::string bytes;
    std::string tail;
  };
  const Case cases[] = {
      {"truncated in a record", good.substr(0, good.size() - 10), " Ошибка чтения файла: файл повреждён или усечён"},
      {"truncated header", good.substr(0, 20), " Ошибка чтения файла: файл повреждён или усечён"},
      {"empty file", "", " Ошибка чтения файла: файл повреждён или усечён"},
      {"record beyond 400 bytes", wideRecord, " Таблица больше допустимых размеров"},
      {"more than 128 fields", dbfBytes(many, {}), " Таблица больше допустимых размеров"},
      {"more than 550 values", sizeTable(rows), " Таблица больше допустимых размеров"},
      {"field beyond its record", badField, " Неверное описание поля"},
      {"header shorter than 16 bytes", shortHeader, " Ошибка чтения файла: файл повреждён или усечён"},
      {"negative record count", negativeCount, " Ошибка чтения файла: файл повреждён или усечён"},
      {"records of no bytes", noRecordBytes, " Ошибка чтения файла: файл повреждён или усечён"},
  };
  writeTable("KEEP.DBF", good);
  float r[1] = {-1};
  query("KEEP.DBF", 5, 3, 1, r);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDbfTables();
    SetDBFdir(m_dir.string());
    query("KEEP.DBF", 5, 3, 1, r);
    writeTable("BAD.DBF", c.bytes);
    DBF_STATUS = 0;
    r[0] = -1;
    query("BAD.DBF", 15, 3, 1, r);
    EXPECT_EQ(DBF_STATUS, kDbfBadFile);
    EXPECT_EQ(GetDBFErrorText(), msg("DBF:" + DBF_DIR + "BAD.DBF" + c.tail));
    EXPECT_FLOAT_EQ(r[0], -1.0f);
    EXPECT_EQ(frame::trimRight(DBF_CACHE[0].name), "KEEP.DBF");
    EXPECT_TRUE(DBF_CACHE[1].name.empty());
  }
}

// The 550-value limit counts records times fields; record counts above 255
// take the second byte of the count, so a table just at the limit and one
// just beyond it pin how the four count bytes are put together.
TEST_F(DbfTable, TablesUpToTheValueLimitAreRead) {
  struct Case {
    int fields, records;
    bool read;
  };
  for (const Case c : {Case{1, 550, true}, Case{2, 275, true}, Case{5, 110, true}, Case{1, 551, false},
                       Case{2, 276, false}, Case{5, 111, false}}) {
    SCOPED_TRACE(std::to_string(c.fields) + " x " + std::to_string(c.records));
    std::vector<FixField> fields;
    for (int f = 1; f <= c.fields; ++f) fields.push_back({"F" + std::to_string(f), 'N', 4, 0});
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= c.records; ++r) rows.emplace_back(static_cast<std::size_t>(c.fields), std::to_string(r));
    const std::string bytes = dbfBytes(fields, rows);
    // Bytes 4..7: the record count, low byte first (550 = 0x0226, 275 = 0x0113).
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), c.records % 256);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), c.records / 256);
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 0);
    clearDbfTables();
    SetDBFdir(m_dir.string());
    writeTable("LIMIT.DBF", bytes);
    DBF_STATUS = 0;
    float r[1] = {-1};
    // The last record answers: its first field equals the record count.
    const DbfKey keys[1] = {{"F1", ".GE.", static_cast<double>(c.records)}};
    QueryDBF("LIMIT.DBF", c.fields, 1, r, 1, keys);
    if (c.read) {
      EXPECT_EQ(DBF_STATUS, 0);
      EXPECT_FLOAT_EQ(r[0], static_cast<float>(c.records));
    } else {
      EXPECT_EQ(DBF_STATUS, kDbfBadFile);
      EXPECT_EQ(GetDBFErrorText(), msg("DBF:" + DBF_DIR + "LIMIT.DBF Таблица больше допустимых размеров"));
    }
  }
}

TEST_F(DbfTable, ErrorTextIsCutAndDirectoryGetsSlash) {
  SetDBFErrorText(std::string(200, 'x'));
  EXPECT_EQ(DBF_ERRTEXT, std::string(132, 'x'));
  SetDBFdir("/some/dir");
  EXPECT_EQ(DBF_DIR, "/some/dir/");
  SetDBFdir("/some/dir/");
  EXPECT_EQ(DBF_DIR, "/some/dir/");
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::kernel::input
