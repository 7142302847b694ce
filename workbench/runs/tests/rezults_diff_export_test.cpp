/*
 * Exports one small comparison of two results to an xls workbook and a docx document, then reads
 * the files back with Python scripts, so the checks rest on what xlrd and python-docx find in
 * them. The fixture fills the saved side, runs the comparison and swaps the dialogs and the
 * document opener for recorders. The answer preset in the presenter steers the spreadsheet export,
 * and the environment variables steer where the document goes. Both the project base and the
 * environment are process-wide, so they are put back after use.
 */
#include "workbench/runs/rezults_diff_export.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/tests/docx_sizes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vz::runs {
namespace {

using vz::office::testing::RecordingPresenter;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

/// Sets an environment variable for a scope, or unsets it.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer hold once
  // setenv changes the variable. A null value unsets the variable, which is not the same as
  // setting it to an empty text.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  // Kept as a bare pointer, so the name must outlive the object; the string literals passed here
  // do.
  const char* m_name;
  std::optional<std::string> m_old;
};

std::vector<office::RichLine> lines(std::initializer_list<const char*> texts) {
  std::vector<office::RichLine> out;
  for (const char* t : texts) out.push_back(office::RichLine{t});
  return out;
}

// Member order matters: dir comes before xls, which is built from it, and presenter before scoped,
// which refers to it and is destroyed first.
struct DiffExport : ::testing::Test {
  ScratchDir dir;
  TRezultsDiff d;
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scoped{presenter};
  std::vector<std::string> opened;
  OpenDocumentFn open = [this](const std::string& f) { opened.push_back(f); };
  // Has to agree with the project base set in SetUp: "proj" plus the ending that the export adds.
  std::string xls = dir.path("proj_Сравнение.xls");
  void SetUp() override {
    vz::model::modelState().CURRENT_VORz_Files.ProjectBase = dir.path("proj");
    // Rows: changed, equal, only current, equal, only saved.
    d.rmFile2.Lines = lines({"x", "b", "k", "e"});
    // Reads rmFile2.Lines, so the saved side has to be set first. The rows pair up as a/x, b/b,
    // c/nothing, k/k and nothing/e.
    d.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"a", "b", "c", "k"}));
  }
  void TearDown() override { vz::model::modelState().CURRENT_VORz_Files.ProjectBase.clear(); }
  // Column 0 holds the line numbers of the current text, so the row found only in the saved text
  // has an empty cell there.
  std::vector<std::string> col0() const {
    std::vector<std::string> c;
    c.reserve(static_cast<std::size_t>(d.ResultGrid.rowCount()));
    for (int r = 0; r < d.ResultGrid.rowCount(); ++r) c.push_back(d.ResultGrid.cell(0, r));
    return c;
  }
};

TEST_F(DiffExport, SpreadsheetByAnswer) {
  presenter.answer = vz::os::mrNo;
  EXPECT_EQ(sbXLSExportClick(d, nullptr, {}, open), "");
  EXPECT_FALSE(std::filesystem::exists(xls));
  // Ignore saves the file without opening it, so the path comes back while the opener stays
  // unused; No gives an empty path and no file.
  presenter.answer = vz::os::mrIgnore;
  EXPECT_EQ(sbXLSExportClick(d, nullptr, {}, open), xls);
  EXPECT_TRUE(opened.empty());
  presenter.answer = vz::os::mrYes;
  EXPECT_EQ(sbXLSExportClick(d, nullptr, {}, open), xls);
  EXPECT_EQ(opened, (std::vector<std::string>{xls}));
  EXPECT_EQ(presenter.texts.back(),
            "Будет проведен экспорт выбранной таблицы в xls-файл.\n\"Да\" - открыть таблицу, \"Пропустить\" -  "
            "Таблица будет сохранена\nв каталоге проекта под именем:\n" +
                xls);
  // The marks put into column 0 for the export must be gone from the grid afterwards.
  EXPECT_EQ(col0(), (std::vector<std::string>{"1", "2", "3", "4", ""}));
  // Two exports have run by now and the workbook holds two sheets, of which the last is read. Its
  // row 0 carries the headings, so the five grid rows give six values per column, and column 0
  // shows the marks that the grid itself no longer has.
  EXPECT_EQ(vz::office::testing::runPython(
                dir, "import xlrd\nb=xlrd.open_workbook('" + xls +
                         "')\ns=b.sheet_by_index(0)\n"
                         "s=b.sheet_by_index(b.nsheets-1)\n"
                         "print(b.sheet_names(), s.cell(0,1).value, s.col_values(0), s.col_values(3))"),
            "['Сравнение результатов', 'Сравнение результатов1'] Current Calc ['', '*1*', ' 2 ', '+3+', ' 4 ', '-@-'] "
            "['Previos Calc', 'x', 'b', '', 'k', 'e']");
}

