/*
 * Runs the main kernel program with its outside routines replaced by recorders, then compares the
 * order of calls, the run-wide globals and the error file with what each command should give.
 * FakeKernel supplies a table of lambdas that log to one call list and answer from plain members.
 * DispatchTest resets the globals around each test and turns a KernelStop into a status. Tests
 * that run several cases must tear down, replace the fake and set up again, in that order, because
 * SetUp copies the direction list out of the fake.
 */
#include "kernel/frame/kernel_dispatch.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

using Calls = std::vector<std::string>;

using test_support::readAll;

// The search moves on by one character, so overlapping matches count: "aa" is found twice in
// "aaa".
int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The later kernel libraries faked at the service table: every routine
// records its name (with the direction where it reads a table), and the
// run-wide values are plain members.
struct FakeKernel {
  Calls calls;
  std::vector<int> stepAt;  ///< RunStep at each call
  // Two lists are kept apart: SetUp copies dirs into DirectionList, while saved is what
  // DirectionListSaved returns. Tests of the direction loop change only saved.
  DirectionArray dirs{};
  DirectionArray saved{};
  std::set<int> emptyTechnology;  ///< directions whose technology is empty
  int tableDirection = 0;
  int ikk = 0;
  int ikkAfterTechnology = 0;  ///< control-card items the technology reader finds
  int ikkk = 0;
  int runouts = 0;
  int zagOnly = 0;
  // Both sizes are next free rows, so 6 means five surfaces and 4 means three.
  int detailSize = 6;
  int blankSize = 4;
  // Stays -1 until readPLAN is called, so a missing call cannot pass for a real count.
  int readPlanDetailCount = -1;
  std::string unlinked;
  // The kernel gets the addresses of these three through controlCardItem and changes them in
  // place.
  float pk = 0, bok = 0, hok = 0;
  std::string copiedFrom;
  std::string caller;
  bool dimensionFileAtClose = false;  ///< "VORTENA.DIM" still there when it was closed

  // Two directions, 1 and 2, are in use by default; NO_VALUE marks the other entries as free.
  FakeKernel() {
    dirs.fill(NO_VALUE);
    dirs[0] = 1;
    dirs[1] = 2;
    saved = dirs;
  }

  // Both lists grow together, so calls[i] was made while RunStep was stepAt[i].
  void rec(const std::string& name) {
    calls.push_back(name);
    stepAt.push_back(RunStep);
  }

