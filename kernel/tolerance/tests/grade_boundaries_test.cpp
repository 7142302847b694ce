// The tolerance the assignment gives its most constrained dimension, at
// every boundary of the series it rounds to: each series value itself, just
// inside the error band below it (0.4 % below, with POGR 0.5 %), just
// outside it (0.6 % below) and just above it (0.3 % above); below the first
// and above the last value tried. Under each setting of the rounding:
//   APROXDOP = 1  through the grades NCI..KON (KON 17 for ISO, 11 for OCT;
//                 NCI = grade - KON, at least 4), each value divided by the
//                 dimension's coefficient;
//   APROXDOP = 0  the candidate itself up to grade 11, the table value of
//                 its grade for the coarser grades (undivided);
//   runout pass   the neighbours in the runout tolerance series.
// The expected value comes from the series written here and the rounding
// rule worked out in double: the neighbours lo <= TR < hi; hi when
// TR x (1 + POGR/100) reaches it, else lo; and the ends of the series as
// the rules give them (W414 at the first grade tried, W413 at the last).

#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

// The test's grade series, grades 1..17 (index 0 unused).
constexpr std::array<float, 18> kGrades = {0.0f,  0.002f, 0.003f, 0.005f, 0.010f, 0.016f, 0.025f, 0.040f, 0.063f,
                                           0.10f, 0.16f,  0.25f,  0.40f,  0.63f,  1.0f,   1.6f,   2.5f,   4.0f};
// The runout tolerance series of the reference data.
constexpr std::array<double, 44> kRunoutSeries = {
    0.0004, 0.0005, 0.0006, 0.0008, 0.001, 0.0012, 0.0016, 0.002, 0.0025, 0.003, 0.004, 0.005, 0.006, 0.008, 0.01,
    0.012,  0.016,  0.02,   0.025,  0.03,  0.04,   0.05,   0.06,  0.08,   0.1,   0.12,  0.16,  0.2,   0.25,  0.3,
    0.4,    0.5,    0.6,    0.8,    1.0,   1.2,    1.6,    2.0,   3.0,    4.0,   5.0,   6.0,   8.0,   10.0};
constexpr double kBand = 1.005;  // 1 + POGR / 100 with POGR 0.5

struct Want {
  double tol;
  std::string warning;  ///< "" none, "W413", "W414"
};

/// Rounding through the grades NCI..KON of the series divided by c.
Want throughGrades(double TR, int NCI, int KON, double c) {
  auto g = [c](int k) { return static_cast<double>(kGrades[static_cast<std::size_t>(k)]) / c; };
  if (TR < g(NCI)) return {g(NCI), "W414"};  // the series starts above the candidate
  int k = NCI;
  while (k < KON && g(k + 1) <= TR) ++k;
  if (k == KON) return {g(KON), "W413"};    // the whole series lies at or below it
  if (k + 1 == KON) return {g(k), "W413"};  // the value above is the last grade: never taken
  return {TR * kBand >= g(k + 1) ? g(k + 1) : g(k), ""};
}

/// The grade of a tolerance, as the test's reference tables give it: the
/// finest grade whose value is not below it (the coarsest one above all).
int gradeOf(double TR) {
  for (int k = 1; k <= 17; ++k)
    if (static_cast<double>(kGrades[static_cast<std::size_t>(k)]) >= TR) return k;
  return 17;
}

/// Without rounding: TR up to grade 11, the grade's value above it, or 95 %
/// of that value when the value lies beyond the band.
Want ownGrade(double TR) {
  const int k = gradeOf(TR);
  if (k <= 11) return {TR, ""};
  const double v = kGrades[static_cast<std::size_t>(k)];
  return {TR * kBand < v ? 0.95 * v : v, ""};
}

Want runoutSeries(double TR) {
  if (TR < kRunoutSeries.front()) return {kRunoutSeries.front(), ""};
  if (TR > kRunoutSeries.back()) return {kRunoutSeries.back(), ""};
  for (std::size_t i = 0; i + 1 < kRunoutSeries.size(); ++i)
    if (kRunoutSeries[i] <= TR && TR <= kRunoutSeries[i + 1])
      return {TR * kBand < kRunoutSeries[i + 1] ? kRunoutSeries[i] : kRunoutSeries[i + 1], ""};
  return {-1.0, "?"};
}

