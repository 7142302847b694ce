#pragma once
// The two parts of an ODT result document that change from one document to
// the next: content.xml (the report as monospaced paragraphs, then tables of
// operation sketches sized to the template's page) and the package manifest.
// Also the converter's message channel and its three settings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

inline constexpr std::int32_t ODT_MSG_INFO = 1;
inline constexpr std::int32_t ODT_MSG_WARNING = 2;
inline constexpr std::int32_t ODT_MSG_ERROR = 3;

/// Codes summed into the converter's result.
inline constexpr std::int32_t ODT_CODE_NOTE = 1;
inline constexpr std::int32_t ODT_CODE_STYLE_NOTE = 10;
inline constexpr std::int32_t ODT_CODE_FALLBACK = 100;
inline constexpr std::int32_t ODT_CODE_TEMP_LEFT = 1000;
inline constexpr std::int32_t ODT_CODE_REPLACED = 10000;
inline constexpr std::int32_t ODT_CODE_STOP = 100000;
inline constexpr std::int32_t ODT_CODE_UNREADABLE = 200000;
inline constexpr std::int32_t ODT_CODE_NOT_WRITTEN = 300000;
/// A result above this: the document was not (completely) written.
inline constexpr std::int32_t ODT_LAST_GOOD_RESULT = 99999;

/// Kinds 2 (warning) and 3 (error) append a line break and the text.
void AddODTMessage(std::int32_t kind, std::string_view text);

/// A picture list entry "caption=path": the caption and the path.
std::string pictureCaption(std::string_view entry);
std::string picturePath(std::string_view entry);

/// The names of the pictures inside the package ("Pictures/" + lower-case
/// file name), in list order. Two files whose names differ only in letter
/// case would land on one entry; the later one gets "_2", "_3" ... before
/// its extension, so every picture keeps its own.
std::vector<std::string> odtPictureArchiveNames(const std::vector<std::string>& pictures);

/// Writes ContentXmlFile from the report lines and the pictures, over the
/// content.xml extracted from the template (or a skeleton of its own), and
/// the manifest; the page comes from styles.xml beside ContentXmlFile. The
/// sum of the codes of its messages; above 99999 the files are incomplete.
std::int32_t Make_ODT_Content_Styles_and_Manifest_XML(std::vector<std::string>& Lines,
                                                      const std::vector<std::string>& Pictures, std::int32_t RowsOnPage,
                                                      std::int32_t Columns, const std::string& TempDir,
                                                      const std::string& ContentXmlFile, double Aspect,
                                                      const std::string& ManifestXmlFile);

namespace detail {

/// The page and margins of a template, in its unit.
struct OdtPageGeometry {
  double pageWidth = 21.0;
  double pageHeight = 27.9;
  double marginTop = 2.0;
  double marginLeft = 2.0;
  double marginRight = 1.0;
  double marginBottom = 2.0;
  std::string unit = "cm";
};

/// The picture grid on that page.
struct OdtPictureGrid {
  std::int32_t columns = 1;
  std::int32_t rowsOnPage = 1;
  std::int32_t tableRows = 0;
  double columnWidth = 0;
  double frameWidth = 0;
  double frameHeight = 0;
  double rowHeight = 0;
};

/// Reads the page-layout properties of a styles.xml text; false when an
/// attribute is missing or unreadable.
bool readOdtPageGeometry(std::string_view stylesXml, OdtPageGeometry& page);
/// Lays out `pictures` sketches; may reduce columns and rows (messages and
/// codes go to the channel and into `code`).
OdtPictureGrid layoutOdtPictures(const OdtPageGeometry& page, std::int32_t pictures, std::int32_t rowsOnPage,
                                 std::int32_t columns, double aspect, std::int32_t& code);
/// One report line as a paragraph's inner text (runs of blanks as text:s).
std::string odtParagraphText(std::string_view line);
/// Rounds to two decimals, halves to the even neighbour.
double round2(double v);

}  // namespace detail

}  // namespace vz::office
