// The deviations of a control-card row given by hand, end to end: the first
// control row of fixtures/shaft_card_sides.VORz (operation 15, 1 - 5, row 11
// of the technology table) gets the nominal 120 and the deviations of each
// case, and the README's batch line prepares and runs the kernel on it.
// The kernel takes a row's deviations when both are 0, or when the upper one
// lies above the lower one and neither is beyond 61; any other pair stops
// the run with T213, which names the lower deviation first, then the upper
// one, and the cell of the upper deviation: row 11, column 7 ("ВО"). The
// batch then ends with the kernel step's code 40.

#include "card_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using vz::card_e2e::readFile;

constexpr const char* kFirstControlRow = "015K, 1,      ,      , 1    , 5    , *    ,      ,      ,";

TEST(CardDeviations, AControlRowsDeviationsStopTheRunWithT213AtTheirCell) {
  const struct {
    const char *upper, *lower;
    int status;
    const char* said;  // the kernel's words after "Ошибка ядра ", "" for none
  } cases[] = {
      {"0.1", "0.1", 40, "T213: T213 Размер 1 - 5 (оп. 15): недопустимые отклонения 0.1000 / 0.1000."},
      {"-0.1", "-0.1", 40, "T213: T213 Размер 1 - 5 (оп. 15): недопустимые отклонения -0.1000 / -0.1000."},
      {"0.1", "0.2", 40, "T213: T213 Размер 1 - 5 (оп. 15): недопустимые отклонения 0.2000 / 0.1000."},
      {"0", "0.1", 40, "T213: T213 Размер 1 - 5 (оп. 15): недопустимые отклонения 0.1000 / 0.0000."},
      {"0", "0", 0, ""},
      {"0.1", "-0.1", 0, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.upper) + " / " + c.lower);
    const fs::path base =
        vz::card_e2e::freshFolder("vz_card_deviations_" + std::to_string(++n) + "_", "shaft_card_sides.VORz");
    std::string project = readFile(base / "P.VORz");
    const std::size_t at = project.find(kFirstControlRow);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, std::string(kFirstControlRow).size(),
                    std::string("015K, 1,      ,      , 1    , 5    , 120  , ") + c.upper + " , " + c.lower + " ,");
    std::ofstream(base / "P.VORz", std::ios::binary | std::ios::trunc) << project;
    const int status = vz::card_e2e::prepareAndRun(base);
    const std::string out = readFile(base / "wb.out");
    EXPECT_EQ(status, c.status) << out;
    if (*c.said) {
      const std::string line = "vortena-z: ошибка шага --exec-kernod-silence (код завершения 40): Ошибка ядра " +
                               std::string(c.said) + " [таблица технологических размеров, строка 11, колонка 7]";
      EXPECT_NE(out.find(line), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("T213"), std::string::npos) << out;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(base);
  }
}

}  // namespace
