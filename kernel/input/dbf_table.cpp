/*
 * Looks up values in dBase III tables by key fields. QueryDBF prepares the keys, has LoadDBFTable
 * find the table in a small cache or read the whole file into it, resolves key names to field
 * numbers and scans for the first record that meets all keys, whose fields it returns as floats.
 * Every field is held as a double, a text field as the bit image of its first 8 bytes, so one
 * array serves both kinds. Failures are reported through DBF_STATUS and DBF_ERRTEXT, and a
 * successful query does not reset them.
 */
#include "kernel/input/dbf_table.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace vz::kernel::input {

using frame::trimRight;

// Joined directly in front of the table name, so it has to end with a slash; SetDBFdir sees to
// that.
std::string DBF_DIR;
int DBF_STATUS = 0;
std::string DBF_ERRTEXT(kDbfErrTextWidth, ' ');
// Slots are reused in rotation, so a pointer handed out by LoadDBFTable may show another table
// after later loads.
frame::Array<DbfSlot, kDbfSlotCount> DBF_CACHE;
// The 1-based slot tried last; 0 before the first load.
int DBF_SLOT_COUNTER = 0;
std::function<void(std::string_view)> ReferenceDebugLine;

namespace {

// Gn is the strict "greater than", as CompareByRelation shows.
enum class Relation { Lt, Le, Eq, Ge, Gn };

// The name is kept twice because the NUL-padded form matches the file while the blank-padded form
// is fit for a message. The field number belongs to one table and is filled by FindKeyFields.
struct PreparedKey {
  std::string name8;  ///< the key's name with blanks turned into NULs
  std::string shown;  ///< the name as given, blank-padded to 8, for messages
  Relation relation = Relation::Eq;
  double value = 0.0;
  int field = 0;  ///< 1-based field number once found
};

// Every blank of an 8-character name becomes NUL, so that key names compare
// with the NUL-padded names of the file.
std::string BlankToNul8(std::string_view name) {
  // "KOD" becomes those three letters and five NULs; a longer name is cut to 8 characters.
  std::string s = frame::fitWidth(name, 8);
  for (char& ch : s)
    if (ch == ' ') ch = '\0';
  return s;
}

// The match is exact, capitals and points included. On failure the caller's relation stays as it
// was.
bool FindRelation(std::string_view text, Relation& relation) {
  static constexpr std::array<std::pair<std::string_view, Relation>, 5> kRelations{{
      {".LT.", Relation::Lt},
      {".LE.", Relation::Le},
      {".EQ.", Relation::Eq},
      {".GE.", Relation::Ge},
      {".GN.", Relation::Gn},
  }};
  const std::string four = frame::fitWidth(text, 4);
  for (const auto& [name, rel] : kRelations) {
    if (four == name) {
      relation = rel;
      return true;
    }
  }
  return false;
}

// Text packed into a double may form a NaN, which is unequal even to itself, so equality of text
// has to be tested on the bits.
bool sameBits(double a, double b) {
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Only Eq distinguishes text from numbers; the other relations compare the doubles as numbers for
// both.
bool CompareByRelation(double t, double k, Relation relation, bool textField) {
  switch (relation) {
    case Relation::Lt:
      return t < k;
    case Relation::Le:
      return t <= k;
    case Relation::Eq:
      return textField ? sameBits(t, k) : frame::EQreal8(t, k);
    case Relation::Ge:
      return t >= k;
    case Relation::Gn:
      return t > k;
  }
  return false;
}

std::string tableFilePath(std::string_view table) {
  return std::string(trimRight(DBF_DIR)) + std::string(trimRight(table));
}

// The whole message is converted from UTF-8 to code page 866, so a table or key name already in
// that code page must be turned into UTF-8 before it is joined in, or it would be converted twice.
void fail(int status, const std::string& utf8Text) {
  DBF_STATUS = status;
  SetDBFErrorText(frame::utf8To866(utf8Text));
}

// Assembled byte by byte, low byte first, so neither the host's byte order nor alignment matters:
// bytes 0x41 0x01 give 65 + 256 = 321.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t i32(const unsigned char* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

// ReadDBFTable admits a layout only if offset >= 1 and offset + length <= recordLength. The value
// functions index the record without further checks and rely on this.
struct FieldLayout {
  char type = 'C';
  int offset = 0;  ///< within the record; the deletion mark is offset 0
  int length = 0;
  int decimals = 0;
};

// A numeric field as the tables hold it: digits weigh their place, every
// other character (blank, sign) is skipped, so the magnitude is what counts.
// The arithmetic is single precision, as the tables were always read.
double numericValue(const unsigned char* rec, const FieldLayout& f) {
  // The place of the point follows from the layout, not from the bytes: length 6 with 2 decimals
  // leaves 6 - 2 - 1 = 3 integer digits, so "123.45" gives 123 here and 0.45 in the decimal part.
  const int intLen = f.decimals >= 1 ? f.length - f.decimals - 1 : f.length;
  float v = 0.0f;
  float weight = 1.0f;
  for (int i = intLen - 1; i >= 0; --i) {
    const unsigned char ch = rec[f.offset + i];
    if (ch >= '0' && ch <= '9') v += static_cast<float>(ch - '0') * weight;
    // The weight grows for a skipped character too, since it belongs to the place and not to the
    // digit.
    weight *= 10.0f;
  }
  if (f.decimals >= 1) {
    const int point = f.offset + f.length - f.decimals - 1;
    float divisor = 1.0f;
    for (int k = 1; k <= f.decimals; ++k) {
      divisor *= 10.0f;
      const int pos = point + k;
      if (pos < f.offset) continue;  // a decimal count as wide as the field
      const unsigned char ch = rec[pos];
      if (ch >= '0' && ch <= '9') v += static_cast<float>(ch - '0') / divisor;
    }
  }
  return static_cast<double>(v);
}

// What a numeric field may hold: digits, blanks, one sign and one point.
bool numericBytes(const unsigned char* rec, const FieldLayout& f) {
  // An all-blank field passes and is later read as 0.
  int points = 0;
  int signs = 0;
  for (int i = 0; i < f.length; ++i) {
    const unsigned char ch = rec[f.offset + i];
    if (ch == '.') ++points;
    else if (ch == '-' || ch == '+') ++signs;
    else if (ch != ' ' && (ch < '0' || ch > '9')) return false;
  }
  return points <= 1 && signs <= 1;
}

// Blank padding makes a short field equal to DbfTextKey of the same text; of a longer field only
// the first 8 bytes count. Every type but N comes this way, F included.
double textValue(const unsigned char* rec, const FieldLayout& f) {
  char eight[8];
  std::memset(eight, ' ', sizeof eight);
  std::memcpy(eight, rec + f.offset, frame::toSize(std::min(f.length, 8)));
  double v = 0.0;
  std::memcpy(&v, eight, sizeof v);
  return v;
}

// Reads one table file into `slot`. The slot is replaced only by a table read
// completely; any failure sets the status and message and leaves it as it was.
bool ReadDBFTable(std::string_view table, DbfSlot& slot) {
  const std::string path = tableFilePath(table);
  std::error_code ec;
  std::ifstream in;
  // The test for a regular file comes first because on some platforms a directory can be opened as
  // a stream too.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    fail(kDbfNotFound, "DBF:" + path + " Не найден файл");
    return false;
  }
  // A short read counts as failure, so a buffer is never used half filled.
  auto readBytes = [&](unsigned char* buf, std::size_t n) {
    in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
  };
  const std::string damaged = "DBF:" + path + " Ошибка чтения файла: файл повреждён или усечён";

  unsigned char header[32];
  if (!readBytes(header, sizeof header)) {
    fail(kDbfBadFile, damaged);
    return false;
  }
  const std::int32_t recordCount = i32(header + 4);
  const int headerLength = u16(header + 8);
  const int recordLength = u16(header + 10);
  // The header is 32 bytes, 32 per field and one end byte. Three fields make 129, and (129 - 16) /
  // 32 = 3 in whole numbers. A length below 16 gives -1 and is refused next.
  const int fieldCount = headerLength >= 16 ? (headerLength - 16) / 32 : -1;
  if (fieldCount < 0 || recordCount < 0 || (recordCount > 0 && recordLength < 1)) {
    fail(kDbfBadFile, damaged);
    return false;
  }
  // A dBase III table (with or without memo) whose size is that of its
  // header and records, the end mark allowed: a file cut or overwritten
  // past its header is told here, not read as fewer rows.
  const auto fileSize = std::filesystem::file_size(path, ec);
  const std::uint64_t expected =
      static_cast<std::uint64_t>(headerLength) + static_cast<std::uint64_t>(recordCount) * recordLength;
  // The low three bits are 3 for both 0x03 (no memo) and 0x83 (with memo).
  if ((header[0] & 0x07) != 0x03 || ec || (fileSize != expected && fileSize != expected + 1)) {
    fail(kDbfBadFile, damaged);
    return false;
  }
  // Checked before anything is allocated, so that header counts cannot demand unlimited memory.
  // The product is taken in 64 bits because it may not fit in 32.
  if (fieldCount > kDbfMaxFields || recordLength > kDbfMaxRecordLength ||
      static_cast<std::int64_t>(recordCount) * fieldCount > kDbfMaxValues) {
    fail(kDbfBadFile, "DBF:" + path + " Таблица больше допустимых размеров");
    return false;
  }

  // The name is not set here; LoadDBFTable writes it once the read has succeeded.
  DbfSlot fresh;
  fresh.fieldCount = fieldCount;
  fresh.recordCount = recordCount;
  frame::Vector<FieldLayout> layout(fieldCount);
  for (int i = 0; i < fieldCount; ++i) {
    unsigned char d[32];
    if (!readBytes(d, sizeof d)) {
      fail(kDbfBadFile, damaged);
      return false;
    }
    FieldLayout& f = layout[i];
    f.type = static_cast<char>(d[11]);
    f.offset = d[12];
    f.length = d[16];
    f.decimals = d[17];
    // Offset 0 is the deletion mark, so a field starts at 1 or later. With a record length of 7,
    // offset 1 and length 6 just fit, while offset 2 and length 6 do not.
    if (f.offset < 1 || f.length < 1 || f.offset + f.length > recordLength ||
        std::string_view("CNFDL").find(f.type) == std::string_view::npos) {
      fail(kDbfBadFile, "DBF:" + path + " Неверное описание поля");
      return false;
    }
    // The explicit length keeps the NULs after a short name, which BlankToNul8 reproduces for the
    // keys. Names that agree in their first 8 bytes cannot be told apart.
    fresh.fields.emplace_back(reinterpret_cast<const char*>(d), 8);
    fresh.types.push_back(f.type);
  }
  unsigned char terminator = 0;
  // The end byte must follow the last descriptor directly, which also confirms the field count
  // derived from the header length.
  if (!readBytes(&terminator, 1) || terminator != 0x0D) {
    fail(kDbfBadFile, damaged);
    return false;
  }

  frame::Vector<unsigned char> record(recordLength);
  fresh.values.reserve(frame::toSize(recordCount) * frame::toSize(fieldCount));
  for (std::int32_t r = 0; r < recordCount; ++r) {
    if (!readBytes(record.data(), record.size())) {
      fail(kDbfBadFile, damaged);
      return false;
    }
    // A record marked deleted ('*') is stored like any other and can be found by a query.
    if (record[0] != ' ' && record[0] != '*') {
      fail(kDbfBadFile, damaged);
      return false;
    }
    for (const FieldLayout& f : layout) {
      if (f.type == 'N' && !numericBytes(record.data(), f)) {
        fail(kDbfBadFile, "DBF:" + path + " Запись " + std::to_string(r + 1) + ": в числовом поле не число");
        return false;
      }
      // Values are appended record by record in field order; ScanDBFRecords computes its index
      // from that layout.
      fresh.values.push_back(f.type == 'N' ? numericValue(record.data(), f) : textValue(record.data(), f));
    }
  }
  slot = std::move(fresh);
  return true;
}

// Must succeed before ScanDBFRecords, which subtracts 1 from each field number and would index
// before the record with a 0. If a name occurs twice, the first field wins.
bool FindKeyFields(const DbfSlot& slot, frame::Span<PreparedKey> keys) {
  for (PreparedKey& key : keys) {
    key.field = 0;
    for (int f = 0; f < slot.fieldCount; ++f) {
      if (slot.fields[f] == key.name8) {
        key.field = f + 1;
        break;
      }
    }
    if (key.field == 0) {
      fail(kDbfNotFound, "RECORD:" + frame::cp866ToUtf8(key.shown) + " Поле не найдено");
      return false;
    }
  }
  return true;
}

// An empty table or a short result span has no element 0 or 1 to show; 0 is printed instead.
void debugNoMatch(std::string_view table, const DbfSlot& slot, int keyCount, int first, int count,
                  frame::Span<const float> results) {
  if (!frame::DebugSwitch || !ReferenceDebugLine) return;
  auto valueAt = [&](std::size_t i) { return i < slot.values.size() ? slot.values[i] : 0.0; };
  auto resultAt = [&](std::size_t i) { return i < results.size() ? results[i] : 0.0f; };
  frame::FreeLine line;
  line.text("ERR:").text(frame::fitWidth(table, 10)).text("Dannai:").real8(valueAt(0)).real8(valueAt(1));
  line.text("Comb:").int4(keyCount).text("Quell:").int4(first).text("Combien:").int4(count);
  line.text("Qoit:").real(resultAt(0)).real(resultAt(1));
  ReferenceDebugLine(line.line());
}

void ScanDBFRecords(std::string_view table, const DbfSlot& slot, int first, int count, frame::Span<float> results,
                    frame::Span<const PreparedKey> keys) {
  const auto name = [&] { return std::string(trimRight(table)); };  // for a message only
  if (first < 1 || first > slot.fieldCount) {
    fail(kDbfBadFirstField, "DBF:" + frame::cp866ToUtf8(name()) + " Номер поля больше допустимого");
    return;
  }
  // With 5 fields, first 4 and count 2 end at field 5 and pass, while count 3 would end at 6. A
  // count of 0 is allowed and only tests whether a record exists.
  if (count < 0 || first + count - 1 > slot.fieldCount || count > results.count()) {
    fail(kDbfTooManyResults, "DBF:" + frame::cp866ToUtf8(name()) + " Кол-во результатов больше max");
    return;
  }
  for (std::int32_t r = 0; r < slot.recordCount; ++r) {
    // Record-major: the fields of record r start at r * fieldCount, taken in
    // 64 bits since it is the product of two counts.
    const std::int64_t base = std::int64_t{r} * slot.fieldCount;
    bool all = true;
    for (const PreparedKey& key : keys) {
      const int f = key.field - 1;
      all = CompareByRelation(slot.values[base + f], key.value, key.relation, slot.types[f] != 'N') && all;
    }
    if (all) {
      // The first match ends the scan, so record order decides between several. Without a match
      // the results keep what the caller had in them.
      for (int j = 0; j < count; ++j) results[j] = static_cast<float>(slot.values[base + first - 1 + j]);
      return;
    }
  }
  fail(kDbfNoRecord, "DBF:" + frame::cp866ToUtf8(name()) + " Запись не найдена ");
  debugNoMatch(table, slot, static_cast<int>(keys.size()), first, count, results);
}

}  // namespace

