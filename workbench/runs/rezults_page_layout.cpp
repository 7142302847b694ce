/*
 * Turns a layout text such as "A3A21" into the shared page layout state and back, and answers
 * questions about paper size, sketch proportions and word endings. SetPageAndPicturesLayOutStr
 * reads the text by character position and replaces missing or unreadable digits with 1. The
 * getters read the state it left in the runs' state object, while Get_Page_Size_Inches works from
 * its argument alone.
 */
#include "workbench/runs/rezults_page_layout.h"

#include "workbench/runs/runs_state.h"

#include <array>

namespace vz::runs {

namespace {

/// One decimal digit as its number; `fallback` for anything else.
std::int32_t digitOr(std::string_view s, std::int32_t fallback) {
  if (s.size() != 1 || s[0] < '0' || s[0] > '9') return fallback;
  return s[0] - '0';
}

std::string_view part(std::string_view s, std::size_t pos, std::size_t len) {
  // substr throws when the start lies past the end; this test lets a short text yield empty parts
  // instead.
  return pos >= s.size() ? std::string_view{} : s.substr(pos, len);
}

struct PageSize {
  std::string_view key;
  float height;
  float width;
};

// 297, 210 and 420 mm in inches.
constexpr std::array<PageSize, 4> PAGE_SIZES = {{
    {"A4.P", 11.6929f, 8.2677f},
    {"A4.A", 8.2677f, 11.6929f},
    {"A3.P", 16.535f, 11.6929f},
    {"A3.A", 11.6929f, 16.535f},
}};

}  // namespace

// The reference points into the currently installed RunsState. Fetch it anew after another object
// is installed.
TPageAndPicturesLayout& pageAndPicturesLayout() { return runsState().PageAndPicturesLayout; }

void Reset_PageAndPicturesLayout() { pageAndPicturesLayout() = TPageAndPicturesLayout{}; }

// Reads paper from characters 1-2, orientation from 3, columns from 4 and rows from 5. "A3A20"
// gives A3, landscape, 2 columns and 0 rows, since only the columns are raised to 1. "A4P" alone
// gives one column and one row.
void SetPageAndPicturesLayOutStr(std::string_view LayOutS) {
  TPageAndPicturesLayout& s = pageAndPicturesLayout();
  const std::string_view paper = part(LayOutS, 0, 2);
  const std::string_view orientation = part(LayOutS, 2, 1);
  // Anything but "P", even a missing letter, counts as landscape. The ODT template is set along
  // with it so that the two agree.
  if (orientation == "P") {
    s.orientation = TPrinterOrientation::poPortrait;
    s.odtTemplateName = ODT_TEMPLATE_PORTRAIT;
  } else {
    s.orientation = TPrinterOrientation::poLandscape;
    s.odtTemplateName = ODT_TEMPLATE_ALBUM;
  }
  s.paperName = paper;
  s.columns = digitOr(part(LayOutS, 3, 1), 1);
  if (s.columns < 1) s.columns = 1;
  s.rows = digitOr(part(LayOutS, 4, 1), 1);
  // Kept exactly as given; GetPageAndPicturesLayOutStr does not read it.
  s.layoutText = LayOutS;
}

std::int32_t GetPicturesColumnsCount() { return pageAndPicturesLayout().columns; }
std::int32_t GetPicturesRowsCount() { return pageAndPicturesLayout().rows; }
std::string GetODTtemplateFileName() { return pageAndPicturesLayout().odtTemplateName; }

// Rebuilds the text from the parsed fields, so it can differ from the one set: "B5X30" comes back
// as "A4A30".
std::string GetPageAndPicturesLayOutStr() {
  const TPageAndPicturesLayout& s = pageAndPicturesLayout();
  return GetValidPaperName_A4_A3(s.paperName) + (s.orientation == TPrinterOrientation::poPortrait ? "P" : "A") +
         std::to_string(s.columns) + std::to_string(s.rows);
}

std::string GetValidPaperName_A4_A3(std::string_view sPaperName) {
  std::string name(sPaperName.empty() ? std::string_view(pageAndPicturesLayout().paperName) : sPaperName);
  if (name == "A4") return "A4";
  if (name == "A3") return "A3";
  // A4 is looked for before A3, so a name containing both gives A4, as does a name containing
  // neither. "ISO A3" gives A3.
  if (name.find("A4") != std::string::npos) return "A4";
  if (name.find("A3") == std::string::npos) return "A4";
  return "A3";
}

float GetPicturesAspectViaPageOrientation() {
  switch (pageAndPicturesLayout().orientation) {
    case TPrinterOrientation::poPortrait:
    case TPrinterOrientation::poReversePortrait:
      return 0.75f;
    default:
      return 4.0f / 3.0f;
  }
}

bool Get_Page_Size_Inches(std::string_view LayOutS, float& height, float& width) {
  // The letter must match exactly here: "A4X" finds no entry, although the setter takes it as
  // landscape. Height and width are filled in either way.
  const std::string key = std::string(part(LayOutS, 0, 2)) + "." + std::string(part(LayOutS, 2, 1));
  for (const PageSize& p : PAGE_SIZES) {
    if (p.key == key) {
      height = p.height;
      width = p.width;
      return true;
    }
  }
  height = PAGE_SIZES[0].height;
  width = PAGE_SIZES[0].width;
  return false;
}

namespace detail {
std::string getNumWordMale(std::int32_t num) {
  // Russian counts by the last two digits: 11..14 take the plural of many,
  // otherwise the last digit decides (1, 2-4, the rest).
  const std::int32_t n = num < 0 ? -num : num;
  // So 112 gives "ов" through its last two digits 12, while 21 gives no ending and 22 gives "а".
  const std::int32_t lastTwo = n % 100;
  const std::int32_t last = n % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return "ов";
  if (last == 1) return "";
  if (last >= 2 && last <= 4) return "а";
  return "ов";
}
}  // namespace detail

}  // namespace vz::runs
