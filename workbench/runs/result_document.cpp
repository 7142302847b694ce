/*
 * Composes the results document in memory from a report's RTF file and a list of PNG pictures,
 * then has it saved as DOCX. RVE_plato_FormCreate drives the steps on one shared ResultDocument:
 * reset it and set the page, load the report's lines, shrink their type, add the picture table,
 * settle a writable file name, save. The order matters, because the shrinking step reads the page
 * width and the runs stored before it. Picture sizes come straight from the PNG headers, so no
 * image is decoded here.
 */
#include "workbench/runs/result_document.h"

#include "workbench/office/document_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"
#include "workbench/runs/rezults_page_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vz::runs {

namespace {
// The advance of a fixed-width font's letter, in ems (Courier New: 1229/2048).
constexpr double kMonoAdvance = 0.601;
}  // namespace

namespace {

// The bytes at..at+3 must lie inside `s`. Going through unsigned char stops a byte of 0x80 or more
// from sign-extending over the others. Bytes 00 00 03 20 give 800.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

}  // namespace

std::string DocParagraph::text() const {
  std::string t;
  for (const DocRun& r : runs) t += r.text;
  return t;
}

bool Get_PNG_Size(const std::string& file, std::int32_t& height, std::int32_t& width) {
  std::ifstream in(file, std::ios::binary);
  std::string head(24, '\0');
  // A file shorter than 24 bytes fails here, and the caller's height and width stay untouched.
  if (!in.read(head.data(), 24)) return false;
  // Eight signature bytes, a four-byte chunk length, then the chunk name at 12; IHDR has to come
  // first, which puts the width at 16 and the height at 20.
  if (head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0) return false;
  const std::uint32_t w = be32(head, 16);
  const std::uint32_t h = be32(head, 20);
  // A zero width would break the height/width division in Insert_PNG_Table, and larger values do
  // not fit the signed results.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<std::int32_t>(w);
  height = static_cast<std::int32_t>(h);
  return true;
}

void FitReportLinesToPage(ResultDocument& doc) {
  // The report is a table in a fixed-width font: a line wider than the
  // page's text is wrapped by the office program and its columns fall
  // apart. Its widest line (trailing blanks hang in the margin) sets the
  // largest size at which every line fits.
  std::size_t widest = 0;
  for (const DocParagraph& p : doc.paragraphs) {
    std::string text;
    for (const DocRun& r : p.runs) text += r.text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte Cyrillic letter counts as
    // one column.
    const auto chars = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    widest = std::max(widest, chars);
  }
  const double textPt = (doc.pageWidthIn - 2 * doc.marginIn) * 72.0;
  if (widest == 0 || textPt <= 0) return;
  // On the default page 7.4677 in of text is about 537.7 pt; 100 characters give 537.7 / 60.1 =
  // 8.9, cut down to 8. The lower bound wins from 179 characters on, and such a line can still be
  // too wide.
  const int fits =
      std::max(REPORT_MIN_SIZE_PT, static_cast<int>(textPt / (static_cast<double>(widest) * kMonoAdvance)));
  for (DocParagraph& p : doc.paragraphs)
    for (DocRun& r : p.runs) r.sizePt = std::min(r.sizePt, fits);
}

bool Load_RTF_Into_Document(ResultDocument& doc, const std::string& rtfFile) {
  std::string rtf;
  if (!office::readWholeFile(rtfFile, rtf)) return false;
  bool ok = false;
  const std::vector<office::RichLine> lines = office::readRtf(rtf, &ok);
  if (!ok) return false;
  // Lines are appended, so the caller empties the document first. The run's font stays the default
  // Courier New, on which the width estimate of FitReportLinesToPage rests.
  for (const office::RichLine& l : lines) {
    DocParagraph p;
    if (!l.text.empty()) {
      DocRun r;
      r.text = l.text;
      r.sizePt = l.size;
      r.color = l.color;
      r.background = l.background;
      p.runs.push_back(std::move(r));
    }
    doc.paragraphs.push_back(std::move(p));
  }
  return true;
}