  // The lambdas hold this, so the table is good only while this object lives. Assigning a new
  // FakeKernel to the fixture's member changes the contents but keeps the address.
  KernelServices services() {
    KernelServices s;
    auto plain = [this](const char* name) { return [this, name] { rec(name); }; };
    auto withFlag = [this](const char* name) { return [this, name](bool) { rec(name); }; };
    s.PreRead_TKR = plain("PreRead_TKR");
    s.PreRead_TTR = plain("PreRead_TTR");
    s.ACADTKR = [this](bool print) { rec("ACADTKR " + std::to_string(CurrentDirection) + (print ? " print" : "")); };
    s.ACADTTR = [this] {
      rec("ACADTTR " + std::to_string(CurrentDirection));
      // An empty technology is reported to the kernel only through this value, which makes it skip
      // the rest of that direction.
      tableDirection = emptyTechnology.count(CurrentDirection) ? kNoTechnologyDirection : CurrentDirection;
      ikk = ikkAfterTechnology;
    };
    s.ROZUBien = plain("ROZUBien");
    s.GetNomRoundStep = [this](int) {
      rec("GetNomRoundStep");
      return 0.25f;
    };
    s.SaveDETAILCoord = [this] {
      rec("SaveDETAILCoord");
      return true;
    };
    s.MakeAllContoursOnDetail = [this](int&, int&) { rec("MakeAllContoursOnDetail"); };
    s.MakeAllTechnologicalContours = [this](int&, int&) { rec("MakeAllTechnologicalContours"); };
    s.NOTcontourGenerate_CTR_NO_COORD = withFlag("NOTcontourGenerate_CTR_NO_COORD");
    s.WriteNOTContourSurfsToFile = withFlag("WriteNOTContourSurfsToFile");
    s.AddOperationSeq = plain("AddOperationSeq");
    s.SaveZAGOT_IT = plain("SaveZAGOT_IT");
    s.make_PLAN_and_write_PLN = withFlag("make_PLAN_and_write_PLN");
    s.readPLAN = [this] {
      rec("readPLAN");
      // The size is noted at the moment of the call, which shows what the kernel had set it to by
      // then.
      readPlanDetailCount = detailSize;
    };
    s.initPLANenvironment = [this](bool, std::string_view c) {
      rec("initPLANenvironment");
      caller = c;
    };
    s.ProfileOperationList = plain("ProfileOperationList");
    s.CheckPLANviaContour = withFlag("CheckPLANviaContour");
    s.PrintPLANtable = plain("PrintPLANtable");
    s.Copy_ZAG_and_make_VORTENA_TTP = [this](std::string_view name) {
      rec("Copy_ZAG_and_make_VORTENA_TTP");
      copiedFrom = name;
    };
    s.WriteZAGOT_part_and_make_VORTENA_TTP = plain("WriteZAGOT_part_and_make_VORTENA_TTP");
    s.ReportPLANwarnings = plain("ReportPLANwarnings");
    s.KoordDet0 = plain("KoordDet0");
    s.GRAFCEP2 = plain("GRAFCEP2");
    s.EDMOND = plain("EDMOND");
    // The size goes into the recorded name, so a test can check the drawing width by comparing
    // strings.
    s.DRCHEMA = [this](int& w, int& h) { rec("DRCHEMA " + std::to_string(w) + " " + std::to_string(h)); };
    s.NORMEND = plain("NORMEND");
    s.ColRazmK = plain("ColRazmK");
    s.PRCHEM = plain("PRCHEM");
    s.make_TMR_and_write_TMP = plain("make_TMR_and_write_TMP");
    s.read_TMR_TMP = plain("read_TMR_TMP");
    s.PRDOP = plain("PRDOP");
    // The direction is taken at call time, because the kernel can change it after ACADTTR has set
    // it.
    s.CntrlCalc_DIM_and_BIEN_KK = [this] { rec("CntrlCalc_DIM_and_BIEN_KK " + std::to_string(tableDirection)); };
    s.PRINTREZ = plain("PRINTREZ");
    s.ListUnlinkedSurfs = [this] {
      rec("ListUnlinkedSurfs");
      return unlinked;
    };
    s.rewriteTTP = plain("rewriteTTP");
    s.guaranteePass = plain("guaranteePass");
    s.clearResultStores = plain("clearResultStores");
    s.clearLoopTables = plain("clearLoopTables");
    s.closeDotGraphFile = plain("closeDotGraphFile");
    s.closeDimensionFile = [this] {
      rec("closeDimensionFile");
      // The file is looked for at this moment, since after the run it is gone and the order of
      // closing and deleting could no longer be seen.
      dimensionFileAtClose = fs::exists(fs::path(WorkDir) / "VORTENA.DIM");
    };
    s.DIRlist = [this] { return dirs; };
    s.DirectionListSaved = [this] { return saved; };
    // The reference return type must be written out. Without it the lambda would return a copy,
    // and what the kernel assigns would not reach the fake.
    s.TableDirection = [this]() -> int& { return tableDirection; };
    s.IKK = [this]() -> int& { return ikk; };
    s.IKKK = [this] { return ikkk; };
    s.runoutCount = [this] { return runouts; };
    s.ZAG_ONLY_FLAG = [this] { return zagOnly; };
    s.DETAILsurfITsize = [this]() -> int& { return detailSize; };
    s.ZAGOTsurfITsize = [this]() -> int& { return blankSize; };
    // Only item 1 has values behind it; other numbers give an empty ControlCardValues.
    s.controlCardItem = [this](int k) { return k == 1 ? ControlCardValues{&pk, &bok, &hok} : ControlCardValues{}; };
    return s;
  }
};

