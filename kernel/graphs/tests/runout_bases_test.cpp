#include "kernel/graphs/runout_bases.h"

#include "graphs_fixture.h"
#include "kernel/frame/options.h"
#include "kernel/graphs/runout_base_tables.h"
#include "kernel/graphs/runout_bases_detail.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vz::kernel::graphs {
namespace {

constexpr int kGrade = 8;  // a grade index the tolerance tables hold for small nominals

struct Entry {
  int LK = 0, LH = 0;
  float LP = 0.0f;
  int VL = -1, dir = 1, KV = kGrade;
};

/// The caller's runout lists with room for the runouts the choice adds.
struct Pairs {
  explicit Pairs(const std::vector<std::vector<int>>& hk, const std::vector<float>& p = {}) {
    IIK = static_cast<int>(hk.size());
    for (std::size_t i = 0; i < hk.size(); ++i) {
      BBKH[i] = hk[i][0];
      BBKK[i] = hk[i][1];
      KP[i] = i < p.size() ? p[i] : 0.0f;
      KTKR[i] = static_cast<int>(i) + 1;
    }
  }
  RunoutPairLists lists(std::vector<int>& grades, std::vector<int>& lhh) {
    RunoutPairLists l;
    l.IIK = &IIK;
    l.BBKH = BBKH;
    l.BBKK = BBKK;
    l.KP = KP;
    l.BBKV = grades;
    l.KTKR = KTKR;
    l.LHH = lhh;
    l.kinds = kinds;
    l.nums = nums;
    return l;
  }
  std::vector<std::vector<int>> hk() const {
    std::vector<std::vector<int>> r;
    r.reserve(IIK > 0 ? static_cast<std::size_t>(IIK) : 0);
    for (int i = 0; i < IIK; ++i) r.push_back({BBKH[static_cast<std::size_t>(i)], BBKK[static_cast<std::size_t>(i)]});
    return r;
  }
  int IIK = 0;
  std::vector<int> BBKH = std::vector<int>(40, 0), BBKK = std::vector<int>(40, 0), KTKR = std::vector<int>(40, 0);
  std::vector<float> KP = std::vector<float>(40, 0.0f);
  std::vector<int> kinds = std::vector<int>(40, 0), nums = std::vector<int>(40, 0);
};

class RunoutBases : public GraphsTest {
 protected:
  /// The runout entries of the pass; grades and reference surfaces in the
  /// part's per-entry lists.
  void entries(const std::vector<Entry>& e) {
    input::IL = static_cast<int>(e.size());
    grades.assign(40, 0);
    lhh.assign(40, 0);
    for (int j = 1; j <= input::IL; ++j) {
      const Entry& x = e[static_cast<std::size_t>(j - 1)];
      input::LK(j) = x.LK;
      input::VL(j) = x.VL;
      input::BIEN_TABLES.LH(j) = x.LH;
      input::BIEN_TABLES.LP(j) = x.LP;
      input::BIEN_TABLES.LDIR(j) = x.dir;
      input::BIEN_TABLES.LROW(j) = j;
      grades[static_cast<std::size_t>(j - 1)] = x.KV;
      lhh[static_cast<std::size_t>(j - 1)] = x.LH;
    }
  }
  int part(Pairs& p) {
    RunoutPairLists l = p.lists(grades, lhh);
    return FFBien(kTablePart, l);
  }
  std::vector<int> grades, lhh;
};

// A shaft: the axis 100, the surfaces of revolution measured from it.
std::vector<Entry> shaft() {
  return {{100, 0, 0.0f, 0},     {101, 100, 20.0f}, {102, 100, 15.0f}, {305, 100, 20.0f},
          {512, 100, 25.0f, -1}, {105, 100, 20.0f}, {112, 100, 25.0f}};
}

TEST_F(RunoutBases, EveryEntryButOneGivenEndsAfterTheCandidates) {
  entries({{101, 0, 20.0f}, {102, 101, 5.0f}, {103, 101, 8.0f}});
  frame::DirectionList.fill(3);
  Pairs p({{101, 102}, {101, 103}}, {0.02f, 0.0f});
  EXPECT_EQ(part(p), 1);
  EXPECT_EQ(p.IIK, 2);
  EXPECT_EQ(p.hk(), (std::vector<std::vector<int>>{{101, 102}, {101, 103}}));
  EXPECT_FLOAT_EQ(p.KP[1], 0.0f);  // a given runout without value keeps none
  EXPECT_EQ(BIENROOT, kRootUnset);
  EXPECT_EQ(frame::DirectionList[0], 3);
  EXPECT_EQ(p.nums[0], 1);
  EXPECT_EQ(p.nums[1], 2);
}

// The numbers before the order fill the caller's list to its last place, in
// a call that ends early as in one that orders the runouts.
TEST_F(RunoutBases, RunoutNumbersFillTheListToItsLastPlace) {
  auto callWithNumbersFor = [&](Pairs& p, int places) {
    std::fill(p.nums.begin(), p.nums.end(), -7);
    RunoutPairLists l = p.lists(grades, lhh);
    l.nums = frame::Span<int>(std::span<int>(p.nums.data(), static_cast<std::size_t>(places)));
    FFBien(kTablePart, l);
    return std::vector<int>(p.nums.begin(), p.nums.begin() + places + 1);
  };
  // Every entry but one given: the call ends before the order.
  entries({{101, 0, 20.0f}, {102, 101, 5.0f}, {103, 101, 8.0f}});
  frame::DirectionList.fill(3);
  Pairs given({{101, 102}, {101, 103}}, {0.02f, 0.0f});
  EXPECT_EQ(callWithNumbersFor(given, 2), (std::vector<int>{1, 2, -7}));
  // The shaft: five runouts once the uncovered surfaces have theirs, ordered
  // from the root (the case above).
  clearAll();
  entries(shaft());
  Pairs ordered({{101, 102}}, {0.02f});
  EXPECT_EQ(callWithNumbersFor(ordered, 5), (std::vector<int>{1, 4, 5, 3, 2, -7}));
}

TEST_F(RunoutBases, UncoveredSurfacesGetRunoutsFromTheBaseOrFromTheirOwnEarlierState) {
  entries(shaft());
  Pairs p({{101, 102}}, {0.02f});
  EXPECT_EQ(part(p), 0);
  EXPECT_EQ(BIENROOT, 101);
  // Added in entry order (305, 512, 105, 112), then ordered outward from
  // the root 101: those based at the root first, the others behind them.
  EXPECT_EQ(p.hk(), (std::vector<std::vector<int>>{{101, 102}, {101, 105}, {101, 112}, {112, 512}, {105, 305}}));
  EXPECT_EQ(std::vector<int>(p.nums.begin(), p.nums.begin() + 5), (std::vector<int>{1, 4, 5, 3, 2}));
  EXPECT_FLOAT_EQ(p.KP[0], 0.02f);  // given
  for (int i = 1; i < 5; ++i) EXPECT_GT(p.KP[static_cast<std::size_t>(i)], 0.0f) << i;
  EXPECT_EQ(BienRootMode, 1);
  EXPECT_FALSE(issued("W607"));
}

// An added runout of a layer surface is measured from the same surface
// before the layer: 201..399 after heat treatment (s - 200), 401..599 after
// coating (s - 400); 200, 400 and 600 lie outside both ranges and take the
// body's base, 101.
TEST_F(RunoutBases, ALayerSurfaceIsMeasuredFromItsEarlierStateWithinTheLayerRanges) {
  entries({{100, 0, 0.0f, 0},
           {101, 100, 20.0f},
           {102, 100, 15.0f},
           {200, 100, 15.0f},
           {399, 100, 15.0f},
           {400, 100, 15.0f},
           {401, 100, 15.0f},
           {599, 100, 15.0f},
           {600, 100, 15.0f}});
  Pairs p({{101, 102}}, {0.02f});
  part(p);
  ASSERT_EQ(BIENROOT, 101);
  std::map<int, int> baseOf;
  for (const auto& hk : p.hk()) baseOf[hk[1]] = hk[0];
  EXPECT_EQ(baseOf,
            (std::map<int, int>{{102, 101}, {200, 101}, {399, 199}, {400, 101}, {401, 1}, {599, 199}, {600, 101}}));
}

TEST_F(RunoutBases, AddedRunoutClosingACycleIsDropped) {
  // 102 (the finest grade) becomes the base; a runout 102 -> 101 would come
  // back to 102 through the given 101 -> 102.
  entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 100, 15.0f, -1, 1, 5}});
  Pairs p({{101, 102}}, {0.02f});
  part(p);
  EXPECT_EQ(BIENROOT, 102);
  EXPECT_EQ(p.IIK, 1);
  EXPECT_EQ(p.BBKH[1], 0);  // the dropped runout leaves nothing behind
}