bool Insert_PNG_Table(ResultDocument& doc, std::int32_t rows, std::int32_t columns,
                      const std::vector<std::string>& pictures, std::int32_t tableWidth) {
  // Height over width of the first picture; the cells stay square when there is none or it cannot
  // be read.
  double ratio = 1;
  if (!pictures.empty()) {
    std::int32_t h = 0, b = 0;
    if (Get_PNG_Size(pictures.front(), h, b)) ratio = static_cast<double>(h) / b;
    else vz::os::AppMessageBox_and_LOG("ERROR PNGFileName: " + pictures.front());
  }
  // Guards the division below; a table narrower than one pixel per column would have cells of zero
  // width.
  if (rows < 1 || columns < 1 || tableWidth < columns) return false;
  DocPictureTable t;
  t.rows = rows;
  t.columns = columns;
  t.widthPx = tableWidth;
  t.cellWidthPx = tableWidth / columns;
  // A 694 px table of 3 columns has cells 231 px wide; a first picture of 800 × 600 makes them 173
  // px high.
  t.cellHeightPx = static_cast<int>(std::lround(t.cellWidthPx * ratio));
  std::size_t k = 0;
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c, ++k) {
      DocPicture cell;
      // A picture that cannot be read leaves its cell empty.
      std::int32_t h = 0, w = 0;
      // Each picture takes the common cell size whatever its own proportions. Cells past the end
      // of the list stay empty, and pictures past the last cell are left out.
      if (k < pictures.size() && Get_PNG_Size(pictures[k], h, w)) cell = {pictures[k], t.cellWidthPx, t.cellHeightPx};
      t.cells.push_back(cell);
    }
  }
  doc.pictures = std::move(t);
  return true;
}

// When only the saving fails, `doc` still holds the composed document; the empty result speaks of
// the file alone.
std::string RVE_plato_FormCreate(ResultDocument& doc, const std::string& rtfFileName, std::string docxFileName,
                                 const std::vector<std::string>* PNG_SL, std::string_view LayOutS) {
  float heightIn = 0, widthIn = 0;
  if (!Get_Page_Size_Inches(LayOutS, heightIn, widthIn))
    vz::os::AppMessageBox_and_LOG("Error LaytOutStr: " + std::string(LayOutS));
  doc = ResultDocument{};
  doc.pageHeightIn = heightIn;
  doc.pageWidthIn = widthIn;
  doc.marginIn = 0.4;
  const int pageWidthPx = static_cast<int>(std::lround(DOC_PIXELS_PER_INCH * widthIn));
  // A report that cannot be read must not leave a document of pictures alone
  // (or of an older report) passing for the result.
  if (!Load_RTF_Into_Document(doc, rtfFileName)) {
    vz::os::AppMessageBox_and_LOG("Не удалось прочитать протокол расчета RTF: " + rtfFileName);
    return {};
  }
  FitReportLinesToPage(doc);
  // Added after the fitting, this empty paragraph parts the report from the pictures.
  doc.paragraphs.emplace_back();
  if (PNG_SL && !PNG_SL->empty()) {
    SetPageAndPicturesLayOutStr(LayOutS);
    const std::int32_t columns = GetPicturesColumnsCount();
    const auto n = static_cast<std::int32_t>(PNG_SL->size());
    // Rounds up: 7 pictures in 3 columns need 3 rows.
    std::int32_t rows = n / columns + (n % columns ? 1 : 0);
    if (n < columns) rows = 1;
    Insert_PNG_Table(doc, rows, columns, *PNG_SL, pageWidthPx - 100);
  }
  if (docxFileName.empty()) docxFileName = office::withFileExtension(rtfFileName, ".docx");
  docxFileName = vz::os::CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(docxFileName, "DOCx-файл уже открыт: ");
  if (docxFileName.empty() || !vz::os::IsFileWriteAble(docxFileName)) return {};
  std::string error;
  if (!Save_Result_Document(doc, docxFileName, DocSaveKind::Docx, &error)) {
    vz::os::logError(error);
    return {};
  }
  return docxFileName;
}

}  // namespace vz::runs
