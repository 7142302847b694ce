#include "kernel/tolerance/closing_links.h"

#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_check.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_sums.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

// A grade series of the test's own: grade 4 is 0.010, 5 is 0.016, 6 is 0.025.
constexpr std::array<float, 18> kSeries = {0.0f,  0.004f, 0.006f, 0.008f, 0.010f, 0.016f, 0.025f, 0.040f, 0.063f,
                                           0.10f, 0.16f,  0.25f,  0.40f,  0.63f,  1.0f,   1.6f,   2.5f,   4.0f};

class ClosingLinks : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    gradeToleranceLookup = [](int& status, int grade, float, int, bool) {
      status = 0;
      return kSeries[static_cast<std::size_t>(std::clamp(grade, 1, 17))];
    };
  }
  // IT technological dimensions of operations 10, 20, ...; equation 1 closed
  // by design dimension 1 (surfaces 5-9, drawing row 7).
  static void direction(int IT) {
    std::vector<std::pair<int, int>> ends;
    for (int p = 1; p <= IT; ++p) ends.push_back({p, p + 1});
    techDims(ends);
    designDims({{5, 9}});
    input::TKR_DIMS.TKRROW(1) = 7;
    IKLIST(1) = {1, IT + 1};
    IKLISTCount = 1;
    for (int J = 2; J <= IT; ++J) IZLIST(J - 1) = {J, IT + 1 + (J - 1)};
    IZLISTCount = IT - 1;
    graphs::IZ = IT - 1;
    for (int I = 1; I <= IT; ++I) LAMI(I) = kMemberDispersion;
  }
  static void member(int J, int I, float tol, int state) {
    TMR(J, I) = 1;
    TexDop(I) = tol;
    TexNom(I) = 20.0f;
    DOPSTATE(I) = state;
  }
  std::vector<std::string> addList(int rows) const {
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r)
      v.emplace_back(frame::trimRight(frame::AddListForERROUT[static_cast<std::size_t>(r)]));
    return v;
  }
  std::vector<int> members;
};

// ---- grade assignment

TEST_F(ClosingLinks, GradeToleranceRoundsToTheNeighbourWithinTheErrorBand) {
  direction(2);
  member(1, 1, 0.010f, kStateFree);
  member(1, 2, 0.010f, kStateFree);
  frame::Opt.ZKPR = 3.0f;
  struct Case {
    float factor, expected;
  } cases[] = {{2.0f, 0.016f}, {2.49f, 0.025f}};
  for (const Case& c : cases) {
    TexDop(1) = 0.010f;
    KPR(1) = c.factor;
    TDNNN03(LAMS, KPR, 1, DOPSTATE, 1);
    EXPECT_FLOAT_EQ(TexDop(1), c.expected) << "TR = " << 0.010f * c.factor;
    EXPECT_EQ(DOPSTATE(1), kStateAssigned);
  }
}

TEST_F(ClosingLinks, WideningIsLimitedByTheLargestFactor) {
  direction(2);
  member(1, 1, 0.010f, kStateFree);  // the critical equation has one member: TR itself
  KPR(1) = 1.5f;
  struct Case {
    float zkpr, expected;
  } cases[] = {{1.0f, 0.010f}, {2.0f, 0.015f}};
  for (const Case& c : cases) {
    frame::Opt.ZKPR = c.zkpr;
    TexDop(1) = 0.010f;
    TDNNN03(LAMS, KPR, 1, DOPSTATE, 1);
    EXPECT_FLOAT_EQ(TexDop(1), c.expected) << c.zkpr;
  }
}