// Builds a key value for a text field in the same form as textValue: 8 bytes, blank-padded or cut.
// It is meant to be compared with .EQ., which looks at the bits.
double DbfTextKey(std::string_view text) {
  const std::string eight = frame::fitWidth(text, 8);
  double v = 0.0;
  std::memcpy(&v, eight.data(), sizeof v);
  return v;
}

// The reverse of DbfTextKey, with the padding left on: "AB" comes back followed by six blanks.
std::string DbfKeyText(double value) {
  std::string s(8, ' ');
  std::memcpy(s.data(), &value, sizeof value);
  return s;
}

// Empties the cache as well, so pointers from LoadDBFTable must not be used afterwards, and the
// directory has to be set again. The ReferenceDebugLine hook stays.
void clearDbfTables() {
  DBF_DIR.clear();
  DBF_STATUS = 0;
  DBF_ERRTEXT.assign(kDbfErrTextWidth, ' ');
  DBF_CACHE = {};
  DBF_SLOT_COUNTER = 0;
}

// "tab" becomes "tab/", and an empty argument becomes "/". Tables already cached are found by name
// alone, so a new directory affects only later reads.
void SetDBFdir(std::string_view dir) {
  std::string d(trimRight(dir));
  if (d.empty() || d.back() != '/') d += '/';
  DBF_DIR = d;
}

