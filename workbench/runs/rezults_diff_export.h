#pragma once
// The two exports of the result comparison: a workbook in the project
// folder with the line-number column marked by the kind of each row, and a
// DOCX document in the temporary folder with both texts side by side in a
// table whose rows carry the comparison colours.

#include "workbench/office/office_utils.h"
#include "workbench/runs/rezults_diff.h"

#include <functional>
#include <string>

namespace vz::runs {

/// Opens a file with the desktop's default application.
using OpenDocumentFn = std::function<void(const std::string& file)>;

inline constexpr const char* XLS_DIFF_FILE_TAIL = "_Сравнение.xls";
inline constexpr const char* XLS_DIFF_SHEET = "Сравнение результатов";
inline constexpr const char* DOCX_DIFF_FILE = "$RezultDiff.docx";
inline constexpr const char* DOCX_TABLE_STYLE = "TableBodyCentered";
/// An empty text cell of the document holds this many blanks, so that its
/// row keeps the height of a line.
inline constexpr std::size_t DOCX_EMPTY_CELL_BLANKS = 83;

/// The spreadsheet button: asks, writes the workbook (Yes or Ignore) and
/// opens it (Yes). The file written, empty when nothing was written.
std::string sbXLSExportClick(TRezultsDiff& diff, const office::XlsFontSpec* font, office::PixelsPerMM ppmm,
                             const OpenDocumentFn& open);

/// The DOCX button: builds, writes and opens the comparison document. The
/// file written, empty when nothing was written.
std::string Make_RezultsDiff_DOCx(const TRezultsDiff& diff, const std::string& caption, const OpenDocumentFn& open);

/// The document body (heading and table) of the comparison.
std::string rezultsDiffDocxBody(const TRezultsDiff& diff, const std::string& caption);

}  // namespace vz::runs
