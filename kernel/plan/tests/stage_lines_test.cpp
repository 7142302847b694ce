#include "kernel/plan/stage_lines.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/input/technology_preread.h"
#include "kernel/plan/profile_operations.h"
#include "kernel/plan/tests/plan_fixture.h"

#include <array>
#include <fstream>
#include <sstream>

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

/// Column widths of the 14 fields of a technology line.
constexpr std::array<std::size_t, 14> kWidths{10, 4, 10, 4, 4, 2, 11, 7, 7, 4, 11, 10, 10, 50};

std::string field(const std::string& line, int k) {
  std::size_t at = 0;
  for (int i = 1; i < k; ++i) at += kWidths[static_cast<std::size_t>(i - 1)];
  return line.substr(at, kWidths[static_cast<std::size_t>(k - 1)]);
}
std::string trimmed(const std::string& line, int k) { return std::string(frame::trimBoth(field(line, k))); }

class StageLinesTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    loadOperationsLayout();
  }
  /// The part's surfaces (all faces unless given) and one plan row for each.
  void part(const std::vector<std::pair<int, int>>& surfaces) {
    definePart(surfaces);
    std::vector<int> ids;
    ids.reserve(surfaces.size());
    for (const auto& s : surfaces) ids.push_back(s.first);
    planRows(ids);
  }
  static void bases(int row, const std::vector<int>& b) {
    int k = 0;
    for (int s : b) TKTHbasesArr(row)(++k) = static_cast<std::int16_t>(s);
  }
  static void exists(const std::vector<int>& b) {
    for (int s : b) input::existsBASES(++input::existsBASESCount) = s;
  }
  static void sequence(const std::vector<int>& seq) {
    int p = 0;
    for (int s : seq) contour::surfSeqForPLAN(++p) = static_cast<std::int16_t>(s);
    contour::surfSeqForPLANsize = p;
  }
  std::vector<std::string> lines(int from, int to, bool addBases = false, bool zag = false, int forced = 0) {
    const std::string path = (dir() / "out.TTP").string();
    {
      frame::KernelFile f;
      EXPECT_EQ(frame::openKernelFile(f, path, "w"), 0);
      EXPECT_TRUE(Add_lines_to_VORTENA_TTP(f, from, to, addBases, zag, forced, "test"));
    }
    return fileLines("out.TTP");
  }
};

TEST_F(StageLinesTest, EveryExistingBaseVariantGivesALineAndTheSurfaceComesFirst) {
  part({{1, kFace}, {2, kShaft}, {3, kFace}, {4, kFace}});
  setCell(etM1, 2, 2, 12, 0.5f);
  bases(2, {1, 3, 4});
  exists({1, 3, 4});
  const std::vector<std::string> out = lines(etM1, etM1);
  ASSERT_EQ(out.size(), 3u);
  // Operation 5 (the base of etM1), runout base 3 (the first existing base
  // that is neither the base nor the surface), base 1, surface 2, direction
  // 1, type "D" of a shaft, grade 12, allowance 0.50; the rest blank.
  const std::string expected = std::string("   5      ") + "   3" + std::string(10, ' ') + "   1" + "   2" + " 1" +
                               "D          " + std::string(14, ' ') + "12  " + "  0.50     " + std::string(70, ' ');
  EXPECT_EQ(out[0], expected);
  for (const std::string& l : out) EXPECT_EQ(l.size(), kTtpLineWidth);
  EXPECT_EQ(trimmed(out[1], 4), "3");
  EXPECT_EQ(trimmed(out[2], 4), "4");
  EXPECT_EQ(trimmed(out[1], 5), "0");
  EXPECT_EQ(trimmed(out[2], 5), "0");
  EXPECT_TRUE(codes().empty()) << report();
}

