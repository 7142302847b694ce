#include "workbench/runs/ui/results_view_window.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/rezults_page_layout.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/tests/png_test_support.h"
#include "workbench/runs/ui/print_preview_window.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace vz::runs::ui {
namespace {

using vz::office::testing::RecordingPresenter;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;
using vz::runs::testing::app;
using vz::runs::testing::artefact;

std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Pages of a PDF counted by their page objects.
int pdfPages(const std::string& file) {
  const std::string pdf = readAll(file);
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class ResultsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    Reset_PageAndPicturesLayout();
    saved = vz::model::modelState().CURRENT_VORz_Files;
    vz::model::modelState().CURRENT_VORz_Files.ProjectBase = dir.path("p");
    rtf = dir.path("p.rtf");
    std::vector<std::string> lines;
    lines.reserve(120);
    for (int i = 0; i < 120; ++i) lines.push_back("Строка протокола " + std::to_string(i));
    std::ofstream(rtf, std::ios::binary) << office::writeRtf(office::plainRichLines(lines));
    for (int i = 1; i <= 5; ++i) {
      png.push_back(dir.path("op" + std::to_string(i) + ".png"));
      vz::runs::testing::writeTestPng(png.back(), 120, 90);
    }
  }
  void TearDown() override {
    delete runsUiState().frm_Results_view;
    resetRunsUiState();
    boardPicturesWriter() = nullptr;
    vz::runs::Note_Board_Built(vz::runs::KTM_BUILT_NONE);
    vz::model::modelState().CURRENT_VORz_Files = saved;
    Reset_PageAndPicturesLayout();
  }
  ScratchDir dir;
  std::string rtf;
  std::vector<std::string> png;
  vz::model::TVORz_Files saved;
  RecordingPresenter shown;
  vz::os::ScopedDialogPresenter scope{shown};
};

TEST_F(ResultsViewTest, DocumentWithPicturesOpensAndPreviewsToPdf) {
  Tfrm_Results_view w;
  const std::string docx = w.InitMode_Names_and_Prepare_RVplato(true, rtf, png, "A4P21");
  ASSERT_EQ(docx, dir.path("p.docx"));
  EXPECT_EQ(w.windowTitle().toStdString(), docx);
  EXPECT_EQ(
      vz::office::testing::runPython(dir, "import docx\nd = docx.Document('" + docx +
                                              "')\nprint(len(d.tables), len(d.tables[0].rows), len(d.inline_shapes))"),
      "1 3 5");
  w.FormShow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.tbtnSaveAs->toolTip(), QStringLiteral("Сохранить/экспортировать документ в популярном формате."));
  w.grab().save(artefact("results_view.png"));

  // The pages as the printer gives them, here as PDF.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(QString::fromStdString(dir.path("p.pdf")));
  const int pages = w.printDocument(&pdf);
  EXPECT_GE(pages, 2);  // 120 lines and the picture table do not fit one A4 page
  EXPECT_EQ(pdfPages(dir.path("p.pdf")), pages);

  // The preview window over the same printing object.
  Tfrm_Preview& preview = w.previewWindow();
  preview.setPrinting(&w.printer(), [&w](QPrinter* p) { w.printDocument(p); });
  EXPECT_EQ(preview.pageCount(), pages);
  EXPECT_EQ(preview.Label1->text(), QString("1 of %1").arg(pages));
  preview.Button4Click();
  EXPECT_EQ(preview.Label1->text(), QString("%1 of %1").arg(pages));
  preview.Button3Click();
  EXPECT_EQ(preview.currentPage(), pages);
  preview.Button2Click();
  EXPECT_EQ(preview.currentPage(), pages - 1);
  preview.cmb->setCurrentText("75%");
  preview.cmbExit();
  EXPECT_EQ(preview.cmb->currentText(), "75%");
  preview.resize(700, 900);
  preview.grab().save(artefact("print_preview.png"));

  // A rebuild replaces the preview widget in the layout (the item that held
  // the old one is freed with it): the layout keeps its place count and the
  // new preview shows the same pages.
  const int items = preview.layout()->count();
  preview.setPrinting(&w.printer(), [&w](QPrinter* p) { w.printDocument(p); });
  EXPECT_EQ(preview.layout()->count(), items);
  EXPECT_EQ(preview.pageCount(), pages);
}