// Once a part's runouts are ordered the root stays for the rest of the run;
// the next calculation in the same process chooses its root afresh and gets
// what a fresh process gets (the case above).
TEST_F(RunoutBases, TheNextCalculationChoosesItsRootAfresh) {
  entries(shaft());
  Pairs first({{101, 102}}, {0.02f});
  part(first);
  ASSERT_EQ(BIENROOT, 101);
  clearAll();  // what the kernel clears before every calculation
  entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 100, 15.0f, -1, 1, 5}});
  Pairs p({{101, 102}}, {0.02f});
  part(p);
  EXPECT_EQ(BIENROOT, 102);
  EXPECT_EQ(p.hk(), (std::vector<std::vector<int>>{{101, 102}}));
  EXPECT_EQ(p.BBKH[1], 0);
}

TEST_F(RunoutBases, FaceDeviationsOfABodyOfRevolutionAreTakenInTheSecondPass) {
  frame::Opt.DETAIL_3D_TYPE = 1;
  entries({{100, 0, 0.0f, 0}, {1, 100, 40.0f, 1}, {2, 100, -60.0f, 1}, {101, 100, 20.0f}, {102, 100, 15.0f}});
  Pairs p({{1, 2}}, {0.03f});
  part(p);
  EXPECT_EQ(BIENROOT, 1);  // the face base of the given deviation
  EXPECT_EQ(p.BBKH[0], 1);
  EXPECT_EQ(p.BBKK[0], 2);
  // Faces took half the largest linear nominal.
  EXPECT_FLOAT_EQ(input::BIEN_TABLES.LP(2), -30.0f);
  EXPECT_FLOAT_EQ(input::BIEN_TABLES.LP(3), -30.0f);
}

