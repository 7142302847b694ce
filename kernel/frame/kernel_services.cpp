/*
 * Builds the default table of kernel routines, in which a call either stops the run or gives a
 * neutral answer. Entries that stand for a step of the calculation end in `stopAtMissingService`,
 * while the clearing and closing entries do nothing. The accessors work on one struct that every
 * default table in the process shares. `defaultKernelServices` resets that struct before it fills
 * the table, and a caller such as `realKernelServices` then replaces the entries it can serve.
 */
#include "kernel/frame/kernel_services.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/halt.h"

#include <string>

namespace vz::kernel::frame {

namespace {

// Stand-ins for the run-wide values of libraries that are not built: they
// hold what those libraries start a run with.
struct StandIns {
  DirectionArray dirList{};
  DirectionArray dirListSaved{};
  int tableDirection = 0;
  int ikk = 0;
  // The sizes count the next free row, so 1 stands for a table without rows.
  int detailSize = 1;
  int blankSize = 1;
  StandIns() {
    dirList.fill(NO_VALUE);
    dirListSaved.fill(NO_VALUE);
  }
};

// Built at the first call and kept until the process ends, so the references that the accessors
// return stay valid.
StandIns& standIns() {
  static StandIns s;
  return s;
}

// A routine entry whose default stops the run, named after the routine.
template <typename R, typename... A>
std::function<R(A...)> missing(const char* name) {
  // A non-void R needs no return statement here because `stopAtMissingService` does not return.
  // Only the pointer is captured, so `name` must outlive the table, as a string literal does.
  return [name](A...) -> R { stopAtMissingService(name); };
}

}  // namespace

void stopAtMissingService(std::string_view name) {
  ERROUT("ESRV", {ErrC(1, name)});
  // The message system writes errors as warnings in its test mode: the run
  // must end all the same, a missing step leaves no result to go on with.
  HALT(kStopStatus);
}

KernelServices defaultKernelServices() {
  // Assigns in place: a reference taken through an earlier table remains valid but sees the reset
  // values.
  standIns() = StandIns{};
  KernelServices s;
  s.PreRead_TKR = missing<void>("PreRead_TKR");
  s.PreRead_TTR = missing<void>("PreRead_TTR");
  s.ACADTKR = missing<void, bool>("ACADTKR");
  s.ACADTTR = missing<void>("ACADTTR");
  s.ROZUBien = missing<void>("ROZUBien");
  s.GetNomRoundStep = missing<float, int>("GetNomRoundStep");

  s.SaveDETAILCoord = missing<bool>("SaveDETAILCoord");
  s.MakeAllContoursOnDetail = missing<void, int&, int&>("MakeAllContoursOnDetail");
  s.MakeAllTechnologicalContours = missing<void, int&, int&>("MakeAllTechnologicalContours");
  s.NOTcontourGenerate_CTR_NO_COORD = missing<void, bool>("NOTcontourGenerate_CTR_NO_COORD");
  s.WriteNOTContourSurfsToFile = missing<void, bool>("WriteNOTContourSurfsToFile");
  s.AddOperationSeq = missing<void>("AddOperationSeq");

  s.SaveZAGOT_IT = missing<void>("SaveZAGOT_IT");
  s.make_PLAN_and_write_PLN = missing<void, bool>("make_PLAN_and_write_PLN");
  s.readPLAN = missing<void>("readPLAN");
  s.initPLANenvironment = missing<void, bool, std::string_view>("initPLANenvironment");
  s.ProfileOperationList = missing<void>("ProfileOperationList");
  s.CheckPLANviaContour = missing<void, bool>("CheckPLANviaContour");
  s.PrintPLANtable = missing<void>("PrintPLANtable");
  s.Copy_ZAG_and_make_VORTENA_TTP = missing<void, std::string_view>("Copy_ZAG_and_make_VORTENA_TTP");
  s.WriteZAGOT_part_and_make_VORTENA_TTP = missing<void>("WriteZAGOT_part_and_make_VORTENA_TTP");
  s.ReportPLANwarnings = missing<void>("ReportPLANwarnings");

  s.KoordDet0 = missing<void>("KoordDet0");
  s.GRAFCEP2 = missing<void>("GRAFCEP2");
  s.EDMOND = missing<void>("EDMOND");
  s.DRCHEMA = missing<void, int&, int&>("DRCHEMA");
  s.NORMEND = missing<void>("NORMEND");
  s.ColRazmK = missing<void>("ColRazmK");

  s.PRCHEM = missing<void>("PRCHEM");
  s.make_TMR_and_write_TMP = missing<void>("make_TMR_and_write_TMP");
  s.read_TMR_TMP = missing<void>("read_TMR_TMP");
  s.PRDOP = missing<void>("PRDOP");
  s.CntrlCalc_DIM_and_BIEN_KK = missing<void>("CntrlCalc_DIM_and_BIEN_KK");
  s.PRINTREZ = missing<void>("PRINTREZ");
  s.ListUnlinkedSurfs = missing<std::string>("ListUnlinkedSurfs");

  s.rewriteTTP = missing<void>("rewriteTTP");
  s.guaranteePass = missing<void>("guaranteePass");

  // Empty bodies, not empty std::function objects, since calling one of those would throw
  // std::bad_function_call.
  s.clearResultStores = [] {};
  s.clearLoopTables = [] {};
  s.closeDotGraphFile = [] {};
  s.closeDimensionFile = [] {};

  // The two lists come back as copies; a caller that changes one leaves the shared values alone.
  s.DIRlist = [] { return standIns().dirList; };
  s.DirectionListSaved = [] { return standIns().dirListSaved; };
  // The return type is spelled out because a deduced one would be plain int, and a write through
  // the entry could not reach the shared value.
  s.TableDirection = []() -> int& { return standIns().tableDirection; };
  s.IKK = []() -> int& { return standIns().ikk; };
  s.IKKK = [] { return 0; };
  s.runoutCount = [] { return 0; };
  s.ZAG_ONLY_FLAG = [] { return 0; };
  s.DETAILsurfITsize = []() -> int& { return standIns().detailSize; };
  s.ZAGOTsurfITsize = []() -> int& { return standIns().blankSize; };
  // All three pointers are null, so a caller may not follow them. With IKK at 0 a loop over 1..IKK
  // asks for no item.
  s.controlCardItem = [](int) { return ControlCardValues{}; };
  return s;
}

}  // namespace vz::kernel::frame