/// The candidates around a series value v.
std::vector<float> around(double v) {
  return {static_cast<float>(v), static_cast<float>(v * 0.996), static_cast<float>(v * 0.994),
          static_cast<float>(v * 1.003)};
}

class GradeBoundaries : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    gradeToleranceLookup = [](int& status, int grade, float, int, bool) {
      status = 0;
      return kGrades[static_cast<std::size_t>(std::clamp(grade, 1, 17))];
    };
    gradeOfToleranceLookup = [](int& status, float, float tolerance) {
      status = 0;
      return gradeOf(tolerance);
    };
  }
  /// Dimension 1 (grade KT, coefficient c) and dimension 2, both members of
  /// equation 1; dimension 1 alone in equation 2. TR = 1 x KPR(1).
  void oneRound(int members, int KT, float c, float TR) {
    log.clear();
    auto& t = input::TTR_DIMS;
    t.NTTR = 2;
    for (int I = 1; I <= 2; ++I) {
      t.NOP(I) = 10 * I;
      t.TH(I) = I;
      t.TK(I) = I + 1;
      t.TTR(I) = I;
      LAMI(I) = kMemberDispersion;
      TexNom(I) = 20.0f;
      DOPSTATE(I) = kStateFree;
      TMR(1, I) = 0;
      TMR(2, I) = 0;
    }
    designDims({{1, 2}, {2, 3}});  // the closing links of the two equations
    IKLIST(1) = {1, 3};
    IKLIST(2) = {2, 4};
    IKLISTCount = 2;
    t.KT(1) = KT;
    t.KPR(1) = c;
    t.KPR(2) = 1.0f;
    TMR(1, 1) = 1;
    TMR(1, 2) = members == 2 ? 1 : 0;
    TexDop(1) = 1.0f;  // so that TR = KPR(1) exactly
    TexDop(2) = 0.01f;
    KPR(1) = TR;
    TDNNN03(LAMS, KPR, 1, DOPSTATE, 1);
  }
  std::string warnings() const {
    std::string w;
    for (const std::string& c : codes())
      if (c == "W413" || c == "W414") w += c;
    return w;
  }
};

TEST_F(GradeBoundaries, RoundingThroughTheGrades) {
  frame::Opt.APROXDOP = 1;
  frame::Opt.POGR = 0.5f;
  frame::Opt.ZKPR = 1e6f;
  struct Setting {
    int iso;  ///< ISO_OCT
    int KT;   ///< grade of the dimension
    int NCI;  ///< first grade tried: KT - KON, at least 4
    float c;  ///< coefficient of the dimension
  } settings[] = {
      {1, 0, 4, 1.0f},  {1, 20, 4, 1.0f}, {1, 21, 4, 1.0f}, {1, 22, 5, 1.0f},
      {1, 23, 6, 2.0f}, {2, 0, 4, 1.0f},  {2, 16, 5, 1.0f}, {2, 15, 4, 2.0f},
  };
  for (const Setting& s : settings) {
    frame::Opt.ISO_OCT = s.iso;
    const int KON = s.iso == 1 ? 17 : 11;
    std::vector<float> candidates;
    for (int k = s.NCI; k <= KON; ++k)
      for (float v : around(kGrades[static_cast<std::size_t>(k)] / s.c)) candidates.push_back(v);
    candidates.push_back(kGrades[static_cast<std::size_t>(s.NCI)] / s.c * 0.5f);  // below the first grade tried
    candidates.push_back(kGrades[static_cast<std::size_t>(KON)] / s.c * 1.5f);    // above the last
    for (float TR : candidates) {
      const Want want = throughGrades(TR, s.NCI, KON, s.c);
      oneRound(2, s.KT, s.c, TR);
      std::ostringstream name;
      name << "ISO_OCT " << s.iso << " KT " << s.KT << " coefficient " << s.c << " TR " << TR;
      EXPECT_NEAR(TexDop(1), want.tol, 1e-6 * want.tol) << name.str();
      EXPECT_EQ(warnings(), want.warning) << name.str();
      EXPECT_EQ(DOPSTATE(1), kStateAssigned) << name.str();
    }
  }
}