TEST_F(RunoutBases, WithoutGivenDeviationsAllEntriesOfThePreferredClassAreCandidates) {
  frame::Opt.DETAIL_3D_TYPE = 1;
  // Grades decide among the surfaces of revolution: 102 has the finest.
  entries({{100, 0, 0.0f, 0}, {1, 100, 40.0f, 1, 1, 3}, {101, 100, 20.0f}, {102, 100, 15.0f, -1, 1, 6}});
  Pairs p({});
  part(p);
  EXPECT_EQ(BIENROOT, 102);
  EXPECT_EQ(p.IIK, 2);  // 1 and 101 measured from 102; the axis never
}

TEST_F(RunoutBases, UnspecifiedValuesFollowTheBodySetting) {
  struct Case {
    int mode, cls;
    float value, expected;
  };
  for (const Case& k : {Case{0, 1, 0.0f, 0.2f}, Case{1, 1, 0.05f, 0.05f}, Case{0, 2, 0.0f, 0.5f}}) {
    clearAll();
    frame::Opt.BIEN_DET_MODE = k.mode;
    frame::Opt.BIEN_DET_CLASS_HKL = k.cls;
    frame::Opt.BIEN_DET_VALUE = k.value;
    entries({{100, 0, 0.0f, 0},
             {101, 100, 20.0f, -1, 1, 5},
             {102, 100, 15.0f},
             {103, 100, 10.0f},
             {104, 100, 12.0f},
             {105, 100, 14.0f}});
    Pairs p({{101, 102}, {101, 103}, {kPairKeptOut, 105}}, {0.0f, 0.03f, 0.0f});
    part(p);
    ASSERT_EQ(p.IIK, 4);
    auto valueAt = [&](int measured) {
      for (int i = 0; i < p.IIK; ++i)
        if (p.BBKK[static_cast<std::size_t>(i)] == measured) return p.KP[static_cast<std::size_t>(i)];
      return -99.0f;
    };
    EXPECT_FLOAT_EQ(valueAt(102), k.expected) << k.mode << " " << k.cls;
    EXPECT_FLOAT_EQ(valueAt(104), k.expected);  // added
    EXPECT_FLOAT_EQ(valueAt(103), 0.03f);       // a given value stays
    EXPECT_FLOAT_EQ(valueAt(105), 0.0f);        // kept out of the value step
  }
}

