/*
 * Turns numbers into fixed-width items and reads item lines back as doubles. ItemLine builds a
 * line item by item, and separate decides on the blank before each one. ItemReader fetches lines
 * from its stream and hands them to parseItemNumbers; itemAsInt then narrows a value that has to
 * be whole.
 */
#include "kernel/frame/item_file.h"

#include "kernel/frame/errout.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vz::kernel::frame {
namespace {

std::string rightAligned(std::string_view s, std::size_t width) {
  std::string r;
  // Text longer than the width is kept whole, so a wide number shifts the columns instead of
  // losing digits.
  if (s.size() < width) r.assign(width - s.size(), ' ');
  r.append(s);
  return r;
}

std::string intText(long v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

std::string itemI16(long v) { return rightAligned(intText(v), 6); }

std::string itemI32(long v) { return rightAligned(intText(v), 11); }

std::optional<std::string> itemR32(float v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double d = static_cast<double>(v);
  char buf[64];
  // Negative zero compares equal to 0.0 as well, so it is written without a sign.
  if (d == 0.0) return rightAligned("0.00000000", 12) + "    ";
  // Rounding to 9 significant digits first decides which form the value takes,
  // so that 0.0999999999 and 999999999.6 land where their printed digits say.
  auto sci = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 8);
  std::string_view s(buf, static_cast<std::size_t>(sci.ptr - buf));
  const auto ePos = s.find('e');
  const int exp10 = std::atoi(std::string(s.substr(ePos + 1)).c_str());
  if (exp10 >= -1 && exp10 <= 8) {
    // Keeps 9 significant digits: 123.456 has exponent 2 and gets 6 decimals, 0.5 has exponent -1
    // and gets 9. At exponent 8 no decimals remain, and the point is added by hand.
    const int decimals = 8 - exp10;
    auto fix = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    std::string f(buf, fix.ptr);
    if (decimals == 0) f += '.';
    return rightAligned(f, 12) + "    ";
  }
  std::string e(s.substr(0, ePos));
  e += 'E';
  std::string_view ex = s.substr(ePos + 1);  // "+09", "-45", "+123" is not possible for a float
  e += ex;
  return rightAligned(e, 16);
}

void ItemLine::separate(bool isText) {
  // The flag starts false, so the first item gets its blank even when it is a text.
  if (!(isText && m_lastWasText)) m_line += ' ';
  m_lastWasText = isText;
}

ItemLine& ItemLine::i16(long v) {
  separate(false);
  m_line += itemI16(v);
  return *this;
}

ItemLine& ItemLine::i32(long v) {
  separate(false);
  m_line += itemI32(v);
  return *this;
}

ItemLine& ItemLine::r32(float v) {
  auto t = itemR32(v);
  if (!t) {
    ERROUT("ESYS", internalErrorParams("Frame, нечисловое значение в строке файла:", 0, m_line));
    t = std::string(16, '*');  // when the stop is turned into a warning
  }
  separate(false);
  m_line += *t;
  return *this;
}

ItemLine& ItemLine::text(std::string_view t) {
  separate(true);
  m_line.append(t);
  return *this;
}

std::string ItemLine::str() const { return m_line.empty() ? std::string(" ") : m_line; }

void writeItemLine(std::ostream& out, const ItemLine& line) { out << line.str() << '\n'; }

bool parseItemNumbers(std::string_view line, std::vector<double>& out) {
  std::size_t i = 0;
  const auto isSep = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < line.size()) {
    while (i < line.size() && isSep(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t j = i;
    while (j < line.size() && !isSep(line[j])) ++j;
    std::string tok(line.substr(i, j - i));
    i = j;
    // std::from_chars takes no leading plus sign, so "+2.5" is read as "2.5".
    if (!tok.empty() && tok[0] == '+') tok.erase(0, 1);
    // A D exponent is rewritten because from_chars knows only E: "1.5D+03" becomes "1.5E+03", read
    // as 1500.
    for (char& c : tok)
      if (c == 'd' || c == 'D') c = 'E';
    double v = 0.0;
    auto res = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    // The whole token must be consumed, so "12abc" fails. Numbers found before the failing token
    // stay in out.
    if (tok.empty() || res.ec != std::errc() || res.ptr != tok.data() + tok.size()) return false;
    out.push_back(v);
  }
  return true;
}

ItemReadStatus ItemReader::readRecord(std::size_t n, std::vector<double>& out) {
  out.clear();
  std::string line;
  std::vector<double> items;
  if (n == 0) {  // a record is read even when no item is wanted from it
    if (!std::getline(m_in, line)) return ItemReadStatus::End;
    ++m_lineNo;
    return ItemReadStatus::Ok;
  }
  while (out.size() < n) {
    // On End, out keeps the numbers already gathered from earlier lines.
    if (!std::getline(m_in, line)) return ItemReadStatus::End;
    ++m_lineNo;
    items.clear();
    // The whole line is parsed before its items are counted, so a bad item beyond the n-th still
    // gives Bad.
    if (!parseItemNumbers(line, items)) return ItemReadStatus::Bad;
    for (double v : items) {
      if (out.size() == n) break;
      out.push_back(v);
    }
  }
  return ItemReadStatus::Ok;
}

ItemReadStatus ItemReader::readLine(std::vector<double>& out) {
  out.clear();
  std::string line;
  if (!std::getline(m_in, line)) return ItemReadStatus::End;
  ++m_lineNo;
  return parseItemNumbers(line, out) ? ItemReadStatus::Ok : ItemReadStatus::Bad;
}

std::optional<long> itemAsInt(double v, long lo, long hi) {
  if (!std::isfinite(v) || v != std::trunc(v)) return std::nullopt;
  // Both bounds are inclusive, and the test comes before the cast because converting an
  // out-of-range double to long is undefined.
  if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
  return static_cast<long>(v);
}

}  // namespace vz::kernel::frame
