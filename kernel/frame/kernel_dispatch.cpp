/*
 * Carries one kernel command from the banner to the end of the run by calling the services table
 * in a fixed order. After the pre-reads and their checks, commands 1, 3 and 6 finish in a routine
 * of their own, while 4 and 5 load a plan, become command 0 and join the others in the direction
 * loop. The steps share their state through globals such as CurrentDirection, RunStep,
 * OptimizationVariant and the Opt switches, so the order of assignments and service calls matters.
 * CommandCode steers the current behaviour, and CommandCodeAsRead still tells 4 and 5 apart
 * afterwards.
 */
#include "kernel/frame/kernel_dispatch.h"

#include "kernel/frame/build_info.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/options_echo.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/frame/version_banner.h"

#include <string>
#include <string_view>

namespace vz::kernel::frame {

namespace {

constexpr const char* kPlanCaller = " KERNOD";
constexpr int kRunoutCountForFullWidth = 28;
constexpr int kSchemeWidth = 132;
constexpr int kSchemeHeight = 30;
constexpr std::size_t kUnlinkedListWidth = 132;

// Report lines written with a catalogue format (group 1), without trailing
// blanks.
void catalogueLine(int number, const FmtValues& values = {}) {
  for (const std::string& record : FOUT_Records(1, number, values)) writeLogLine(trimRight(record));
}

void freeLine(std::string_view text) { writeLogLine(FreeLine().text(trimRight(text)).line()); }

void debugLine(std::string_view text) {
  if (DebugSwitch) writeDebugLine(text);
}

bool noBlankFromTTR() { return Opt.PLAN_USETTRZAG == 0; }

// The directions of the run up to the first free entry.
template <typename F>
void forEachDirection(const DirectionArray& list, F f) {
  for (int d : list) {
    // The first NO_VALUE ends the list: with 1, 3, NO_VALUE, 5 only 1 and 3 are visited.
    if (d == NO_VALUE) break;
    f(d);
  }
}

// The part and blank surface tables hold the next free row; the plan takes
// their counts.
void surfaceTablesToCounts(const KernelServices& s) {
  // A next free row of 13 becomes a count of 12. The sizes are lowered in place, so this runs
  // once, after the last direction has been saved and before the contours and the plan; a second
  // call would drop a filled row.
  s.DETAILsurfITsize() -= 1;
  s.ZAGOTsurfITsize() -= 1;
  if (DebugSwitch) {
    writeDebugLine("=DETAILsurf: " + std::to_string(s.DETAILsurfITsize()));
    writeDebugLine("=ZAGOTsurf: " + std::to_string(s.ZAGOTsurfITsize()) + " IT:");
  }
}

// The per-direction reading of the stage commands: the drawing, the part
// coordinates and, when the blank comes from the technology, the blank.
void readDirectionsForPlan(const KernelServices& s, bool noBlank) {
  forEachDirection(DirectionList, [&](int d) {
    // The service calls below take no direction argument, so the current direction is set before
    // the first of them.
    CurrentDirection = d;
    s.ACADTKR(false);
    if (CommandCodeAsRead == 5)
      debugLine(" Novaril_TM_cmd == NVX_LOAD_PLAN_AND_MAKE_ETAPS_PLATO dir=" + std::to_string(d));
    s.KoordDet0();
    s.SaveDETAILCoord();
    if (!noBlank) {
      s.ACADTTR();
      debugLine("before SaveZAGOT_IT");
      s.SaveZAGOT_IT();
      debugLine("after  SaveZAGOT_IT");
    }
  });
}

// ---- steps of the main sequence -------------------------------------------

void printCommandTitle() {
  const std::string title = commandTitleText();
  if (isBlank(title)) return;  // command -1 without a catalogue title
  printS_MSG(" " + title);
  freeLine(title);
}

void printOptionEcho() {
  if (CommandCode != 1) PrintCalcOptions();
  if (CommandCode == 0) WriteTTPAtEnd = true;
  else PrintContourAndPlanOptions();
  // CommandCode is still 4 here and becomes 0 only after the plan is loaded, so the test for 0
  // above does not cover this command.
  if (CommandCodeAsRead == 4) WriteTTPAtEnd = true;
}

void runoutPrePass(const KernelServices& s) {
  RunStep = 3;
  catalogueLine(3);
  printProgressLine(50);
  s.ROZUBien();
  Opt.OPTIMIZATION = 0;  // no optimal tree for the rest of a run with runouts
  s.ACADTTR();
  printProgressLine(54);
  debugLine(utf8To866("ВЫЗОВ п/п PRCHEM() BIEN"));
  s.PRCHEM();
  printProgressLine(55);
  s.make_TMR_and_write_TMP();
  s.read_TMR_TMP();
  printProgressLine(56);
  s.PRDOP();
  if (PrinKK != 0 && s.IKKK() > 0) {
    debugLine(utf8To866("ВЫЗОВ п/п ColRazmK BIEN"));
    s.ColRazmK();
  }
  if (PrinKK > 0 && s.IKK() > 0) {
    s.TableDirection() = kRunoutPassDirection;
    s.CntrlCalc_DIM_and_BIEN_KK();
  }
  catalogueLine(4);
  // With 2 in place of 1, calculateDirection no longer switches the table direction to the runout
  // pass. The zero put into OPTIMIZATION also lasts, because directionLoop copies it into
  // OptimizationVariant for each direction, which keeps GRAFCEP2 and EDMOND from running.
  Opt.PRINBIEN = 2;
  OptimizationVariant = Opt.OPTIMIZATION;
}

void noteEmptyTechnology(int direction) {
  EmptyTechnologySeen = true;
  // Each direction is appended with a comma before it: starting from a blank text, directions 3
  // and 5 give ",3,5". Text beyond the fixed width is cut off, which can shorten the list but not
  // the EmptyTechnologySeen flag.
  std::string dirs(trimRight(EmptyTechnologyDirs));
  dirs += ',';
  dirs += trimLeft(editInteger(direction, 6));
  if (dirs.size() > kEmptyTechnologyDirsWidth) dirs.resize(kEmptyTechnologyDirsWidth);
  EmptyTechnologyDirs = dirs;
}

void calculateDirection(const KernelServices& s) {
  if (PrinKK == 1) PrinKK = 2;
  if (OptimizationVariant == 1) {
    printProgressLine(53);
    s.GRAFCEP2();
    s.EDMOND();
  }
  printProgressLine(54);
  debugLine(utf8To866("ВЫЗОВ п/п PRCHEM() kernod"));
  s.PRCHEM();
  if (Opt.PRINCHEM != 0) {
    const int runouts = s.runoutCount();
    int width = runouts <= kRunoutCountForFullWidth ? kSchemeWidth : 2 * runouts + 21;
    int height = kSchemeHeight;
    s.DRCHEMA(width, height);
  }
  printProgressLine(55);
  s.make_TMR_and_write_TMP();
  // The list is fitted to a fixed width before it goes into W004, so a longer one is cut in the
  // message.
  const std::string unlinked = fitWidth(s.ListUnlinkedSurfs(), kUnlinkedListWidth);
  if (!isBlank(unlinked) && s.ZAG_ONLY_FLAG() == 0) ERROUT("W004", {ErrC(1, unlinked)});
  s.read_TMR_TMP();
  printProgressLine(56);
  s.PRDOP();
  printProgressLine(57);
  s.NORMEND();
  if (PrinKK > 0 && s.IKK() > 0) {
    // PRINBIEN can still be 1 here for command 5, which skips runoutPrePass; after that pass it is
    // 2 and the table direction is left alone.
    if (Opt.PRINBIEN == 1) s.TableDirection() = kRunoutPassDirection;
    s.CntrlCalc_DIM_and_BIEN_KK();
  }
  printProgressLine(58);
  s.PRINTREZ();
  if (CommandCode == 0 || CommandCode == 2) s.AddOperationSeq();
  if (ResultPrintSwitch != 0) catalogueLine(2, {FmtValue::I(s.TableDirection())});
}

void directionLoop(const KernelServices& s) {
  forEachDirection(DirectionList, [&](int d) {
    RunStep = 4;
    CurrentDirection = d;
    printProgressLine(51, d);
    s.ACADTKR(ResultPrintSwitch != 0);
    OptimizationVariant = Opt.OPTIMIZATION;
    printProgressLine(52);
    s.ACADTTR();
    const bool empty = s.TableDirection() == kNoTechnologyDirection;
    if (DebugSwitch)
      writeDebugLine("AFTER ACADTTR in VOR_LINK dr: " + std::to_string(s.TableDirection()) +
                     " emptyTECHNOLOGY=" + (empty ? "T" : "F"));
    // Commands 4 and 5 arrive as command 0, having saved their coordinates in
    // readDirectionsForPlan, so they are not saved a second time. For the other commands the blank
    // is saved only when SaveDETAILCoord reports success.
    if (CommandCode != 0 && !empty) {
      s.KoordDet0();
      if (s.SaveDETAILCoord()) {
        debugLine("before SaveZAGOT_IT");
        s.SaveZAGOT_IT();
        debugLine("after  SaveZAGOT_IT");
      }
    }
    if (empty) {
      noteEmptyTechnology(d);
      // Leaves only the lambda: the loop goes on with the next direction, and the empty one is
      // reported later by buildContours.
      return;
    }
    calculateDirection(s);
  });
}

void roundControlCardValues(const KernelServices& s) {
  const int n = s.IKK();
  for (int k = 1; k <= n; ++k) {
    const ControlCardValues v = s.controlCardItem(k);
    // The card holds pointers, so rounding through them changes the stored values; a null pointer
    // marks a value to pass over.
    for (float* x : {v.PK, v.BOK, v.HOK})
      if (x) *x = RoundToDigits(*x, 3);
  }
}

void buildContours(const KernelServices& s) {
  RunStep = 5;
  if (DebugSwitch)
    writeDebugLine(std::string("BEFORE NVX_MAKE_DETAIL_AND_TECHNOLOGY_CONTOUR in VOR_LINK emptyTECHNOLOGY: ") +
                   (EmptyTechnologySeen ? "T" : "F"));
  printProgressLine(59);
  s.MakeAllContoursOnDetail(Opt.CONTOUR_DRAW, Opt.DIM_DRAW);
  printProgressLine(60);
  s.MakeAllTechnologicalContours(Opt.CONTOUR_DRAW, Opt.DIM_DRAW);
  if (EmptyTechnologySeen) {
    // Skips the leading comma, so ",3,5" is shown as "3,5", and takes at most 29 characters. The
    // size test keeps a text of one character or none from being cut at position 1.
    const std::string dirs = EmptyTechnologyDirs.size() > 1 ? EmptyTechnologyDirs.substr(1, 29) : std::string();
    ERROUT("WGRE", {ErrC(1, dirs)});
  }
}

}  // namespace

void WarnCalcModeInfo() {
  if (isBlank(Opt.CALCMODEINFO)) return;
  ERROUT("WCM0", {ErrC(1, trimRight(Opt.CALCMODEOPERS)), ErrC(2, trimRight(Opt.CALCMODEINFO))});
}

void ClearPrintSwitches() {
  Opt.PRINDAN = 0;
  Opt.PRINCHEM = 0;
  Opt.PRINEQV = 0;
  Opt.PRINCONTR = 0;
  Opt.PRININFO = 0;
  ResultPrintSwitch = 0;
  Opt.DIM_MAKE = 0;
  Opt.DIM_DRAW = 0;
}

// Command 2 gives 102 and command 6 gives 106. Command 0 gives 99 without runouts and 100 with
// them, and shares 99 with command -1.
int commandTitleKey(int command, int prinbien) {
  if (command == 0) return prinbien == 0 ? 99 : 100;
  if (command == -1) return 99;
  return 100 + command;
}

std::string commandTitleText() {
  std::string title = fitWidth(FOUT_Line(13, commandTitleKey(CommandCode, Opt.PRINBIEN)), kFOUTLineWidth);
  // The range test guards the subscript, since the table has entries for 0 to 6 only. Command -1
  // with a blank catalogue line therefore yields an empty title, which printCommandTitle does not
  // print.
  if (isBlank(title) && CommandCode >= 0 && CommandCode <= 6)
    title = fitWidth(utf8To866(CommandTitles[CommandCode]), kCommandTitleWidth);
  return std::string(trimRight(title));
}

void RunPartSketch(const KernelServices& s) {
  RunStep = 2;
  printProgressLine(59);
  for (int d : s.DIRlist()) {
    // Unlike forEachDirection, this loop steps over a NO_VALUE entry and goes on to those behind
    // it.
    if (d == NO_VALUE) continue;
    CurrentDirection = d;
    s.ACADTKR(true);
    s.KoordDet0();
    s.SaveDETAILCoord();
  }
  printProgressLine(64);
  s.MakeAllContoursOnDetail(Opt.CONTOUR_DRAW, Opt.DIM_DRAW);
}

void RunStagePlan(const KernelServices& s, bool noBlank) {
  if (Opt.CONTOUR_MAKE != 0) printProgressLine(59);
  readDirectionsForPlan(s, noBlank);
  if (Opt.CONTOUR_MAKE != 0) printProgressLine(64);
  surfaceTablesToCounts(s);
  if (Opt.CONTOUR_MAKE != 0) s.MakeAllContoursOnDetail(Opt.CONTOUR_DRAW, Opt.DIM_DRAW);
  freeLine("");
  std::string heading("*****************");
  heading += trimBoth(FOUT_Line(7, 165));
  heading += " ****************";
  freeLine(heading);
  freeLine("");
  // The plan is made last, from the coordinates saved per direction and the surface counts set
  // above.
  s.make_PLAN_and_write_PLN(noBlank);
  printProgressLine(165);
  if (Opt.PLAN_DRAW != 0) s.PrintPLANtable();
}

void RunLoadPlan(const KernelServices& s, bool noBlank) {
  printProgressLine(59);
  readDirectionsForPlan(s, noBlank);
  if (Opt.CONTOUR_MAKE != 0) printProgressLine(64);
  surfaceTablesToCounts(s);
  if (Opt.CONTOUR_MAKE != 0) {
    s.MakeAllContoursOnDetail(Opt.CONTOUR_DRAW, Opt.DIM_DRAW);
    s.CheckPLANviaContour(true);
  }
  printProgressLine(65);
  // The plan is read before its environment is set up and the operations are profiled, and only
  // then is the technology written. The noBlank flag chooses which of the two services writes it.
  s.readPLAN();
  if (Opt.PLAN_DRAW != 0) s.PrintPLANtable();
  s.initPLANenvironment(noBlank, kPlanCaller);
  s.ProfileOperationList();
  printProgressLine(66);
  if (!noBlank) s.Copy_ZAG_and_make_VORTENA_TTP("VORTENA.TTR");
  else s.WriteZAGOT_part_and_make_VORTENA_TTP();
  s.ReportPLANwarnings();
}

void runKernelCommand(const KernelServices& s) {
  // Banner, build information, result stores.
  PrintVersionBanner();
  if (Opt.VERSION != 0) print_build_info();
  s.clearResultStores();
  // Title, options, notes.
  printCommandTitle();
  printOptionEcho();
  if (Opt.ERROROFF == 1) ERROUT("WERR");
  PrintNotesAndSketch();
  // The drawing and the technology are read once ahead, for their directions and checks.
  RunStep = 1;
  s.PreRead_TKR();
  // The list is tested only after PreRead_TKR; a NO_VALUE in the first entry means there is no
  // direction to work on.
  if (DirectionList[0] == NO_VALUE) ERROUT("K001");
  s.PreRead_TTR();
  if ((CommandCode == 1 || CommandCode == 2) && FirstDirection != -1) ERROUT("GR10", {ErrI(1, FirstDirection)});
  WarnCalcModeInfo();
  // Commands that end here return; loading a plan goes on with the full calculation.
  switch (CommandCode) {
    case 1:
    case 6:
      RunPartSketch(s);
      PrintRunEnd();
      return;
    case 3:
      RunStep = 101;
      RunStagePlan(s, noBlankFromTTR());
      PrintRunEnd();
      return;
    case 4:
      debugLine(" Novaril_TM_cmd == NVX_LOAD_PLAN_AND_VORTENA_TTP");
      RunStep = 103;
      RunLoadPlan(s, noBlankFromTTR());
      // The new file name is set after RunLoadPlan has written the technology and before the
      // passes below call ACADTTR. Setting CommandCode to 0 turns later tests on it to the
      // calculation branch.
      TechnologyFileName = kPlanTechnologyFileName;
      CommandCode = 0;
      break;
    case 5:
      debugLine(" Novaril_TM_cmd == NVX_LOAD_PLAN_AND_MAKE_ETAPS_PLATO");
      // Cleared before the plan is loaded, so the contours are made with DIM_DRAW at 0 and
      // directionLoop prints no results. The option echo above has already shown the values as
      // given.
      ClearPrintSwitches();
      RunStep = 103;
      RunLoadPlan(s, noBlankFromTTR());
      TechnologyFileName = kPlanTechnologyFileName;
      CommandCode = 0;
      break;
    default:
      break;
  }
  // Control card count, runout pre-pass.
  s.IKK() = 0;
  if (CommandCodeAsRead != 5 && Opt.PRINBIEN == 1) runoutPrePass(s);
  // The directions.
  DirectionList = s.DirectionListSaved();
  s.clearLoopTables();
  directionLoop(s);
  // After the loop: contour surfaces, grade and rounding warnings, control cards, contours.
  if (CommandCodeAsRead == 5 || CommandCode == 0) {
    s.NOTcontourGenerate_CTR_NO_COORD(false);
    s.WriteNOTContourSurfsToFile(false);
  }
  if (Opt.ISO_OCT == 1) ERROUT("W124", {ErrC(1, fitWidth(Opt.FREEDOP, 2))});
  else ERROUT("W320", {ErrC(1, fitWidth(Opt.FREEDOP, 2))});
  if (Opt.USEGRIDZMINVALUE == 0) ERROUT("W125", {ErrR(1, s.GetNomRoundStep(0))});
  roundControlCardValues(s);
  // Command 5 has CommandCode 0 by now, so it is recognised by the code as read. Commands 0, 4 and
  // -1 build no contours here.
  if (CommandCode == 2 || (CommandCodeAsRead == 5 && Opt.CONTOUR_MAKE != 0)) buildContours(s);
  // Closing passes and the end.
  if (WriteTTPAtEnd) s.rewriteTTP();
  s.guaranteePass();
  WarnCalcModeInfo();
  PrintRunEnd();
  flushRunOutputs();
  s.closeDotGraphFile();
  // The stage board keeps no dimension records: the file is closed, then removed.
  if (CommandCodeAsRead == 5) {
    s.closeDimensionFile();
    DeleteFile(WorkDir + "VORTENA.DIM");
  }
}

}  // namespace vz::kernel::frame
