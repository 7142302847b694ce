#pragma once
// The words of a logged message for a reader who never saw its box.

#include <string>
#include <string_view>

namespace vz::os {

/// The sentence of a message as its log line holds it: without the box's
/// answer that the line ends with (" mrRes= 6") and without the code line
/// the box adds under its text ("\nКод ошибки: 65535"). Everything else,
/// a code word in braces included, stays as logged.
std::string messageSentence(std::string_view logLine);

}  // namespace vz::os
