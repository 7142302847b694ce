#pragma once
// The numbers of the kernel's input tables that its readers take from a
// field of fixed width: how wide each field is, and the text the preparation
// writes a number in so that the kernel reads the very number typed.
//
// The kernel reads a nominal from the first 10 places of its text (after the
// kind letter is taken out), a deviation from its 7 places, a metric from its
// 10 and the first value of an allowance from 7. A text wider than that would
// be read cut short, as another number ("0000000119.8" as 0.0119), without a
// word. So the preparation writes such a number in the shortest form that
// reads back as the same 32-bit real ("119.8"), keeping what stands around it
// (the kind letter and the fit: "D0000000030h7" is written "D30h7"); the
// project keeps the text as typed. Only a number with no form of that width
// is refused, at its cell.

#include <optional>
#include <string>
#include <string_view>

namespace vz::model {

/// A column whose number the kernel reads from a field of fixed width.
struct TKernelNumberField {
  int table, col;
  int width;     ///< the places the kernel reads the number from
  int decimals;  ///< the decimals the preparation writes wherever they fit
  bool nominal;  ///< a nominal: the number stands among the kind letter and the fit
};

/// The field of a cell of the drawing or the technology; null for a cell
/// whose number no fixed field of the kernel takes.
const TKernelNumberField* Kernel_Number_Field(int table, int col);

/// The text of `value` as the preparation writes it into a field of
/// `width` places that the kernel reads as a real: fixed notation with
/// `decimals` digits (the column's own form) when that fits, else the
/// shortest fixed form, with its point, that reads back as the same 32-bit
/// real as that one ("-12.5" for -12.5000 in 7 places); nothing when no form
/// of that width does.
std::optional<std::string> Kernel_Field_Text(double value, int width, int decimals);

/// An allowance of the technology ("0.5", "0.3+0.2") as the preparation
/// writes it: a first value the kernel would read cut short from its 7
/// places rewritten in the shortest form that reads back as the number
/// typed; the text itself otherwise. Nothing when that value has no form of 7 places.
std::optional<std::string> Kernel_Allowance_Text(std::string_view allowance);

/// A nominal (UTF-8, as its cell holds it) as the preparation writes it:
/// each number in it that the kernel would read as another number from its
/// first 10 places rewritten in the shortest form that it reads as the
/// number typed, everything else kept; the text itself when the kernel
/// reads it as typed already, or when it holds no such number (what the
/// kernel refuses stays for its own check). Nothing when a number has no
/// form the kernel would read as typed.
std::optional<std::string> Kernel_Nominal_Text(std::string_view nominal);

/// The places the kernel reads the number of a nominal from.
inline constexpr int KERNEL_NOMINAL_PLACES = 10;

}  // namespace vz::model