// The line format is the one of the catalogue the run has loaded: after a
// run with the shipped catalogue, a run whose catalogue puts one blank
// before every line writes its lines so.
TEST_F(StageLinesTest, TheLineFormatIsTheOneOfTheRunsCatalogue) {
  auto oneLine = [this] {
    part({{1, kFace}, {2, kShaft}});
    setCell(etM1, 2, 2, 12, 0.5f);
    bases(2, {1});
    exists({1});
    return lines(etM1, etM1);
  };
  const std::vector<std::string> first = oneLine();
  ASSERT_EQ(first.size(), 1u);

  std::ifstream in(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT", std::ios::binary);
  std::stringstream shipped;
  shipped << in.rdbuf();
  std::string catalogue = shipped.str();
  const std::string format = "(A10,A4,A10,2I4,I2,A11,A7,A7,A4,A11,A10,A10,A100)";
  const std::size_t at = catalogue.find(format);
  ASSERT_NE(at, std::string::npos);
  catalogue.replace(at, format.size(), "(1x," + format.substr(1));
  std::ofstream(dir() / "SHIFTED.FMT", std::ios::binary) << catalogue;

  // The next run: its tables cleared, its own catalogue.
  clearOwnTables();
  input::clearInputTables();
  frame::clearFOUTFormats();
  ASSERT_EQ(frame::LoadFOUTFormats((dir() / "SHIFTED.FMT").string()), 0);
  loadOperationsLayout();
  const std::vector<std::string> second = oneLine();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], (" " + first[0]).substr(0, kTtpLineWidth));
}

TEST_F(StageLinesTest, VariantLinesAreCutOnceWarnedPerCall) {
  part({{1, kFace}, {2, kFace}, {3, kFace}, {4, kFace}, {5, kFace}, {6, kFace}, {7, kFace}});
  Opt.maxOPTIM_VARIANTS = 2;
  for (int r : {6, 7}) {
    setCell(etM1, r, r, 12, 0.5f);
    bases(r, {1, 2, 3, 4, 5});
  }
  exists({1, 2, 3, 4, 5});
  const std::vector<std::string> out = lines(etM1, etM1);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(trimmed(out[0], 5), "6");
  EXPECT_EQ(trimmed(out[1], 4), "2");
  EXPECT_EQ(trimmed(out[2], 5), "7");
  EXPECT_EQ(codes(), std::vector<std::string>{"WP16"}) << report();
}

// The variants of a row are cut only when there are more than the limit:
// as many variants as the limit are all written, without the warning; one
// more is cut to the limit, with it. Each variant is one line here.
TEST_F(StageLinesTest, VariantsAreCutOnlyBeyondTheLimit) {
  struct Case {
    std::vector<int> bases;
    std::size_t lines;
    bool warned;
  };
  const Case cases[] = {
      {{1, 2}, 2, false},
      {{1, 2, 3}, 3, false},
      {{1, 2, 3, 4}, 3, true},
      {{1, 2, 3, 4, 5}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bases.size()) + " variants");
    TearDown();
    SetUp();
    log.clear();
    part({{1, kFace}, {2, kFace}, {3, kFace}, {4, kFace}, {5, kFace}, {6, kFace}});
    Opt.maxOPTIM_VARIANTS = 3;
    setCell(etM1, 6, 6, 12, 0.5f);
    bases(6, c.bases);
    exists({1, 2, 3, 4, 5});
    const std::vector<std::string> out = lines(etM1, etM1);
    ASSERT_EQ(out.size(), c.lines);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(trimmed(out[i], 4), std::to_string(c.bases[i]));
    EXPECT_EQ(trimmed(out[0], 5), "6");
    if (c.warned) {
      EXPECT_EQ(codes(), std::vector<std::string>{"WP16"}) << report();
    } else {
      EXPECT_TRUE(codes().empty()) << report();
    }
  }
}