// The held links of a chain can take the whole tolerance of its closing
// link: the free link is then left with none. Without the rounding through
// the grades nothing else says so, since the closing link is met exactly.
TEST_F(ClosingLinks, FreeLinkLeftWithoutToleranceIsReported) {
  struct Case {
    float held;         // given tolerance of the held link
    int aproxdop;       // rounding through the grades
    bool reported;      // W411 expected
    float expected;     // tolerance of the free link afterwards
    const char* shown;  // the tolerance as the message gives it
    float kind = 1.0f;  // kind factor of the free link: 2 for a diameter
  } cases[] = {
      {0.100f, 0, true, 0.0f, "0.0000"},      // the held link takes it all
      {0.0995f, 0, true, 0.0005f, "0.0005"},  // a room that prints as deviations of 0.000
      {0.098f, 0, false, 0.002f, ""},         // (0.1 - 0.098) / (0.148 - 0.098) × 0.05
      {0.060f, 0, false, 0.040f, ""},         // (0.1 - 0.06) / (0.11 - 0.06) × 0.05
      {0.100f, 1, false, 0.010f, ""},         // the first grade tried, named by W414 and the final check
      // A diameter is judged by its whole tolerance, as the table prints it:
      // the room 0.0004 on the radius is 0.0008 in all;
      {0.0996f, 0, true, 0.0004f, "0.0008", 2.0f},
      // the room 0.0007 on the radius is 0.0014 in all.
      {0.0993f, 0, false, 0.0007f, "", 2.0f},
  };

  for (const Case& c : cases) {
    clearAll();
    SetUp();
    log.clear();
    gradeOfToleranceLookup = [](int& status, float, float) {
      status = 0;
      return 7;
    };
    direction(2);
    member(1, 1, c.held, kStateHeld);
    TexNom(1) = -20.0f;
    member(1, 2, 0.050f, kStateFree);
    input::TTR_DIMS.KPR(2) = c.kind;
    ZamDop(1) = 0.100f;
    frame::Opt.APROXDOP = c.aproxdop;
    frame::Opt.ZKPR = 3.0f;
    TMNNN();
    const auto got = codes();
    const bool w411 = std::find(got.begin(), got.end(), "W411") != got.end();
    EXPECT_EQ(w411, c.reported) << c.held << " " << c.aproxdop << "\n" << report();
    EXPECT_NEAR(TexDop(2), c.expected, 2e-6f) << c.held << " " << c.aproxdop;
    if (!c.reported) continue;
    // The message names the link and the closing link whose tolerance the
    // others took, with the equation in both forms.
    EXPECT_EQ(got, (std::vector<std::string>{"W411"})) << report();
    const std::string name = frame::cp866ToUtf8(frame::trimRight(techDimName(2)));
    EXPECT_NE(report().find("Размер " + name + " остался без допуска (" + c.shown +
                            "): допуск замыкающего звена K(   5-   9)"),
              std::string::npos)
        << report();
    EXPECT_NE(report().find(" K(   5-   9)=+L1  +" + name), std::string::npos) << report();
  }
}

// ---- the closing-link check

TEST_F(ClosingLinks, MaxMinCheckCountsTheRoundedTolerance) {
  struct Case {
    float second, pogr;
    bool exceeded;
  } cases[] = {{0.0504f, 0.5f, false}, {0.0504f, 0.1f, false}, {0.0506f, 0.1f, true}};
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    direction(2);
    member(1, 1, 0.05f, kStateHeld);
    member(1, 2, c.second, kStateHeld);
    ZamDop(1) = 0.100f;
    LAMS(1) = kMaxMinMethod;
    frame::Opt.POGR = c.pogr;
    CheckZamDop(LAMI, LAMS, kFirstCheck, members, DOPSTATE);
    if (!c.exceeded) {
      EXPECT_TRUE(codes().empty()) << c.second << " " << c.pogr;
      continue;
    }
    // Dimension 1 belongs to the first operation; the last held member is named.
    EXPECT_EQ(codes(), (std::vector<std::string>{"W421", "WR41"}));
    EXPECT_NE(report().find(" L1"), std::string::npos);
    EXPECT_NE(report().find(" K(   5-   9)=+L1  +L2"), std::string::npos) << report();
    const auto rows = addList(3);
    EXPECT_NE(rows[0].find("L1"), std::string::npos) << "a suggestion per held member: " << rows[0];
    EXPECT_NE(rows[1].find("L2"), std::string::npos);
    EXPECT_EQ(rows[2], "@@@");
  }
}

