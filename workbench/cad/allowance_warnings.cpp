#include "workbench/cad/allowance_warnings.h"

#include "workbench/os/codepage.h"

#include <fstream>
#include <regex>

namespace vz::cad {

namespace {

/// A layer surface (heat treatment +200, coating +400) as its base surface.
std::int32_t baseSurface(std::int32_t s) {
  if (s > 200 && s < 400) return s - 200;
  if (s > 400 && s < 600) return s - 400;
  return s;
}

}  // namespace

std::vector<TAllowanceWarning> Read_Allowance_Warnings(const std::string& errFile) {
  // The first line of each of these messages: the code, the dimension's
  // designation, then its surfaces and operation in parentheses
  // ("W398 Размер L5 (     5 -      3, оп.     10): ...").
  static const std::regex head(R"(^\s*(W39[89]|W400)\s.*?\(\s*(-?\d+)\s*-\s*(-?\d+)\s*,\s*оп\.\s*(-?\d+)\s*\))");
  std::vector<TAllowanceWarning> found;
  std::ifstream in(errFile, std::ios::binary);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = os::cp866ToUtf8(raw);
    std::smatch m;
    if (!std::regex_search(line, m, head)) continue;
    try {
      found.push_back({m[1].str(), std::stoi(m[4].str()), std::stoi(m[2].str()), std::stoi(m[3].str())});
    } catch (const std::exception&) {
      // A number beyond the integers names no dimension of the table.
    }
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
