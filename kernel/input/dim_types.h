#pragma once
// Type codes and designations of dimensions: the type letter of a dimension
// name or table cell and its code, the letter of a kind factor, the 4-character
// designation under which a technological dimension is printed ("D7", "L42"),
// and the mapping of the chain table's numbers back to drawing dimensions and
// allowances.

#include "kernel/frame/int_indexed.h"

#include <span>
#include <string>

namespace vz::kernel::input {

/// Type codes of dimensions.
inline constexpr int kDimTypeK = 1;
inline constexpr int kDimTypeZ = 2;
inline constexpr int kDimTypeLinear = 3;
inline constexpr int kDimTypeDiameter = 4;
inline constexpr int kDimTypeRadius = 5;
inline constexpr int kDimTypeSymmetric = 6;
inline constexpr int kDimTypeRunout = 7;
inline constexpr int kDimTypeTreatmentLayer = 200;  ///< size to a thermo-chemical treatment layer
inline constexpr int kDimTypeCoatingLayer = 400;    ///< size to a coating layer
inline constexpr int kDimTypeNone = -10000;         ///< not a type letter

/// The type code of a letter (" " and "L" linear, "D", "R", "=" and "T",
/// "K", "Z", "b", "C", "P"); -10000 for any other (lower case included but "b").
int DimTypeByLetter(char letter);

/// The letter of a kind factor: "D" for 2, "R" for -1, "=" (flag not 0) or
/// "T" (flag 0) for -2; otherwise "L" (flag 0) or a blank (flag not 0).
char DimLetterByKind(float kindFactor, int flag);

/// The designation of a technological dimension: its letter (by its kind
/// factor; "C"/"P" when its surfaces differ by 200/400; "b" in a runout
/// calculation) and its number left-aligned in 3 characters. A number beyond
/// three digits is written "***".
std::string MakeDimName(int number, float kindFactor, int startSurface, int endSurface);

/// One pair of the chain table's lists: the chain-table number and the value it stands for.
struct TmrPair {
  int number;
  int value;
};

/// The value of a chain-table number: from the drawing-dimension list (flag
/// false) or else from the allowance list (flag true). A number in neither is
/// an internal error (E999); the result is then 0 and the flag untouched.
int GetTMR(int number, frame::Span<const TmrPair> drawingDims, frame::Span<const TmrPair> allowances, bool& secondList);

}  // namespace vz::kernel::input
