/*
 * Checks the plan file in both directions: the layout writePLAN produces, and what readPLAN
 * accepts, drops, reports or refuses. Most reading tests build lines with planLine and pass them
 * to readBack, which defines the part, writes the file and reads it. The round trip instead feeds
 * the writer's own output to the reader. Plan rows, contour tables and the log are global, so
 * loops over cases clear all three before each case. Problems in the content are logged as codes,
 * while an unreadable file ends in a KernelStop.
 */
#include "kernel/plan/plan_file.h"

#include "kernel/plan/tests/plan_fixture.h"

#include <cstdio>

namespace vz::kernel::plan::testing {
namespace {

class PlanFileTest : public PlanTest {
 protected:
  // A plan of the surfaces: stage k of row r holds the surface in the even
  // stages, grade 10 + k and allowance r + k / 10; the odd stages are empty.
  static void fillPlan(const std::vector<int>& surfaces) {
    // planRows comes first because it sets up the rows whose stage cells are then overwritten. Row
    // 2 at stage 2, for example, gets allowance 2 + 2 / 10 = 2.2.
    planRows(surfaces);
    for (int r = 1; r <= static_cast<int>(surfaces.size()); ++r) {
      const auto s = static_cast<std::int16_t>(surfaces[static_cast<std::size_t>(r - 1)]);
      for (int k = 1; k <= kFileStageCount; ++k) {
        arrPLAN(k).sID(r) = k % 2 == 0 ? s : EMPTY_CELL;
        arrPLAN(k).IT(r) = static_cast<std::int16_t>(10 + k);
        arrPLAN(k).Zmin(r) = k % 2 == 0 ? static_cast<float>(r) + static_cast<float>(k) / 10.0f : kEmptyAllowance;
      }
      // The grade of etDET is set apart from the loop because the file has a field of its own for
      // it, behind the stages.
      arrPLAN(etDET).IT(r) = 7;
    }
  }
  // Cuts out field k, counted from 1: field 3 starts at character 20.
  static std::string field(const std::string& line, int k) {
    return line.substr(static_cast<std::size_t>(k - 1) * kPlanFieldWidth, kPlanFieldWidth);
  }
  // A line as the workbench writes it: integers and two-decimal reals right-aligned in 10.
  static std::string planLine(int surface, int sid, int it, const char* zmin, int detIT) {
    char buf[16];
    auto i10 = [&](int v) {
      std::snprintf(buf, sizeof buf, "%10d", v);
      return std::string(buf);
    };
    std::string l = i10(surface);
    char real[16];
    std::snprintf(real, sizeof real, "%10s", zmin);
    // Every stage repeats the same three fields of surface, grade and allowance. The surface
    // number stands before them, and etDET's grade and the surface again behind them.
    for (int k = 1; k <= kFileStageCount; ++k) l += i10(sid) + i10(it) + real;
    return l + i10(detIT) + i10(surface);
  }
  // The part's surfaces as the plan commands see them, the plan file written
  // from the given lines, the plan read back.
  void readBack(const std::vector<int>& part, const std::vector<std::string>& lines) {
    std::vector<std::pair<int, int>> p;
    p.reserve(part.size());
    for (int s : part) p.emplace_back(s, kFace);
    // The part must be defined before readPLAN runs, because the rows read are compared with its
    // surfaces.
    definePart(p);
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    writeFile(kPlanFileName, text);
    readPLAN();
  }
};

TEST_F(PlanFileTest, WrittenLinesHoldFortyTwoFieldsOfTen) {
  fillPlan({3, 12, 15});
  writePLAN();
  const auto lines = fileLines(kPlanFileName);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) {
    ASSERT_EQ(l.size(), 420u);
    // The surface number opens and closes the line, so both ends must agree.
    EXPECT_EQ(field(l, 1), field(l, 42));
  }
  EXPECT_EQ(field(lines[1], 1), "        12");
  EXPECT_EQ(field(lines[1], 2), "    -10000");  // etZAG holds nothing
  EXPECT_EQ(field(lines[1], 3), "        11");
  EXPECT_EQ(field(lines[1], 4), " -10000.00");  // an empty allowance
  EXPECT_EQ(field(lines[1], 5), "        12");  // etM1
  // Stage k starts at field 3k - 1, so stage 2 takes fields 5 to 7 and its allowance is in field
  // 7, written with two decimals.
  EXPECT_EQ(field(lines[1], 7), "      2.20");
  EXPECT_EQ(field(lines[1], 41), "         7");
}

TEST_F(PlanFileTest, ReadBackGivesTheSameRows) {
  fillPlan({3, 12, 15});
  writePLAN();
  const std::vector<std::pair<int, int>> part{{3, kFace}, {12, kFace}, {15, kShaft}};
  std::vector<PlanStage> before;
  // Keeps copies of the stages, because clearPlanTables empties the originals before the file is
  // read back.
  for (int k = 1; k <= kStageCount; ++k) before.push_back(arrPLAN(k));
  clearPlanTables();
  definePart(part);
  readPLAN();
  EXPECT_TRUE(codes().empty()) << report();
  ASSERT_EQ(contour::DETAILsurfITsize, 3);
  for (int k = 1; k <= kStageCount; ++k)
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(arrPLAN(k).sID(r), before[static_cast<std::size_t>(k - 1)].sID(r)) << k << " " << r;
      if (k == etDET) continue;  // etDET has only its surface and grade in the file
      EXPECT_EQ(arrPLAN(k).IT(r), before[static_cast<std::size_t>(k - 1)].IT(r)) << k << " " << r;
      EXPECT_FLOAT_EQ(arrPLAN(k).Zmin(r), before[static_cast<std::size_t>(k - 1)].Zmin(r)) << k << " " << r;
    }
  EXPECT_EQ(arrPLAN(etDET).IT(2), 7);
}

