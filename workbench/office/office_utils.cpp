#include "workbench/office/office_utils.h"

#include "workbench/model/service_files.h"
#include "workbench/office/biff8_workbook.h"

#include <filesystem>
#include <fstream>

namespace vz::office {

using vz::model::GridModel;
using vz::model::TColor;

namespace {

constexpr double kNoReal = -65535.0;
constexpr TColor kMarkChanged = 0xC0DCC0;      // money green
constexpr TColor kMarkOnlySaved = 0x00FFFF;    // yellow
constexpr TColor kMarkOnlyCurrent = 0xF0CAA6;  // sky blue

/// A grid text as a sheet cell: a number when it reads as one that the
/// cell can show as typed (a fraction typed without its zero, ".5", shows
/// as 0.5), else a text, so that nothing the user typed
/// changes on the way: the leading zeros of "005.1" keep it a text, the
/// fraction zeros of "1.0" and "0.30" are kept by the cell's format while
/// the value counts in a sum. Blanks may lead but not trail a number: the
/// marked line numbers " 12 " stay texts. The "no value" mark -65535 stays a
/// text.
XlsCell cellOf(int row, int col, const std::string& s, XlsCellFormat format) {
  XlsCell c;
  c.row = row;
  c.col = col;
  c.format = format;
  c.text = s;
  c.kind = XlsCell::Text;
  if (const std::optional<XlsNumberText> n = xlsNumberOfText(s); n && n->value != kNoReal) {
    c.kind = XlsCell::Number;
    c.number = n->value;
    c.format.decimals = n->decimals;
  }
  return c;
}

/// The background of a line-number cell by its mark.
std::optional<TColor> markColor(const std::string& s) {
  if (s.find(' ') != std::string::npos) return std::nullopt;
  if (s.find('*') != std::string::npos) return kMarkChanged;
  if (s.find('-') != std::string::npos) return kMarkOnlySaved;
  if (s.find('+') != std::string::npos) return kMarkOnlyCurrent;
  return std::nullopt;
}

/// Reads the workbook of the file (a new one when there is none), removes
/// the sheet of that name while others remain, adds the sheet, writes.
bool mergeSheet(const XlsSheet& sheet, const std::string& file, const XlsFontSpec* font, std::string* error) {
  std::error_code ec;
  std::optional<XlsWorkbook> book;
  if (std::filesystem::exists(file, ec)) {
    book = XlsWorkbook::fromFile(file, error);
    if (!book) return false;
  } else {
    book.emplace();
    if (font && !font->name.empty()) book->setDefaultFont(font->name, font->sizePt);
  }
  book->removeSheet(sheet.name);
  book->addSheet(sheet);
  return book->saveToFile(file, error);
}

XlsSheet sheetFrame(const GridModel& grid, const std::string& name, PixelsPerMM ppmm) {
  XlsSheet s;
  s.name = name;
  s.frozenRows = 1;
  s.frozenCols = 1;
  for (int c = 0; c < grid.colCount(); ++c) s.colWidthsMM[c] = grid.colWidth(c) / ppmm.x;
  if (grid.rowCount() > 0) s.rowHeightsMM[0] = grid.rowHeight(0) / ppmm.y;
  return s;
}

}  // namespace

bool Export_StringGrid_To_XLS_Sheet(const GridModel& grid, const std::string& file, const std::string& sheetName,
                                    const XlsFontSpec* font, std::string* error, PixelsPerMM ppmm,
                                    const std::set<int>& hiddenCols) {
  XlsSheet s = sheetFrame(grid, sheetName, ppmm);
  for (const int c : hiddenCols)
    if (c >= 0 && c < grid.colCount()) s.hiddenCols.insert(c);
  for (int c = 0; c < grid.colCount(); ++c)
    for (int r = 0; r < grid.rowCount() && r < XLS_MAX_ROWS; ++r) {
      XlsCellFormat f;
      if (r == 0) f.wrap = true;
      else f.alignRight = true;
      s.cells.push_back(cellOf(r, c, grid.cell(c, r), f));
    }
  return mergeSheet(s, file, font, error);
}

bool Export_RezultsDiff_Grid_To_XLS_Sheet(const GridModel& grid, const std::string& file, const std::string& sheetName,
                                          const XlsFontSpec* font, std::string* error, PixelsPerMM ppmm) {
  XlsSheet s = sheetFrame(grid, sheetName, ppmm);
  for (int c = 0; c < grid.colCount(); ++c) {
    XlsCell title;
    title.col = c;
    title.format.wrap = true;
    if (c == 1 || c == 3) {
      title.kind = XlsCell::Text;
      title.text = std::string(c == 1 ? XLS_DIFF_TITLE_CURRENT : XLS_DIFF_TITLE_PREVIOUS);
    }
    s.cells.push_back(title);
    // Grid row r is sheet row r + 1; rows past the format's last are left out.
    for (int r = 0; r < grid.rowCount() && r + 1 < XLS_MAX_ROWS; ++r) {
      XlsCellFormat f;
      f.alignRight = true;
      XlsCell cell = cellOf(r + 1, c, grid.cell(c, r), f);
      if ((c == 0 || c == 2) && cell.kind == XlsCell::Text) cell.format.background = markColor(cell.text);
      s.cells.push_back(std::move(cell));
    }
  }
  return mergeSheet(s, file, font, error);
}

bool Save_Text_To_File(std::string text, const std::string& file, bool replaceSymbolFont) {
  if (replaceSymbolFont) {
    static constexpr std::string_view kSymbolFont = "segoe ui symbol";
    std::string lower = text;
    for (char& ch : lower)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (const auto at = lower.find(kSymbolFont); at != std::string::npos)
      text.replace(at, kSymbolFont.size(), "Courier New");
  }
  std::ofstream out;
  if (!vz::model::Rewrite_ServiceFile(out, file)) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  out.close();
  return static_cast<bool>(out);
}

}  // namespace vz::office
