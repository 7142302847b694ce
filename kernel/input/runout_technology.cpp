#include "kernel/input/runout_technology.h"

#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_set_checks.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"

namespace vz::kernel::input {

using frame::ErrI;
using frame::FreeLine;
using frame::Opt;

namespace {

constexpr float kNoRunoutValue = 0.00001f;

}  // namespace

// Outside runout mode the base passes through unchecked. A base of 0 stays 0 without a message, so
// runoutLineStored later sees a rejected base just like one left out and can replace it.
int runoutBaseCheck(int BR, int KR, int RNop, int row, int firstLineOperation) {
  if (!IsBienMode() || GetDirBySurf(BR) != frame::NO_VALUE) return BR;
  if (BR != 0) {
    if (RNop == firstLineOperation)
      raiseDrawingMessage("WZ01", {ErrI(1, BR), ErrI(2, KR), ErrI(3, frame::FirstDirection)}, row, kTtrColBase);
    else
      raiseDrawingMessage("WT01", {ErrI(1, BR), ErrI(2, KR), ErrI(3, frame::FirstDirection), ErrI(4, RNop)}, row,
                          kTtrColBase);
  }
  return 0;
}

void runoutLineStored(int n, int NR, int KR, int& BR, int RNop, int lineCounter, RunoutOperationBase& opBase) {
  TtrDims& t = TTR_DIMS;
  const int nop = t.NOP(n);
  if (nop == t.NOP(1)) {
    // The blank's line.
    if (t.BOZ(n) <= kNoRunoutValue) {
      // A value up to 0.00001 counts as not given. The substitute goes in with its sign reversed:
      // an option value of 0.5 is stored as -0.5, for which blankRunoutRecordLine writes DTYPE 77
      // instead of 7.
      if (Opt.BIEN_ZAG_MODE != 0) t.BOZ(n) = -Opt.BIEN_ZAG_VALUE;
      else if (t.KT(n) == 0) t.KT(n) = frame::FreeGradeIndexBlank;
    }
    if (n <= kTtrDimsLimitRunout) t.NRBIEN(n) = NR;
    if (BR != 0) ErroutForSurf("T047", BR, BR, KR, nop, lineCounter, kTtrColBase);
    ErroutForSurf("T048", KR, BR, KR, nop, lineCounter, kTtrColEnd);
    add_existBASES(NR, "ACADTTR-ZAG");
    add_existBASES(KR, "ACADTTR-ZAG");
    if (BR != 0) add_existBASES(BR, "ACADTTR-ZAG-BAZ");
    return;
  }
  // A line of another operation.
  if (BR != 0) {
    add_existBASES(BR, "ACADTTR-OPER-BAZ");
    // Only the first line of an operation sets the base to inherit; a different base on a later
    // line holds for that line alone.
    if (n <= 1 || nop != t.NOP(n - 1)) opBase = {BR, nop};
  } else {
    if (opBase.operation == nop && opBase.base != 0) {
      BR = opBase.base;
    } else {
      if (Opt.AUTOGENERBIENBASE == 1) BR = GetBIENbase_from_BienBaseList_and_ExistSurfs(NR, KR, "ACADTTR-ZAG");
      else raiseDrawingMessage("TB00", {ErrI(1, nop)}, lineCounter, kTtrColBase);
      // Forgotten here, so the next line of this operation without a base chooses anew instead of
      // inheriting.
      opBase = {};
    }
    if (BR == KR) {
      raiseDrawingMessage("W658", {ErrI(1, RNop), ErrI(2, BR)}, lineCounter, kTtrColBase);
      raiseDrawingMessage("T658", {ErrI(1, nop), ErrI(2, BR), ErrI(3, KR)}, lineCounter, kTtrColBase);
    }
    t.TH(n) = BR;
  }
  if (BR == 0) raiseDrawingMessage("T662", {ErrI(1, nop)}, lineCounter, kTtrColBase);
  ErroutForSurf("T049", BR, BR, KR, nop, lineCounter, kTtrColBase);
  ErroutForSurf("T050", KR, BR, KR, nop, lineCounter, kTtrColEnd);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string blankRunoutRecordLine(int i) {
  const TtrDims& t = TTR_DIMS;
  FreeLine l;
  auto key = [&](const char* k) { l.text(std::string("(\"") + k + "\" . "); };
  auto close = [&] { l.text(")"); };
  auto quoted = [&](std::string_view s) { l.text(frame::fitWidth(frame::QuoteStr(s), 12)); };
  l.text("(");
  key("NOP"), l.int2(t.NOP(1)), close();
  key("DNAME"), quoted("b" + std::string(frame::trimLeft(frame::IntToStr(i)))), close();
  key("DTYPE"), l.int2(t.BOZ(i) > 0.0f && t.TH(i) != 0 ? 7 : 77), close();
  key("NR"), l.int2(t.TH(i)), close();
  key("KR"), l.int2(t.TK(i)), close();
  key("DIR"), l.int2(kRecordFieldUnset), close();
  key("NOM"), quoted(frame::RealToStrFmt("F9.3", t.BOZ(i), false, false)), close();
  key("DWGNAME"), quoted("VORTENA-Z"), close();
  key("IDTTRRAW"), l.int2(t.IDTTRRAW(i)), close();
  key("CMD"), l.int2(frame::CommandCodeAsRead), close();
  key("MOD"), l.text("ACADTTR"), close();
  l.text(")");
  return frame::fitWidth(l.line(), kTtrFileLineWidth);
}
#pragma GCC diagnostic pop

void makeBlankRunoutRecords() {
  const TtrDims& t = TTR_DIMS;
  NOPZAG = t.NOP(1);
  NBIEN_DIM_LINES = 0;
  // Stops at the first line of another operation: operations 5, 5, 10, 5 give two records.
  for (int i = 1; i <= t.NTTR && t.NOP(i) == t.NOP(1); ++i) {
    // The records cannot outnumber the runouts the reader takes.
    if (NBIEN_DIM_LINES >= kBienDimLineCapacity) break;
    BIEN_DIM_LINES(++NBIEN_DIM_LINES) = blankRunoutRecordLine(i);
  }
}

void resetRunoutPlan() {
  partSurfacesRestart();
  existsBASES.fill(0);
  existsBASESCount = 0;
}

}  // namespace vz::kernel::input