// Owns the fake and gives each test a fresh set of dispatch globals, formats and error file
// settings.
class DispatchTest : public test_support::RunFixture {
 protected:
  DispatchTest() : RunFixture("dispatch") {}
  void SetUp() override {
    RunFixture::SetUp();
    clearDispatchState();
    clearFOUTFormats();
    SetERROUTFile(std::string(VZ_SOURCE_DIR) + "/EXT", "ERRORS13.CNT");
    // Copied once here, so a test that needs another list after SetUp has to change DirectionList
    // itself.
    DirectionList = fake.dirs;
    // -1 stands for no single direction chosen; the sketch test puts 2 here to choose one.
    FirstDirection = -1;
  }
  // Called by hand between cases as well as by the framework at the end, so each call is paired
  // with one SetUp.
  void TearDown() override {
    RunFixture::TearDown();
    clearDispatchState();
    clearFOUTFormats();
  }

  // Both globals are set because a run may change CommandCode: command 5 ends with CommandCode 0
  // and CommandCodeAsRead still 5.
  void command(int c) {
    CommandCode = c;
    CommandCodeAsRead = c;
  }
  // Runs the main program; the stop status, or 0 for a normal end.
  int run() {
    // Only KernelStop becomes a status; another exception passes through and fails the test.
    try {
      runKernelCommand(fake.services());
    } catch (const KernelStop& s) {
      return s.status;
    }
    return 0;
  }
  // The error file is in code page 866, so it is converted before being searched for the UTF-8
  // texts in the tests.
  std::string errFile() { return cp866ToUtf8(readAll(dir / "VORTENA.ERR")); }

  FakeKernel fake;
};

// ---- expected call lists -------------------------------------------------

enum class Loop { Coordinates, Operations, CoordinatesAndOperations };

// Builds the calls for one direction after its tables are read. Coordinate steps come first unless
// only operations are wanted, and AddOperationSeq comes last unless only coordinates are. Without
// the optimal tree GRAFCEP2 and EDMOND drop out and the rest keeps its order.
Calls calculation(Loop kind, bool optimalTree) {
  Calls c;
  if (kind != Loop::Operations) c.insert(c.end(), {"KoordDet0", "SaveDETAILCoord", "SaveZAGOT_IT"});
  if (optimalTree) c.insert(c.end(), {"GRAFCEP2", "EDMOND"});
  c.insert(c.end(),
           {"PRCHEM", "make_TMR_and_write_TMP", "ListUnlinkedSurfs", "read_TMR_TMP", "PRDOP", "NORMEND", "PRINTREZ"});
  if (kind != Loop::Coordinates) c.push_back("AddOperationSeq");
  return c;
}

// The tables are cleared once before the first direction, not for each one. Two directions with
// Loop::Coordinates and the defaults give 1 + 2 * (2 + 3 + 2 + 7) = 29 calls.
Calls loopOver(std::initializer_list<int> dirs, Loop kind, bool print = true, bool optimalTree = true) {
  Calls c{"clearLoopTables"};
  for (int d : dirs) {
    c.push_back("ACADTKR " + std::to_string(d) + (print ? " print" : ""));
    c.push_back("ACADTTR " + std::to_string(d));
    const Calls rest = calculation(kind, optimalTree);
    c.insert(c.end(), rest.begin(), rest.end());
  }
  return c;
}

// Reading for a plan takes the drawing without print and saves the part's coordinates before
// ACADTTR. In the calculation loop ACADTTR comes before KoordDet0, so the two sequences cannot
// share a builder.
Calls planReading(std::initializer_list<int> dirs) {
  Calls c;
  for (int d : dirs) {
    c.push_back("ACADTKR " + std::to_string(d));
    c.insert(c.end(), {"KoordDet0", "SaveDETAILCoord", "ACADTTR " + std::to_string(d), "SaveZAGOT_IT"});
  }
  return c;
}

// Flattens named and inline lists into one, so the command table can show the phases of a run as
// blocks.
Calls join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// These lists must stay above kCommandCases: objects in one source file are initialised in order
// of definition, and the table copies them while it is being built.
const Calls kStart{"clearResultStores", "PreRead_TKR", "PreRead_TTR"};
const Calls kSketchFiles{"NOTcontourGenerate_CTR_NO_COORD", "WriteNOTContourSurfsToFile"};
const Calls kLoadPlan{"readPLAN", "initPLANenvironment", "ProfileOperationList", "Copy_ZAG_and_make_VORTENA_TTP",
                      "ReportPLANwarnings"};

struct CommandCase {
  const char* name;
  int command;
  Calls expected;
};

