// Between the runout pre-pass and the directions the main program clears
// the technology table's grade-letter positions and grades, which the
// pre-pass filled from its own runout lines, and the count of the contour's
// per-direction surface lists. A part with runouts in both of its directions
// (radial 2 - 4 and face 2 - 5) is run in this process three times: with the
// kernel's own clearing, with the clearing done by the test itself (every
// entry set to 0 one by one), and with no clearing. The first two must leave
// the same files, byte for byte; the pre-pass must have left values there
// for the case to mean anything.
#include "kernel/composition_root.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/kernel_main.h"
#include "kernel/input/technology_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
namespace in = vz::kernel::input;

namespace {

const fs::path kFixture = fs::path(VZ_TEST_DATA_DIR) / "runout_two_directions";
const std::string kProgram = std::string(VZ_BIN_DIR) + "/kernodLIN.exe";

using Files = std::map<std::string, std::string>;

// The run's date and duration are the only fields that may differ.
std::string withoutClock(std::string text) {
  static const std::string kMarks[] = {"\x82\xE0\xA5\xAC\xEF \xE0\xA0\xE1\xE7\xA5\xE2\xA0:",  // "Время расчета:"
                                       "\x90\xA0\xE1\xE7\xA5\xE2 \xA7\xA0\xAA\xAE\xAD\xE7\xA5\xAD"};  // "Расчет закончен"
  for (const std::string& mark : kMarks)
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
      for (std::size_t k = at; k < text.size() && text[k] != '\n'; ++k)
        if (std::isdigit(static_cast<unsigned char>(text[k]))) text[k] = '#';
  return text;
}

Files filesOf(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    files[e.path().filename().string()] = withoutClock(std::string(std::istreambuf_iterator<char>(f), {}));
  }
  return files;
}

// What the tables hold when the main program is about to clear them.
struct Before {
  int savedDirCount = 0;
  int nonZeroNL = 0;
  int nonZeroKT = 0;
};

Before look() {
  Before b;
  b.savedDirCount = vz::kernel::contour::savedDirCount;
  for (int i = 0; i <= in::kTtrNlCapacity; ++i) b.nonZeroNL += in::TTR_DIMS.NL(i) != 0;
  for (int i = 0; i <= in::kTtrColumnCapacity; ++i) b.nonZeroKT += in::TTR_DIMS.KT(i) != 0;
  return b;
}

void zeroByHand() {
  for (int i = 0; i <= in::kTtrNlCapacity; ++i) in::TTR_DIMS.NL(i) = 0;
  for (int i = 0; i <= in::kTtrColumnCapacity; ++i) in::TTR_DIMS.KT(i) = 0;
  vz::kernel::contour::savedDirCount = 0;
}

enum class Clearing { Kernel, ByTest, None };

class LoopTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("vz_loop_tables_" + std::to_string(getpid()));
    fs::remove_all(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // One run in a fresh copy of the fixture at the same path (the files may name it).
  Files run(Clearing clearing, Before& before, Before& after, int& status) {
    const fs::path work = m_root / "work";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(kFixture, work);
    vz::kernel::KernelComposition c = vz::kernel::kernelComposition();
    const auto realServices = c.services;
    c.services = [&, realServices] {
      vz::kernel::frame::KernelServices s = realServices();
      const std::function<void()> kernels = s.clearLoopTables;
      s.clearLoopTables = [&, kernels] {
        before = look();
        if (clearing == Clearing::Kernel) kernels();
        else if (clearing == Clearing::ByTest) zeroByHand();
        after = look();
      };
      return s;
    };
    std::string program = kProgram, workArg = work.string(), report = "REZ.TXT";
    std::vector<char*> argv{program.data(), workArg.data(), report.data()};
    status = vz::kernel::kernel_entry(static_cast<int>(argv.size()), argv.data(), c) & 0xff;
    return filesOf(work);
  }
  fs::path m_root;
};

TEST_F(LoopTablesTest, DirectionsStartFromTablesClearedAfterTheRunoutPrePass) {
  Before before, after, byTestBefore, byTestAfter, noneBefore, noneAfter;
  int status = -1, byTestStatus = -1, noneStatus = -1;
  const Files kernel = run(Clearing::Kernel, before, after, status);
  const Files byTest = run(Clearing::ByTest, byTestBefore, byTestAfter, byTestStatus);
  const Files none = run(Clearing::None, noneBefore, noneAfter, noneStatus);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(byTestStatus, 0);
  ASSERT_TRUE(kernel.count("REZ.TXT"));
  // The pre-pass ran to its end and left its lines' grades behind.
  EXPECT_NE(kernel.at("REZ.TXT").find("\xA7\xA0\xAA\xAE\xAD\xE7\xA5\xAD"), std::string::npos);  // "закончен"
  EXPECT_GT(before.nonZeroKT, 0);
  // The kernel's clearing leaves nothing of them.
  EXPECT_EQ(after.savedDirCount, 0);
  EXPECT_EQ(after.nonZeroNL, 0);
  EXPECT_EQ(after.nonZeroKT, 0);
  // The same files as after the test's own clearing.
  std::vector<std::string> names, byTestNames;
  for (const auto& [name, text] : kernel) names.push_back(name);
  for (const auto& [name, text] : byTest) byTestNames.push_back(name);
  EXPECT_EQ(names, byTestNames);
  for (const auto& [name, text] : byTest) {
    auto it = kernel.find(name);
    if (it != kernel.end()) {
      EXPECT_EQ(it->second, text) << name;
    }
  }
  // Without the clearing the pre-pass's values are still there when the
  // first direction starts.
  EXPECT_GT(noneAfter.nonZeroKT, 0);
  (void)none;  // on this part the directions overwrite every entry they read: the files are the same
}

}  // namespace