// Reading consumes the message: a second call returns blanks. DBF_STATUS is left as it is.
std::string GetDBFErrorText() {
  std::string text = DBF_ERRTEXT;
  DBF_ERRTEXT.assign(kDbfErrTextWidth, ' ');
  return text;
}

void SetDBFErrorText(std::string_view text) { DBF_ERRTEXT = frame::fitWidth(text, kDbfErrTextWidth); }

// Looks only at the cache and reads no file, so 0 means that the table is not loaded at present.
int CachedDbfFieldCount(std::string_view table) {
  const std::string_view name = trimRight(table.substr(0, std::min(table.size(), kDbfTableNameWidth)));
  for (const DbfSlot& s : DBF_CACHE)
    if (!s.name.empty() && trimRight(s.name) == name) return s.fieldCount;
  return 0;
}

DbfSlot* LoadDBFTable(std::string_view table) {
  const std::string_view tableName = table.substr(0, std::min(table.size(), kDbfTableNameWidth));
  for (DbfSlot& s : DBF_CACHE)
    if (!s.name.empty() && trimRight(s.name) == trimRight(tableName)) return &s;
  // Moves to the next slot and from the last back to 1, so the table replaced is the one whose
  // turn it is, however recently it was used. The counter advances even when the read then fails.
  DBF_SLOT_COUNTER = (DBF_SLOT_COUNTER >= 1 && DBF_SLOT_COUNTER < kDbfSlotCount) ? DBF_SLOT_COUNTER + 1 : 1;
  const int slot = DBF_SLOT_COUNTER;
  // After a failed read the slot still holds its former table under its former name, and that
  // table can still be found. This is why the name is written only afterwards.
  if (!ReadDBFTable(frame::fitWidth(table, kDbfTableNameWidth), DBF_CACHE(slot))) return nullptr;
  DBF_CACHE(slot).name = frame::fitWidth(table, kDbfTableNameWidth);
  return &DBF_CACHE(slot);
}

