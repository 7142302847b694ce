#pragma once
// Excel 97-2003 workbooks (BIFF8 inside a compound file). A workbook read
// from a file keeps its sheets byte for byte, with the shared strings,
// fonts, cell formats and palette they refer to; sheets can be removed and
// new sheets of numbers and texts (column widths, row heights, frozen
// panes, word wrap, right alignment, cell backgrounds) appended.

#include "workbench/model/grid_model.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

/// BIFF8 holds at most this many rows and columns per sheet.
inline constexpr int XLS_MAX_ROWS = 65536;
inline constexpr int XLS_MAX_COLS = 256;
/// Characters of a sheet name at most.
inline constexpr std::size_t XLS_MAX_SHEET_NAME = 31;

/// A table text read as the number a sheet cell holds.
struct XlsNumberText {
  double value = 0;
  /// The decimals the cell must show to give the text back ("1.0", "0.30"
  /// keep their zeros); -1 when the general format shows the text as it is.
  int decimals = -1;
};

/// The number a sheet cell holds for a table text: a plain decimal ("12",
/// "-3.25", "0.5", ".5", "-.5", "1.0", "-1.0", "0.30") of at most 15 significant digits
/// (what the office program shows of a number), blanks allowed in front;
/// fraction zeros at its end are shown through the cell's format, so that an
/// allowance "1.0" is summed with the others and still reads "1.0". Nothing
/// for any other text, which the sheet keeps as text: a leading zero marks
/// the operation numbers "005", "005.1" and "010.10", and "5.", "+5", "2e3",
/// "-0" would each come back as another text.
std::optional<XlsNumberText> xlsNumberOfText(std::string_view text);

struct XlsCellFormat {
  bool wrap = false;
  bool alignRight = false;
  int decimals = -1;                            ///< a number shown with this many decimals; -1: the general format
  std::optional<vz::model::TColor> background;  ///< $BBGGRR
  friend bool operator==(const XlsCellFormat&, const XlsCellFormat&) = default;
};

struct XlsCell {
  enum Kind { Blank, Number, Text };
  int row = 0;
  int col = 0;
  Kind kind = Blank;
  double number = 0;
  std::string text;  ///< UTF-8
  XlsCellFormat format;
};

struct XlsSheet {
  std::string name;
  std::vector<XlsCell> cells;
  std::map<int, double> colWidthsMM;   ///< custom column widths
  std::set<int> hiddenCols;            ///< columns the sheet hides (their widths kept for when they are shown)
  std::map<int, double> rowHeightsMM;  ///< custom row heights
  int frozenRows = 0;
  int frozenCols = 0;
};

class XlsWorkbook {
 public:
  /// An empty workbook whose default font is Arial 10.
  XlsWorkbook();
  /// The workbook of a file; nothing and a Russian `error` when it cannot be
  /// read or is not BIFF8.
  static std::optional<XlsWorkbook> fromFile(const std::string& file, std::string* error = nullptr);
  static std::optional<XlsWorkbook> fromStream(std::string_view workbookStream, std::string* error = nullptr);

  /// The default font of a new workbook (name, size in points).
  void setDefaultFont(std::string_view name, double sizePt);

  std::vector<std::string> sheetNames() const;
  int sheetIndex(std::string_view name) const;  ///< -1 when absent (letter case ignored)
  /// Removes the sheet unless it is the only one; true when removed.
  bool removeSheet(std::string_view name);
  /// The name, or the name with the lowest number 1, 2, ... appended that no sheet has.
  std::string uniqueSheetName(std::string_view name) const;
  /// Appends the sheet; cells beyond the format's rows and columns are left out.
  void addSheet(const XlsSheet& sheet);

  /// The workbook stream ("Workbook") of the compound file.
  std::string workbookStream() const;
  /// Writes the compound file (through a temporary file beside it); false
  /// and a Russian `error` on failure.
  bool saveToFile(const std::string& file, std::string* error = nullptr) const;

  struct Record {
    std::uint16_t type = 0;
    std::string data;
  };
  struct SstString {
    std::u16string chars;
    std::string runs;  ///< rich-text runs, 4 bytes each
    std::string ext;   ///< phonetic data
  };

 private:
  struct KeptSheet {
    std::string name;
    std::uint8_t state = 0;  ///< visibility of the sheet
    std::uint8_t kind = 0;   ///< worksheet, chart, macro sheet
    std::string stream;      ///< BOF .. EOF of its substream
  };

  std::uint16_t xfIndexOf(const XlsCellFormat& f);
  std::uint16_t numberFormatOf(int decimals);
  std::uint8_t paletteIndexOf(vz::model::TColor c);
  std::uint32_t sstIndexOf(const std::string& utf8);
  std::string sheetStream(const XlsSheet& s);

  std::vector<Record> m_globals;  ///< without sheet list, strings and EOF
  bool m_fromFile = false;
  std::vector<KeptSheet> m_sheets;
  std::vector<SstString> m_sst;
  std::map<std::u16string, std::uint32_t> m_sstIndex;
  std::uint32_t m_sstTotal = 0;
  std::map<std::uint16_t, std::u16string> m_numberFormats;  ///< the book's own number formats by index
  std::vector<std::uint16_t> m_addedFormats;                ///< those added here, written after the read ones
  std::vector<std::string> m_xfs;                           ///< every XF record in order
  std::map<std::string, std::uint16_t> m_ownXfs;
  std::vector<std::uint32_t> m_palette;  ///< entries 8..63 as $BBGGRR
  std::vector<int> m_ownPaletteEntries;
};

}  // namespace vz::office