// A probabilistic equation whose given links fit the tolerance by their
// plain sum holds it: the probabilistic sum of one large and one small link
// must not report it exceeded.
TEST_F(ClosingLinks, ProbabilisticCheckHoldsWhatTheWorstCaseHolds) {
  struct Case {
    float second;
    bool exceeded;
  } cases[] = {
      {0.008f, false},  // sum 0.258 within 0.26 (the formula alone gives 0.2654)
      {0.020f, true},   // sum 0.270, probabilistic 0.2669: both above 0.26
  };
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    log.clear();
    direction(2);
    member(1, 1, 0.25f, kStateHeld);
    member(1, 2, c.second, kStateHeld);
    ZamDop(1) = 0.26f;
    CalcLAMS(LAMI, LAMS, 2, 1);
    CheckZamDop(LAMI, LAMS, kFirstCheck, members, DOPSTATE);
    const auto got = codes();
    EXPECT_EQ(std::find(got.begin(), got.end(), "WR41") != got.end(), c.exceeded) << c.second << "\n" << report();
  }
}

TEST_F(ClosingLinks, ManyHeldMembersEndTheAddListAtItsLastRow) {
  direction(45);
  for (int I = 1; I <= 45; ++I) member(1, I, 0.01f, kStateHeld);
  ZamDop(1) = 0.1f;
  LAMS(1) = kMaxMinMethod;
  CheckZamDop(LAMI, LAMS, kFirstCheck, members, DOPSTATE);
  EXPECT_EQ(members.size(), 45u);
  const auto rows = addList(frame::kAddListLines);
  EXPECT_NE(rows[38].find("L39"), std::string::npos);
  EXPECT_EQ(rows[39], "@@@");
}

TEST_F(ClosingLinks, FinalCheckErrorAndNoSuggestionWithoutARealFactor) {
  direction(2);
  member(1, 1, 0.05f, kStateHeld);
  member(1, 2, 0.5f, kStateAssigned);
  ZamDop(1) = 0.1f;
  LAMS(1) = 0.5f;  // probabilistic: the assigned member alone exceeds the tolerance
  CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
  EXPECT_EQ(codes(), (std::vector<std::string>{"K414", "W421"}));
  const auto rows = addList(3);
  EXPECT_EQ(rows[0], " K(   5-   9)=+L1  +L2") << "the equation, no suggestions";
  EXPECT_EQ(rows[2], "@@@");
  EXPECT_EQ(report().find("nan"), std::string::npos);
  // Reported once in the run: a second final check gives only the error again.
  log.clear();
  CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
  EXPECT_EQ(codes(), (std::vector<std::string>{"K414"}));
  // The error names the drawing row of the dimension (the run stops there).
  frame::Opt.ERROROFF = 0;
  EXPECT_THROW(CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE), frame::KernelStop);
  EXPECT_NE(errorFile().find("K414\n  0\n  7\n"), std::string::npos);
}

TEST_F(ClosingLinks, AllowanceErrorsNameTheLastMember) {
  direction(3);
  member(2, 2, 0.2f, kStateAssigned);
  member(2, 3, 0.2f, kStateAssigned);
  ZamDop(2) = 0.1f;
  LAMS(2) = kMaxMinMethod;
  graphs::ZH(1) = 4;
  CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
  EXPECT_EQ(codes(), (std::vector<std::string>{"T416", "W419"}));
  EXPECT_NE(report().find("поверхности 4 (оп. 30)"), std::string::npos);
  frame::Opt.PRINBIEN = 1;
  CEPREPORTED.fill(0);
  log.clear();
  CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
  EXPECT_EQ(codes(), (std::vector<std::string>{"W417", "T417", "W418"}));
  EXPECT_NE(report().find("T417 Припуск на поверхности 4 (оп. 30)"), std::string::npos) << report();
  // T416 names row and column of the last member, dimension 3.
  frame::Opt.PRINBIEN = 0;
  frame::Opt.ERROROFF = 0;
  EXPECT_THROW(CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE), frame::KernelStop);
  EXPECT_NE(errorFile().find("T416\n 11\n103\n"), std::string::npos);
}