TEST_F(StageLinesTest, PartialHeatTreatmentWritesItsRowsAndRaisesTheNextAllowance) {
  part({{1, kFace}, {2, kFace}, {3, kFace}});
  technologyET(etTO1).ZminOnly = 0.3f;
  for (int r = 1; r <= 3; ++r) {
    bases(r, {1});
    setCell(etM2, r, r, 10, 0.2f);
  }
  exists({1});
  setCell(etTO1, 2, 2, 0, 0.0f);
  setCell(etTO1, 3, 3, 0, 0.0f);
  const std::vector<std::string> out = lines(etTO1, etM2);
  ASSERT_EQ(out.size(), 5u);
  for (int i : {0, 1}) {
    EXPECT_EQ(trimmed(out[static_cast<std::size_t>(i)], 1), "TO1");
    EXPECT_EQ(trimmed(out[static_cast<std::size_t>(i)], 4), "0");
    EXPECT_EQ(trimmed(out[static_cast<std::size_t>(i)], 10), "");
    EXPECT_EQ(trimmed(out[static_cast<std::size_t>(i)], 11), "0.30");
  }
  EXPECT_EQ(trimmed(out[0], 5), "2");
  EXPECT_EQ(trimmed(out[1], 5), "3");
  // etM2: the treated rows carry the 0.3 over, the untreated one keeps its own.
  EXPECT_EQ(trimmed(out[2], 11), "0.20");
  EXPECT_EQ(trimmed(out[3], 11), "0.50");
  EXPECT_EQ(trimmed(out[4], 11), "0.50");
  EXPECT_EQ(codes(), std::vector<std::string>{"WP30"}) << report();
}

TEST_F(StageLinesTest, WholePartHeatTreatmentIsOneLineAndAnEmptyOneIsNoLine) {
  part({{1, kFace}, {2, kFace}});
  setCell(etTO2, 1, 1, 0, 0.0f);
  setCell(etTO2, 2, 2, 0, 0.0f);
  std::vector<std::string> out = lines(etTO1, etTO2);  // etTO1 holds nothing: no line, no message
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(trimmed(out[0], 1), "TO2");
  EXPECT_EQ(trimmed(out[0], 5), "0");
  EXPECT_EQ(trimmed(out[0], 11), "0.00");
  EXPECT_TRUE(codes().empty()) << report();
}

TEST_F(StageLinesTest, AllowanceTextsOfPlatingAndEmptyCells) {
  part({{1, kFace}, {2, kFace}});
  bases(1, {2});
  bases(2, {1});
  exists({1, 2});
  setCell(etGLV, 1, 1, 8, 0.4f);
  setCell(etM4, 2, 2, 7, kEmptyAllowance);
  const std::vector<std::string> out = lines(etM4, etGLV);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(trimmed(out[0], 11), "0.00");  // an empty allowance of a graded cell becomes 0
  EXPECT_FLOAT_EQ(arrPLAN(etM4).Zmin(2), 0.0f);
  EXPECT_EQ(trimmed(out[1], 1), "235");
  EXPECT_EQ(trimmed(out[1], 11), "0.00");  // plating removes nothing
  EXPECT_EQ(trimmed(out[1], 10), "8");
}

