#include "kernel/input/technology_completion.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/control_card.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_technology.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_set_checks.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/vertex_order.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vz::kernel::input {

using frame::ErrI;
using frame::FmtValue;
using frame::Opt;

std::function<void()> optimisationEdgeWeights;

namespace {

bool stageCommand() { return frame::CommandCode == 3 || frame::CommandCode == 4; }

std::string text12(const std::string& s) { return frame::fitWidth(s, 12); }

std::string fixed(float v, int w, int d) { return frame::editFixed(v, w, d); }

std::string nominalText(float v) {
  const std::string fmt = frame::NominalFormat.empty() ? std::string("F9.2") : frame::NominalFormat;
  return frame::RealToStrFmt(fmt, v, false, false);
}

// The fields of a line that the ordering does not move itself: the grade's
// letters, its field position (beyond its capacity: none), the sub-number and
// the row of the line.
struct LineFields {
  std::string letters;
  std::optional<int> NL;
  int NOPsub = 0;
  int IDTTRRAW = 0;
};

LineFields lineFields(int i) {
  const TtrDims& t = TTR_DIMS;
  LineFields f{t.cKTarr(i), std::nullopt, t.NOPsub(i), t.IDTTRRAW(i)};
  if (i <= kTtrNlCapacity) f.NL = t.NL(i);
  return f;
}

void setLineFields(int m, const LineFields& f) {
  TtrDims& t = TTR_DIMS;
  t.cKTarr(m) = f.letters;
  if (m <= kTtrNlCapacity && f.NL) t.NL(m) = *f.NL;
  t.NOPsub(m) = f.NOPsub;
  t.IDTTRRAW(m) = f.IDTTRRAW;
}

// The blank's dimensions in walking order: the ordering moves the columns
// it knows, including the grade; the letters and the field position of the
// grade, the sub-number and the row of the line move with them, so every
// dimension keeps its own grade and its records name its own line. Each
// line is followed by its table row, which the ordering moves too: in runout
// mode the base choice may have dropped lines of the blank before the walk.
void orderBlank() {
  TtrDims& t = TTR_DIMS;
  TechDimsView v;
  v.NTTR = &t.NTTR;
  // Without runouts the ordering moves the lines it has, from position 0 to
  // NTTR, and no more: the columns are handed over that far, so that the
  // pages beyond stay untouched. The runout's base choice may add lines: it
  // gets the whole columns.
  const bool runout = Opt.PRINBIEN == 1;
  const auto cols = [&](auto& list) { return runout ? allOf(list) : decltype(allOf(list))(list.head(t.NTTR + 1)); };
  v.NOP = cols(t.NOP);
  v.TH = cols(t.TH);
  v.TK = cols(t.TK);
  v.KT = cols(t.KT);
  v.TTR = cols(t.TTR);
  v.Z = cols(t.Z);
  v.ZMAX = cols(t.ZMAX);
  v.NOMT = cols(t.NOMT);
  v.BOZ = cols(t.BOZ);
  v.HOZ = cols(t.HOZ);
  v.KPR = cols(t.KPR);
  v.TH1 = cols(TH1);
  v.TK1 = cols(TK1);
  v.NRBIEN = cols(t.NRBIEN);
  v.startColumn = TTR_COLS(kTtrFieldBase);
  v.endColumn = TTR_COLS(kTtrFieldEnd);
  int nz = 0;
  while (nz < t.NTTR && t.NOP(nz + 1) == t.NOP(1)) ++nz;
  std::vector<LineFields> saved;
  std::vector<int> rows;
  for (int i = 1; i <= nz; ++i) {
    saved.push_back(lineFields(i));
    if (!saved.back().NL) saved.back().NL = 0;  // a line beyond the positions' capacity gives position 0
    rows.push_back(t.TTR(i));
  }
  const int before = t.NTTR;
  SORTTH(v);
  const int dropped = before - t.NTTR;
  const int blank = nz - dropped;
  for (int m = 1; m <= blank; ++m) {
    const auto at = std::find(rows.begin(), rows.end(), t.TTR(m));
    if (at == rows.end()) continue;
    setLineFields(m, *(saved.begin() + (at - rows.begin())));
  }
  // The lines after the blank moved down over the dropped ones.
  for (int m = blank + 1; dropped > 0 && m <= t.NTTR; ++m) setLineFields(m, lineFields(m + dropped));
}

}  // namespace