TEST_F(RunoutBases, KindsByClassAndDirection) {
  entries({{100, 0, 0.0f, 0, 1},
           {200, 0, 0.0f, 0, 2},
           {101, 100, 20.0f, -1, 1, 5},
           {102, 100, 15.0f, -1, 1},
           {103, 200, 10.0f, -1, 2},
           {1, 200, 30.0f, 1, 2}});
  Pairs p({{101, 102}, {101, 103}, {101, 1}});
  part(p);
  ASSERT_EQ(BIENROOT, 101);
  std::vector<int> kinds;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(p.nums[static_cast<std::size_t>(i)], i + 1);
    kinds.push_back(p.kinds[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(kinds, (std::vector<int>{kKindRadialRunout, kKindCoaxiality, kKindFaceRunout}));
}

TEST_F(RunoutBases, BlankValuesAreNegativeAndBasesComeFromTheCandidates) {
  entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 100, 15.0f}, {103, 100, 10.0f}});
  Pairs p({{101, 102}, {0, 103}}, {0.0f, 0.0f});
  std::vector<int> blankGrades(40, kGrade), starts(40, 0);
  starts[0] = 101;
  RunoutPairLists l = p.lists(blankGrades, starts);
  l.kinds = {};
  l.nums = {};
  FFBien(kTableBlank, l);
  EXPECT_EQ(RunoutPrintPrefix, "ZAG ");
  EXPECT_GE(p.BBKH[1], 1);  // a base was found for 103
  EXPECT_NE(p.BBKH[1], 103);
  EXPECT_FLOAT_EQ(p.KP[0], -0.2f);
  EXPECT_FLOAT_EQ(p.KP[1], -0.2f);
}

// A blank's entry without a grade takes the free grade of the blank for its
// value; a given grade is its own. Grade 99 is no grade the tables hold
// (K002), grades 1 and 8 are.
TEST_F(RunoutBases, BlankEntriesWithoutAGradeTakeTheFreeGradeOfTheBlank) {
  struct Case {
    int grade, freeGrade;
    bool k002;
  } cases[] = {{0, kGrade, false}, {0, 99, true}, {kGrade, 99, false}, {1, 99, false}};
  for (const Case& c : cases) {
    SetUp();
    log.clear();
    frame::FreeGradeIndexBlank = c.freeGrade;
    entries({{100, 0, 20.0f, 0, 1, c.grade}, {101, 100, 20.0f, -1, 1, c.grade}, {102, 100, 15.0f, -1, 1, c.grade}});
    Pairs p({{0, 102}}, {0.0f});
    std::vector<int> blankGrades(40, c.grade), starts(40, 0);
    RunoutPairLists l = p.lists(blankGrades, starts);
    l.kinds = {};
    l.nums = {};
    FFBien(kTableBlank, l);
    EXPECT_EQ(issued("K002"), c.k002) << c.grade << " " << c.freeGrade;
  }
}