std::string DBFTablePath(std::string_view table) { return tableFilePath(table); }

void QueryDBF(std::string_view table, int first, int count, frame::Span<float> results, int keyCount,
              frame::Span<const DbfKey> keys) {
  // The name as the table keeps it (20 characters) without its blanks: the
  // padded copy is made only for a table read anew.
  const std::string_view tableName = table.substr(0, std::min(table.size(), kDbfTableNameWidth));
  // Checked before any file is touched; a query without keys is refused too.
  if (keyCount < 1 || keyCount > kDbfMaxKeys || keyCount > keys.count()) {
    fail(kDbfBadKeyCount,
         "DBF:" + frame::cp866ToUtf8(std::string(trimRight(tableName))) + " Число ключей поиска больше 10");
    return;
  }

  frame::Vector<PreparedKey> prepared(keyCount);
  // Runs from the last key to the first, so if keys 1 and 3 both have an unknown relation, the
  // message names that of key 3.
  for (int k = keyCount - 1; k >= 0; --k) {
    const DbfKey& key = keys[k];
    PreparedKey& p = prepared[k];
    if (!FindRelation(key.relation, p.relation)) {
      fail(kDbfBadRelation,
           "RELATION:" + frame::cp866ToUtf8(frame::fitWidth(key.relation, 4)) + " Отношение не используется");
      return;
    }
    p.name8 = BlankToNul8(key.name);
    p.shown = frame::fitWidth(key.name, 8);
    p.value = key.value;
  }

  const DbfSlot* slot = LoadDBFTable(table);
  if (slot == nullptr) return;
  if (!FindKeyFields(*slot, prepared)) return;
  ScanDBFRecords(tableName, *slot, first, count, results, prepared);
}

}  // namespace vz::kernel::input