// In the final check the members whose tolerances were assigned keep them:
// the suggestions share out among the held members only what the others
// leave of the closing tolerance. Chain K(5-9) = L1 + D2 + L3, L1 (0.03)
// and the diameter D2 (0.04 on the radius) held, L3 assigned; the grade
// series is the test's own (…0.010, 0.016, 0.025, 0.040…), POGR 0.5 %.
//   max-min, Z 0.1, L3 0.05: S 0.12 exceeds Z; the free share dS 0.05;
//     q' = (0.1 - 0.05) / 0.07 = 0.714286;
//     L1: 0.03 q' = 0.021429, × 1.005 = 0.021536 -> 0.016 (0.025 too wide);
//     D2: 0.04 q' = 0.028571, × 1.005 = 0.028714 -> 0.025, shown × 2: 0.050.
//   probabilistic, LAMS 0.4, Z 0.03, L3 0.02 (LAMI 0.38 each):
//     (0.4 × 0.03)² = 0.000144; dS2 = (0.38 × 0.02)² = 0.00005776;
//     S2fix = 0.1444 × (0.03² + 0.04²) = 0.000361;
//     q' = √((0.000144 - 0.00005776) / 0.000361) = 0.488766;
//     L1: 0.014663 × 1.005 = 0.014736 -> 0.010; D2: 0.019551 × 1.005 =
//     0.019649 -> 0.016, shown × 2: 0.032.
//   max-min, Z 0.1, L3 0.0628: dS 0.0628, q' = 0.0372 / 0.07 = 0.531429;
//     L1: 0.015943 lies under 0.016, but within the error band:
//     × 1.005 = 0.016023 -> 0.016; D2: 0.021257 × 1.005 = 0.021364 -> 0.016,
//     shown × 2: 0.032.
TEST_F(ClosingLinks, FinalCheckSuggestsWhatTheAssignedMembersLeave) {
  struct Case {
    const char* name;
    float lams, Z, free;
    const char* row1;
    const char* row2;
  } cases[] = {
      {"max-min", kMaxMinMethod, 0.1f, 0.05f, "      L1      1 -   2, оп.   10: допуск   0.0300, предлагается   0.0160",
       "      D2      2 -   3, оп.   20: допуск   0.0800, предлагается   0.0500"},
      {"probabilistic", 0.4f, 0.03f, 0.02f, "      L1      1 -   2, оп.   10: допуск   0.0300, предлагается   0.0100",
       "      D2      2 -   3, оп.   20: допуск   0.0800, предлагается   0.0320"},
      {"max-min, a share within the error band under a grade", kMaxMinMethod, 0.1f, 0.0628f,
       "      L1      1 -   2, оп.   10: допуск   0.0300, предлагается   0.0160",
       "      D2      2 -   3, оп.   20: допуск   0.0800, предлагается   0.0320"},
  };
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    log.clear();
    direction(3);
    member(1, 1, 0.03f, kStateHeld);
    member(1, 2, 0.04f, kStateHeld);
    input::TTR_DIMS.KPR(2) = 2.0f;
    member(1, 3, c.free, kStateAssigned);
    ZamDop(1) = c.Z;
    LAMS(1) = c.lams;
    frame::Opt.POGR = 0.5f;
    CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
    // Reachable: no error, the held member of the first operation named
    // (once in the run, so no WR41 follows); the suggestion rows stand in
    // the message add list, one per held member, then its end.
    EXPECT_EQ(codes(), (std::vector<std::string>{"W421"})) << c.name << "\n" << report();
    const auto rows = addList(3);
    EXPECT_EQ(frame::cp866ToUtf8(rows[0]), c.row1) << c.name;
    EXPECT_EQ(frame::cp866ToUtf8(rows[1]), c.row2) << c.name;
    EXPECT_EQ(rows[2], "@@@") << c.name;
  }
}

