#include "kernel/tolerance/chain_matrix.h"

#include "kernel/graphs/chain_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/scheme_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vz::kernel::tolerance {
namespace {

class ChainMatrix : public testing::ToleranceTest {
 protected:
  static void design(int d, int s, int e, float p) {
    auto& k = input::TKR_DIMS;
    k.Ik = std::max(k.Ik, d);
    VKH(d) = s;
    VKK(d) = e;
    k.P(d) = p;
    k.KH(d) = 10 * s;
    k.KK(d) = 10 * e;
  }
  static void allowance(int z, int s, int e, float zmin) {
    graphs::IZ = std::max(graphs::IZ, z);
    VZH(z) = s;
    VZK(z) = e;
    graphs::ZMINA(z) = zmin;
    graphs::ZK(z) = 10 * e;
  }
  static std::uintmax_t scratchSize() { return std::filesystem::file_size(tmrScratchPath()); }
};

TEST_F(ChainMatrix, OneMemberInBothOrientations) {
  struct Case {
    int s, e;
    int tmr2;
    float p;
  } cases[] = {{1, 2, -1, 30.0f}, {2, 1, 1, -30.0f}};
  for (const Case& c : cases) {
    clearAll();
    vertices(2);
    techDims({{1, 2}});
    design(1, c.s, c.e, -30.0f);  // the nominal's own sign does not count
    make_TMR_and_write_TMP();
    EXPECT_EQ(scratchSize(), 800u);
    EXPECT_EQ(TMR2(1, 1), c.tmr2);
    EXPECT_FLOAT_EQ(input::TKR_DIMS.P(1), c.p);
    ASSERT_EQ(IKLISTCount, 1);
    EXPECT_EQ(IKLIST(1).number, 1);
    EXPECT_EQ(IKLIST(1).value, 2);  // position IT + d
    read_TMR_TMP();
    EXPECT_FALSE(std::filesystem::exists(tmrScratchPath()));
    EXPECT_EQ(TMR(1, 1), 1) << c.s << "->" << c.e;
  }
}

TEST_F(ChainMatrix, EquationsInVertexOrderAndRowsSumToTheClosingLinks) {
  // Vertices along the axis and a tree 1-2-3-4 of three dimensions.
  const float x[] = {0.0f, 10.0f, 25.0f, 27.5f};
  vertices(4);
  techDims({{1, 2}, {3, 2}, {3, 4}});
  design(1, 1, 3, 25.0f);
  design(2, 1, 2, 10.0f);
  allowance(1, 4, 3, 2.5f);  // backwards: its minimum is negated while the rows are made
  make_TMR_and_write_TMP();
  EXPECT_EQ(scratchSize(), 3u * 800u);
  EXPECT_FLOAT_EQ(graphs::ZMINA(1), 2.5f) << "the minimum is positive again afterwards";
  ASSERT_EQ(IKLISTCount, 2);
  EXPECT_EQ(IKLIST(1).number, 1);
  EXPECT_EQ(IKLIST(1).value, 3 + 2);  // (1,2) before (1,3)
  EXPECT_EQ(IKLIST(2).value, 3 + 1);
  ASSERT_EQ(IZLISTCount, 1);
  EXPECT_EQ(IZLIST(1).number, 3);
  EXPECT_EQ(IZLIST(1).value, 3 + 2 + 1);
  EXPECT_EQ(TMRSIGN(3), -1);
  read_TMR_TMP();
  // |closing link| = sum of TMR(J, I) x length of I, the lengths from the coordinates.
  auto length = [&](int p) { return std::fabs(x[VTK(p) - 1] - x[VTH(p) - 1]); };
  const float closing[] = {10.0f, 25.0f, 2.5f};
  for (int J = 1; J <= 3; ++J) {
    float sum = 0.0f;
    for (int I = 1; I <= 3; ++I) sum += static_cast<float>(TMR(J, I)) * length(I);
    EXPECT_FLOAT_EQ(sum, closing[J - 1]) << "equation " << J;
  }
}

// A direction may have 400 technological dimensions, so 401 vertices and 400
// closing links (100 design dimensions, 300 allowances, the most each list
// takes): the scheme at its limit must be built like a small one. Along the
// path 1-2-...-401 with each closing link across one dimension, equation J
// is closing link J over dimension J alone: TMR is the identity.
TEST_F(ChainMatrix, TheLargestSchemeADirectionTakesGivesOneRowPerDimension) {
  constexpr int IT = 400;
  constexpr int IK = 100;
  vertices(IT + 1);
  std::vector<std::pair<int, int>> path;
  for (int v = 1; v <= IT; ++v) path.emplace_back(v, v + 1);
  techDims(path);
  for (int d = 1; d <= IK; ++d) design(d, d, d + 1, 1.0f);
  for (int z = 1; z <= IT - IK; ++z) allowance(z, IK + z, IK + z + 1, 0.5f);
  ASSERT_NO_THROW(make_TMR_and_write_TMP()) << report();
  EXPECT_TRUE(codes().empty()) << report();
  EXPECT_EQ(scratchSize(), static_cast<std::uintmax_t>(IT) * 800u);
  EXPECT_EQ(IKLISTCount, IK);
  EXPECT_EQ(IZLISTCount, IT - IK);
  for (int J = 1; J <= IT; ++J) EXPECT_EQ(TMRSIGN(J), 1) << J;
  ASSERT_NO_THROW(read_TMR_TMP());
  int offDiagonal = 0;
  for (int J = 1; J <= IT; ++J)
    for (int I = 1; I <= IT; ++I) {
      if (I == J) {
        EXPECT_EQ(TMR(J, I), 1) << J;
      } else if (TMR(J, I) != 0) {
        ++offDiagonal;
      }
    }
  EXPECT_EQ(offDiagonal, 0);
}

TEST_F(ChainMatrix, MissingChainAndShortScratchFile) {
  vertices(3);
  techDims({{1, 2}, {2, 1}});  // vertex 3 joined to nothing
  design(1, 1, 2, 5.0f);
  design(2, 2, 3, 5.0f);
  make_TMR_and_write_TMP();
  EXPECT_EQ(codes(), (std::vector<std::string>{"T331"}));
  EXPECT_NE(report().find("между вершинами 20/0 и 30/0"), std::string::npos) << report();

  // A file with fewer records than equations stops instead of keeping old rows.
  std::filesystem::resize_file(tmrScratchPath(), 800);
  TMR(2, 1) = 7;
  EXPECT_THROW(read_TMR_TMP(), frame::KernelStop);
  EXPECT_NE(report().find("PRRASCEP: Ошибка чтения файла $TMR.TMP"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(tmrScratchPath()));

  // A work directory that cannot take the file stops the writing.
  frame::WorkDir = (dir() / "missing" / "").string();
  EXPECT_THROW(make_TMR_and_write_TMP(), frame::KernelStop);
  EXPECT_NE(report().find("PRRASCEP: Ошибка открытия для записи файла $TMR.TMP"), std::string::npos);

  // Without the file at all the read stops too.
  EXPECT_THROW(read_TMR_TMP(), frame::KernelStop);
  EXPECT_NE(report().find("Ошибка открытия для чтения файла $TMR.TMP"), std::string::npos);
}

TEST_F(ChainMatrix, RunoutPassChainsOfPairsAndRunoutAllowances) {
  frame::Opt.PRINBIEN = 1;
  vertices(3);
  techDims({{1, 2}, {2, 3}});
  design(1, 1, 2, 5.0f);
  allowance(1, 2, 3, 0.3f);
  // Surface 30 is a surface of revolution with a runout: the allowance
  // ending there becomes a runout chain keyed by its last member's row.
  input::IL = 1;
  input::LK(1) = 30;
  input::VL(1) = -1;
  graphs::IKR.DET_RING = 1;
  graphs::IKR.KKH(1) = 10;
  graphs::IKR.KKK(1) = 30;
  make_TMR_and_write_TMP();
  auto& r = graphs::IKR;
  EXPECT_EQ(r.DET_K_wZ, 2);
  EXPECT_EQ(r.KKK(2), 0);
  EXPECT_EQ(r.KKH(2), 102);
  std::vector<int> dopUr;
  for (int i = 1; i <= r.DopUrEnd; ++i) dopUr.push_back(r.DopUr(i));
  EXPECT_EQ(dopUr, (std::vector<int>{2, 1, -1, 2, -1}));
  EXPECT_FLOAT_EQ(PositionRunoutMark(2 + 1 + 1), 0.0f);
  read_TMR_TMP();
}

}  // namespace
}  // namespace vz::kernel::tolerance