// Commands 4 and 5 load a plan and then run the operation loop, but 5 reads without print, leaves
// out rewriteTTP and closes the dimension file. Commands 1 and 6 expect equal lists and do not
// call ACADTTR. Commands 1, 3 and 6 finish without guaranteePass and closeDotGraphFile.
const CommandCase kCommandCases[] = {
    {"coordinates", -1, join({kStart, loopOver({1, 2}, Loop::Coordinates), {"guaranteePass", "closeDotGraphFile"}})},
    {"calculation", 0,
     join({kStart,
           loopOver({1, 2}, Loop::Operations),
           kSketchFiles,
           {"rewriteTTP", "guaranteePass", "closeDotGraphFile"}})},
    {"part_sketch", 1,
     join({kStart,
           {"ACADTKR 1 print", "KoordDet0", "SaveDETAILCoord", "ACADTKR 2 print", "KoordDet0", "SaveDETAILCoord",
            "MakeAllContoursOnDetail"}})},
    {"sketches_of_operations", 2,
     join({kStart,
           loopOver({1, 2}, Loop::CoordinatesAndOperations),
           {"MakeAllContoursOnDetail", "MakeAllTechnologicalContours", "guaranteePass", "closeDotGraphFile"}})},
    {"stage_synthesis", 3, join({kStart, planReading({1, 2}), {"make_PLAN_and_write_PLN"}})},
    {"calculation_on_stages", 4,
     join({kStart,
           planReading({1, 2}),
           kLoadPlan,
           loopOver({1, 2}, Loop::Operations),
           kSketchFiles,
           {"rewriteTTP", "guaranteePass", "closeDotGraphFile"}})},
    {"stage_board", 5,
     join({kStart,
           planReading({1, 2}),
           kLoadPlan,
           loopOver({1, 2}, Loop::Operations, false),
           kSketchFiles,
           {"guaranteePass", "closeDotGraphFile", "closeDimensionFile"}})},
    {"topology_check", 6,
     join({kStart,
           {"ACADTKR 1 print", "KoordDet0", "SaveDETAILCoord", "ACADTKR 2 print", "KoordDet0", "SaveDETAILCoord",
            "MakeAllContoursOnDetail"}})},
};

std::string listed(const Calls& c) {
  std::string s;
  for (const auto& x : c) s += "  " + x + "\n";
  return s;
}

}  // namespace

TEST_F(DispatchTest, EveryCommandCallsTheLaterSubsystemsInItsOrder) {
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each pass starts by undoing it. The fake is
    // replaced before the next SetUp, which reads from it.
    TearDown();
    fake = FakeKernel();
    SetUp();
    command(c.command);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fake.calls, c.expected) << "got:\n" << listed(fake.calls) << "expected:\n" << listed(c.expected);
  }
}

TEST_F(DispatchTest, StepsOfTheRunAreSetForEachPhase) {
  command(2);
  ASSERT_EQ(run(), 0);
  // The loop uses one index for both lists, so equal length is checked first.
  ASSERT_EQ(fake.calls.size(), fake.stepAt.size());
  for (std::size_t i = 0; i < fake.calls.size(); ++i) {
    const std::string& c = fake.calls[i];
    if (c.rfind("PreRead", 0) == 0) {
      EXPECT_EQ(fake.stepAt[i], 1) << c;
    }
    if (c.rfind("ACADTKR", 0) == 0 || c == "PRINTREZ") {
      EXPECT_EQ(fake.stepAt[i], 4) << c;
    }
    // The same routine belongs to different steps: the contours are made in step 5 under command
    // 2, but in step 2 under command 1, as the table below expects.
    if (c.rfind("MakeAll", 0) == 0) {
      EXPECT_EQ(fake.stepAt[i], 5) << c;
    }
  }
  struct StepCase {
    int command;
    const char* call;
    int step;
  };
  for (const StepCase& s : {StepCase{1, "MakeAllContoursOnDetail", 2}, StepCase{3, "make_PLAN_and_write_PLN", 101},
                            StepCase{4, "readPLAN", 103}, StepCase{5, "readPLAN", 103}}) {
    TearDown();
    fake = FakeKernel();
    SetUp();
    command(s.command);
    ASSERT_EQ(run(), 0);
    for (std::size_t i = 0; i < fake.calls.size(); ++i) {
      if (fake.calls[i] == s.call) {
        EXPECT_EQ(fake.stepAt[i], s.step) << "command " << s.command << " " << s.call;
      }
    }
  }
}

