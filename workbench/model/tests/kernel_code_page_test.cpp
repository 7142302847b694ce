// The kernel writes its dimension record file in code page 866; the
// workbench's own record files (the board's swap files) are UTF-8, and both
// are read by one reader. A CAD file name or a dimension name in Cyrillic
// must reach the model as the same UTF-8 text whichever of them it came
// from. The bytes are spelled out by hand: "Вал.dwg" is 82 A0 AB in 866 and
// D0 92 D0 B0 D0 BB in UTF-8; "Т12" is 92 in 866 and D0 A2 in UTF-8.

#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace vz::model;

// A drawing record line as the kernel writes it (its pairs, its widths).
std::string kernelLine(const std::string& dname, const std::string& dwgname, int row) {
  return "  ((\"NOP\" .   -1000 )(\"DNAME\" . \"" + dname +
         "\"            )(\"DTYPE\" .       3 )(\"BIENBASE\" .  -11111 )(\"BIENVALUE\" .     0.000)(\"NR\" .       1 )"
         "(\"KR\" .       5 )(\"DIR\" .            0 )(\"NOM\" . \"120.000\"     )(\"ZNAK\" .       1 )(\"BO\" . "
         "\"\"          )(\"HO\" . \"-0.200\"    )(\"IT\" . \"\"          )(\"SEQNO\" .       0 )(\"TMAR\" .       1 )"
         "(\"ZMIN\" . \"\"          )(\"METRIX\" .      -19.2)(\"ABSMETRIX\" .      -19.2)(\"DIMPREFIXED\" .       0 )"
         "(\"DWGNAME\" . \"" +
         dwgname + "\")(\"IDTTRRAW\" .       " + std::to_string(row) +
         " )(\"CMD\" .       2 )(\"MOD\" . CONTOUR)(\"GARANTGAUSS\" .    100)(\"GARANTMINMAX\" .    100))";
}

TEST(KernelCodePage, CyrillicOfTheKernelsRecordFileAndOfTheWorkbenchsReadAlike) {
  const std::string valUtf8 = "\xD0\x92\xD0\xB0\xD0\xBB.dwg";
  const std::string val866 = "\x82\xA0\xAB.dwg";
  const std::string teUtf8 =
      "\xD0\xA2"
      "12";
  const std::string te866 =
      "\x92"
      "12";
  // «раб.dwg» in 866 is E0 A0 A1, which is UTF-8 as well (one character
  // U+0821); «№» is E2 84 96 in UTF-8.
  const std::string rabUtf8 = "\xD1\x80\xD0\xB0\xD0\xB1.dwg", rab866 = "\xE0\xA0\xA1.dwg";
  const std::string numberSign = "\xE2\x84\x96" "5.dwg";
  struct Case {
    const char* what;
    std::string dname, dwgname;
    std::string wantDname, wantDwgname;
  };
  const Case cases[] = {
      {"the kernel's file, code page 866", te866, val866, teUtf8, valUtf8},
      {"the workbench's file, UTF-8", teUtf8, valUtf8, teUtf8, valUtf8},
      {"the kernel's file, a name whose bytes are UTF-8 too", "A12", rab866, "A12", rabUtf8},
      {"the workbench's file, a sign of three bytes", teUtf8, numberSign, teUtf8, numberSign},
  };
  const auto file = std::filesystem::temp_directory_path() / ("vz_kernel_cp_" + std::to_string(::getpid()) + ".DIM");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetModelState();
    std::ofstream(file, std::ios::binary) << kernelLine(c.dname, c.dwgname, 1) << "\n"
                                          << kernelLine("L2", "plain.dwg", 2) << "\n";
    ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(file.string(), false), 2);
    const auto& first = modelState().DIM_File_Set.at(1);
    EXPECT_EQ(first.DWGNAME.str(), c.wantDwgname);
    EXPECT_EQ(first.DNAME.str(), c.wantDname);
    EXPECT_EQ(first.NOM.str(), "120.000");
    EXPECT_EQ(first.HO.str(), "-0.200");
    const auto& second = modelState().DIM_File_Set.at(2);
    EXPECT_EQ(second.DWGNAME.str(), "plain.dwg");
    EXPECT_EQ(second.DNAME.str(), "L2");
    EXPECT_EQ(second.IDTTRRAW, 2);
  }
  std::filesystem::remove(file);
  resetModelState();
}

}  // namespace