// A size too near zero for the tables (the look-up's own warning, status
// kFinddopNearZero) ends the series where it is met. W414 names a first
// grade whose value lies above the candidate, W413 a last grade reached: a
// series that ends at its very first look-up reached no grade, so neither
// is given.
TEST_F(GradeBoundaries, ASeriesEndedAtItsFirstLookUpNamesNoGrade) {
  frame::Opt.APROXDOP = 1;
  frame::Opt.POGR = 0.5f;
  frame::Opt.ZKPR = 1e6f;
  frame::Opt.ISO_OCT = 1;
  gradeToleranceLookup = [](int& status, int, float, int, bool) {
    status = input::kFinddopNearZero;
    return 0.0f;
  };
  for (float TR : {0.001f, 0.5f, 10.0f}) {
    oneRound(2, 0, 1.0f, TR);
    EXPECT_EQ(warnings(), "") << "TR " << TR;
    EXPECT_EQ(DOPSTATE(1), kStateAssigned) << "TR " << TR;
  }
}

TEST_F(GradeBoundaries, OwnGradeWithoutRounding) {
  frame::Opt.APROXDOP = 0;
  frame::Opt.POGR = 0.5f;
  frame::Opt.ZKPR = 1e6f;
  for (int iso : {1, 2}) {
    frame::Opt.ISO_OCT = iso;
    for (float c : {1.0f, 2.0f}) {  // the table value is not divided by the coefficient here
      std::vector<float> candidates;
      for (int k = 9; k <= 17; ++k)
        for (float v : around(kGrades[static_cast<std::size_t>(k)])) candidates.push_back(v);
      candidates.push_back(6.0f);  // beyond the coarsest grade
      for (float TR : candidates) {
        const Want want = ownGrade(TR);
        oneRound(2, 14, c, TR);
        std::ostringstream name;
        name << "ISO_OCT " << iso << " coefficient " << c << " TR " << TR << " grade " << gradeOf(TR);
        EXPECT_NEAR(TexDop(1), want.tol, 1e-6 * want.tol) << name.str();
        EXPECT_EQ(warnings(), "") << name.str();
      }
    }
  }
}

// A candidate whose band reaches the value above it exactly takes that
// value. With POGR 25 the band is 1.25, and 2.0 x 1.25 is 2.5, grade 16 of
// the series, all three exact in binary: the value is 2.5 both through the
// grades and by the own grade, not the one below (1.6) nor 95 % of it.
TEST_F(GradeBoundaries, ABandReachingTheValueAboveExactlyTakesIt) {
  frame::Opt.POGR = 25.0f;
  frame::Opt.ZKPR = 1e6f;
  frame::Opt.ISO_OCT = 1;
  for (int aprox : {0, 1}) {
    frame::Opt.APROXDOP = aprox;
    oneRound(2, 14, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(TexDop(1), 2.5f) << "APROXDOP " << aprox;
    EXPECT_EQ(warnings(), "") << "APROXDOP " << aprox;
  }
}

TEST_F(GradeBoundaries, RunoutPassRoundsToTheRunoutSeries) {
  frame::Opt.PRINBIEN = 1;
  frame::Opt.POGR = 0.5f;
  frame::Opt.ZKPR = 1e6f;
  for (int aproxdop : {0, 1}) {  // the runout series whatever the rounding setting
    frame::Opt.APROXDOP = aproxdop;
    std::vector<float> candidates{0.0003f, 12.0f};
    for (double v : kRunoutSeries)
      for (float x : around(v)) candidates.push_back(x);
    for (float TR : candidates) {
      const Want want = runoutSeries(TR);
      oneRound(2, 7, 1.0f, TR);
      EXPECT_NEAR(TexDop(1), want.tol, 1e-6 * want.tol) << "APROXDOP " << aproxdop << " TR " << TR;
    }
  }
}

// A critical chain of one member outside the runout pass takes the candidate
// itself whatever the rounding setting: no series value is looked at.
TEST_F(GradeBoundaries, OneMemberChainKeepsTheCandidate) {
  frame::Opt.POGR = 0.5f;
  frame::Opt.ZKPR = 1e6f;
  for (int aproxdop : {0, 1})
    for (float TR : {0.0125f, 0.16f, 0.159f, 1.3f}) {
      frame::Opt.APROXDOP = aproxdop;
      oneRound(1, 0, 1.0f, TR);
      EXPECT_FLOAT_EQ(TexDop(1), TR) << "APROXDOP " << aproxdop;
      EXPECT_EQ(warnings(), "");
    }
}

}  // namespace
}  // namespace vz::kernel::tolerance
