/*
 * Writes the comparison out as an XLS workbook or as a DOCX document and returns the name of the
 * file, or an empty string if none was written. Both exports first settle on a writable name, then
 * write, report an error if that fails, and open the result through the caller's function. The
 * workbook is made from the grid itself, whose column 0 carries change marks while the sheet is
 * written. The document is built as WordprocessingML text from the grid cells and the records,
 * without touching the comparison.
 */
#include "workbench/runs/rezults_diff_export.h"

#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/office/docx_package.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <optional>

namespace vz::runs {

namespace {

constexpr const char* kQuestionCaption = "«VORTENA-Новарил ТМ»";
constexpr const char* kQuestionText =
    "Будет проведен экспорт выбранной таблицы в xls-файл.\n\"Да\" - открыть таблицу, \"Пропустить\" -  Таблица "
    "будет сохранена\nв каталоге проекта под именем:\n";
constexpr const char* kRenamed = "Имя файла было заменено на ";

constexpr double kPageWidthMM = 297;
constexpr double kPageHeightMM = 210;
constexpr double kColumnMM = 143;
// Two columns of kColumnMM; the three widths must change together, as the table has a fixed
// layout.
constexpr double kTableMM = 286;
constexpr double kTableFontPt = 7;
// One point in millimetres (25.4 / 72).
constexpr double kTableSpacingMM = 0.35278;

/// The name to write to after the busy-file check; empty: give up.
std::string checkedName(const std::string& name, std::string_view warning) {
  // The check may return another name than the one asked for. The user is told of it, and callers
  // must go on with the returned name.
  std::string checked = vz::os::CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(name, warning);
  if (!checked.empty() && checked != name) vz::os::AppMessageBox_and_LOG(kRenamed + checked);
  return checked;
}

/// Column 0 comes back whatever happens while the sheet is written.
class Cols0Marks {
 public:
  // The marks go in with construction and come out with destruction, so an early return or an
  // exception during the export still restores the numbers. The comparison must outlive this
  // object.
  explicit Cols0Marks(TRezultsDiff& d) : m_d(d) { m_d.MakeChanhesInCols0(); }
  ~Cols0Marks() { m_d.RestoreChanhesInCols0(); }
  // A copy would restore the column a second time, possibly while the original still needs the
  // marks.
  Cols0Marks(const Cols0Marks&) = delete;
  Cols0Marks& operator=(const Cols0Marks&) = delete;

