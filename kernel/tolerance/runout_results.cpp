/*
 * Turns the solved runout pass into its results: the runout share of each allowance, the tolerance
 * of each dimension and the values per technology row. BienResults first collects the shares from
 * the allowance equations, then prints the table while scaling the tolerances, and finally copies
 * these to the contour tables. Later directions read the shares and tolerances from the run-wide
 * tables filled here.
 */
#include "kernel/tolerance/runout_results.h"

#include "kernel/contour/metrix.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr float kNoAllowance = 1e-6f;
constexpr float kVisibleTolerance = 1e-4f;
constexpr float kUnsetShare = -777.0f;
constexpr std::size_t kCellWidth = 10;
constexpr const char* kRunoutTableFile = "VORTENA.RTB";

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

void catalogueLine(int group, int number, const frame::FmtValues& values = {}) {
  for (const std::string& l : frame::FOUT_Records(group, number, values)) frame::writeLogLine(frame::trimRight(l));
}

// The runout allowance list: per allowance equation with a member, the
// closing tolerance under the row of its last member. Returns the equation
// of every entry (index 0 = entry 1).
std::vector<int> runoutAllowanceList() {
  const auto& t = input::TTR_DIMS;
  std::vector<int> equationOf;
  // The marker only prefills the entries; runoutShareOfRow looks no further than wZBienCount and
  // so does not return it for a missing row.
  for (int q = 1; q <= std::min(graphs::IZ, kRunoutAllowanceCapacity); ++q) wZBien(q) = kUnsetShare;
  wZBienCount = 0;
  bool fullReported = false;
  for (int n = 1; n <= IZLISTCount; ++n) {
    const int J = IZLIST(n).number, p = IZLIST(n).value;
    // Set for each listed equation before any continue, so an equation without a member or without
    // room in the list still gets its A11 and A12.
    A11(p) = std::fabs(ZamDop(J));
    A12(p) = 0.0f;
    const int m = LastTMRMember2(J);
    if (m == 0) continue;
    if (wZBienCount >= kRunoutAllowanceCapacity) {
      if (!fullReported) frame::ERROUT("W549", {frame::ErrC(1, "wZBien"), frame::ErrI(2, kRunoutAllowanceCapacity)});
      fullReported = true;
      // The loop goes on with the list full, because the remaining equations still need their A11
      // and A12.
      continue;
    }
    ++wZBienCount;
    wZBien(wZBienCount) = std::fabs(ZamDop(J));
    wZBienRow(wZBienCount) = t.TTR(m);
    // Grows in step with wZBien, so entry q of the list and element q of this vector, counted from
    // 1, belong together; runoutTableLine relies on that.
    equationOf.push_back(J);
  }
  return equationOf;
}

void debugCheckTable(int IT) {
  const auto& t = input::TTR_DIMS;
  frame::writeDebugLine("begin  TK       TexDop   Z              wZBien");
  for (int i = 1; i <= IT; ++i)
    frame::writeDebugLine(frame::formatLine(
        "(1x,2I5,3F12.4)", {frame::FmtValue::I(t.NOP(i)), frame::FmtValue::I(t.TK(i)), frame::FmtValue::R(TexDop(i)),
                            frame::FmtValue::R(t.Z(i)), frame::FmtValue::R(runoutShareOfRow(t.TTR(i)))}));
  frame::writeDebugLine("end --------------------------------");
}

std::string toleranceText(float T) {
  return frame::fitWidth(frame::RealToStrFmt("F10.3", T, false, false), kCellWidth);
}

