/*
 * Drives the printout of one direction from the solved tables. PRINTREZ works out the allowance
 * ranges, makes a trial pass over the items, prints the rows and last runs the closing-link check.
 * Both passes draw their items from NextResultItem, whose two cursors are shared by the whole
 * file, so only one traversal can be under way and each must start with kind = -1. The ranges
 * travel through ZminCalc and A7, which closingLinkCheck reads back, so they must be ready before
 * it runs.
 */
#include "kernel/tolerance/result_printout.h"

#include "kernel/contour/metrix.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/kernel_services.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/control_result_row.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_check.h"
#include "kernel/tolerance/result_rows.h"
#include "kernel/tolerance/result_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::tolerance {

namespace {

constexpr std::size_t kListTextWidth = 132;
constexpr int kKindTechnological = 0;
constexpr int kKindControl = 1;

int g_nextDim = 1;
int g_nextControl = 1;

// The cap keeps the loops below within the equation tables when more dimensions were read than
// these hold.
int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

void catalogueLine(int group, int number, const frame::FmtValues& values = {}) {
  for (const std::string& l : frame::FOUT_Records(group, number, values)) frame::writeLogLine(frame::trimRight(l));
}

bool onConeSpec(int surface) { return frame::IsInSet(surface, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0; }

bool runoutKind(int surface) {
  const int k = GetKType(surface);
  return k == 2 || k == 3 || k == 7 || k == 8;
}

// Appends a part to a list text of 132 characters, cut where it does not fit.
void appendCut(std::string& text, const std::string& part) {
  // The text is kept padded to its full width, so the padding must go first; otherwise the new
  // part would land beyond column 132 and be cut away.
  std::string t(frame::trimRight(text));
  t += part;
  text = frame::fitWidth(t, kListTextWidth);
}

struct AllowanceRanges {
  int failed = 0;
  bool widened = false;
};

// The minimal allowance and the allowance variation removed by the last
// member of every allowance equation.
AllowanceRanges allowanceRanges(int IT) {
  const auto& t = input::TTR_DIMS;
  AllowanceRanges res;
  ZminCalc.fill(0.0f);
  for (int J = 1; J <= IT; ++J) {
    bool allowance = false;
    const int P = GetTMR(J, allowance);
    if (!allowance) continue;
    float S = 0.0f, Tsum = 0.0f;
    int n = 0, last = 0;
    for (int I = 1; I <= IT; ++I) {
      if (TMR(J, I) == 0) continue;
      S += (TMR(J, I) > 0 ? 1.0f : -1.0f) * TexNomMid(I);
      Tsum += A11(I) - A12(I);
      ++n;
      last = I;
    }
    // An equation without members has no last one, and index 0 lies outside the one-based tables.
    if (n == 0) continue;
    // Short chains take the plain sum of tolerances as the variation; from LGAUSS members on, the
    // value held at the closing link's own position is used.
    const float wZ = n < frame::Opt.LGAUSS ? Tsum : A11(P);
    A7(last) = wZ;
    ZminCalc(last) = S - wZ / 2.0f;
    if (!runoutKind(t.TK(last))) continue;
    int q = 0;
    const float R = runoutShareOfRow(t.TTR(last), &q);
    if (q == 0) continue;
    // The runout share widens the range by R/2 at both ends: with S = 1.0, wZ = 0.4 and R = 0.2
    // the minimum goes from 0.8 to 0.7 and the variation to 0.6, stored as -0.6. The minus sign
    // marks a widened range; closingLinkCheck takes the magnitude and tests the sign separately.
    ZminCalc(last) = ZminCalc(last) - R / 2.0f;
    A7(last) = -(A7(last) + R);
    res.widened = true;
    if (ZminCalc(last) > 0.0f) continue;
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine().text(" 1===============GetZam(int2(J)..:").int2(J).line());
    // The add list ends with its "@@@" row: the rows before it are the room.
    if (res.failed + 1 >= frame::kAddListLines) {
      // The equality holds only once, so the overflow is reported a single time while the count
      // goes on.
      if (res.failed + 1 == frame::kAddListLines)
        frame::ERROUT(
            "W549", {frame::ErrC(1, frame::utf8To866("несобл. припусков")), frame::ErrI(2, frame::kAddListLines - 1)});
      ++res.failed;
      continue;
    }
    ++res.failed;
    frame::AddListForERROUT[res.failed - 1] = frame::fitWidth(GetCepMemberName(J), frame::kAddListWidth);
  }
  return res;
}

// A dry run that stops the program on an unexpected kind before any row is printed. It leaves the
// cursors at the end, and printRows restarts them.
void orderCheck() {
  int kind = -1;
  NextResultItem(kind);
  for (;;) {
    const int item = NextResultItem(kind);
    if (item == 0) return;
    if (kind != kKindTechnological && kind != kKindControl) {
      frame::printS(frame::utf8To866(" PRINTREZ_M: Внутренняя ошибка при поиске типа размера!"));
      frame::ERROUT("E999");
      frame::HALT();
    }
  }
}

void printRows(std::string& repeatText) {
  contour::ttrMEXTRIXSize = 0;
  int kind = -1;
  // The restarting call returns 0 too, so its result must not be taken for the end of the items.
  NextResultItem(kind);
  int fitGrade = 7, fitFlag = 0;
  for (;;) {
    const int item = NextResultItem(kind);
    if (item == 0) return;
    if (kind == kKindControl) {
      detail::controlCardRow(item, fitGrade, fitFlag);
      continue;
    }
    detail::ResultRow row = detail::techDimRow(item, fitGrade, fitFlag);
    detail::writeResultTableRow(row);
    detail::writeResultLineAndRecord(row, fitGrade, fitFlag);
    if (row.repeated)
      appendCut(repeatText, " <" + std::string(frame::trimLeft(frame::IntToStr(row.operation))) + "." +
                                std::string(frame::trimLeft(frame::IntToStr(row.subNumber))) + "=" +
                                std::string(frame::trimBoth(row.designation)) + ">");
  }
}

}  // namespace

