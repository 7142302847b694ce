#pragma once
// The numbers of the kernel's input tables that its readers take from a
// field of fixed width: how wide each field is, how the kernel reads it, and
// the text the preparation writes a number in so that the kernel reads the
// very number the cell shows, its sign included.
//
// The judge of what the kernel reads is the kernel's own decoder of the
// field (kernel/input/decoders.h and the frame's field reads), called as the
// kernel's table readers call it. The kernel reads a nominal from the first
// 10 places of its text (after the kind letter is taken out) and takes its
// sign from a "-" anywhere in it, so that "400.0e-1" reads as -40; a
// deviation from its 7 places with 4 implied decimals; a metric in free
// form; the first value of an allowance from 7 places; a runout value of the
// technology from 10. A number the kernel would read as another one is
// written in the form the field reads as the number typed: the usual form of
// its column where that does, else the shortest fixed form ("40", "-.00004"),
// else the shortest with an exponent ("1.E10"), keeping what stands around it
// (the kind letter and the fit: "D0000000030h7" is written "D30h7"); the
// project keeps the text as typed. Only a number with no form of the field's
// width is refused, at its cell.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vz::model {

/// How the kernel reads the number of a field.
enum class TKernelRead {
  Nominal,    ///< the nominal decoder: kind letter out, the sign of a "-" anywhere, 10 places
  Fixed,      ///< the record's fixed real field with 4 implied decimals (a deviation)
  Free,       ///< a free-form read of the field's text (a metric)
  Allowance,  ///< the allowance decoder: a first value of 7 places, "+" and a second value
  Runout,     ///< the technology's runout value: 10 places with 4 implied decimals, its magnitude
  Plan,       ///< a stage's minimal allowance in the stage plan: one form, its decimals fixed (F10.2)
};

/// A column whose number the kernel reads from a field of fixed width.
struct TKernelNumberField {
  int table, col;
  int width;     ///< the places the kernel reads the number from
  int decimals;  ///< the decimals the preparation writes wherever they fit
  TKernelRead read;
};

/// Every field of the drawing, the technology and the stage plan whose real
/// the kernel reads, as the writers of the kernel's files write them. (The
/// plan's integers are written from the integer the cell holds, which its
/// I10 fields read as it.)
std::span<const TKernelNumberField> Kernel_Number_Fields();

/// The field of a cell of the drawing or the technology; null for a cell
/// whose number no fixed field of the kernel takes.
const TKernelNumberField* Kernel_Number_Field(int table, int col);

/// The 32-bit real the kernel's decoder of `field` reads from `text` (code
/// page 866) as the writer puts it into the field; nothing when it reads
/// none. A nominal is read without a fit, a runout value as its magnitude.
std::optional<float> Kernel_Field_Reading(const TKernelNumberField& field, std::string_view text866);

/// The text of `value` as the preparation writes it into `field` (not a
/// nominal): fixed notation with the field's decimals (the column's own
/// form) when that fits and the kernel reads it as the same 32-bit real as
/// `value`, else the shortest form of the field's width that it does read so
/// ("-12.5" for -12.5 in 7 places, "-.00004" for -0.00004, "1.E10" for 1e10);
/// nothing when no form of that width does.
std::optional<std::string> Kernel_Field_Text(double value, const TKernelNumberField& field);

/// Where the "+" that joins the two values of an allowance stands
/// ("0.3+0.2"): neither a sign before the first value nor an exponent's
/// ("3e+1"); npos for an allowance of one value.
std::size_t Kernel_Allowance_Plus(std::string_view allowance);

/// An allowance of the technology ("0.5", "0.3+0.2") as the preparation
/// writes it: a value the kernel's allowance decoder would read as another
/// number ("3e-1", "0000000.5") rewritten in the shortest form that it reads
/// as the number typed; the text itself otherwise, and when the decoder
/// refuses the value in any form (its own check). Nothing when a value has
/// no form of 7 places.
std::optional<std::string> Kernel_Allowance_Text(std::string_view allowance);

/// A stage's minimal allowance as the stage plan file holds it: in its field
/// of 10 places with 2 decimals, right-aligned ("      0.13" for 0.125),
/// the layout the kernel's plan reader takes; -10000.00 marks no allowance.
std::string Kernel_Plan_Allowance_Field(float zmin);

/// A runout value of the technology as the preparation writes it, the same
/// way (its field of 10 places).
std::optional<std::string> Kernel_Runout_Value_Text(std::string_view value);

/// The text the preparation writes for a cell of `field` holding `text`
/// (UTF-8): the nominal, allowance and runout value by their own rules
/// above, a deviation and a metric by Kernel_Field_Text; the text itself
/// when it is no number (another check's). Nothing when it has no form of
/// the field's width that the kernel reads as the number the cell shows.
std::optional<std::string> Kernel_Cell_Text(const TKernelNumberField& field, std::string_view text);

/// A nominal (UTF-8, as its cell holds it) as the preparation writes it:
/// each number in it that the kernel would read as another number, sign
/// included, from its first 10 places rewritten in the shortest form that it
/// reads as the number the cell shows, everything else kept; the text itself
/// when the kernel reads it as typed already, or when it holds no such number
/// (what the kernel refuses stays for its own check). A runout row's value
/// is judged by the runout reader. Nothing when a number has no form the
/// kernel would read as typed.
std::optional<std::string> Kernel_Nominal_Text(std::string_view nominal);

/// The places the kernel reads the number of a nominal from.
inline constexpr int KERNEL_NOMINAL_PLACES = 10;

/// A drawing nominal (UTF-8) parted where the kernel's decoder parts it: `head` is
/// what stands before the fit letter its fit search finds in `gradeSystem`
/// (the kind letter, the sign and the whole number, an exponent included:
/// «1.2E+02» has no fit), `fit` the rest from that letter on; `letters` and
/// `number` the head before its first digit, sign or point and from it on.
/// `value` is the number the kernel reads from the head as the preparation
/// writes it (the cell's number, sign included); nothing when it reads none.
struct TKernelNominalParts {
  std::string head, fit, letters, number;
  std::optional<float> value;
};
TKernelNominalParts Kernel_Nominal_Parts(std::string_view nominal, int gradeSystem);

}  // namespace vz::model