// ---- the whole calculation

TEST_F(ClosingLinks, NotesByTheSummationMethod) {
  struct Case {
    int lgauss;
    int members;
    const char* note;
  } cases[] = {
      {5, 2, "методом максимума-минимума."}, {1, 2, "рассчитаны вероятностным методом."}, {5, 5, "Цепи из  5 и более"}};
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    direction(c.members);
    for (int I = 1; I <= c.members; ++I) member(1, I, 0.01f, kStateFree);
    ZamDop(1) = 0.5f;
    frame::Opt.LGAUSS = c.lgauss;
    frame::Opt.POGR = 0.0f;
    frame::Opt.ZKPR = 0.5f;
    TMNNN();
    EXPECT_NE(report().find(c.note), std::string::npos) << c.lgauss << "\n" << report();
    EXPECT_FLOAT_EQ(frame::Opt.POGR, 0.1f);
    EXPECT_FLOAT_EQ(frame::Opt.ZKPR, 1.0f);
    for (int I = 1; I <= c.members; ++I) EXPECT_EQ(DOPSTATE(I), kStateAssigned);
  }
}

TEST_F(ClosingLinks, HeldAndUncheckedDimensionsKeepTheirTolerances) {
  direction(3);
  member(1, 1, 0.02f, kStateFree);
  member(1, 2, 0.03f, kStateFree);
  TexNom(2) = -20.0f;  // held
  TexDop(3) = 0.07f;   // in no checked equation
  ZamDop(1) = 0.2f;
  frame::Opt.ZKPR = 3.0f;
  TMNNN();
  EXPECT_EQ(DOPSTATE(2), kStateHeld);
  EXPECT_FLOAT_EQ(TexDop(2), 0.03f);
  EXPECT_EQ(DOPSTATE(3), kStateNotChecked);
  EXPECT_FLOAT_EQ(TexDop(3), 0.07f);
  // Dimension 1 grew within the factor 3 to a grade value that still fits.
  EXPECT_EQ(DOPSTATE(1), kStateAssigned);
  EXPECT_FLOAT_EQ(TexDop(1), 0.040f);
  EXPECT_TRUE(codes().empty()) << report();
}

TEST_F(ClosingLinks, FactorsOfTheFreeMembers) {
  direction(3);
  member(1, 1, 0.02f, kStateFree);
  member(1, 2, 0.03f, kStateHeld);
  member(2, 1, 0.02f, kStateFree);
  member(2, 3, 0.02f, kStateFree);
  ZamDop(1) = 0.1f;  // (0.1 - 0.03) / (0.05 - 0.03) = 3.5
  ZamDop(2) = 0.2f;  // 0.2 / 0.04 = 5
  LAMS(1) = LAMS(2) = kMaxMinMethod;
  KPRJ.fill(kFactorPreset);
  int K = 0;
  ASSERT_EQ(FindKPR(DOPSTATE, 3, K, LAMI, LAMS, KPR, KPRJ), 0);
  EXPECT_EQ(K, 1);
  EXPECT_FLOAT_EQ(KPRJ(1), 3.5f);
  EXPECT_FLOAT_EQ(KPRJ(2), 5.0f);
  EXPECT_FLOAT_EQ(KPR(1), 3.5f) << "the smallest factor of its equations";
  EXPECT_FLOAT_EQ(KPR(3), 5.0f);
  DOPSTATE(1) = DOPSTATE(3) = kStateAssigned;
  EXPECT_EQ(FindKPR(DOPSTATE, 3, K, LAMI, LAMS, KPR, KPRJ), 1) << "no free member left";
  // Free members whose factor cannot be found stop the run.
  DOPSTATE(1) = kStateFree;
  ZamDop(1) = 0.03f;
  ZamDop(2) = 0.0f;
  TexDop(2) = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(FindKPR(DOPSTATE, 3, K, LAMI, LAMS, KPR, KPRJ), frame::KernelStop);
  EXPECT_EQ(codes(), (std::vector<std::string>{"E412"}));
  EXPECT_NE(report().find("E412 Не найдено ни одного уравнения для назначения допусков по квалитетам (DOPL)."),
            std::string::npos)
      << report();
}