TEST_F(RunoutBases, OptionBaseNotAmongTheEntries) {
  entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 100, 15.0f}});
  frame::Opt.BIEN_DET_BASE = -777;
  Pairs p({});
  part(p);
  EXPECT_TRUE(issued("WBAD"));
  EXPECT_EQ(frame::Opt.BIEN_DET_BASE, 0);
  log.clear();
  frame::Opt.BIEN_ZAG_BASE = -777;
  Pairs b({{101, 102}}, {0.02f});
  std::vector<int> g(40, kGrade), s(40, 0);
  RunoutPairLists l = b.lists(g, s);
  FFBien(kTableBlank, l);
  EXPECT_FALSE(issued("WBAZ"));  // an unset blank base is no fault
  EXPECT_EQ(frame::Opt.BIEN_ZAG_BASE, 0);
}

TEST_F(RunoutBases, NoCandidateLeavesTheRunoutsAsGivenWithAWarning) {
  entries({{100, 0, 0.0f, 0}, {200, 0, 0.0f, 0}});
  Pairs p({});
  part(p);
  EXPECT_TRUE(issued("W606"));
  EXPECT_EQ(p.IIK, 0);
  EXPECT_EQ(BIENROOT, kRootUnset);
}

// ---- nominals and directions

TEST_F(RunoutBases, RadiiFromTheAxisThroughReferenceChains) {
  entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 101, 5.0f}});
  ffNomRad();
  EXPECT_FLOAT_EQ(input::BIEN_TABLES.LP(2), 20.0f);
  EXPECT_EQ(input::BIEN_TABLES.LH(2), 100);
  EXPECT_FLOAT_EQ(input::BIEN_TABLES.LP(3), 25.0f);
  EXPECT_EQ(input::BIEN_TABLES.LH(3), 100);
}

TEST_F(RunoutBases, CyclicReferenceChainIsReportedNotWalkedForever) {
  entries({{100, 0, 0.0f, 0}, {101, 102, 20.0f}, {102, 101, 5.0f}});
  ffNomRad();
  EXPECT_EQ(codes(), (std::vector<std::string>{"K011", "K011"}));
  EXPECT_FLOAT_EQ(input::BIEN_TABLES.LP(2), 20.0f);  // left as read
}

