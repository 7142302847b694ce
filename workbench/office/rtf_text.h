#pragma once
// Rich text of the result documents as lines: each line one text with one
// colour, background and font size. The writer makes an RTF document of such
// lines (one paragraph per line, a fixed-pitch font); the reader takes an
// RTF document of any origin apart into lines, keeping the text and, per
// line, the formatting of its first character.

#include "workbench/model/grid_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

/// No colour of its own (the document's text colour).
inline constexpr vz::model::TColor RICH_DEFAULT_COLOR = 0x20000000;
/// No background colour.
inline constexpr vz::model::TColor RICH_NO_BACKGROUND = 0x1FFFFFFF;
/// The size of a line that sets none.
inline constexpr int RICH_DEFAULT_SIZE = 10;
/// The page an RTF report is written for: A4 portrait with 10 mm margins, in twips.
inline constexpr int RTF_PAGE_WIDTH_TWIPS = 11906;
inline constexpr int RTF_PAGE_HEIGHT_TWIPS = 16838;
inline constexpr int RTF_PAGE_MARGIN_TWIPS = 567;
/// The smallest size the lines are set in to fit the page.
inline constexpr int RTF_MIN_SIZE_PT = 5;

struct RichLine {
  std::string text;  ///< UTF-8
  vz::model::TColor color = RICH_DEFAULT_COLOR;
  vz::model::TColor background = RICH_NO_BACKGROUND;
  int size = RICH_DEFAULT_SIZE;  ///< points
  friend bool operator==(const RichLine&, const RichLine&) = default;
};

/// The lines' texts only.
std::vector<std::string> richLineTexts(const std::vector<RichLine>& lines);
/// Plain texts as lines of the default style.
std::vector<RichLine> plainRichLines(const std::vector<std::string>& texts);

/// An RTF document of the lines (every line closed by a paragraph mark).
/// The largest size in points at which the widest of the lines fits the page's text width (0 without text).
int RtfFittingSize(const std::vector<RichLine>& lines);
std::string writeRtf(const std::vector<RichLine>& lines, std::string_view fontName = "Courier New");

/// The lines of an RTF document; `ok` false (and no lines) when the text is
/// not RTF or its groups do not close.
std::vector<RichLine> readRtf(std::string_view rtf, bool* ok = nullptr);

}  // namespace vz::office
