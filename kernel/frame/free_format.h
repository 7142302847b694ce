#pragma once
// Free format (list-directed) writing and reading, as the kernel uses it.
//
// Writing (FreeLine): a line begins with one blank; every item is preceded by
// one blank, except a text that directly follows a text. 16-bit integers are
// right-aligned in 6 columns, 32-bit integers in 11; reals (float) in 16
// columns with 9 significant digits: fixed point followed by four blanks for 0
// and for magnitudes from 0.1 to below 1e9, exponent form (E+nn) otherwise;
// doubles in 25 columns with 17 digits the same way (E+nnn beyond two
// exponent digits); logicals as T or F in 1 column; texts keep their full
// width, trailing blanks included.
//
// Reading (FreeReader, readFree):
//  - items are separated by blanks, commas or line ends; blanks around a comma
//    belong to it; a comma directly after a comma (or at the start) is an
//    empty item: its target keeps the value it had;
//  - "/" ends the read: every target not yet reached keeps its value;
//  - r*value repeats a value r times, r* repeats the empty item;
//  - integers: optional sign and digits only; a value beyond the target's
//    range is an error; reals: Fortran's forms (1, 1., .5, 1e3, 1d3, 1+3);
//    texts: in apostrophes or double quotes (doubled quote = one), or
//    undelimited up to the next blank, comma or "/"; logicals: T, F, .TRUE.,
//    .FALSE. (any case, first letter decides);
//  - the end of the input before every target was reached is kReadEnd; an item
//    that is not of the target's kind is kReadBadValue and ends the read
//    (targets before it have their values).

#include "kernel/frame/edit_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::frame {

class FreeLine {
 public:
  FreeLine& int2(std::int32_t v);  ///< 16-bit integer, 6 columns
  FreeLine& int4(std::int64_t v);  ///< 32-bit integer, 11 columns
  FreeLine& real(float v);         ///< 16 columns
  FreeLine& real8(double v);       ///< 25 columns
  FreeLine& logical(bool v);
  FreeLine& text(std::string_view s);
  /// The line written so far (begins with a blank once an item is written).
  const std::string& str() const { return m_line; }
  /// A line without items: one blank.
  std::string line() const { return m_line.empty() ? std::string(" ") : m_line; }

 private:
  std::string m_line;
  bool m_lastWasText = false;
};

/// The single item texts (with their leading blank) of FreeLine.
std::string freeReal(float v);
std::string freeReal8(double v);

class FreeReader {
 public:
  explicit FreeReader(std::string_view input);
  /// Each read returns kReadOk (value read, or an empty item / after "/": the
  /// target unchanged), kReadEnd or kReadBadValue.
  int read(std::int16_t& v);
  int read(std::int32_t& v);
  int read(std::int64_t& v);
  int read(float& v);
  int read(double& v);
  int read(std::string& v);
  int read(bool& v);
  int read(const ReadTarget& target);
  /// True once a "/" ended the read.
  bool slashSeen() const { return m_slash; }

  enum class Tok { Value, Null, End };

 private:
  Tok next(std::string& text, bool& quoted);
  std::string m_in;
  std::size_t m_pos = 0;
  bool m_slash = false;
  bool m_first = true;
  int m_repeatLeft = 0;
  bool m_repeatNull = false;
  bool m_repeatQuoted = false;
  std::string m_repeatText;
};

/// Reads the targets in order from the text, as READ(text, *) does.
int readFree(std::string_view input, const std::vector<ReadTarget>& targets);

}  // namespace vz::kernel::frame