// The factors as the algorithm states them, every equation over every
// dimension, on copies of the tables.
struct Factors {
  int result = 0, K = 0;
  std::vector<float> kpr, kprj;
};

Factors referenceFactors(int n, const std::vector<std::vector<int>>& tmr, const std::vector<float>& dop,
                         const std::vector<int>& state, const std::vector<float>& lami, const std::vector<float>& lams,
                         const std::vector<float>& zam) {
  Factors f;
  f.kpr.assign(n + 1, 0.0f);
  f.kprj.assign(n + 1, 10.0f);
  bool anyFree = false;
  float best = 9999999.0f;
  for (int J = 1; J <= n; ++J) {
    if (!(zam[J] > 0.0f)) continue;
    float Sall = 0, S2all = 0, Sfix = 0, S2fix = 0;
    bool free = false;
    for (int I = 1; I <= n; ++I) {
      const float d = tmr[J][I] == 0 ? 0.0f : std::fabs(static_cast<float>(tmr[J][I]) * dop[I]);
      const float d2 = (d * lami[I]) * (d * lami[I]);
      Sall += d;
      S2all += d2;
      if (state[I] == kStateFree) {
        if (std::fabs(d) >= 1e-8f) free = true;
      } else {
        Sfix += d;
        S2fix += d2;
      }
    }
    if (!free) continue;
    anyFree = true;
    const float Z2 = (lams[J] * zam[J]) * (lams[J] * zam[J]);
    if (Z2 < S2fix) S2fix = 0.999f * Z2;
    const float x =
        lams[J] == kMaxMinMethod ? (zam[J] - Sfix) / (Sall - Sfix) : std::sqrt((Z2 - S2fix) / (S2all - S2fix));
    f.kprj[J] = x;
    if (x < best) {
      best = x;
      f.K = J;
    }
  }
  if (!anyFree) {
    f.result = 1;
    return f;
  }
  for (int I = 1; I <= n; ++I) {
    f.kpr[I] = 999.0f;
    float smallest = 9999999.0f;
    for (int J = 1; J <= n; ++J)
      if (zam[J] > 0.0f && tmr[J][I] != 0 && !(f.kprj[J] > smallest)) f.kpr[I] = smallest = f.kprj[J];
  }
  return f;
}

