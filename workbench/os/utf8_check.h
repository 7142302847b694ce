#pragma once
// Whether bytes form well-formed UTF-8. What the workbench reads as its own
// text (DOT graphs for Graphviz, the settings file, dimension records from a
// CAD program) must be UTF-8: a text in another code page is refused rather
// than passed on as noise (Graphviz, for one, then reads freed memory).

#include <cstddef>
#include <optional>
#include <string_view>

namespace vz::os {

/// The offset of the first byte that does not belong to a well-formed UTF-8
/// sequence (overlong forms, surrogates and code points past U+10FFFF
/// included); none for valid UTF-8.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace vz::os
