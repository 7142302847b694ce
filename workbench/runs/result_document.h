#pragma once
// The results document: the calculation report (loaded from its RTF file) as
// paragraphs of formatted runs, followed by a table of the board's operation
// sketches laid out by the page-layout text; saved as DOCX, RTF, text or
// HTML. The results view window shows, edits and prints it.

#include "workbench/office/rtf_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::runs {

struct DocRun {
  std::string text;  ///< UTF-8
  std::string font = "Courier New";
  int sizePt = office::RICH_DEFAULT_SIZE;
  vz::model::TColor color = office::RICH_DEFAULT_COLOR;
  vz::model::TColor background = office::RICH_NO_BACKGROUND;
  bool bold = false;
  bool italic = false;
};

struct DocParagraph {
  std::vector<DocRun> runs;
  std::string text() const;
};

/// One cell of the picture table; an empty file leaves the cell empty.
struct DocPicture {
  std::string file;
  int widthPx = 0;
  int heightPx = 0;
};

struct DocPictureTable {
  int rows = 0;
  int columns = 0;
  int widthPx = 0;  ///< best width of the whole table
  int cellWidthPx = 0;
  int cellHeightPx = 0;
  std::vector<DocPicture> cells;  ///< rows × columns, row by row
};

/// Pixels per inch of the document's page and picture sizes.
inline constexpr int DOC_PIXELS_PER_INCH = 96;

struct ResultDocument {
  std::vector<DocParagraph> paragraphs;
  std::optional<DocPictureTable> pictures;  ///< after the last paragraph
  float pageWidthIn = 8.2677f;
  float pageHeightIn = 11.6929f;
  double marginIn = 0.4;
};

/// The formats of the save dialog, in the order of its filter.
enum class DocSaveKind { Docx = 1, Rtf, Text, UnicodeText, HtmlCss, HtmlSimple };

/// The size of a PNG picture from its header.
bool Get_PNG_Size(const std::string& file, std::int32_t& height, std::int32_t& width);
/// The report of an RTF file as paragraphs; false when it cannot be read as RTF.
/// The smallest size the report's lines are set in to fit the page.
inline constexpr int REPORT_MIN_SIZE_PT = 5;
/// Every run of the report no larger than the size at which its widest line fits the page's text width.
void FitReportLinesToPage(ResultDocument& doc);
bool Load_RTF_Into_Document(ResultDocument& doc, const std::string& rtfFile);
/// Appends the picture table (rows × columns cells of `tableWidth` / columns
/// pixels, as high as the first picture's proportions give); false when
/// there is no room for a table (no row or no column).
bool Insert_PNG_Table(ResultDocument& doc, std::int32_t rows, std::int32_t columns,
                      const std::vector<std::string>& pictures, std::int32_t tableWidth);
/// Composes the document from the RTF report and the pictures and saves it as
/// DOCX; the file written, empty when none was. A report that cannot be read
/// gives no document at all.
std::string RVE_plato_FormCreate(ResultDocument& doc, const std::string& rtfFileName, std::string docxFileName,
                                 const std::vector<std::string>* PNG_SL = nullptr, std::string_view LayOutS = "A4P11");

/// Saves in the chosen format; false with a Russian `error` when not written.
bool Save_Result_Document(const ResultDocument& doc, const std::string& file, DocSaveKind kind,
                          std::string* error = nullptr);
/// The single formats (also used by the view window).
std::string resultDocumentDocxBody(const ResultDocument& doc, std::vector<std::string>& mediaFiles);
std::string resultDocumentRtf(const ResultDocument& doc);
std::string resultDocumentText(const ResultDocument& doc, int lineWidth);
std::string resultDocumentHtml(const ResultDocument& doc, bool withCss);

}  // namespace vz::runs