 private:
  TRezultsDiff& m_d;
};

// The paragraph style the table cells refer to by DOCX_TABLE_STYLE; it has to go into the same
// package as the body. It builds on the text body style, so that one must exist there too.
std::string tableStyle() {
  const int spacing = office::mmToTwips(kTableSpacingMM);
  return std::string("<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"") + DOCX_TABLE_STYLE +
         "\"><w:name w:val=\"Table Body Centered\"/><w:basedOn w:val=\"" + std::string(office::DOCX_TEXT_BODY_STYLE) +
         "\"/><w:pPr><w:spacing w:before=\"" + std::to_string(spacing) + "\" w:after=\"" + std::to_string(spacing) +
         "\"/><w:jc w:val=\"left\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" "
         "w:cs=\"Courier New\"/><w:sz w:val=\"" +
         std::to_string(static_cast<int>(kTableFontPt * 2)) + "\"/></w:rPr></w:style>";
}

std::string tableCell(std::string_view text, std::optional<vz::model::TColor> fill) {
  std::string c = "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(office::mmToTwips(kColumnMM)) + "\" w:type=\"dxa\"/>";
  // Without a colour the shading element is left out altogether, and the cell keeps the page
  // background.
  if (fill) c += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + office::docxColor(*fill) + "\"/>";
  c += "</w:tcPr>" + office::docxParagraph(DOCX_TABLE_STYLE, text) + "</w:tc>";
  return c;
}

}  // namespace

std::string sbXLSExportClick(TRezultsDiff& diff, const office::XlsFontSpec* font, office::PixelsPerMM ppmm,
                             const OpenDocumentFn& open) {
  // The name is settled before the question is asked, because the question shows it to the user.
  std::string name =
      checkedName(vz::model::modelState().CURRENT_VORz_Files.ProjectBase + XLS_DIFF_FILE_TAIL, "XLS-файл уже открыт: ");
  if (name.empty()) return {};
  // The question names its Ignore button "Пропустить": the button says so too.
  vz::os::Set_Ignore_Button_Caption("Пропустить");
  const int answer = vz::os::AskQuestionDlg_and_LOG(kQuestionCaption, kQuestionText + name);
  // Reset before the answer is examined, so no return path leaves the changed caption to later
  // dialogs.
  vz::os::Set_Ignore_Button_Caption({});
  if (vz::os::IsNegativeModalResult(answer)) return {};
  std::string error;
  bool written = false;
  {
    // The inner block ends the marks' life right after the export, so the grid is redrawn and
    // errors are shown with the plain numbers back in column 0.
    Cols0Marks marks(diff);
    written = office::Export_RezultsDiff_Grid_To_XLS_Sheet(diff.ResultGrid, name, XLS_DIFF_SHEET, font, &error, ppmm);
  }
  diff.ResultGrid.invalidate();
  if (!written) {
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}Ошибка экспорта сравнения в xls-файл: " + error, false);
    return {};
  }
  // A Yes opens the workbook; the other answers that get this far only leave it on disk. An empty
  // `open` is allowed.
  if (answer == vz::os::mrYes && open) open(name);
  return name;
}

// Builds the caption paragraph and a table with one row per grid row. An empty grid gives the
// caption alone.
std::string rezultsDiffDocxBody(const TRezultsDiff& diff, const std::string& caption) {
  std::string body = office::docxParagraph(office::DOCX_TEXT_BODY_STYLE, caption);
  const vz::model::GridModel& g = diff.ResultGrid;
  // A table needs at least one row to be a valid document part.
  if (g.rowCount() == 0) return body;
  // Used only for the inner lines; the outer edges are set to nil. Border sizes count in eighths
  // of a point, so 4 is half a point.
  const std::string border =
      "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"" + office::docxColor(vz::model::clSilver) + "\"";
  body += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(office::mmToTwips(kTableMM)) +
          "\" w:type=\"dxa\"/><w:tblBorders><w:top w:val=\"nil\"/><w:left w:val=\"nil\"/><w:bottom w:val=\"nil\"/>"
          "<w:right w:val=\"nil\"/><w:insideH " +
          border + "/><w:insideV " + border + "/></w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
  for (int k = 0; k < 2; ++k) body += "<w:gridCol w:w=\"" + std::to_string(office::mmToTwips(kColumnMM)) + "\"/>";
  body += "</w:tblGrid>";
  for (int i = 0; i < g.rowCount(); ++i) {
    body += "<w:tr>";
    // Loaded texts that have not been compared have rows but no records, so their rows come out as
    // blank pairs of cells.
    if (i < diff.Diff.Count()) {
      const vz::model::TColor color = kindColor(diff.Diff.Compares(i).Kind);
      // Only the text columns are exported, and both cells take the colour of the row's kind. Two
      // cells per row match the two gridCol entries above.
      for (int c : {1, 3}) {
        std::string text = g.cell(c, i);
        if (vz::model::trimBlanks(text).empty()) text.assign(DOCX_EMPTY_CELL_BLANKS, ' ');
        body += tableCell(text, color);
      }
    } else {
      // A row without its record stays empty; its two cells keep it valid.
      body += tableCell("", std::nullopt) + tableCell("", std::nullopt);
    }
    body += "</w:tr>";
  }
  body += "</w:tbl>";
  return body;
}

std::string Make_RezultsDiff_DOCx(const TRezultsDiff& diff, const std::string& caption, const OpenDocumentFn& open) {
  const std::string body = rezultsDiffDocxBody(diff, caption);
  // Without TEMP and TMP the document goes into the workbench's own
  // temporary folder instead of the current directory.
  std::string dir = vz::os::GetTempOrTmpDir();
  if (dir.empty()) dir = vz::model::GetVORz_TempDir();
  // Folder and file name are joined as they are, so the folder text has to end with a separator.
  std::string name = checkedName(dir + DOCX_DIFF_FILE, "");
  if (name.empty()) return {};
  std::string error;
  // The style travels with the body, since the cells name it.
  if (!office::writeDocxPackage(name, body, tableStyle(), {kPageWidthMM, kPageHeightMM, 10}, &error)) {
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}Ошибка записи DOCX-файла сравнения: " + error, false);
    return {};
  }
  if (open) open(name);
  return name;
}

}  // namespace vz::runs