// One line of the runout table: the report line and the line of the table
// file; the row's cells in the technology text store.
void runoutTableLine(int i, frame::Span<const int> equationOf, frame::KernelFile* rtb) {
  auto& t = input::TTR_DIMS;
  // The scaling is done in place, so a second pass over the same dimension would apply the factor
  // again. With KPR = -2 a tolerance of 0.05 becomes 0.10; only the magnitude of the factor
  // counts.
  TexDop(i) = std::fabs(t.KPR(i)) * TexDop(i);
  BienTexDop(i) = TexDop(i);
  const std::string name = techDimName(i);
  const frame::FmtValue nop = frame::FmtValue::I(t.NOP(i)), th = frame::FmtValue::I(t.TH(i)),
                        tk = frame::FmtValue::I(t.TK(i));
  std::string tolerance, runout(kCellWidth, ' ');
  float w = 0.0f;
  // Without an allowance w stays 0, so the drop of ZMAX at the end cannot apply to such a row. A
  // tolerance up to 1e-4 is shown as blank.
  if (t.Z(i) <= kNoAllowance) {
    tolerance = TexDop(i) > kVisibleTolerance ? toleranceText(TexDop(i)) : std::string(kCellWidth, ' ');
    catalogueLine(5, 96, {nop, th, tk, frame::FmtValue::A(name), frame::FmtValue::A(tolerance)});
  } else {
    int q = 0;
    // With several entries for one technology row, this gives the first share, and q leads to the
    // equation it came from.
    w = runoutShareOfRow(t.TTR(i), &q);
    tolerance = toleranceText(TexDop(i));
    runout = frame::fitWidth(frame::RealToStrFmt("F7.2", w, true, true), kCellWidth);
    std::string shown(frame::trimBoth(runout));
    // The chain text is added only to the report cell; the table file gets the bare number from
    // runout. An entry number of 0 means no share was found, so there is no equation to show.
    if (q > 0 && q <= equationOf.count()) shown += frame::trimBoth(CEPZTEXT(equationOf(q)));
    catalogueLine(5, 95,
                  {nop, th, tk, frame::FmtValue::A(name), frame::FmtValue::A(tolerance), frame::FmtValue::A(shown)});
  }
  // Row 0 is accepted here, whereas rowRunouts starts at row 1.
  if (t.TTR(i) >= 0 && t.TTR(i) <= input::kTtrLineCapacity) {
    input::TtrLine& cells = input::TTR_LINE_DATA(t.TTR(i));
    cells.ValueText = tolerance;
    cells.BaseText = frame::editInteger(t.TH(i), 4);
  }
  // The file uses record 95 for each dimension, with a blank runout cell where there is no
  // allowance, so its lines keep the same columns while the report switches between two layouts.
  if (rtb)
    for (const std::string& l : frame::FOUT_Records(
             5, 95, {nop, th, tk, frame::FmtValue::A(name), frame::FmtValue::A(tolerance), frame::FmtValue::A(runout)}))
      rtb->writeLine(frame::trimRight(l));
  // A share that alone reaches the allowance's tolerance leaves nothing for
  // the machining: the prescribed variation is dropped.
  if (t.ZMAX(i) > 0.0f && t.ZMAX(i) <= w) {
    // Reported before the reset so that the message still shows the old value. With ZMAX = 0.10 a
    // share of 0.12 drops it, while a share of 0.08 leaves it alone.
    frame::ERROUT("W416",
                  {frame::ErrI(1, t.NOP(i)), frame::ErrI(2, t.TK(i)), frame::ErrR(3, w), frame::ErrR(4, t.ZMAX(i))});
    t.ZMAX(i) = 0.0f;
  }
}

void runoutTable(int IT, const std::vector<int>& equationOf) {
  catalogueLine(5, 94);
  frame::KernelFile rtb;
  const bool exported = frame::Opt.EXPORTTABLES == 1;
  if (exported) frame::OpenWriteFile(rtb, frame::WorkDir + kRunoutTableFile);
  // Runs before the loop, so the debug table shows the tolerances before they are scaled.
  if (frame::DebugSwitch) debugCheckTable(IT);
  // If the file could not be opened, the lines get a null pointer and only the report is written.
  for (int i = 1; i <= IT; ++i) runoutTableLine(i, equationOf, exported && rtb.isOpen() ? &rtb : nullptr);
  if (exported) rtb.close();
}

// The runout base and value of every technology row, for the records of
// the dimension file; a later dimension of a row overwrites an earlier one.
void rowRunouts(int IT) {
  const auto& t = input::TTR_DIMS;
  // Prefilled so that rows without a dimension can be told apart from rows whose runout is 0.
  contour::rowRunoutBase.fill(static_cast<std::int16_t>(contour::kNotSet));
  contour::rowRunoutValue.fill(contour::kNotSetReal);
  int maxRow = 0;
  for (int i = 1; i <= IT; ++i) {
    const int r = t.TTR(i);
    // Rows outside the contour tables are skipped and do not raise maxRow, which keeps the debug
    // loop below within range.
    if (r < 1 || r > contour::kTtrRowCapacity) continue;
    maxRow = std::max(maxRow, r);
    contour::rowRunoutBase(r) = static_cast<std::int16_t>(t.TH(i));
    contour::rowRunoutValue(r) = BienTexDop(i);
  }
  if (!frame::DebugSwitch) return;
  for (int i = 1; i <= IT; ++i)
    frame::writeDebugLine(frame::FreeLine()
                              .int2(t.TTR(i))
                              .text("IMPORT:")
                              .int2(t.NOP(i))
                              .int2(t.TH(i))
                              .int2(t.TK(i))
                              .real(BienTexDop(i))
                              .line());
  frame::writeDebugLine("IMPORT:arrTTPbien_BASE  arrTTPbien_VALUE (I):");
  for (int r = 1; r <= maxRow; ++r)
    frame::writeDebugLine(frame::FreeLine().int2(contour::rowRunoutBase(r)).real(contour::rowRunoutValue(r)).line());
}

}  // namespace

void BienResults() {
  const int IT = techCount();
  const std::vector<int> equationOf = runoutAllowanceList();
  runoutTable(IT, equationOf);
  // Must follow runoutTable, which fills BienTexDop with the scaled tolerances copied here.
  rowRunouts(IT);
}

}  // namespace vz::kernel::tolerance