TEST_F(StageLinesTest, BlankLinesUseTheMainBaseAndAForcedNumberHasLeadingZeros) {
  part({{1, kFace}, {2, kFace}});
  setCell(etZAG, 1, 1, 14, 0.0f);
  setCell(etZAG, 2, 2, 14, 0.0f);
  bases(1, {2, 1});
  bases(2, {1, 2});
  exists({1, 2});
  std::vector<std::string> out = lines(etZAG, etZAG, false, true, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(field(out[0], 1), "   0      ");
  EXPECT_EQ(field(out[0], 2), "    ");  // operation 0: no runout base
  EXPECT_EQ(trimmed(out[0], 4), "2");
  EXPECT_EQ(trimmed(out[0], 11), "0.00");
  out = lines(etZAG, etZAG, false, true, 1);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(field(out[0], 1), "0001      ");
  EXPECT_EQ(trimmed(out[0], 11), "1.50");  // the first machining stage's allowance
}

TEST_F(StageLinesTest, SurfacesWithoutAnExistingBaseAreNamedWithTheirStage) {
  part({{1, kFace}, {2, kFace}, {3, kFace}, {4, kFace}});
  setCell(etM1, 2, 2, 12, 0.5f);  // its bases do not exist
  setCell(etM1, 3, 3, 12, 0.5f);  // no base variant at all
  setCell(etFin, 4, 4, 6, 0.0f);  // a stage without a short name
  bases(2, {3, 4});
  bases(4, {3});
  exists({1});
  frame::AddListForERROUT[0] = "kept";
  const std::vector<std::string> out = lines(etM1, etFin);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(codes(), std::vector<std::string>{"WP10"}) << report();
  const std::string r = report();
  EXPECT_NE(r.find("Добавьте базы"), std::string::npos) << r;  // wP10 follows
  EXPECT_NE(r.find("пов.     2 этап: MO1"), std::string::npos) << r;
  EXPECT_NE(r.find("пов.     3 этап: MO1"), std::string::npos) << r;
  EXPECT_NE(r.find("пов.     4 этап:\n"), std::string::npos) << r;
  EXPECT_EQ(frame::AddListForERROUT[0], "kept");  // the note of the plan warnings stays
}

TEST_F(StageLinesTest, ContourSequenceOrdersTheLinesAndCarriesLayerSurfaces) {
  part({{1, kFace}, {6, kAxis}, {205, kFace}, {5, kFace}});
  input::XTOlist(++input::XTOCount) = 5;
  sequence({-6, 5, 1, 0});
  for (int r = 1; r <= 4; ++r) bases(r, {1});
  exists({1});
  setCell(etM1, 1, 1, 12, 0.5f);
  setCell(etM1, 2, 6, 12, 0.5f);
  setCell(etM1, 3, 205, 12, 0.5f);
  setCell(etM1, 4, 5, 12, 0.5f);
  const std::vector<std::string> out = lines(etM1, etM1);
  ASSERT_EQ(out.size(), 4u);
  // The axis entered negated in the mirrored contour, then 5 with its layer.
  EXPECT_EQ(trimmed(out[0], 5), "6");
  EXPECT_EQ(trimmed(out[0], 2), "0");  // an axis has no runout base
  EXPECT_EQ(trimmed(out[1], 5), "205");
  EXPECT_EQ(field(out[1], 7), std::string(11, ' '));
  EXPECT_EQ(trimmed(out[2], 5), "5");
  EXPECT_EQ(trimmed(out[3], 5), "1");
}

// A surface met twice in the contour sequence is written in the first pass
// only, also when it took several variant lines there.
TEST_F(StageLinesTest, ASurfaceIsWrittenOnceInItsStage) {
  part({{1, kFace}, {2, kFace}, {3, kFace}});
  sequence({2, 3, 2, 1, 0});
  bases(2, {1, 3});
  bases(3, {1});
  exists({1, 3});
  setCell(etM1, 2, 2, 12, 0.5f);
  setCell(etM1, 3, 3, 12, 0.5f);
  const std::vector<std::string> out = lines(etM1, etM1);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(trimmed(out[0], 5), "2");
  EXPECT_EQ(trimmed(out[1], 5), "0");
  EXPECT_EQ(trimmed(out[2], 5), "3");
}

// A cell the engineer left without grade and allowance: a blank grade and an
// allowance of 0 in the line, instead of fields of asterisks.
TEST_F(StageLinesTest, CellWithoutGradeWritesNoGrade) {
  part({{1, kFace}, {2, kFace}});
  bases(2, {1});
  exists({1});
  setCell(etM2, 2, 2, EMPTY_CELL, kEmptyAllowance);
  const std::vector<std::string> out = lines(etM2, etM2);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(field(out[0], 10), "    ");
  EXPECT_EQ(trimmed(out[0], 11), "0.00");
}

TEST_F(StageLinesTest, MachinedSurfacesBecomeBasesOfLaterStages) {
  part({{1, kFace}, {2, kFace}, {3, kFace}});
  Opt.addBASES = 2;
  bases(2, {1});
  bases(3, {2});
  exists({1});
  setCell(etM1, 2, 2, 12, 0.5f);
  setCell(etM2, 3, 3, 10, 0.2f);
  const std::vector<std::string> out = lines(etM1, etM2, true);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(trimmed(out[1], 5), "3");
  EXPECT_EQ(trimmed(out[1], 4), "2");
  EXPECT_TRUE(input::IsIn_existsBASES(2));
}

// The allowance a heat treatment leaves to the next machining stage goes to
// the surfaces that are machined; the axis has no material to remove: its
// line keeps the allowance of its own cell. TO1 treats the axis (row 2) and
// face 3: face 3 takes 0.2 + 0.3 in etM2, the axis 0.2, untreated face 1 0.2.
TEST_F(StageLinesTest, AnAxisTakesNoAllowanceFromAHeatTreatment) {
  part({{1, kFace}, {6, kAxis}, {3, kFace}});
  technologyET(etTO1).ZminOnly = 0.3f;
  for (int r = 1; r <= 3; ++r) bases(r, {1});
  exists({1});
  setCell(etM2, 1, 1, 10, 0.2f);
  setCell(etM2, 2, 6, 10, 0.2f);
  setCell(etM2, 3, 3, 10, 0.2f);
  setCell(etTO1, 2, 6, 0, 0.0f);
  setCell(etTO1, 3, 3, 0, 0.0f);
  const std::vector<std::string> out = lines(etTO1, etM2);
  ASSERT_EQ(out.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> machined = {{"1", "0.20"}, {"6", "0.20"}, {"3", "0.50"}};
  for (std::size_t i = 0; i < machined.size(); ++i) {
    EXPECT_EQ(trimmed(out[i + 2], 5), machined[i].first);
    EXPECT_EQ(trimmed(out[i + 2], 11), machined[i].second) << machined[i].first;
  }
}

// A machined surface becomes a base of the later stages only when the
// options ask for more than the given bases, and never a layer surface
// (205, the coating of face 5).
TEST_F(StageLinesTest, OnlyMachinedSurfacesOfTheContourBecomeBasesWhenAsked) {
  struct Case {
    int surface, addBases;
    bool becomesBase;
  };
  const Case cases[] = {{5, 2, true}, {5, 1, false}, {205, 2, false}, {205, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.surface) + " with addBASES " + std::to_string(c.addBases));
    TearDown();
    SetUp();
    part({{1, kFace}, {5, kFace}, {205, kFace}});
    input::XTOlist(++input::XTOCount) = 5;
    Opt.addBASES = c.addBases;
    const int row = c.surface == 5 ? 2 : 3;
    bases(row, {1});
    exists({1});
    setCell(etM1, row, c.surface, 12, 0.5f);
    const std::vector<std::string> out = lines(etM1, etM1, true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(input::IsIn_existsBASES(c.surface), c.becomesBase);
  }
}

TEST_F(StageLinesTest, OperationNumbersFollowTheProfileAndPushTheNextStage) {
  part({{1, kFace}, {2, kFace}, {3, kFace}});
  for (int r = 1; r <= 3; ++r) setCell(etM1, r, r, 12, 0.5f);
  noper_Profile(2) = 30;
  noper_Profile(3) = 25;
  EXPECT_EQ(CalculateOperNumberViaProfile(etM1, 1), 5);
  EXPECT_EQ(CalculateOperNumberViaProfile(etM1, 2), 35);
  EXPECT_EQ(ETOPERATIONSLAYOUT(etTO1), 55);
  EXPECT_EQ(CalculateOperNumberViaProfile(etM1, 3), 60);  // reaches 55: the next bases move up
  EXPECT_EQ(ETOPERATIONSLAYOUT(etTO1), 65);
  EXPECT_EQ(ETOPERATIONSLAYOUT(etM2), 70);
  EXPECT_EQ(ETOPERATIONSLAYOUT(etXTO), 110);
  EXPECT_EQ(CalculateOperNumberViaProfile(etZAG, 3), 0);
  arrPLAN(etM1).sID(2) = EMPTY_CELL;  // an empty cell adds no step
  EXPECT_EQ(CalculateOperNumberViaProfile(etM1, 3), 30);
}

TEST_F(StageLinesTest, LastStageNumbersContinueFromTheLastGivenBase) {
  part({{1, kFace}, {2, kFace}});
  // Twelve bases given: the finishing stage has none of its own.
  frame::StageLayoutTable = {0, 5, 55, 60, 110, 115, 120, 125, 175, 180, 185, 235, kUndefinedLayoutBase};
  loadOperationsLayout();
  EXPECT_EQ(ETOPERATIONSLAYOUT(etFin), 240);
  for (int r = 1; r <= 2; ++r) setCell(etFin, r, r, 6, 0.0f);
  noper_Profile(2) = 5;
  EXPECT_EQ(CalculateOperNumberViaProfile(etFin, 2), 245);  // no fourteenth base to reach
  EXPECT_EQ(ETOPERATIONSLAYOUT(etFin), 240);
}

TEST_F(StageLinesTest, GeneratedLinesReadBackAsTechnologyLines) {
  part({{1, kFace}, {2, kShaft}});
  setCell(etM1, 2, 2, 12, 0.5f);
  setCell(etTO1, 2, 2, 0, 0.0f);
  bases(2, {1});
  exists({1});
  lines(etM1, etTO1);
  frame::KernelFile f;
  ASSERT_EQ(frame::OpenOldRead(f, (dir() / "out.TTP").string()), 0);
  input::TechnologyRecord rec;
  int bad = -1;
  ASSERT_EQ(input::readTechnologyRecord(f, rec, bad), input::TechRead::Ok) << bad;
  EXPECT_EQ(rec.NR, 1);
  EXPECT_EQ(rec.KR, 2);
  EXPECT_EQ(rec.DIR, 1);
  EXPECT_FLOAT_EQ(rec.RBO, 0.0f);
  ASSERT_EQ(input::readTechnologyRecord(f, rec, bad), input::TechRead::Ok) << bad;
  EXPECT_TRUE(input::IsHeatTreatStage(rec.RNOP));
}

// ---- the profile increments

class ProfileTest : public PlanTest {
 protected:
  void rows(const std::vector<std::pair<int, int>>& surfaceCodes) {
    std::vector<int> ids;
    for (const auto& [s, code] : surfaceCodes) {
      ids.push_back(s);
      ++surfUnicListByContoursize;
      surfUnicListByContour(surfUnicListByContoursize) = static_cast<std::int16_t>(s);
      surfUnicListByContourCNT(surfUnicListByContoursize) = static_cast<std::int16_t>(code);
    }
    planRows(ids);
  }
  static std::vector<int> increments() {
    std::vector<int> v;
    for (int r = 1; r <= contour::DETAILsurfITsize; ++r) v.push_back(noper_Profile(r));
    return v;
  }
};

TEST_F(ProfileTest, ContourGroupAndLeftSideSteps) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> rows;
    int left;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"contour and group changes", {{1, 11}, {2, 11}, {3, 12}, {4, 21}, {5, 21}}, 0, {0, 0, 5, 5, 0}},
      {"left side in the middle", {{1, 11}, {2, 11}, {3, 11}}, 2, {0, 5, 0}},
      {"left side on row 1", {{1, 11}, {2, 11}}, 1, {5, 0}},
  };
  for (const Case& c : cases) {
    log.clear();
    surfUnicListByContoursize = 0;
    Opt.PLAN_LEFTSIDE = c.left;
    rows(c.rows);
    ProfileOperationList();
    EXPECT_EQ(increments(), c.expected) << c.name;
    EXPECT_TRUE(codes().empty()) << c.name << report();
  }
}

TEST_F(ProfileTest, LayerSurfaceTakesNoStepButCarriesItsCode) {
  input::XTOlist(++input::XTOCount) = 1;
  rows({{1, 11}, {201, 21}, {2, 21}, {3, 31}});
  ProfileOperationList();
  EXPECT_EQ(increments(), (std::vector<int>{0, 0, 0, 5}));
}

TEST_F(ProfileTest, LeftSideOutsideTheContourIsReported) {
  rows({{1, 11}, {2, 11}});
  Opt.PLAN_LEFTSIDE = 9;
  ProfileOperationList();
  EXPECT_EQ(increments(), (std::vector<int>{0, 0}));
  EXPECT_EQ(codes(), std::vector<std::string>{"WP14"});
}

}  // namespace
}  // namespace vz::kernel::plan::testing