TEST_F(DiffExport, AWriteErrorStillRestoresColumnZero) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // export meets it.
  std::ofstream(xls) << "held by no workbook";
  EXPECT_EQ(sbXLSExportClick(d, nullptr, {}, open), "");
  EXPECT_EQ(col0(), (std::vector<std::string>{"1", "2", "3", "4", ""}));
  EXPECT_TRUE(opened.empty());
  ASSERT_FALSE(presenter.texts.empty());
  EXPECT_NE(presenter.texts.back().find("Ошибка экспорта сравнения в xls-файл"), std::string::npos);
}

// Row 2 is the line found only in the current text and row 4 the one found only in the saved text,
// so between them they show the blank filling on either side.
std::string docxSummary(const ScratchDir& dir, const std::string& file) {
  return vz::office::testing::runPython(
      dir, "import docx\nfrom docx.enum.section import WD_ORIENT\nd=docx.Document('" + file +
               "')\nt=d.tables[0]\ns=d.sections[0]\n"
               "print(d.paragraphs[0].text, '|', d.paragraphs[0].style.name, '|', len(t.rows),"
               " [c.text for c in t.rows[2].cells], len(t.rows[4].cells[0].text), round(s.page_width.mm),"
               " round(s.page_height.mm), s.orientation == WD_ORIENT.LANDSCAPE,"
               " t.rows[0].cells[0].paragraphs[0].style.name,"
               " t.rows[0].cells[0].paragraphs[0].style.font.size.pt,"
               " t.rows[0].cells[0]._tc.tcPr.xpath('./w:shd/@w:fill'))");
}

TEST_F(DiffExport, DocumentTableHasARowPerGridRow) {
  ScopedEnv temp("TEMP", dir.dir().c_str());
  const std::string file = Make_RezultsDiff_DOCx(d, REZULTS_DIFF_CAPTION, open);
  EXPECT_EQ(file, dir.path("$RezultDiff.docx"));
  EXPECT_EQ(opened, (std::vector<std::string>{file}));
  // The empty text cells of one-sided rows hold 83 blanks; the A4 page lies
  // landscape, as python-docx reads it.
  EXPECT_EQ(docxSummary(dir, file), std::string(REZULTS_DIFF_CAPTION) + " | Text Body | 5 ['c', '" +
                                        std::string(83, ' ') + "'] 83 297 210 True Table Body Centered 7.0 ['C0DCC0']");
}

// The sizes the comparison's document asks for, as the office program reads
// them (w:sz in half-points): the caption in the document's own 12 points,
// each of the ten cells of the five rows in 7.
TEST_F(DiffExport, TheDocumentAsksForTwelvePointsAndSevenInItsTable) {
  ScopedEnv temp("TEMP", dir.dir().c_str());
  const std::string file = Make_RezultsDiff_DOCx(d, REZULTS_DIFF_CAPTION, open);
  EXPECT_EQ(testing::docxRunSizes(dir, file), "12|7|7|7|7|7|7|7|7|7|7");
}

TEST_F(DiffExport, DocumentGoesToTheWorkbenchFolderWithoutTempAndTmp) {
  ScopedEnv temp("TEMP", nullptr), tmp("TMP", nullptr), tmpdir("TMPDIR", dir.dir().c_str());
  const std::string file = Make_RezultsDiff_DOCx(d, REZULTS_DIFF_CAPTION, open);
  // The expected folder is asked for while the variables are still unset, so both sides of the
  // comparison see the same environment.
  EXPECT_EQ(file, vz::model::GetVORz_TempDir() + "$RezultDiff.docx");
  EXPECT_TRUE(std::filesystem::exists(file));
  std::error_code ec;
  // The fixture's scratch folder need not contain this file, so it is removed by hand; the
  // error_code overload keeps a failed removal from throwing.
  std::filesystem::remove(file, ec);
}

TEST_F(DiffExport, WithoutRecordsTheDocumentHoldsEmptyRows) {
  ScopedEnv temp("TEMP", dir.dir().c_str());
  d.rmFile2.Lines.clear();
  d.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"a", "b"}));
  // An empty saved side yields no comparison records, yet the grid still lists the two raw lines.
  // The document therefore gets two rows of two cells, and the four texts are empty, without even
  // the 83 blanks.
  ASSERT_EQ(d.Diff.Count(), 0);
  const std::string file = Make_RezultsDiff_DOCx(d, "Заголовок", open);
  EXPECT_EQ(vz::office::testing::runPython(
                dir, "import docx\nd=docx.Document('" + file +
                         "')\nt=d.tables[0]\n"
                         "print(d.paragraphs[0].text, len(t.rows), [c.text for r in t.rows for c in r.cells])"),
            "Заголовок 2 ['', '', '', '']");
}

}  // namespace
}  // namespace vz::runs
