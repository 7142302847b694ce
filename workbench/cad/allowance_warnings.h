#pragma once
// The dimensions whose allowance the kernel found below the one required
// (its warnings W398, W399 and W400 in its error file of the run): their
// computed allowance is no minimal allowance to ask of the next calculation.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::cad {

/// One dimension a warning names: its operation and its two surfaces as the
/// kernel printed them (a layer surface with its offset).
struct TAllowanceWarning {
  std::string code;  ///< "W398", "W399" or "W400"
  std::int32_t operation = 0;
  std::int32_t startSurface = 0;
  std::int32_t endSurface = 0;
};

/// The warnings W398, W399, W400 of the kernel's error file (its text lines
/// in the kernel's code page), in file order; none when the file is missing.
std::vector<TAllowanceWarning> Read_Allowance_Warnings(const std::string& errFile);

/// Whether a warning names the dimension of operation `nop` between the
/// record surfaces `nr` and `kr` (a record carries layer surfaces without
/// their offset, and a blank's dimension may be turned round).
bool Allowance_Warning_Names(const std::vector<TAllowanceWarning>& warnings, std::int32_t nop, std::int32_t nr,
                             std::int32_t kr);

}  // namespace vz::cad