void printTechnologyTable() {
  const TtrDims& t = TTR_DIMS;
  for (const std::string& l : frame::FOUT_Records(2, stageCommand() ? 16 : 18, {})) frame::writeLogLine(l);
  for (int i = 1; i <= t.NTTR; ++i) {
    if (stageCommand() && t.NOP(i) != t.NOP(1)) break;
    if (frame::IsInSet(t.TK(i), CONE_SPEC.fromOne(), ConeSpecCount) > 0) continue;
    std::string grade;
    if (t.KT(i) != 0) {
      const std::string letters(frame::trimRight(t.cKTarr(i)));
      grade = frame::editText(std::string(2 - std::min<std::size_t>(2, letters.size()), ' ') + letters, 2) +
              frame::fitWidth(frame::GetITName(Opt.ISO_OCT, t.KT(i)), 2);
    }
    const frame::FmtValues values = {FmtValue::I(t.NOP(i)),
                                     FmtValue::I(t.TH(i)),
                                     FmtValue::I(t.TK(i)),
                                     FmtValue::A(text12(fixed(t.Z(i), 7, 2))),
                                     FmtValue::A(text12(fixed(t.ZMAX(i), 7, 2))),
                                     FmtValue::A(text12(grade)),
                                     FmtValue::A(text12(nominalText(i <= kTtrNomtCapacity ? t.NOMT(i) : 0.0f))),
                                     FmtValue::A(text12(fixed(t.BOZ(i), 7, 3))),
                                     FmtValue::A(text12(fixed(t.HOZ(i), 7, 3))),
                                     FmtValue::A(text12(MakeDimName(i, t.KPR(i), t.TH(i), t.TK(i))))};
    for (const std::string& l : frame::FOUT_Records(2, 20, values)) frame::writeLogLine(l);
    // The control-card items listed between this line and the next dimension.
    int first = 0, last = 0;
    FindKKItemRange(TableDirection, t.TTR(i), i < t.NTTR ? t.TTR(i + 1) : 10000, first, last);
    for (int k = first; k <= last; ++k) {
      const KkItemRecord& r = KK_ITEM_RECORDS(k);
      if (r.direction != TableDirection) continue;
      const std::string g(frame::trimBoth(r.CKT4));
      const frame::FmtValues kv = {FmtValue::I(r.operation),
                                   FmtValue::I(r.startSurface),
                                   FmtValue::I(r.endSurface),
                                   FmtValue::A(text12("")),
                                   FmtValue::A(text12("")),
                                   FmtValue::A(text12(std::string(4 - std::min<std::size_t>(4, g.size()), ' ') + g)),
                                   FmtValue::A(text12(nominalText(r.nominal))),
                                   FmtValue::A(text12(fixed(r.upper, 7, 3))),
                                   FmtValue::A(text12(fixed(r.lower, 7, 3)))};
      for (const std::string& l : frame::FOUT_Records(2, 19, kv)) frame::writeLogLine(l);
    }
  }
}

void completeTechnologyTables(const TechReaderState& st) {
  TtrDims& t = TTR_DIMS;
  const bool runout = Opt.PRINBIEN == 1;
  // No line at all.
  if (st.lineCounter <= 1) {
    if (frame::CommandCode == 3) raiseDrawingMessage("T215");
    raiseDrawingMessage("T214");
  }
  // No dimension of this direction.
  if (t.NTTR < 1) {
    if (!stageCommand()) raiseDrawingMessage("W216", {ErrI(1, TableDirection)});
    TableDirection = frame::kNoTechnologyDirection;
    return;
  }
  // Only the blank.
  if (t.NOP(t.NTTR) == t.NOP(1) && !stageCommand()) {
    if (KK_TABLES.IKK == 0) raiseDrawingMessage("W215", {ErrI(1, TableDirection)});
    if (t.NOP(1) != 0) {
      if (st.lastEndDirection <= 2) ZAG_ONLY_FLAG = 1;
      else raiseDrawingMessage("W217", {ErrI(1, TableDirection)});
    }
  }
  bool optimisationPath = Opt.OPTIMIZATION == 1 && TTR_OPT_LINES.NTTROPT > t.NTTR;
  if (optimisationPath) {
    // Optimisation: the notice on slots beyond the table, the edge weights,
    // layer surfaces and links.
    if (st.noticeGiven && TTR_OPT_LINES.NTTROPT > kTtrColumnCapacity)
      raiseDrawingMessage("T251", {ErrI(1, kTtrColumnCapacity)});
    if (optimisationEdgeWeights) optimisationEdgeWeights();
    if (!stageCommand()) TestXTO_COAT_Surfs();
    TestT_Links();
  } else {
    // No optimisation variant; in runout mode every surface must be one of the drawing's.
    if (Opt.OPTIMIZATION == 1) frame::OptimizationVariant = 0;
    if (runout) TestK_InTech();
    // Ordering.
    orderBlank();
    // The record lines of the blank's runouts.
    if (runout) makeBlankRunoutRecords();
    // Layer surfaces, links and allowances.
    if (!stageCommand()) TestXTO_COAT_Surfs();
    TestT_Links();
    TestZ_TTR();
    // The technological dimensions are the drawing's runouts plus the allowances.
    if (runout) {
      if (t.NZ > 3500) raiseDrawingMessage("T164", {ErrI(1, t.NZ), ErrI(2, 3500)});
      if (TKR_DIMS.Ik + t.NZ != t.NTTR)
        raiseDrawingMessage("T156", {ErrI(1, TKR_DIMS.Ik), ErrI(2, t.NZ), ErrI(3, t.NTTR)});
      resetRunoutPlan();
    }
    // The technological dimensions are the drawing's dimensions plus the allowances.
    if (!runout && !stageCommand()) {
      if (t.NZ > 300) raiseDrawingMessage("T165", {ErrI(1, TableDirection), ErrI(2, 300)});
      if (TKR_DIMS.Ik + t.NZ != t.NTTR)
        raiseDrawingMessage("T159", {ErrI(1, TKR_DIMS.Ik), ErrI(2, t.NZ), ErrI(3, t.NTTR)});
    }
    if (Opt.PRINDAN != 0 && !runout) printTechnologyTable();
  }
  if (KK_TABLES.IKK > 0) TestKK_Surfs();
  // The coating list as the drawing pre-read left it.
  RestoreCOATlist();
}

}  // namespace vz::kernel::input
