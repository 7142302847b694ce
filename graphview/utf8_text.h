#pragma once
// Graphviz reads DOT texts as UTF-8. A text in another code page (a kernel
// graph still in code page 866, say) is drawn as Latin-1 at best, and its
// "plain" render then reads freed memory inside the library: such a text
// never reaches Graphviz. The graph view and the DOT converter share this
// check.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vz::graphview {

/// The offset of the first byte that does not belong to a well-formed UTF-8
/// sequence (overlong forms, surrogates and code points past U+10FFFF
/// included); none for valid UTF-8.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace vz::graphview