TEST_F(PlanFileTest, CommentedRowsOfTheWorkbenchAndBlankLinesAreDropped) {
  // A commented row has -10000 in every field, the surface number included. It is dropped without
  // a message.
  const std::string commented = planLine(-10000, -10000, -10000, "-10000.00", -10000);
  readBack({3, 12, 15}, {planLine(3, 3, 14, "1.50", 7), commented, "", planLine(12, 12, 14, "-10000.00", 9),
                         planLine(15, 15, 12, "0.30", 8)});
  EXPECT_TRUE(codes().empty()) << report();
  // Five lines go in, but the commented and the blank one take no row, so three rows remain.
  ASSERT_EQ(contour::DETAILsurfITsize, 3);
  EXPECT_EQ(arrPLAN(etDET).sID(2), 12);  // the next line took the dropped line's row
  EXPECT_EQ(arrPLAN(etDET).IT(2), 9);
  EXPECT_EQ(arrPLAN(etDET).sID(4), EMPTY_CELL);
  EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(3), 0.3f);
}

TEST_F(PlanFileTest, ConsistencyMessages) {
  struct Case {
    const char* name;
    std::vector<int> part;
    std::vector<int> plan;
    std::vector<std::string> codes;
  };
  // WETK reports a row count that differs from the part's, TPLK a part surface without a row, and
  // TPLP a row whose surface the part lacks. Repeating surface 3 therefore gives only WETK. A plan
  // of a single row gives TPL0 even when it matches the part.
  const Case cases[] = {
      {"sound plan", {3, 12, 15}, {3, 12, 15}, {}},
      {"one row", {3}, {3}, {"TPL0"}},
      {"row count", {3, 12, 15}, {3, 12, 15, 3}, {"WETK"}},
      {"part surface missing", {3, 12, 15}, {3, 15}, {"WETK", "TPLK"}},
      {"unknown surface", {3, 12}, {3, 12, 44}, {"WETK", "TPLP"}},
  };
  for (const auto& c : cases) {
    clearPlanTables();
    contour::clearContourTables();
    log.clear();
    std::vector<std::string> lines;
    for (int s : c.plan) lines.push_back(planLine(s, s, 10, "0.50", 7));
    readBack(c.part, lines);
    EXPECT_EQ(codes(), c.codes) << c.name << "\n" << report();
    EXPECT_EQ(contour::DETAILsurfITsize, static_cast<int>(c.plan.size())) << c.name;
  }
  // The log was cleared before each case, so this text comes from the last one, with surface 44.
  EXPECT_NE(report().find("В плане этапов поверхность 44, которой нет в детали."), std::string::npos);
}

