#pragma once
// The page-and-pictures layout of the result documents: paper, orientation,
// sketches side by side (columns) and rows of sketches per sheet, and the ODT
// template of the orientation. The layout travels as a five-character text
// such as "A4P11" (A4, portrait, one column, one row), stored in the project
// option PAGEANDPICTURESLAYOUT.

#include <cstdint>
#include <string>
#include <string_view>

namespace vz::runs {

/// The orientations of the printing package, in their ordinal order.
enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape, poReverseLandscape, poReversePortrait };

inline constexpr std::string_view DEFAULT_PAGE_LAYOUT = "A4P11";
inline constexpr std::string_view ODT_TEMPLATE_PORTRAIT = "VORTENA_portrait.odt";
inline constexpr std::string_view ODT_TEMPLATE_ALBUM = "VORTENA_album.odt";

struct TPageAndPicturesLayout {
  TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
  std::string paperName = "A4";  ///< "A4" or "A3", copied from a layout text unchecked
  std::int32_t columns = 1;
  std::int32_t rows = 1;
  std::string layoutText{DEFAULT_PAGE_LAYOUT};
  std::string odtTemplateName;  ///< file name without folder; empty until a layout is set
  bool operator==(const TPageAndPicturesLayout&) const = default;
};

/// The one layout state of the program (kept in the runs' state object).
TPageAndPicturesLayout& pageAndPicturesLayout();
/// Back to the state of program start (start-up and tests).
void Reset_PageAndPicturesLayout();

/// Sets the whole state from a layout text. A column digit 0 counts as one
/// column: a sheet cannot hold its sketches in no column at all.
void SetPageAndPicturesLayOutStr(std::string_view LayOutS);
std::int32_t GetPicturesColumnsCount();
std::int32_t GetPicturesRowsCount();
std::string GetODTtemplateFileName();
/// The layout text built from the state: paper, "P" or "A", columns, rows.
std::string GetPageAndPicturesLayOutStr();
/// Always "A4" or "A3"; an empty argument stands for the state's paper.
std::string GetValidPaperName_A4_A3(std::string_view sPaperName);
/// Width over height of one sketch frame: 0.75 portrait, 4/3 landscape.
float GetPicturesAspectViaPageOrientation();

/// The page of a layout text in inches (paper and orientation, characters
/// 1-3); false, with the A4 portrait size, for a page the table lacks.
bool Get_Page_Size_Inches(std::string_view LayOutS, float& height, float& width);

namespace detail {
/// The ending of the Russian noun "эскиз" after the number.
std::string getNumWordMale(std::int32_t num);
}  // namespace detail

}  // namespace vz::runs
