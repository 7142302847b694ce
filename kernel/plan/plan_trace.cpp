/*
 * Prints the plan as a fixed-width table to the debug output, for comparing its state between the
 * steps of the synthesis. The three caption lines are assembled stage by stage, then each plan row
 * is collected into one value list and edited with a single row format. It only reads the plan.
 */
#include "kernel/plan/plan_trace.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/plan/plan_tables.h"

#include <string>

namespace vz::kernel::plan {

namespace {

// The repeat count 12 covers the stages etM1 to etFin (2 to 13). Empty cells hold -10000, which is
// too wide for I3 and F5.2.
constexpr const char* kRowFormat = "(I3,A1,I3,A1,12(I3,F5.2, A1), I3,A2,I3)";

}  // namespace

void TracePLAN(std::string_view title) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine("================================== etMi ================:" +
                        std::string(frame::trimRight(title)));
  std::string numbers = "  1   ";
  std::string names = "ZAG   ";
  std::string captions = "sID IT ";
  static constexpr const char* kNames[] = {"M1", "TO1",  "M2", "XTO", "Mxto", "TO2",
                                           "M3", "COAT", "Mc", "M4",  "GLV",  "Fin"};
  for (int k = etM1; k <= etFin; ++k) {
    numbers += frame::formatLine("(I5,4x)", {frame::FmtValue::I(k)});
    names += frame::formatLine("(A9)", {frame::FmtValue::A(kNames[k - etM1])});
    captions += " IT Zmin |";
  }
  frame::writeDebugLine(numbers + "   14");
  frame::writeDebugLine(names + "  DET");
  frame::writeDebugLine(captions + " IT  sID");
  for (int r = 1; r <= contour::DETAILsurfITsize && r <= kPlanRowCapacity; ++r) {
    // A row supplies 4 + 12 * 3 + 3 = 43 values, in exactly the order of kRowFormat; a change to
    // the stage range must alter both, and kNames as well.
    frame::FmtValues v{frame::FmtValue::I(arrPLAN(etZAG).sID(r)), frame::FmtValue::A(":"),
                       frame::FmtValue::I(arrPLAN(etZAG).IT(r)), frame::FmtValue::A("|")};
    for (int k = etM1; k <= etFin; ++k) {
      v.push_back(frame::FmtValue::I(arrPLAN(k).IT(r)));
      v.push_back(frame::FmtValue::R(arrPLAN(k).Zmin(r)));
      v.push_back(frame::FmtValue::A("|"));
    }
    v.push_back(frame::FmtValue::I(arrPLAN(etDET).IT(r)));
    v.push_back(frame::FmtValue::A(" :"));
    v.push_back(frame::FmtValue::I(arrPLAN(etDET).sID(r)));
    frame::writeDebugLine(frame::formatLine(kRowFormat, v));
  }
}

}  // namespace vz::kernel::plan
