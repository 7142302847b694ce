#pragma once
// The kernel's access to its dBase III reference tables (tolerances by grade
// and by accuracy class, the normal series of nominal sizes). A table file is
// read once into one of three cache slots and answered from there: a query
// takes the first record whose key fields stand in the given relations to the
// given values and returns a run of consecutive fields of that record.
//
// The reader never stops the run and never prints: a failure sets DBF_STATUS
// to one of the codes below and leaves its message in DBF_ERRTEXT, and the
// look-ups decide what to report. A successful query does not touch
// DBF_STATUS, so whoever wants to know sets it to 0 before the query.

#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::input {

// ---- limits of a table and of a query
inline constexpr int kDbfMaxFields = 128;
inline constexpr int kDbfMaxRecordLength = 400;  ///< bytes, deletion mark included
inline constexpr int kDbfMaxValues = 550;        ///< record count x field count
inline constexpr int kDbfSlotCount = 3;
inline constexpr int kDbfMaxKeys = 10;
inline constexpr std::size_t kDbfTableNameWidth = 20;
inline constexpr std::size_t kDbfErrTextWidth = 132;

// ---- status codes of the reader (DBF_STATUS)
inline constexpr int kDbfNotFound = 93;        ///< file cannot be opened, or a key names no field
inline constexpr int kDbfBadRelation = 94;     ///< relation text not in the relation list
inline constexpr int kDbfBadFile = 95;         ///< read error, truncated file, or table beyond the limits
inline constexpr int kDbfNoRecord = 96;        ///< no record satisfies all keys
inline constexpr int kDbfTooManyResults = 97;  ///< first + count - 1 beyond the field count
inline constexpr int kDbfBadFirstField = 98;   ///< first beyond the field count
inline constexpr int kDbfBadKeyCount = 99;     ///< key count outside 1..10

/// One search key: a field name (8 characters), a relation (".LT.", ".LE.",
/// ".EQ.", ".GE.", ".GN.") and a value: a number, or for a text field the
/// 8-character text carried in the 8 bytes of the double (see DbfTextKey).
struct DbfKey {
  std::string name;
  std::string relation;
  double value = 0.0;
};

/// The first 8 characters of a text, blank-padded, in the 8 bytes of a double:
/// the form in which text fields are stored and keyed.
double DbfTextKey(std::string_view text);
/// The 8 characters carried by such a value.
std::string DbfKeyText(double value);

// ---- run-wide state of the reader
extern std::string DBF_DIR;      ///< directory of the tables, ending with "/"
extern int DBF_STATUS;           ///< shared status of the reader and the look-ups
extern std::string DBF_ERRTEXT;  ///< message of the last failure (132 characters), blank when none

/// One table held in memory.
struct DbfSlot {
  std::string name;                   ///< table name, 20 characters blank-padded; blank when free
  frame::Vector<std::string> fields;  ///< field names, the first 8 bytes of the file's names (NUL-padded)
  frame::Vector<char> types;          ///< field type characters ('N' numeric, others text)
  int fieldCount = 0;
  std::int32_t recordCount = 0;
  frame::Vector<double> values;  ///< record-major: field f of record r is [(r-1)*fieldCount + f-1]
  bool shapeChecked = false;     ///< the look-ups found it holds what they take from it
};
extern frame::Array<DbfSlot, kDbfSlotCount> DBF_CACHE;
extern int DBF_SLOT_COUNTER;  ///< slot of the last table read, 0 at start of run

/// One line to the run's debug output (written only while DebugSwitch is on).
/// The run start-up connects it; unset, the lines are dropped.
extern std::function<void(std::string_view)> ReferenceDebugLine;

/// Start of run (and every test fixture): empties the cache and the status,
/// error text and directory.
void clearDbfTables();

/// Sets the directory of the tables ("/" is added when missing).
void SetDBFdir(std::string_view dir);

/// The number of fields of the table as the cache holds it; 0 when it is
/// not read yet.
int CachedDbfFieldCount(std::string_view table);

/// The table as the cache holds it, read into the next slot when it is not
/// there; none (DBF_STATUS and DBF_ERRTEXT set) when it cannot be read.
DbfSlot* LoadDBFTable(std::string_view table);
/// The path of the table's file (DBF_DIR and the name).
std::string DBFTablePath(std::string_view table);

/// The query: fields first..first+count-1 of the first record of `table`
/// whose first `keyCount` keys all hold go into results[0..count-1]. On
/// failure DBF_STATUS and DBF_ERRTEXT are set and the results are untouched.
void QueryDBF(std::string_view table, int first, int count, frame::Span<float> results, int keyCount,
              frame::Span<const DbfKey> keys);

/// Hands out DBF_ERRTEXT (132 characters) and blanks it.
std::string GetDBFErrorText();
/// Stores a text into DBF_ERRTEXT, cut or blank-padded to 132 characters.
void SetDBFErrorText(std::string_view text);

}  // namespace vz::kernel::input
