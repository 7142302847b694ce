/*
 * Holds the pieces of ODT output that need no file access: the message channel, the reading of
 * picture entries, the naming of pictures in the package, the page geometry and the picture grid.
 * The geometry read from the template's styles feeds the grid layout, which turns the wanted rows
 * and columns into sizes that fit the page. Messages and the minimum picture size live in the
 * shared officeState(), so a layout depends on that state as well as on its arguments.
 */
#include "workbench/office/odt_content.h"

#include "workbench/model/number_text.h"
#include "workbench/office/office_state.h"
#include "workbench/office/utf8_text.h"

#include <charconv>
#include <cmath>
#include <set>

namespace vz::office {

// Any other kind, ODT_MSG_INFO included, is dropped. The line break comes before the text, so the
// collected messages start with one.
void AddODTMessage(std::int32_t kind, std::string_view text) {
  if (kind != ODT_MSG_WARNING && kind != ODT_MSG_ERROR) return;
  officeState().ODT_Messages += '\n';
  officeState().ODT_Messages += text;
}

std::string pictureCaption(std::string_view entry) {
  const std::size_t eq = entry.find('=');
  return std::string(eq == std::string_view::npos ? entry : entry.substr(0, eq));
}

// The first '=' divides the entry, so a path may contain '=' but a caption may not: "a=b=c" gives
// the path "b=c". Without '=' the whole entry is the caption and the path is empty.
std::string picturePath(std::string_view entry) {
  const std::size_t eq = entry.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(entry.substr(eq + 1));
}

namespace {

/// Lower case of the Latin and Cyrillic letters of a UTF-8 text.
std::string lowerUtf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(s, i, cp);
    // A byte that does not decode is copied unchanged, which also keeps the loop moving.
    if (len == 0) {
      out += s[i++];
      continue;
    }
    // Latin A-Z and Cyrillic А-Я lie 0x20 below their small letters; Ё does not.
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0x410 && cp <= 0x42F)) cp += 0x20;
    else if (cp == 0x401) cp = 0x451;
    appendUtf8(out, cp);
    i += len;
  }
  return out;
}

std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The result depends only on the list, so the document body and the manifest get the same names
// from separate calls. "a=x/Pic.png" and "b=y/PIC.PNG" give Pictures/pic.png and
// Pictures/pic_2.png. Suffixed names are recorded as taken too, so a third such file tries _2 and
// ends with _3.
std::vector<std::string> odtPictureArchiveNames(const std::vector<std::string>& pictures) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& entry : pictures) {
    const std::string base = lowerUtf8(fileNameOf(picturePath(entry)));
    std::string name = base;
    const std::size_t dot = base.rfind('.');
    const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
    for (int k = 2; taken.count(name); ++k) name = stem + "_" + std::to_string(k) + ext;
    taken.insert(name);
    names.push_back("Pictures/" + name);
  }
  return names;
}

namespace detail {

// Relies on the default rounding mode: 0.125 becomes 0.12 and 0.375 becomes 0.38.
double round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }

namespace {

/// The value of `attr` within S: the text up to the closing quote among the
/// 10 characters after attr="; false when it is missing or too long.
bool attrValue(std::string_view s, std::string_view attr, std::string& value) {
  const std::string key = std::string(attr) + "=\"";
  const std::size_t at = s.find(key);
  if (at == std::string_view::npos) return false;
  // The closing quote must lie within these 10 characters, so a value has at most 9.
  const std::string_view ten = s.substr(at + key.size(), 10);
  const std::size_t quote = ten.find('"');
  if (quote == std::string_view::npos) return false;
  value = std::string(ten.substr(0, quote));
  return true;
}

// The last two characters are taken as the unit, and all that is left must parse as a number:
// "21.0cm" gives 21. `number` may be changed even when the result is false.
bool numberOf(const std::string& value, double& number) {
  if (value.size() < 3) return false;
  const std::string digits = value.substr(0, value.size() - 2);
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

}  // namespace

// The search starts at the first page width, so the other five attributes must follow it. Numbers
// are not converted: the unit is taken from the top margin and the rest are assumed to share it.
// The values gather in a local copy, so `page` keeps its defaults on failure.
bool readOdtPageGeometry(std::string_view stylesXml, OdtPageGeometry& page) {
  const std::size_t from = stylesXml.find("fo:page-width=");
  if (from == std::string_view::npos) return false;
  const std::size_t to = stylesXml.find("</style:page-layout-properties>", from);
  const std::string_view s = stylesXml.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
  OdtPageGeometry g;
  const std::pair<std::string_view, double*> fields[] = {
      {"fo:margin-top", &g.marginTop},       {"fo:margin-left", &g.marginLeft}, {"fo:margin-right", &g.marginRight},
      {"fo:margin-bottom", &g.marginBottom}, {"fo:page-width", &g.pageWidth},   {"fo:page-height", &g.pageHeight},
  };
  for (const auto& [attr, target] : fields) {
    std::string value;
    if (!attrValue(s, attr, value) || !numberOf(value, *target)) return false;
    if (attr == "fo:margin-top") g.unit = value.substr(value.size() - 2);
  }
  page = g;
  return true;
}

// `columns`, `rowsOnPage` and `aspect` must be positive, since each is used as a divisor;
// limitArguments sees to that. With the default page, w is 21 - 2 - 1 - 0.2 = 17.8, so 2 columns
// are 8.9 wide.
OdtPictureGrid layoutOdtPictures(const OdtPageGeometry& page, std::int32_t pictures, std::int32_t rowsOnPage,
                                 std::int32_t columns, double aspect, std::int32_t& code) {
  using vz::model::FloatToStrVOR;
  OdtPictureGrid g;
  g.columns = columns;
  g.rowsOnPage = rowsOnPage;
  const double w = page.pageWidth - page.marginLeft - page.marginRight - 0.2;
  g.columnWidth = round2(w / g.columns);
  if (g.columnWidth < officeState().ODT_MinImageSize) {
    // With a minimum of 4, 6 columns would be 2.97 wide; 17.8 / 4 rounds to 4 columns of 4.45. The
    // test fails only when rounding alone took the width below the minimum; the count then stays.
    if (w < g.columns * officeState().ODT_MinImageSize)
      g.columns =
          std::max<std::int32_t>(1, static_cast<std::int32_t>(std::nearbyint(w / officeState().ODT_MinImageSize)));
    g.columnWidth = round2(w / g.columns);
    AddODTMessage(ODT_MSG_WARNING, "Columns width can not be lower than " +
                                       FloatToStrVOR(officeState().ODT_MinImageSize) + " cm, new width is " +
                                       FloatToStrVOR(g.columnWidth) +
                                       " cm, new Columns count :" + std::to_string(g.columns));
    code += ODT_CODE_REPLACED;
  }
  g.frameHeight = round2(g.columnWidth / aspect);
  // Height left for n rows of pictures: each row gives up 0.5 for its caption, and 2.0 is held
  // back once per page.
  auto heightFor = [&](std::int32_t n) { return page.pageHeight - page.marginTop - page.marginBottom - 0.5 * n - 2.0; };
  // If the rows are too high, the frames shrink first; rows are given up only when pictures of the
  // minimum size would not fit either. Example: default page, 3 rows, frames 8.9 high, aspect 1:
  // 26.7 exceeds 20.4. With a minimum of 4 the 3 rows need just 12, so they stay and the frames
  // become 6.8 high.
  if (g.rowsOnPage * g.frameHeight > heightFor(g.rowsOnPage)) {
    const double h = heightFor(g.rowsOnPage);
    const auto k = static_cast<std::int32_t>(std::nearbyint(h * aspect / g.columnWidth));
    if (g.rowsOnPage * officeState().ODT_MinImageSize / aspect > h && k < g.rowsOnPage)
      g.rowsOnPage = std::max<std::int32_t>(1, k);
    g.frameHeight = round2(heightFor(g.rowsOnPage) / g.rowsOnPage);
  }
  // Division rounded up: 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows.
  g.tableRows = (pictures + g.columns - 1) / g.columns;
  // Without pictures tableRows is 0, and the 1 keeps the next line from dividing by zero.
  g.rowsOnPage = pictures == 0 ? 1 : std::min(g.rowsOnPage, g.tableRows);
  g.rowHeight = round2(heightFor(g.rowsOnPage) / g.rowsOnPage);
  g.frameWidth = round2(g.frameHeight * aspect);
  return g;
}

// ODF readers collapse a run of blanks into one, which would break the columns of a monospaced
// report, so "a  b" becomes a<text:s text:c="2"/>b. Markup characters are not escaped here; the
// line must already be free of them, as cleanLines leaves it.
std::string odtParagraphText(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != ' ') {
      // Control characters other than the tab are not allowed in XML.
      const auto c = static_cast<unsigned char>(line[i]);
      out += c < 0x20 && c != '\t' ? ' ' : line[i];
      ++i;
      continue;
    }
    std::size_t n = 0;
    while (i + n < line.size() && line[i + n] == ' ') ++n;
    out += n == 1 ? std::string(" ") : "<text:s text:c=\"" + std::to_string(n) + "\"/>";
    i += n;
  }
  return out;
}

}  // namespace detail

}  // namespace vz::office
