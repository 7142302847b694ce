#pragma once
// A cell's text as a sentence quotes it: whole when it is short, its start
// and its length when it is long, so that a box or a log line about a cell
// of a hundred thousand digits stays a sentence one can read.

#include <string>
#include <string_view>

namespace vz::model {

/// Characters of a text quoted whole; a longer one shows its first
/// QUOTED_TEXT_START characters and its length.
inline constexpr std::size_t QUOTED_TEXT_MAX = 60;
inline constexpr std::size_t QUOTED_TEXT_START = 40;

/// «text», or «start…» (всего знаков: N) for a text of more than QUOTED_TEXT_MAX
/// characters (UTF-8 characters are counted, never cut in two).
std::string quotedCellText(std::string_view text);
/// The same without the quotes: "text", or "start… (всего знаков: N)".
std::string shortenedText(std::string_view text);

}  // namespace vz::model
