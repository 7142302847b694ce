#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/office/rtf_text.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/office/zip_archive.h"
#include "workbench/os/log.h"
#include "workbench/runs/tests/png_test_support.h"
#include "workbench/shell/batch_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::shell;
using vz::model::modelState;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class BatchDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    modelState().CURRENT_VORz_Files.EXTDir = std::string(VZ_SOURCE_DIR) + "/EXT/";
    vz::model::Init_Options_At_Program_Start();
    project = dir.path("p.VORz");
    std::ofstream(project) << "[OPTIONS]\n";
    vz::model::Set_VORz_ProjectFileNames(project);
    fs::create_directories(modelState().CURRENT_VORz_Files.WorkDir);
  }
  void TearDown() override { vz::model::Reset_VORz_Files_State(); }

  /// The application as the kernel step leaves it: this run's report loaded.
  void withReport(TMain_Application& app, std::vector<std::string> lines) {
    app.RezultMemo = std::make_unique<vz::runs::TRezultMemo>();
    app.RezultMemo->Lines = std::move(lines);
  }

  ScratchDir dir;
  std::string project;
};

TEST_F(BatchDocumentTest, ReportAndPicturesOfTheRunBecomeTheProjectsDocuments) {
  TMain_Application app({});
  const std::vector<std::string> report = {"  ПРОТОКОЛ РАСЧЕТА  {1}", "A  <B> & C\\D", "", "конец"};
  withReport(app, report);
  app.PNGFileList = std::make_unique<std::vector<std::string>>();
  for (int i = 1; i <= 3; ++i) {
    const std::string png = dir.path("p_" + std::to_string(i) + ".png");
    vz::runs::testing::writeTestPng(png, 60, 80);
    app.PNGFileList->push_back("Оп. " + std::to_string(i) + "=" + png);
  }
  ASSERT_TRUE(app.Write_ODT_Rezult_Silence_Mode());

  std::ifstream in(dir.path("p.rtf"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(vz::office::richLineTexts(vz::office::readRtf(ss.str())), report);
  const std::string odt = dir.path("p.odt");
  const std::string content = vz::office::readZipEntry(odt, "content.xml").value_or("");
  EXPECT_EQ(count(content, "<draw:frame "), 3);
  // The project's layout A4P11: one sketch per sheet.
  EXPECT_EQ(count(content, "<table:table "), 3);
  EXPECT_EQ(runPython(dir,
                      "import odf.opendocument as o, zipfile\n"
                      "o.load('" +
                          odt +
                          "')\n"
                          "i = zipfile.ZipFile('" +
                          odt +
                          "').infolist()[0]\n"
                          "print(i.filename, i.compress_type)\n"),
            "mimetype 0");
}

TEST_F(BatchDocumentTest, NoDocumentWithoutThisRunsReportOrWhenTheRtfCannotBeSaved) {
  // No report of this run, or an empty one: an old document must not pass.
  std::ofstream(dir.path("p.rtf")) << "{\\rtf1 old}";
  for (bool empty : {false, true}) {
    TMain_Application app({});
    if (empty) withReport(app, {"", "   "});
    vz::os::LogCapture log;
    EXPECT_FALSE(app.Write_ODT_Rezult_Silence_Mode());
    EXPECT_TRUE(log.contains("Нет протокола расчета этого запуска"));
    EXPECT_FALSE(fs::exists(dir.path("p.odt")));
  }
  // The RTF file cannot be written: the step fails before any document.
  TMain_Application app({});
  withReport(app, {"отчет"});
  modelState().CURRENT_VORz_Files.RTFFile = dir.path("p.rtf/sub/p.rtf");
  fs::remove(dir.path("p.rtf"));
  std::ofstream(dir.path("p.rtf")) << "a file where a folder would be";
  EXPECT_FALSE(app.Write_ODT_Rezult_Silence_Mode());
  EXPECT_FALSE(fs::exists(dir.path("p.odt")));
}

TEST_F(BatchDocumentTest, TheBatchRunFailsWithItsCodeWhenTheDocumentIsNotMade) {
  // The document step after the kernel's: without the report the run ends -70.
  auto& s = batchServices();
  // The kernel runs on the prepared project (the preparation cleans the
  // work files, the report among them, so the kernel writes its own).
  s.loadAndPrepare = [](const std::string&, bool) { return 0; };
  s.execKernel = [](int) { return 0; };
  const std::vector<std::string> params = {"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=1",
                                           "--write-odt-rez-png-silence"};
  int code = 0;
  {
    // A kernel that ended well but wrote no report fails its own step: the
    // document is not even tried.
    TMain_Application app(params);
    EXPECT_EQ(app.Process_Command_Line_Options(), BATCH_EXEC_KERNOD);
    code = app.BatchExitCode;
    EXPECT_NE(app.BatchErrorLine("").find("ядро расчета завершилось без ошибки, но не записало отчет " +
                                          modelState().CURRENT_VORz_Files.ReportFile),
              std::string::npos)
        << app.BatchErrorLine("");
  }
  EXPECT_EQ(code, BATCH_EXEC_KERNOD);
  EXPECT_FALSE(fs::exists(dir.path("p.odt")));
  // With the kernel's report in place the same run writes both files.
  s.execKernel = [](int) {
    std::ofstream(modelState().CURRENT_VORz_Files.ReportFile) << "  RESULT\r\n  line 2\r\n";
    return 0;
  };
  {
    TMain_Application app(params);
    EXPECT_EQ(app.Process_Command_Line_Options(), -1);
    EXPECT_EQ(app.BatchExitCode, 0);
  }
  resetBatchServices();
  EXPECT_TRUE(fs::exists(dir.path("p.rtf")));
  EXPECT_TRUE(fs::exists(dir.path("p.odt")));
}

}  // namespace
