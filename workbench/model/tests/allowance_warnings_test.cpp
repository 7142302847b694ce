#include "workbench/model/allowance_warnings.h"

#include "workbench/os/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vz::model {
namespace {

// The kernel's records name a dimension with its direction's digit and a
// point after the letter ("L0.4", "*L1.12"); its warnings name it without
// them ("L4", "L12"). A name with no such digit stands as it is, however long.
TEST(AllowanceWarnings, ARecordsNameIsTheWarningsNameWithoutItsDirection) {
  const struct {
    const char* record;
    const char* warned;
  } cases[] = {
      {"L0.4", "L4"}, {" *L1.12 ", "L12"}, {"D2.2", "D2"}, {"P0.8", "P8"}, {"L4", "L4"},
      {"L12", "L12"}, {"L123", "L123"},    {"D2.", "D2."}, {"", ""},       {"  *  ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Warned_Dim_Name(c.record), c.warned) << "«" << c.record << "»";
}

// The warnings read from the kernel's error file (866): only W398, W399 and
// W400, each with its name, surfaces in the kernel's order and operation;
// a warning matches a record's dimension of the same name and operation,
// surfaces in that order, a layer surface (+200, +400) as the record's own.
TEST(AllowanceWarnings, AWarningNamesTheRecordOfItsDimensionInTheKernelsOrder) {
  const std::string file =
      std::filesystem::temp_directory_path() / ("vz_allowance_warnings_" + std::to_string(::getpid()) + ".ERR");
  {
    std::ofstream out(file, std::ios::binary);
    const char* lines[] = {
        " W398 Размер L4   (     1 -      5, оп.     5): припуск Z(5/5) меньше заданного: Zmin=1.100",
        " W401 Размер L5   (     1 -      3, оп.     5): другое предупреждение",
        " WR40 Размер L7 (1 - 5, оп. 15) вне допуска",
        " W399 Размер D2   (   202 -      6, оп.    10): припуск",
        " W400 Размер L9   (     3 -    405, оп.    25): припуск",
    };
    for (const char* l : lines) out << os::convertCodePageOr(l, os::CodePage::Utf8, os::CodePage::Cp866) << "\r\n";
  }
  const std::vector<TAllowanceWarning> w = Read_Allowance_Warnings(file);
  std::remove(file.c_str());
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].code, "W398");
  EXPECT_EQ(w[0].name, "L4");
  EXPECT_EQ(w[0].operation, 5);
  EXPECT_EQ(w[0].startSurface, 1);
  EXPECT_EQ(w[0].endSurface, 5);
  EXPECT_EQ(w[1].code, "W399");
  EXPECT_EQ(w[1].name, "D2");
  EXPECT_EQ(w[1].startSurface, 202);
  EXPECT_EQ(w[2].code, "W400");
  EXPECT_EQ(w[2].endSurface, 405);

  const struct {
    const char* name;
    int nop, nr, kr;
    bool named;
  } records[] = {
      {"L0.4", 5, 1, 5, true},    {"L0.4", 5, 5, 1, false},  // surfaces the other way round
      {"L0.4", 10, 1, 5, false},                             // another operation
      {"L0.5", 5, 1, 5, false},                              // another dimension between them
      {"D1.2", 10, 2, 6, true},                              // the record gives 202 as 2
      {"D1.2", 10, 202, 6, true}, {"D1.2", 10, 3, 6, false}, {"L0.9", 25, 3, 5, true}, {"L0.9", 25, 3, 6, false},
  };
  for (const auto& r : records)
    EXPECT_EQ(Allowance_Warning_Names(w, r.name, r.nop, r.nr, r.kr), r.named)
        << r.name << " op " << r.nop << " " << r.nr << "-" << r.kr;
}

}  // namespace
}  // namespace vz::model