TEST_F(DispatchTest, RunoutPrePassRunsOnceAndSwitchesTheOptimalTreeOff) {
  command(0);
  // PRINBIEN 1 asks for the pre-pass. The kernel raises it to 2 and sets OPTIMIZATION to 0, which
  // is why the pre-pass appears once for two directions and the loop has no GRAFCEP2 or EDMOND.
  Opt.PRINBIEN = 1;
  fake.ikkk = 1;
  fake.ikkAfterTechnology = 2;
  ASSERT_EQ(run(), 0);
  // The fake ACADTTR leaves direction 0 in the table, so the 99 seen by CntrlCalc_DIM_and_BIEN_KK
  // was put there by the kernel in between.
  const Calls prePass{"ROZUBien",     "ACADTTR 0", "PRCHEM",   "make_TMR_and_write_TMP",
                      "read_TMR_TMP", "PRDOP",     "ColRazmK", "CntrlCalc_DIM_and_BIEN_KK 99"};
  // Written out by hand because loopOver has no place for CntrlCalc_DIM_and_BIEN_KK, which here
  // comes between NORMEND and PRINTREZ.
  Calls loop{"clearLoopTables"};
  for (int d : {1, 2}) {
    loop.insert(loop.end(), {"ACADTKR " + std::to_string(d) + " print", "ACADTTR " + std::to_string(d), "PRCHEM",
                             "make_TMR_and_write_TMP", "ListUnlinkedSurfs", "read_TMR_TMP", "PRDOP", "NORMEND",
                             "CntrlCalc_DIM_and_BIEN_KK " + std::to_string(d), "PRINTREZ", "AddOperationSeq"});
  }
  const Calls expected =
      join({kStart, prePass, loop, kSketchFiles, {"rewriteTTP", "guaranteePass", "closeDotGraphFile"}});
  EXPECT_EQ(fake.calls, expected) << listed(fake.calls);
  EXPECT_EQ(Opt.OPTIMIZATION, 0);
  EXPECT_EQ(Opt.PRINBIEN, 2);
  EXPECT_EQ(RunStep, 4);
}

TEST_F(DispatchTest, StageBoardHasNoRunoutPrePassAndDeletesTheDimensionFile) {
  command(5);
  // The same setting starts the pre-pass under command 0, so its absence below is due to the
  // command.
  Opt.PRINBIEN = 1;
  Opt.PRINCHEM = 1;
  fake.runouts = 3;
  // The file has to exist before the run, otherwise its deletion would prove nothing.
  std::ofstream(dir / "VORTENA.DIM") << "(x)\n";
  ASSERT_EQ(run(), 0);
  for (const auto& c : fake.calls) EXPECT_NE(c, "ROZUBien");
  // closed first, then deleted
  EXPECT_EQ(fake.calls.back(), "closeDimensionFile");
  EXPECT_TRUE(fake.dimensionFileAtClose);
  EXPECT_FALSE(fs::exists(dir / "VORTENA.DIM"));
  // The printouts are off for the board: no scheme drawing, ACADTKR without print.
  for (const auto& c : fake.calls) EXPECT_EQ(c.rfind("DRCHEMA", 0), std::string::npos);
  EXPECT_EQ(ResultPrintSwitch, 0);
  EXPECT_EQ(Opt.PRINCHEM, 0);
  EXPECT_EQ(TechnologyFileName, "VORTENA.TTP");
  // The board goes on as an ordinary calculation, so CommandCode is 0 at the end, and only
  // CommandCodeAsRead still tells that 5 was asked for.
  EXPECT_EQ(CommandCode, 0);
  EXPECT_EQ(CommandCodeAsRead, 5);
}

TEST_F(DispatchTest, LoadedPlanSwitchesToTheTechnologyItWrote) {
  command(4);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(TechnologyFileName, "VORTENA.TTP");
  EXPECT_EQ(CommandCode, 0);
  EXPECT_TRUE(WriteTTPAtEnd);
  // The copy starts from the .TTR file, while the name left in use is that of the .TTP file it
  // makes.
  EXPECT_EQ(fake.copiedFrom, "VORTENA.TTR");
  EXPECT_EQ(fake.caller, " KERNOD");
  // The plan reads the counts of the surface tables, not their next free rows.
  EXPECT_EQ(fake.readPlanDetailCount, 5);
  EXPECT_EQ(fake.blankSize, 3);
}

