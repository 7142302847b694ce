#pragma once
// What the kernel's options reader makes of one value text read as a real.
// The reading is a pure function of the text, so it lives among the text
// routines: the workbench's writer of the kernel's options file links it and
// judges by it whether the kernel will read a value as the number the
// workbench reads, instead of keeping a copy of the rule.

#include <optional>
#include <string_view>

namespace vz::kernel::frame {

/// The value as a 32-bit real: only its first 20 characters count; a text
/// without "." gets ".0" after it (so that the four implied decimals of the
/// edit descriptor F19.4 do not scale it), and then its first 19 characters
/// are read, blanks ignored. Empty (or blank) reads as 0. Nothing (the
/// caller's default) for the value "*" and for a text that cannot be read.
std::optional<float> readIniReal(std::string_view value);

}  // namespace vz::kernel::frame