TEST_F(ResultsViewTest, ZoomTexts) {
  EXPECT_EQ(parsePreviewZoom("75%")->percent, 75);
  EXPECT_EQ(parsePreviewZoom(" 500 ")->percent, 500);
  EXPECT_EQ(parsePreviewZoom("Page width")->kind, PreviewZoom::PageWidth);
  EXPECT_EQ(parsePreviewZoom("Full page")->kind, PreviewZoom::FullPage);
  for (const char* bad : {"5", "600", "abc", "", "9%"}) EXPECT_FALSE(parsePreviewZoom(bad)) << bad;
  Tfrm_Preview preview;
  preview.cmb->setCurrentText("600");
  preview.cmbExit();
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_EQ(shown.texts[0], "Please enter number from 10 to 500");
}

/// The width in pixels of the white page of a preview picture, measured on
/// the row a third down the picture (the page's white is its widest run).
int pageWidthOnScreen(const QImage& shot) {
  int widest = 0;
  for (int y = shot.height() / 5; y < shot.height() * 4 / 5; y += 7) {
    int run = 0;
    for (int x = 0; x < shot.width(); ++x) {
      run = shot.pixelColor(x, y) == QColor(Qt::white) ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// The zoom box says the zoom the page is shown at: fitted to the window at
// first (well under 100 %), and again after the window changes its size;
// «100%» then shows the page at its own size. The zoom on screen is measured
// on the picture: the page's width in pixels against its width in inches
// times the screen's dots per inch.
TEST_F(ResultsViewTest, TheZoomBoxSaysTheZoomThePageIsShownAt) {
  Tfrm_Results_view w;
  ASSERT_FALSE(w.InitMode_Names_and_Prepare_RVplato(true, rtf, png, "A4P21").empty());
  Tfrm_Preview& preview = w.previewWindow();
  preview.resize(800, 900);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  preview.setPrinting(&w.printer(), [&w](QPrinter* p) { w.printDocument(p); });
  const double pageInches = w.printer().pageLayout().fullRect(QPageLayout::Inch).width();
  const auto shownPercent = [&] {
    QTest::qWait(50);
    QCoreApplication::processEvents();
    return 100.0 * pageWidthOnScreen(preview.rvpp->grab().toImage()) / (pageInches * preview.rvpp->logicalDpiX());
  };
  const auto boxPercent = [&] {
    QString t = preview.cmb->currentText();
    EXPECT_TRUE(t.endsWith('%')) << t.toStdString();
    t.chop(1);
    return t.toInt();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"fitted at first", [] {}},
      {"the window made smaller", [&] { preview.resize(600, 700); }},
      {"«100%» chosen",
       [&] {
         // Room for the whole page's width at its own size.
         preview.resize(1000, 900);
         preview.cmb->setCurrentText("100%");
         preview.cmbExit();
       }},
      {"«50%» chosen",
       [&] {
         preview.cmb->setCurrentText("50%");
         preview.cmbExit();
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const double shown = shownPercent();
    EXPECT_NEAR(boxPercent(), shown, 2.0) << "the page is shown at " << shown << " %";
    if (std::string(step.what) == "fitted at first") {
      EXPECT_LT(shown, 90.0);
    }
  }
  preview.grab().save(artefact("print_preview_zoom.png"));
}

TEST_F(ResultsViewTest, SaveAsCarriesTheEditsIntoTheChosenFormat) {
  Tfrm_Results_view w;
  ASSERT_FALSE(w.InitMode_Names_and_Prepare_RVplato(true, rtf, png, "A4P21").empty());
  QTextCursor c(w.RichViewEdit1->document());
  c.insertText("Правка: ");
  std::string opened;
  w.openDocument = [&](const std::string& f) { opened = f; };
  w.askSaveFile = [&] { return std::pair<std::string, int>{dir.path("saved.rtf"), 2}; };
  w.SaveAs();
  EXPECT_EQ(opened, dir.path("saved.rtf"));
  bool ok = false;
  const auto back = office::readRtf(readAll(dir.path("saved.rtf")), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back.at(0).text, "Правка: Строка протокола 0");
  EXPECT_EQ(back.at(119).text, "Строка протокола 119");
  // A file that cannot be written: the message, the window stays.
  opened.clear();
  w.askSaveFile = [&] { return std::pair<std::string, int>{dir.path("p.rtf/x.docx"), 1}; };
  w.SaveAs();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(shown.texts.back(), "Ошибка сохранения файла: " + dir.path("p.rtf/x.docx"));
}

TEST_F(ResultsViewTest, ResultsDocumentCommand) {
  ReportView pane;
  std::vector<std::string> opened;
  docxDocumentOpener() = [&](const std::string& f) {
    opened.push_back(f);
    return true;
  };
  // An empty pane: nothing written.
  EXPECT_FALSE(Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(pane, OFFICE_KIND_SYSTEM));
  EXPECT_FALSE(std::filesystem::exists(dir.path("p.rtf.docx")));
  EXPECT_TRUE(opened.empty());

  pane.showLines(plainReportLines({"ИТОГ", "строка 2"}, 10));
  // No board: the document without pictures, opened outside.
  std::filesystem::remove(dir.path("p.docx"));
  EXPECT_TRUE(Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(pane, OFFICE_KIND_SYSTEM));
  EXPECT_EQ(opened, std::vector<std::string>{dir.path("p.docx")});
  EXPECT_EQ(runsUiState().frm_Results_view, nullptr);
  EXPECT_EQ(vz::office::testing::runPython(dir, "import docx\nd = docx.Document('" + dir.path("p.docx") +
                                                    "')\nprint(len(d.tables), d.paragraphs[0].text.strip())"),
            "0 ИТОГ");
  // With the board's pictures in the program's own window: a board that
  // the calculation of the report built.
  vz::runs::Begin_Calculation_For_Results();
  pane.showLines(plainReportLines({"ИТОГ", "строка 2"}, 10), vz::runs::currentCalculation());
  vz::runs::Note_Board_Built(vz::runs::KTM_BUILT_BY_CALCULATION);
  boardPicturesWriter() = [&](const std::string& stem) {
    EXPECT_EQ(stem, dir.path("p"));
    auto list = std::make_unique<std::vector<std::string>>();
    for (const std::string& p : png) list->push_back("K1=" + p);
    return list;
  };
  EXPECT_TRUE(Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(pane, OFFICE_KIND_INTERNAL));
  ASSERT_NE(runsUiState().frm_Results_view, nullptr);
  EXPECT_TRUE(runsUiState().frm_Results_view->isVisible());
  // The layout of the program's state, A4P11: one column, one row per picture.
  EXPECT_EQ(vz::office::testing::runPython(dir, "import docx\nd = docx.Document('" + dir.path("p.docx") +
                                                    "')\nprint(len(d.tables[0].rows), len(d.tables[0].columns))"),
            "5 1");
  // The report could not be saved: no document from an older file.
  boardPicturesWriter() = nullptr;
  vz::model::modelState().CURRENT_VORz_Files.ProjectBase = dir.path("p.rtf/q");
  EXPECT_FALSE(Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(pane, OFFICE_KIND_SYSTEM));
}

TEST_F(ResultsViewTest, ResultsDocumentThatNothingOpensIsNamed) {
  ReportView pane;
  pane.showLines(plainReportLines({"ИТОГ", "строка 2"}, 10));
  const std::string docx = dir.path("p.docx");
  struct Case {
    bool opened;
    bool told;
  };
  for (const Case k : {Case{true, false}, Case{false, true}}) {
    shown.texts.clear();
    std::filesystem::remove(docx);
    docxDocumentOpener() = [&](const std::string&) { return k.opened; };
    EXPECT_TRUE(Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(pane, OFFICE_KIND_SYSTEM));
    EXPECT_TRUE(std::filesystem::exists(docx)) << "the document is written either way";
    ASSERT_EQ(shown.texts.size(), k.told ? 1u : 0u);
    if (k.told) {
      EXPECT_NE(shown.texts[0].find(docx), std::string::npos) << shown.texts[0];
      EXPECT_NE(shown.texts[0].find("нет программы, которая открывает DOCX-файлы"), std::string::npos);
    }
  }
  // The desktop's own opener: a desktop that names no program for the type
  // (its query answers nothing) opens nothing and says so.
  const std::string bin = dir.path("bin");
  std::filesystem::create_directories(bin);
  const std::string marker = dir.path("opened.txt");
  for (const char* tool : {"xdg-mime", "xdg-open"}) {
    const std::string script = bin + "/" + tool;
    std::ofstream(script) << "#!/bin/sh\n" << (std::string(tool) == "xdg-open" ? "echo \"$@\" > '" + marker + "'\n" : "");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(openInDesktopApplication(docx));
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no opener was started";
}

TEST_F(ResultsViewTest, OfficeProgramConvertsTheDocumentsWhereInstalled) {
  const char* candidates[] = {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/local/bin/soffice"};
  std::string office;
  for (const char* c : candidates)
    if (std::filesystem::exists(c)) office = c;
  if (office.empty()) GTEST_SKIP() << "LibreOffice is not installed: the ODT and DOCX are not converted to PDF";
  Tfrm_Results_view w;
  const std::string docx = w.InitMode_Names_and_Prepare_RVplato(false, rtf, png, "A4P21");
  ASSERT_FALSE(docx.empty());
  // A profile of its own: office programs started at once by other tests
  // would otherwise share the user's profile and refuse to start.
  const std::string cmd = office + " -env:UserInstallation=file://" + dir.path("lo-profile") +
                          " --headless --convert-to pdf --outdir '" + dir.path("pdf") + "' '" + docx +
                          "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_GE(pdfPages(dir.path("pdf/p.pdf")), 1);
}

// The DOCX of the results window through the office program: every line of
// a result table, as wide as the report writes it, stays on one line of the
// printed page (blanks left out of the comparison: the layout spreads them).
TEST_F(ResultsViewTest, TheDocumentKeepsEveryWideReportLineWholeInTheOfficeProgram) {
  ASSERT_EQ(std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1"), 0)
      << "the office program and pdftotext belong to the test set-up (scripts/test.sh)";
  const std::vector<std::string> rows = {
      "  Операция   Пов. Пов. Размер  Номинал  Верхн.  Нижн.   Квалитет      Zmin      wZ       Zmax   НО Обозн.",
      "     0          1    5 L1      124.000 +0.500  -0.500    14/         1.000    0.400   2.300  -0.500 L1",
      "     5          5    1 L3      122.500  0.000  -0.400    12/         0.500    0.000   1.400  -0.400 L3" +
          std::string(12, ' ') + "*",
  };
  std::ofstream(rtf, std::ios::binary | std::ios::trunc) << office::writeRtf(office::plainRichLines(rows));
  Tfrm_Results_view w;
  const std::string docx = w.InitMode_Names_and_Prepare_RVplato(false, rtf, png, "A4P11");
  ASSERT_FALSE(docx.empty());
  const std::string cmd = "soffice -env:UserInstallation=file://" + dir.path("lo-profile") +
                          " --headless --convert-to pdf --outdir '" + dir.path("lines") + "' '" + docx +
                          "' >/dev/null 2>&1 && pdftotext -layout '" + dir.path("lines/p.pdf") + "' '" +
                          dir.path("lines/p.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto squeezed = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ' && c != '\f') out += c;
    return out;
  };
  std::ifstream in(dir.path("lines/p.txt"));
  std::vector<std::string> got;
  for (std::string l; std::getline(in, l);) got.push_back(squeezed(l));
  for (const std::string& row : rows)
    EXPECT_NE(std::find(got.begin(), got.end(), squeezed(row)), got.end()) << "wrapped: " << row;
}

}  // namespace
}  // namespace vz::runs::ui