int NextResultItem(int& kind) {
  if (kind == -1) {
    g_nextDim = 1;
    g_nextControl = 1;
    kind = kKindTechnological;
    return 0;
  }
  const auto& kk = input::KK_TABLES;
  const auto& t = input::TTR_DIMS;
  while (g_nextControl <= kk.IKK && kk.DrK(g_nextControl) != frame::CurrentDirection) ++g_nextControl;
  const bool controlLeft = g_nextControl <= kk.IKK;
  const bool dimLeft = g_nextDim <= techCount();
  if (!controlLeft && !dimLeft) return 0;
  // Merges the two lists by row number, and a tie goes to the control item: dimensions in rows 3
  // and 5 with a control item in row 5 come out as dimension 3, control 5, dimension 5.
  if (dimLeft && (!controlLeft || t.TTR(g_nextDim) < kk.TTRk(g_nextControl))) {
    kind = kKindTechnological;
    return g_nextDim++;
  }
  kind = kKindControl;
  return g_nextControl++;
}

void ListConeSpecDims() {
  if (input::ConeSpecCount < 1) return;
  const auto& t = input::TTR_DIMS;
  std::string text(kListTextWidth, ' ');
  for (int q = 1; q <= techCount(); ++q) {
    if (!onConeSpec(t.TK(q))) continue;
    appendCut(text, ", " + std::string(frame::trimBoth(techDimName(q))) + frame::utf8To866("(оп.") +
                        std::string(frame::trimLeft(frame::IntToStr(t.NOP(q)))) + " " +
                        std::string(frame::trimLeft(frame::IntToStr(t.TK(q)))) + ")");
  }
  if (frame::isBlank(text)) return;
  // Every part starts with a comma and a blank; dropping one character and trimming removes those
  // of the first part.
  frame::ERROUT("W650", {frame::ErrC(1, frame::trimBoth(text.substr(1)))});
}

void PRINTREZ() {
  const int IT = techCount();
  const AllowanceRanges ranges = allowanceRanges(IT);
  if (frame::ResultPrintSwitch != 0) {
    ListConeSpecDims();
    catalogueLine(5, 90);
  }
  orderCheck();
  if (frame::Opt.EXPORTTABLES == 1) openResultTableFile();
  std::string repeatText(kListTextWidth, ' ');
  printRows(repeatText);
  if (!frame::isBlank(repeatText)) frame::ERROUT("WGRG", {frame::ErrC(1, frame::trimBoth(repeatText))});
  if (ranges.widened && frame::ResultPrintSwitch != 0)
    catalogueLine(5, 97, {frame::FmtValue::A("Zmin..Zmax -> Zmin-wZ/2..Zmax+wZ/2")});
  if (ranges.failed != 0) {
    // The count may have passed the room of the list, so the end row goes into the last slot at
    // most.
    const int n = std::min(ranges.failed, frame::kAddListLines - 1);
    frame::AddListForERROUT[n] = frame::fitWidth("@@@", frame::kAddListWidth);
    frame::ERROUT("W543");
  }
  closingLinkCheck();
}

}  // namespace vz::kernel::tolerance
