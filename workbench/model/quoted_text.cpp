/*
 * Shortens long cell texts for messages by counting UTF-8 lead bytes, then quotes the shortened
 * result.
 */
#include "workbench/model/quoted_text.h"

namespace vz::model {

namespace {

// Tail bytes of a UTF-8 character have the form 10xxxxxx.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string shortenedText(std::string_view text) {
  std::size_t chars = 0;
  std::size_t startBytes = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuationByte(text[i])) continue;
    // Byte offset of the 41st character: 61 two-byte letters give 80.
    if (chars == QUOTED_TEXT_START) startBytes = i;
    ++chars;
  }
  // For 41 to 60 characters startBytes is set but unused.
  if (chars <= QUOTED_TEXT_MAX) return std::string(text);
  return std::string(text.substr(0, startBytes)) + "… (всего знаков: " + std::to_string(chars) + ")";
}

std::string quotedCellText(std::string_view text) {
  const std::string shown = shortenedText(text);
  if (shown.size() == text.size()) return "«" + shown + "»";
  const std::size_t cut = shown.find("… (всего знаков: ");
  // The ellipsis goes inside the quotes, the count after them.
  return "«" + shown.substr(0, cut) + "…»" + shown.substr(cut + std::string("…").size());
}

}  // namespace vz::model
