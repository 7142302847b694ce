#pragma once
// The dimensions whose allowance the kernel found below the one required
// (its warnings W398, W399 and W400 in its error file of the run): their
// computed allowance is no minimal allowance to ask of the next calculation.
// Both roads that take the kernel's technology back into the table (the
// import of the results and the load of the technology by stages) keep the
// required allowance of such a row, and tell the user in the same words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

/// One dimension a warning names: its name as the kernel numbers its
/// technological dimensions ("L4", "D2"), its operation and its two surfaces
/// in the kernel's order (a layer surface with its offset, 202 or 405).
struct TAllowanceWarning {
  std::string code;  ///< "W398", "W399" or "W400"
  std::string name;  ///< "L4": the letter of its kind and its number in the run
  std::int32_t operation = 0;
  std::int32_t startSurface = 0;
  std::int32_t endSurface = 0;
};

/// The warnings W398, W399, W400 of the kernel's error file (its text lines
/// in the kernel's code page), in file order; none when the file is missing.
std::vector<TAllowanceWarning> Read_Allowance_Warnings(const std::string& errFile);

/// The name of a dimension as a warning gives it, from the name the kernel
/// gives the same dimension in its result record ("DNAME") or its line of
/// the technology by stages: "L1.4" (the direction's digit and a point after
/// the letter) and "*L1.4" (a repeated row, a cone) are both "L4".
std::string Warned_Dim_Name(std::string_view directedName);

/// Whether a warning names the dimension the kernel called `directedName`
/// (as in `Warned_Dim_Name`), of operation `nop`, from surface `nr` to `kr`
/// in this order. A layer surface may stand with its offset (as a line of
/// the technology by stages has it) or without (as a result record has it:
/// the warning's 202 is the record's 2).
bool Allowance_Warning_Names(const std::vector<TAllowanceWarning>& warnings, std::string_view directedName,
                             std::int32_t nop, std::int32_t nr, std::int32_t kr);

/// One box for the allowances a road back left out of «Zmin»: `negatives`,
/// below zero (the kernel takes them as no minimal allowance), and
/// `belowRequired`, below the one the row requires (the kernel warned of
/// them). `planTaken`: the road wrote the allowance of the row's stage in
/// the plan instead (after "->"), else the row kept its own.
void Tell_Allowances_Kept(const std::string& negatives, const std::string& belowRequired, bool planTaken = false);

}  // namespace vz::model