TEST_F(DispatchTest, PlanWithoutTheTechnologyBlankAndWithContours) {
  command(4);
  // Compared with command 4 under default options, reading for the plan loses ACADTTR and
  // SaveZAGOT_IT, and the contours, the check against them and the printed table are added.
  Opt.PLAN_USETTRZAG = 0;
  Opt.CONTOUR_MAKE = 1;
  Opt.PLAN_DRAW = 1;
  ASSERT_EQ(run(), 0);
  // Fourteen is the length of the expected list: 3 opening calls, 6 for the two directions and 5
  // for contours and plan.
  const Calls head(fake.calls.begin(), fake.calls.begin() + 14);
  const Calls expected =
      join({kStart,
            {"ACADTKR 1", "KoordDet0", "SaveDETAILCoord", "ACADTKR 2", "KoordDet0", "SaveDETAILCoord",
             "MakeAllContoursOnDetail", "CheckPLANviaContour", "readPLAN", "PrintPLANtable", "initPLANenvironment"}});
  EXPECT_EQ(head, expected) << listed(fake.calls);
  // This routine writes the technology here, where the default options call
  // Copy_ZAG_and_make_VORTENA_TTP.
  EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "WriteZAGOT_part_and_make_VORTENA_TTP"), fake.calls.end());
}

TEST_F(DispatchTest, DirectionsWithoutTechnologyAreSkippedAndNamedAfterTheContours) {
  command(2);
  fake.saved = {1, 3, 5, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  fake.emptyTechnology = {3, 5};
  ASSERT_EQ(run(), 0);
  Calls loop{"clearLoopTables", "ACADTKR 1 print", "ACADTTR 1"};
  const Calls one = calculation(Loop::CoordinatesAndOperations, true);
  loop.insert(loop.end(), one.begin(), one.end());
  // For an empty direction only the two table reads remain; no calculation call follows them.
  loop.insert(loop.end(), {"ACADTKR 3 print", "ACADTTR 3", "ACADTKR 5 print", "ACADTTR 5"});
  const Calls expected =
      join({kStart,
            loop,
            {"MakeAllContoursOnDetail", "MakeAllTechnologicalContours", "guaranteePass", "closeDotGraphFile"}});
  EXPECT_EQ(fake.calls, expected) << listed(fake.calls);
  EXPECT_TRUE(EmptyTechnologySeen);
  // The stored list keeps its leading comma, and the message below shows it without one.
  EXPECT_EQ(EmptyTechnologyDirs, ",3,5");
  EXPECT_NE(errFile().find("WGRE Направления без технологических размеров: 3,5"), std::string::npos) << errFile();
}

TEST_F(DispatchTest, OnlyDirectionsBeforeTheFirstFreeEntryAreCalculated) {
  command(0);
  // The free entry in second place ends the list, so direction 4 behind it must not be reached.
  fake.saved = {2, NO_VALUE, 4, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  ASSERT_EQ(run(), 0);
  for (const auto& c : fake.calls) EXPECT_EQ(c.find("ACADTKR 4"), std::string::npos);
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "PRINTREZ"), 1);
}

TEST_F(DispatchTest, SchemeWidthFollowsTheRunoutCount) {
  struct WidthCase {
    int runouts;
    const char* call;
  };
  // The limit lies between 28 and 29 runouts: up to 28 the scheme is 132 wide, from 29 on it is
  // 79. The count of 2 is one drawing for each direction.
  for (const WidthCase& w : {WidthCase{28, "DRCHEMA 132 30"}, WidthCase{29, "DRCHEMA 79 30"}}) {
    TearDown();
    fake = FakeKernel();
    SetUp();
    command(0);
    Opt.PRINCHEM = 1;
    fake.runouts = w.runouts;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), w.call), 2) << listed(fake.calls);
  }
}

