// The dimension record file as the kernel writes it for the part sketch
// (the example shaft's drawing dimensions placed on its sketch) read back by
// the workbench's record-line reader: every record comes back with the
// values that its line holds, taken here from the text by a plain pattern.

#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace vz::model;

const std::filesystem::path kData = VZ_TEST_DATA_DIR;

std::string rawValue(const std::string& line, const std::string& key) {
  const std::regex re("\\(\"" + key + "\" \\. +\"?([^\")]*?)\"? *\\)");
  std::smatch m;
  return std::regex_search(line, m, re) ? m[1].str() : "?";
}

TEST(KernelDimFile, PartSketchRecordsReadBackToTheirValues) {
  const std::string file = (kData / "kernel_part_sketch.DIM").string();
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(file, false), 4);
  for (int i = 1; i <= 4; ++i) {
    const std::string& l = lines[static_cast<std::size_t>(i - 1)];
    const TDimensionAndBienItemSet& r = modelState().DIM_File_Set.at(i);
    SCOPED_TRACE(l);
    EXPECT_EQ(r.NOP, std::stoi(rawValue(l, "NOP")));
    EXPECT_EQ(r.NR, std::stoi(rawValue(l, "NR")));
    EXPECT_EQ(r.KR, std::stoi(rawValue(l, "KR")));
    EXPECT_EQ(r.DIR, std::stoi(rawValue(l, "DIR")));
    EXPECT_EQ(r.DTYPE, std::stoi(rawValue(l, "DTYPE")));
    EXPECT_EQ(r.IDTTRRAW, std::stoi(rawValue(l, "IDTTRRAW")));
    EXPECT_EQ(r.IDTTRRAW, i);
    EXPECT_EQ(r.NOM, rawValue(l, "NOM"));
    EXPECT_EQ(r.HO, rawValue(l, "HO"));
    EXPECT_FLOAT_EQ(r.METRIX, std::stof(rawValue(l, "METRIX")));
    EXPECT_NE(r.METRIX, -11111.0f);
  }
}

}  // namespace