TEST_F(RunoutBases, DirectionsByFrequency) {
  entries(
      {{1, 100, 1.0f, 1, 2}, {2, 100, 1.0f, 1, 1}, {3, 100, 1.0f, 1, 1}, {4, 100, 1.0f, 1, 2}, {5, 100, 1.0f, 1, 1}});
  ffDirOrder();
  EXPECT_EQ(std::vector<int>(frame::DirectionList.begin(), frame::DirectionList.end()),
            (std::vector<int>{1, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(RunoutBases, TenthDirectionIsReported) {
  std::vector<Entry> e;
  for (int d = 1; d <= 11; ++d) e.push_back({d, 100, 1.0f, 1, d});
  entries(e);
  ffDirOrder();
  EXPECT_EQ(codes(), (std::vector<std::string>{"K006"}));
  EXPECT_EQ(frame::DirectionList[9], 10);
}

// ---- the order of candidate bases

TEST_F(RunoutBases, CandidateOrder) {
  struct Case {
    const char* name;
    bool blank;
    std::vector<float> LP, value;
    std::vector<int> grade;
    int expected;  // entry number
  };
  const std::vector<Case> cases = {
      {"one candidate", false, {10}, {0}, {7}, 1},
      {"blank: same whole micrometre, larger nominal", true, {20, 40}, {0.0305f, 0.0309f}, {0, 0}, 2},
      {"blank: three equal runouts", true, {10, 30, 20}, {0.02f, 0.02f, 0.02f}, {0, 0, 0}, 2},
      {"blank: smaller runout wins", true, {40, 10}, {0.03f, 0.02f}, {0, 0}, 2},
      {"part: three equal grades, only two compared", false, {10, 20, 30}, {}, {7, 7, 7}, 2},
      {"part: finer grade whatever the nominal", false, {50, 10}, {}, {7, 5}, 2},
      {"part: equal keys and nominals", false, {10, 10}, {}, {7, 7}, 1},
  };
  for (const Case& k : cases) {
    std::vector<Entry> e;
    std::vector<int> indBaz;
    for (std::size_t i = 0; i < k.LP.size(); ++i) {
      e.push_back({static_cast<int>(i) + 1, 0, k.LP[i]});
      indBaz.push_back(static_cast<int>(i) + 1);
    }
    entries(e);
    std::vector<float> values = k.value;
    values.resize(k.LP.size());
    const int got =
        k.blank ? BazSrt_ZAG_ABS_BIEN_VALUES(indBaz, k.grade, values) : BazSrt_DET_ABS_BIEN_VALUES(indBaz, k.grade);
    EXPECT_EQ(got, k.expected) << k.name;
  }
  EXPECT_EQ(BazSrt_DET_ABS_BIEN_VALUES({}, {}), kNoBase);
}

TEST_F(RunoutBases, GoodBlankBase) {
  entries({{101, 0, 20.0f}, {102, 0, 15.0f}});
  EXPECT_EQ(Get_Good_ZAG_Base(103, 101, 5, {1, 2}), 101);
  EXPECT_EQ(Get_Good_ZAG_Base(101, 101, 5, {1, 2}), 102);
  EXPECT_EQ(Get_Good_ZAG_Base(101, 101, 5, {1}), 5);
  EXPECT_EQ(Get_Good_ZAG_Base(101, 101, 101, {1}), 0);
}

// A blank runout given with a base marks both its surfaces as given, its
// base too, even when that base is the part's first surface, 1: a runout
// without a base measured at one of them is measured from the blank's start
// surface (KOR: the first start that no pair measures, 103 here), not from
// the chosen base. Surface 1 is a cylinder like the others.
TEST_F(RunoutBases, ABlankRunoutAtAGivenSurfaceIsMeasuredFromTheStartSurface) {
  entries({{100, 0, 0.0f, 0}, {1, 100, 20.0f}, {102, 100, 15.0f}, {103, 100, 10.0f}});
  Pairs p({{1, 102}, {0, 102}}, {0.0f, 0.0f});
  std::vector<int> blankGrades(40, kGrade), starts(40, 0);
  starts[0] = 103;
  RunoutPairLists l = p.lists(blankGrades, starts);
  l.kinds = {};
  l.nums = {};
  frame::Opt.BIEN_ZAG_BASE = 0;
  FFBien(kTableBlank, l);
  EXPECT_EQ(p.BBKH[0], 1);
  EXPECT_EQ(p.BBKH[1], 103) << "the chosen base " << BIENROOT;
}

// Several runouts of the blank on one surface, each with its class: the
// surface takes the smallest class given (a pair without a class changes
// nothing), and with it that pair's value; the blank's base is the
// candidate of the smallest value (in whole micrometres; of equal ones, the
// one of the largest nominal), so the class that wins decides the base a
// runout without one is given. Entries: 101 (nominal 20), 102 (15), 103 (10),
// 104 (12); the runout of 104 has no base. The bases are worked by hand.
TEST_F(RunoutBases, OfSeveralClassesOnOneSurfaceTheSmallestWinsWithItsValue) {
  struct Given {
    int base, surf, grade;
    float value;
  };
  struct Case {
    const char* what;
    std::vector<Given> given;
    int base;  // given to the runout of 104
  };
  const Case cases[] = {
      // 101 takes class 4 and 0.08: 102 (0.05) is the smallest value.
      {"the smaller class second", {{102, 101, 9, 0.05f}, {103, 101, 4, 0.08f}}, 102},
      {"the smaller class first", {{103, 101, 4, 0.08f}, {102, 101, 9, 0.05f}}, 102},
      // An equal class is no smaller: 101 keeps 0.05, and of 101 and 102
      // (both 0.05) the larger nominal, 101, is the base.
      {"equal classes", {{102, 101, 6, 0.05f}, {103, 101, 6, 0.08f}}, 101},
      // No class is no smaller class: 101 keeps 0.05 with 103, the larger
      // nominal of the two is 101.
      {"a runout without a class", {{103, 101, 6, 0.05f}, {102, 101, 0, 0.08f}}, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    entries({{100, 0, 0.0f, 0}, {101, 100, 20.0f}, {102, 100, 15.0f}, {103, 100, 10.0f}, {104, 100, 12.0f}});
    std::vector<std::vector<int>> hk;
    std::vector<float> values;
    std::vector<int> pairGrades(40, 0), starts(40, 0);
    for (std::size_t i = 0; i < c.given.size(); ++i) {
      hk.push_back({c.given[i].base, c.given[i].surf});
      values.push_back(c.given[i].value);
      pairGrades[i] = c.given[i].grade;
    }
    hk.push_back({0, 104});
    values.push_back(0.0f);
    pairGrades[c.given.size()] = kGrade;
    Pairs p(hk, values);
    RunoutPairLists l = p.lists(pairGrades, starts);
    l.kinds = {};
    l.nums = {};
    FFBien(kTableBlank, l);
    const std::size_t last = c.given.size();
    EXPECT_EQ(p.BBKH[last], c.base);
    EXPECT_EQ(p.BBKK[last], 104);
    for (std::size_t i = 0; i < c.given.size(); ++i) {
      EXPECT_EQ(p.BBKH[i], c.given[i].base);
      EXPECT_FLOAT_EQ(p.KP[i], c.given[i].value);  // a given value stays
    }
  }
}

// ---- the order from the root

class PairOrder : public RunoutBases {
 protected:
  std::vector<std::vector<int>> order(Pairs& p, int root) {
    BIENROOT = root;
    detail::FFBienCall c;
    c.tab = kTablePart;
    RunoutPairLists l = p.lists(grades, lhh);
    c.lists = &l;
    detail::orderPairsFromRoot(c);
    return p.hk();
  }
  std::vector<int> nums(const Pairs& p) const { return {p.nums.begin(), p.nums.begin() + p.IIK}; }
};

TEST_F(PairOrder, RootFirstListKeepsItsOrder) {
  Pairs p({{1, 2}, {2, 3}, {1, 4}});
  EXPECT_EQ(order(p, 1), (std::vector<std::vector<int>>{{1, 2}, {2, 3}, {1, 4}}));
  EXPECT_EQ(nums(p), (std::vector<int>{1, 2, 3}));
}

TEST_F(PairOrder, ARunoutBeforeItsBaseMovesBehind) {
  Pairs p({{2, 3}, {1, 2}, {1, 4}}, {0.3f, 0.2f, 0.4f});
  EXPECT_EQ(order(p, 1), (std::vector<std::vector<int>>{{1, 2}, {1, 4}, {2, 3}}));
  EXPECT_EQ(nums(p), (std::vector<int>{2, 3, 1}));
  EXPECT_FLOAT_EQ(p.KP[2], 0.3f);  // the value travels with its runout
}

TEST_F(PairOrder, ARunoutMeasuredAtAReachedSurfaceIsTurnedRound) {
  Pairs p({{3, 2}, {1, 2}});
  EXPECT_EQ(order(p, 1), (std::vector<std::vector<int>>{{1, 2}, {2, 3}}));
  EXPECT_EQ(nums(p), (std::vector<int>{2, 1}));
}

TEST_F(PairOrder, UnreachableRunoutsStayAtTheEndOnceEach) {
  Pairs p({{7, 8}, {1, 2}, {8, 9}});
  EXPECT_EQ(order(p, 1), (std::vector<std::vector<int>>{{1, 2}, {8, 9}, {7, 8}}));
  EXPECT_EQ(nums(p), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(codes(), (std::vector<std::string>{"W607", "W607"}));
}

}  // namespace
}  // namespace vz::kernel::graphs