TEST_F(DispatchTest, UnlinkedSurfacesAreReportedUnlessTheTechnologyHoldsOnlyTheBlank) {
  command(0);
  fake.unlinked = "   7   9";
  ASSERT_EQ(run(), 0);
  // The leading blanks of the list are dropped in the message, which appears once for each of the
  // two directions.
  EXPECT_EQ(countOf(errFile(), "W004 Поверхности чертежа не получены технологическими размерами: 7   9."), 2)
      << errFile();

  TearDown();
  fake = FakeKernel();
  SetUp();
  command(0);
  fake.unlinked = "   7";
  // With this flag set the same kind of list must give no warning.
  fake.zagOnly = 1;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(errFile().find("W004"), std::string::npos);
}

TEST_F(DispatchTest, MessagesAfterTheLoopAndTheCalculationModeNoticeTwice) {
  command(0);
  Opt.ISO_OCT = 2;
  Opt.FREEDOP = "9";
  Opt.USEGRIDZMINVALUE = 0;
  Opt.CALCMODEINFO = "test";
  Opt.CALCMODEOPERS = "005";
  Opt.ERROROFF = 1;
  ASSERT_EQ(run(), 0);
  const std::string err = errFile();
  EXPECT_NE(err.find("W320.1 Допуски по классам точности ОСТ, класс свободных размеров 9."), std::string::npos) << err;
  EXPECT_EQ(err.find("W124"), std::string::npos);
  // The 0.250 comes from the fake GetNomRoundStep, which returns 0.25.
  EXPECT_NE(err.find("W125.1 Минимальные припуски округляются с шагом 0.250."), std::string::npos) << err;
  EXPECT_EQ(countOf(err, "WCM0"), 2);
  EXPECT_EQ(countOf(err, "WERR"), 1);
  // The single WERR must stand before the first of the two WCM0 notices.
  EXPECT_LT(err.find("WERR"), err.find("WCM0"));
}

TEST_F(DispatchTest, ControlCardValuesAreRoundedToThreeDecimals) {
  command(0);
  // One item is found, so the kernel asks for item 1, the only one the fake backs with values.
  fake.ikkAfterTechnology = 1;
  fake.pk = 12.34567f;
  fake.bok = 0.0124f;
  fake.hok = -0.0456f;
  ASSERT_EQ(run(), 0);
  EXPECT_FLOAT_EQ(fake.pk, 12.346f);
  EXPECT_FLOAT_EQ(fake.bok, 0.012f);
  // Rounding is to the nearest on both sides of zero: -0.0456 becomes -0.046, where cutting off
  // digits would give -0.045.
  EXPECT_FLOAT_EQ(fake.hok, -0.046f);
}

TEST_F(DispatchTest, NoDirectionStopsWithK001AfterTheDrawingPreRead) {
  command(0);
  // Emptied after SetUp has filled it. The fake PreRead_TKR only records its name and adds no
  // direction, so the run stops before PreRead_TTR.
  DirectionList.fill(NO_VALUE);
  EXPECT_EQ(run(), kStopStatus);
  EXPECT_EQ(fake.calls, (Calls{"clearResultStores", "PreRead_TKR"}));
  EXPECT_NE(errFile().find("K001"), std::string::npos);
}

// A sketch needs every direction of the part: one chosen direction is an
// error that stops the run unless errors are switched off.
TEST_F(DispatchTest, SingleSketchDirectionIsAnError) {
  command(1);
  FirstDirection = 2;
  EXPECT_EQ(run(), kStopStatus);
  EXPECT_EQ(fake.calls, (Calls{"clearResultStores", "PreRead_TKR", "PreRead_TTR"}));
  EXPECT_NE(errFile().find("GR10 Для эскиза выбрано единственное направление обработки 2."), std::string::npos)
      << errFile();

  TearDown();
  fake = FakeKernel();
  SetUp();
  command(1);
  FirstDirection = 2;
  Opt.ERROROFF = 1;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake.calls.back(), "MakeAllContoursOnDetail");
}

TEST_F(DispatchTest, CommandTitleKeys) {
  struct KeyCase {
    int command, prinbien, key;
  };
  // The key is 100 plus the command, except that command 0 without runouts shares 99 with command
  // -1.
  for (const KeyCase& k : {KeyCase{-1, 0, 99}, KeyCase{-1, 1, 99}, KeyCase{0, 0, 99}, KeyCase{0, 1, 100},
                           KeyCase{1, 1, 101}, KeyCase{4, 0, 104}, KeyCase{6, 0, 106}})
    EXPECT_EQ(commandTitleKey(k.command, k.prinbien), k.key) << k.command << " " << k.prinbien;
}

