// The reals of the kernel's options file: a text the kernel would read as
// another number than the table reads goes in the shortest form the kernel
// reads as the table's number; every other text as written. The expected
// forms are worked by hand from the kernel's reading: a text without "." gets
// ".0" after it, only 20 characters count and 19 of them are read.

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::model {
namespace {

struct KernelText {
  const char* written;
  const char* kernel;
};

const KernelText kKernelTexts[] = {
    // An exponent without a point is no number to the kernel ("12e-1.0").
    {"12e-1", "1.2"},
    {"25e-1", "2.5"},
    {"120e-2", "1.2"},
    {"50e-1", "5"},  // "5" reads as "5.0"
    {"+12E-1", "1.2"},
    {"-5e-1", "-0.5"},
    {"1E1", "10"},
    {"5e-2", "0.05"},
    // "1e-05" is unreadable, "0.00001" one longer than the exponent form.
    {"1e-5", "1.0e-5"},
    // The plain digits are longer than the 20 characters the kernel reads.
    {"1e30", "1.0e30"},
    {"1e-30", "1.0e-30"},
    // 20 characters without a point: the kernel reads 19 zeros.
    {"00000000000000000001.5", "1.5"},
    // Read by the kernel as the table reads them: as written.
    {"1.0", "1.0"},
    {"0.50", "0.50"},
    {"1", "1"},
    {"1.25", "1.25"},
    {"1.2e0", "1.2e0"},
    {"1.5E-1", "1.5E-1"},
    {".5", ".5"},
    {"5.", "5."},
    {"-0.5", "-0.5"},
    // Cut to 19 characters by the kernel, the same float all the same.
    {"1.23456789012345678901", "1.23456789012345678901"},
    // No number to the table: its load settles these, the writer leaves them.
    {"", ""},
    {"abc", "abc"},
    {"1,3", "1,3"},
    {"*", "*"},
};

TEST(KernelRealOptionText, EachTextGoesAsTheKernelReadsTheTablesNumber) {
  for (const KernelText& c : kKernelTexts) EXPECT_EQ(kernelRealOptionText(c.written), c.kernel) << c.written;
}

class KernelOptionTextsTest : public testing::ProjectDirTest {
 protected:
  KernelOptionTextsTest() : ProjectDirTest("vz_kernel_opt_texts_") {}
  void SetUp() override {
    ProjectDirTest::SetUp();
    Reset_Options_State();
  }
  void TearDown() override {
    Reset_Options_State();
    ProjectDirTest::TearDown();
  }
};

// A project's reals written with an exponent and no point: the load takes
// them as written without a word, the kernel's options file gets the form it
// reads as the same numbers, and the project saved again keeps the texts.
TEST_F(KernelOptionTextsTest, TheKernelGetsItsFormTheProjectKeepsTheText) {
  Init_Options_At_Program_Start();
  const std::string f = path("p.VORz");
  put(f,
      "[OPTIONS]\nZKPR=12e-1\nPOGR=50e-1\nBIEN_DET_VALUE=5e-1\nBIEN_ZAG_VALUE=1.0\nLGAUSS=5\n"
      "[NOVARIL-TM]\nDIM_TXT=25e-1\n[GRID_GSURF]\ncw0=40\n");
  vz::os::LogCapture log;
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
  ASSERT_EQ(Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t), 6);
  EXPECT_TRUE(Last_Options_Load_Report().empty());
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find("{WARN}"), std::string::npos) << l;
  EXPECT_EQ(Get_Option_Record("OPTIONS", "ZKPR", t).Value, "12e-1");

  const std::string opt = path("VORTENA.OPT");
  ASSERT_TRUE(Write_Options_To_Ini_File(opt, t));
  const std::string kernel = slurp(opt);
  for (const char* line : {"\nZKPR=1.2\n", "\nPOGR=5\n", "\nBIEN_DET_VALUE=0.5\n", "\nBIEN_ZAG_VALUE=1.0\n",
                           "\nLGAUSS=5\n", "\nDIM_TXT=2.5\n"})
    EXPECT_NE(kernel.find(line), std::string::npos) << line << kernel;
  // In its place: the order of the options is the table's.
  EXPECT_LT(kernel.find("\nLGAUSS=5\n"), kernel.find("\nZKPR=1.2\n"));
  EXPECT_LT(kernel.find("\nZKPR=1.2\n"), kernel.find("\nPOGR=5\n"));
  EXPECT_EQ(Get_Option_Record("OPTIONS", "ZKPR", t).Value, "12e-1");

  auto out = TVORz_IniFile::CreateForWrite(f);
  ASSERT_TRUE(out);
  Save_Options_To_Ini(*out, t);
  Close_VORz_IniFile(out);
  const std::string project = slurp(f);
  for (const char* line : {"\nZKPR=12e-1\n", "\nPOGR=50e-1\n", "\nBIEN_DET_VALUE=5e-1\n", "\nDIM_TXT=25e-1\n"})
    EXPECT_NE(project.find(line), std::string::npos) << line << project;
}

}  // namespace
}  // namespace vz::model