// Equal, or both not a number (as an infinite coefficient makes them).
bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST_F(ClosingLinks, FactorsOfSparseEquationsAreThoseOverTheWholeMatrix) {
  std::mt19937 rng(8);
  for (int round = 0; round < 40; ++round) {
    const int n = 5 + static_cast<int>(rng() % 60);
    direction(n);
    TMR.clear();
    std::vector<std::vector<int>> tmr(n + 1, std::vector<int>(n + 1, 0));
    std::vector<float> dop(n + 1), lami(n + 1), lams(n + 1), zam(n + 1);
    std::vector<int> state(n + 1);
    const auto real = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 1000) / 1000.0f; };
    for (int J = 1; J <= n; ++J)
      for (int k = 1 + static_cast<int>(rng() % 5); k > 0; --k) {
        const int I = 1 + static_cast<int>(rng() % n);
        tmr[J][I] = TMR(J, I) = static_cast<std::int16_t>(rng() % 2 ? 1 : -1);
      }
    for (int I = 1; I <= n; ++I) {
      TexDop(I) = dop[I] = real(0.01f, 0.5f);
      // A round in three keeps one coefficient infinite, so that the walk
      // over every dimension is taken as well.
      LAMI(I) = lami[I] = round % 3 == 2 && I == n ? std::numeric_limits<float>::infinity() : 0.38f;
      DOPSTATE(I) = state[I] = rng() % 3 == 0 ? kStateAssigned : kStateFree;
    }
    for (int J = 1; J <= n; ++J) {
      ZamDop(J) = zam[J] = rng() % 6 == 0 ? 0.0f : real(0.05f, 2.0f);
      LAMS(J) = lams[J] = rng() % 2 ? kMaxMinMethod : real(0.3f, 1.0f);
    }
    // Several rounds on one matrix, as the assignment takes them.
    for (int step = 0; step < 4; ++step) {
      KPRJ.fill(kFactorPreset);
      const Factors want = referenceFactors(n, tmr, dop, state, lami, lams, zam);
      int K = 0;
      const int got = FindKPR(DOPSTATE, n, K, LAMI, LAMS, KPR, KPRJ);
      ASSERT_EQ(got, want.result) << "round " << round;
      if (got == 1) break;
      ASSERT_EQ(K, want.K) << "round " << round;
      for (int I = 1; I <= n; ++I) {
        ASSERT_TRUE(same(KPR(I), want.kpr[I])) << "round " << round << ", dimension " << I;
        ASSERT_TRUE(same(KPRJ(I), want.kprj[I])) << "round " << round << ", equation " << I;
      }
      const int I = 1 + static_cast<int>(rng() % n);
      DOPSTATE(I) = state[I] = kStateAssigned;
      TexDop(I) = dop[I] = dop[I] * 1.5f;
    }
  }
}

TEST_F(ClosingLinks, RunoutPassEqualizesOneOperationFromOneBase) {
  direction(4);
  auto& t = input::TTR_DIMS;
  for (int I = 1; I <= 4; ++I) {
    t.NOP(I) = 10;
    t.TH(I) = 1;
  }
  t.TH(4) = 2;  // another base
  TexDop(1) = 0.02f;
  TexDop(2) = 0.05f;  // still pending: takes the smaller one
  TexDop(3) = 0.08f;  // assigned before: keeps its own
  TexDop(4) = 0.01f;
  BIENPEND(2) = 1;
  EqualizeSamePairTol(1, BIENPEND);
  EXPECT_FLOAT_EQ(TexDop(2), 0.02f);
  EXPECT_EQ(BIENPEND(2), 0);
  EXPECT_FLOAT_EQ(TexDop(3), 0.08f);
  EXPECT_FLOAT_EQ(TexDop(4), 0.01f);
  EXPECT_FLOAT_EQ(TexDop(1), 0.02f);
  // A smaller tolerance of the same pair already fixed comes back to it.
  TexDop(3) = 0.015f;
  EqualizeSamePairTol(1, BIENPEND);
  EXPECT_FLOAT_EQ(TexDop(1), 0.015f);
}

TEST_F(ClosingLinks, WorkPrintoutOfTheMatrix) {
  direction(2);
  member(1, 1, 0.02f, kStateFree);
  member(1, 2, 0.03f, kStateFree);
  ZamDop(1) = 0.2f;
  frame::Opt.DEBUG_PRN = 1;
  frame::DebugSwitch = true;
  const std::filesystem::path path = dir() / "report.txt";
  frame::openRunOutputs(path.string());
  TMNNN();
  frame::closeRunOutputs();
  const std::string r = frame::cp866ToUtf8(readFile("report.txt"));
  EXPECT_EQ(r.find("FOUT ERROR"), std::string::npos) << r;
  EXPECT_NE(r.find("Матрица уравнений размерных цепей (  2):"), std::string::npos) << r;
  EXPECT_NE(r.find("   1:     1     1    0.2000"), std::string::npos) << r;
  EXPECT_NE(r.find("Допуск  0.02  0.03"), std::string::npos) << r;
  EXPECT_NE(r.find("Номин   20.0  20.0"), std::string::npos) << r;
}

}  // namespace
}  // namespace vz::kernel::tolerance