TEST_F(DispatchTest, CommandTitleFromTheCatalogueOrBuiltIn) {
  const fs::path fmt = dir / "titles.fmt";
  // Only F0100 carries text. F0099 and F0106 hold just a blank, which makes the kernel fall back
  // on its built-in titles.
  std::ofstream(fmt, std::ios::binary) << "@LEVEL13\nF0099#\n(1x)\nF0100#\n(1x,'Runout title')\nF0106#\n(1x)\n";
  ASSERT_EQ(LoadFOUTFormats(fmt.string()), 0);
  command(0);
  Opt.PRINBIEN = 1;
  EXPECT_EQ(commandTitleText(), " Runout title");
  Opt.PRINBIEN = 0;
  EXPECT_EQ(cp866ToUtf8(commandTitleText()), "Проектный расчет операционных размеров и отклонений расположения.");
  command(6);
  EXPECT_EQ(cp866ToUtf8(commandTitleText()), "Топологический контроль облика детали .");
  command(-1);
  // Command -1 has the same key 99 as command 0 without runouts, yet its title is empty, so the
  // built-in text depends on the command and not on the key alone.
  EXPECT_EQ(commandTitleText(), "");
}

TEST_F(DispatchTest, MissingServiceStopsNamingIt) {
  command(0);
  // run() always passes the fake's table, so the default table needs its own try block. The
  // default clearResultStores does not stop, which makes PreRead_TKR the first routine to do so.
  EXPECT_EQ(
      [] {
        try {
          runKernelCommand(defaultKernelServices());
        } catch (const KernelStop& s) {
          return s.status;
        }
        return 0;
      }(),
      kStopStatus);
  EXPECT_NE(errFile().find("ESRV Этап расчета PreRead_TKR в этой сборке ядра отсутствует: расчет прекращен."),
            std::string::npos)
      << errFile();
}

// Errors written as warnings (stop suppression) must not let the run go on
// past a missing step.
TEST_F(DispatchTest, MissingServiceStopsAlsoUnderStopSuppression) {
  Opt.ERROUT_TEST = 1;
  Opt.ERROROFF = 1;
  EXPECT_THROW(defaultKernelServices().PreRead_TTR(), KernelStop);
  EXPECT_NE(errFile().find("ESRV"), std::string::npos);
}

TEST_F(DispatchTest, DefaultServicesStopEachRoutine) {
  const KernelServices s = defaultKernelServices();
  // The choice covers routines with and without arguments and some that return a value, since a
  // default has to stop in each of these forms.
  const std::vector<std::pair<const char*, std::function<void()>>> routines = {
      {"ACADTKR", [&] { s.ACADTKR(true); }},
      {"SaveDETAILCoord", [&] { s.SaveDETAILCoord(); }},
      {"make_PLAN_and_write_PLN", [&] { s.make_PLAN_and_write_PLN(false); }},
      {"DRCHEMA",
       [&] {
         int w = 132, h = 30;
         s.DRCHEMA(w, h);
       }},
      {"ListUnlinkedSurfs", [&] { s.ListUnlinkedSurfs(); }},
      {"guaranteePass", [&] { s.guaranteePass(); }},
  };
  for (const auto& [name, call] : routines) {
    // Clearing is followed by naming the error file again, as SetUp does, before the next routine
    // is tried.
    clearErroutState();
    SetERROUTFile(std::string(VZ_SOURCE_DIR) + "/EXT", "ERRORS13.CNT");
    EXPECT_THROW(call(), KernelStop) << name;
    // The blank after the name makes sure the whole name is matched and not just the start of a
    // longer one.
    EXPECT_NE(errFile().find(std::string("ESRV Этап расчета ") + name + " "), std::string::npos) << name;
  }
  // Clearing, closing and the run-wide values do not stop.
  s.clearResultStores();
  s.clearLoopTables();
  s.closeDotGraphFile();
  // The defaults stand for nothing loaded: a free first direction and no control-card items.
  EXPECT_EQ(s.DIRlist()[0], NO_VALUE);
  EXPECT_EQ(s.IKK(), 0);
}
