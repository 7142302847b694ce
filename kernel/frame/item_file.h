#pragma once
// Free item layout of the kernel's item-by-item files (contour lines,
// dimension records, traces). One writer and one reader, so that every file
// of that kind has the same columns and every reader the same tolerance.
//
// Writing: every line begins with one blank; every further item is preceded
// by one blank, except a text item that directly follows another text item;
// 16-bit integers are right-aligned in 6 positions, 32-bit integers in 11,
// 32-bit reals take 16 positions with 9 significant digits: fixed-point and
// four trailing blanks for 0 and for magnitudes from 0.1 up to below 1e9,
// exponent form otherwise. Texts keep their full width. Numbers always use
// "." whatever the locale.
//
// Reading: numbers separated by blanks, commas or line ends; a record read
// starts on a new line and goes on over the following lines until it has the
// items it wants; what is left of its last line is dropped.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::frame {

/// A 16-bit integer item without its leading blank: right-aligned in 6.
std::string itemI16(long v);
/// A 32-bit integer item without its leading blank: right-aligned in 11.
std::string itemI32(long v);
/// A 32-bit real item without its leading blank: 16 positions, 9 significant
/// digits. A value that is not finite is refused (std::nullopt): such a value
/// must never reach a file.
std::optional<std::string> itemR32(float v);

/// One line of items, built left to right.
class ItemLine {
 public:
  ItemLine& i16(long v);
  ItemLine& i32(long v);
  /// Stops the run through ERROUT ("ESYS") on a value that is not finite.
  ItemLine& r32(float v);
  ItemLine& text(std::string_view t);
  /// The line without its line end; a line without items is one blank.
  std::string str() const;

 private:
  void separate(bool isText);
  std::string m_line;
  bool m_lastWasText = false;
};

/// Writes the line and a line end ("\n").
void writeItemLine(std::ostream& out, const ItemLine& line);

enum class ItemReadStatus {
  Ok,
  End,  ///< end of input before the record was complete (or before it began)
  Bad   ///< an item that is not a number
};

/// Reads numbers list-directed from a stream of item lines.
class ItemReader {
 public:
  explicit ItemReader(std::istream& in) : m_in(in) {}
  /// Reads n numbers, starting on the next line; the rest of the last line
  /// read is dropped.
  ItemReadStatus readRecord(std::size_t n, std::vector<double>& out);
  /// Reads every number of the next line (an empty line gives none).
  ItemReadStatus readLine(std::vector<double>& out);
  /// 1-based number of the last line read, for messages.
  long lineNumber() const { return m_lineNo; }

 private:
  std::istream& m_in;
  long m_lineNo = 0;
};

/// Splits one line into its numbers; false when an item is not a number.
bool parseItemNumbers(std::string_view line, std::vector<double>& out);

/// A read number as an integer: it must be whole and lie in [lo, hi].
std::optional<long> itemAsInt(double v, long lo = -2147483647L - 1, long hi = 2147483647L);

}  // namespace vz::kernel::frame