TEST_F(PlanFileTest, EmptyFileHasNoRows) {
  readBack({3, 12}, {});
  // TPLK comes once for each missing surface, here 3 and 12, after the messages about the empty
  // plan and the row count.
  EXPECT_EQ(codes(), (std::vector<std::string>{"TPL0", "WETK", "TPLK", "TPLK"}));
  EXPECT_EQ(contour::DETAILsurfITsize, 0);
}

TEST_F(PlanFileTest, OnlyFiveHundredLinesAreRead) {
  std::vector<int> part;
  std::vector<std::string> lines;
  for (int s = 1; s <= 501; ++s) {
    part.push_back(s);
    lines.push_back(planLine(s, s, 10, "0.50", 7));
  }
  // The 501st line is left unread with WPLR. The 500 rows then differ from the 501 surfaces
  // (WETK), and surface 501 has no row (TPLK).
  readBack(part, lines);
  EXPECT_EQ(contour::DETAILsurfITsize, 500);
  EXPECT_EQ(codes(), (std::vector<std::string>{"WPLR", "WETK", "TPLK"}));
}

TEST_F(PlanFileTest, UnreadableFilesStopTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int rowsKept;
  };
  const std::string good = planLine(3, 3, 10, "0.50", 7);
  std::string letters = planLine(12, 12, 10, "0.50", 7);
  // Overwrites characters 25 to 29, the end of field 3, which is the first stage's grade. The line
  // keeps its full length, so only the number is wrong.
  letters.replace(25, 5, "abcde");
  // The short line ends after 30 of its 42 fields. 40000 is a valid integer but lies above 32767,
  // the largest value of a signed 16-bit cell.
  const Case cases[] = {
      {"short line", {good, good.substr(0, 300)}, 1},
      {"not a number", {good, letters}, 1},
      {"beyond 16 bits", {planLine(40000, 3, 10, "0.50", 7)}, 0},
  };
  for (const auto& c : cases) {
    clearPlanTables();
    contour::clearContourTables();
    log.clear();
    try {
      readBack({3, 12}, c.lines);
      ADD_FAILURE() << c.name << ": the run went on";
    } catch (const frame::KernelStop& stop) {
      EXPECT_EQ(stop.status, frame::kStopStatus) << c.name;
    }
    EXPECT_EQ(codes(), std::vector<std::string>{"EPLN"}) << c.name;
    // Rows read before the bad line stay in the plan, while the bad line itself leaves none; a
    // caller that catches the stop finds a partly filled table.
    EXPECT_EQ(arrPLAN(etDET).sID(1), c.rowsKept == 1 ? 3 : EMPTY_CELL) << c.name;
  }
  // A missing file stops the run with the same code as an unreadable one.
  std::filesystem::remove(dir() / kPlanFileName);
  log.clear();
  EXPECT_THROW(readPLAN(), frame::KernelStop);
  EXPECT_EQ(codes(), std::vector<std::string>{"EPLN"});
}

TEST_F(PlanFileTest, FileThatCannotBeWrittenStopsWithTheKernelStopStatus) {
  fillPlan({3, 12});
  // Points the work directory at a folder that does not exist, so the plan file cannot be created.
  // The empty last part gives the path its closing separator.
  frame::WorkDir = (dir() / "missing" / "").string();
  try {
    writePLAN();
    ADD_FAILURE() << "the run went on";
  } catch (const frame::KernelStop& stop) {
    EXPECT_EQ(stop.status, frame::kStopStatus);
  }
}

}  // namespace
}  // namespace vz::kernel::plan::testing
