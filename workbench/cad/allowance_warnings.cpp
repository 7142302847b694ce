#include "workbench/cad/allowance_warnings.h"

#include "workbench/os/codepage.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

namespace vz::cad {

namespace {

/// A layer surface (heat treatment +200, coating +400) as its base surface.
std::int32_t baseSurface(std::int32_t s) {
  if (s > 200 && s < 400) return s - 200;
  if (s > 400 && s < 600) return s - 400;
  return s;
}

/// The text at `at` of `line` read as blanks and then `word`; `at` moves past them.
bool takeWord(std::string_view line, std::size_t& at, std::string_view word) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (line.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

/// The text at `at` of `line` read as blanks and then a whole number; `at`
/// moves past them. A number beyond the integers names no dimension.
bool takeNumber(std::string_view line, std::size_t& at, std::int32_t& value) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const char* first = line.data() + at;
  const auto [end, ec] = std::from_chars(first, line.data() + line.size(), value);
  if (ec != std::errc() || end == first) return false;
  at += static_cast<std::size_t>(end - first);
  return true;
}

/// The first line of one of these messages: the code, the dimension's
/// designation, then its surfaces and operation in parentheses
/// ("W398 Размер L5 (     5 -      3, оп.     10): ...").
bool warningHead(std::string_view line, TAllowanceWarning& w) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::string_view code = line.substr(at, 4);
  if (code != "W398" && code != "W399" && code != "W400") return false;
  at += 4;
  if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return false;
  for (std::size_t open = line.find('(', at); open != std::string_view::npos; open = line.find('(', open + 1)) {
    std::size_t p = open + 1;
    if (takeNumber(line, p, w.startSurface) && takeWord(line, p, "-") && takeNumber(line, p, w.endSurface) &&
        takeWord(line, p, ",") && takeWord(line, p, "оп.") && takeNumber(line, p, w.operation) &&
        takeWord(line, p, ")")) {
      w.code = std::string(code);
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<TAllowanceWarning> Read_Allowance_Warnings(const std::string& errFile) {
  std::vector<TAllowanceWarning> found;
  std::ifstream in(errFile, std::ios::binary);
  for (std::string raw; std::getline(in, raw);) {
    TAllowanceWarning w;
    if (warningHead(os::cp866ToUtf8(raw), w)) found.push_back(w);
  }
  return found;
}

bool Allowance_Warning_Names(const std::vector<TAllowanceWarning>& warnings, std::int32_t nop, std::int32_t nr,
                             std::int32_t kr) {
  for (const TAllowanceWarning& w : warnings) {
    if (w.operation != nop) continue;
    const std::int32_t a = baseSurface(w.startSurface), b = baseSurface(w.endSurface);
    const std::int32_t n = baseSurface(nr), k = baseSurface(kr);
    if ((a == n && b == k) || (a == k && b == n)) return true;
  }
  return false;
}

}  // namespace vz::cad
