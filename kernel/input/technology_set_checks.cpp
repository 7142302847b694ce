#include "kernel/input/technology_set_checks.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"

#include <string>

namespace vz::kernel::input {

using frame::ErrI;
using frame::Opt;

namespace {

bool debugOn() { return Opt.DEBUG_PRN != 0 && frame::DebugSwitch; }

void debugLine(const std::string& s) {
  if (debugOn()) frame::writeDebugLine(s);
}

const std::string kMarker(31, '#');

bool isDrawingSurface(int s) {
  const TkrDims& d = TKR_DIMS;
  if (d.KH(1) == s) return true;
  for (int j = 1; j <= d.Ik; ++j)
    if (d.KK(j) == s) return true;
  return false;
}

bool isRunoutSurface(int s) {
  for (int j = 1; j <= LKCount; ++j)
    if (LK(j) == s) return true;
  return false;
}

int startColumn() { return Opt.PRINBIEN == 1 ? TTR_COLS(kTtrFieldBase) : TTR_COLS(kTtrFieldStart); }

/// Debug: the rows and the ordered start and end surfaces of the dimensions.
void dumpOrderedLists() {
  const TtrDims& t = TTR_DIMS;
  auto list = [&](const char* label, auto get) {
    frame::FreeLine l;
    l.text(label);
    for (int i = 1; i <= t.NTTR; ++i) l.int2(get(i));
    frame::writeDebugLine(l.line());
  };
  list("TTR(1:):", [&](int i) { return t.TTR(i); });
  list("TH1(1:):", [&](int i) { return TH1(i); });
  list("TK1(1:):", [&](int i) { return TK1(i); });
  list("KH1(1:):", [&](int i) { return i <= kTkrColumnCapacity ? KH1(i) : 0; });
  list("KK1(1:):", [&](int i) { return i <= kTkrColumnCapacity ? KK1(i) : 0; });
}

/// Debug: the dimensions with their allowances after the allowance check.
void dumpAllowances() {
  const TtrDims& t = TTR_DIMS;
  frame::writeDebugLine("ztest    NOP(i)    TH(i)      TK(i)       Z(i)");
  for (int i = 1; i <= t.NTTR; ++i) {
    frame::FreeLine l;
    l.int2(t.NOP(i));
    l.int2(t.TH(i));
    l.int2(t.TK(i));
    l.real(t.Z(i));
    frame::writeDebugLine(l.line());
  }
}

/// Whether start surface s of dimension (or slot) i is obtained before it:
/// the first start surface, or the end surface of an earlier dimension.
bool obtainedBefore(int i, int s, bool opt) {
  const TtrDims& t = TTR_DIMS;
  const TtrOptLines& o = TTR_OPT_LINES;
  bool fine = s == t.TH(1);
  for (int j = 1; j < i && !fine; ++j) fine = (opt ? t.TK(o.OPT_NTTR(j)) : t.TK(j)) == s;
  return fine;
}

/// The end surface of the first ordered dimension that starts at s; -1 for none.
int orderedEndFrom(int s) {
  const TtrDims& t = TTR_DIMS;
  for (int m = 1; m <= t.NTTR && m <= kTkrColumnCapacity; ++m)
    if (KH1(m) == s) return TK1(m);
  return -1;
}

/// A start surface that a later operation takes without obtaining it: named
/// by the start field, in runout mode by the base field.
void reportUnobtainedStart(int s, int op, int r) {
  int field = kTtrFieldStart;
  if (Opt.PRINBIEN != 0) {
    field = kTtrFieldBase;
    if (Opt.DETAIL_3D_TYPE != 1)
      raiseDrawingMessage("WFLT", {ErrI(1, s), ErrI(2, s), ErrI(3, orderedEndFrom(s))}, r, TTR_COLS(kTtrFieldBase));
  }
  raiseDrawingMessage("T149", {ErrI(1, s), ErrI(2, op)}, r, TTR_COLS(field));
}

/// Every start surface after the first is obtained before (by the slots in
/// optimisation mode); those of the first operation need not be.
void checkStartSurfaces() {
  const TtrDims& t = TTR_DIMS;
  const TtrOptLines& o = TTR_OPT_LINES;
  const bool opt = Opt.OPTIMIZATION == 1;
  const int n = opt ? o.NTTROPT : t.NTTR;
  for (int i = 2; i <= n; ++i) {
    const int s = opt ? o.OPT_NR(i) : t.TH(i);
    if (obtainedBefore(i, s, opt)) continue;
    const int op = opt ? o.OPT_NOP(i) : t.NOP(i);
    const int r = opt ? o.OPT_LINE(i) : t.TTR(i);
    if (opt && op != t.NOP(1)) raiseDrawingMessage("W169", {ErrI(1, op), ErrI(2, s)}, r, TTR_COLS(kTtrFieldEnd));
    if (op > t.NOP(1)) reportUnobtainedStart(s, op, r);
  }
}

/// A radial surface (outside runout mode): its allowance is a mark, not a value.
bool isRadialSurface(int s) { return Opt.PRINBIEN != 1 && frame::IsInSet(s, SurfList45.fromOne(), NSurf45) > 0; }

/// The first dimension takes no allowance: one given at a radial surface is
/// reported once for every entry of that surface in the radial list.
void checkFirstAllowance() {
  TtrDims& t = TTR_DIMS;
  if (Opt.PRINBIEN != 1 && t.Z(1) > 0.0f)
    for (int j = 1; j <= NSurf45; ++j)
      if (SurfList45(j) == t.TK(1))
        raiseDrawingMessage("T140", {ErrI(1, t.TK(1)), ErrI(2, t.NOP(1))}, t.TTR(1), TTR_COLS(kTtrFieldAllowance));
  t.Z(1) = 0.0f;
}

/// Dimension i has an allowance exactly when its end surface is machined
/// again; a radial surface machined again gets the allowance mark.
void checkAllowance(int i) {
  TtrDims& t = TTR_DIMS;
  const int column = TTR_COLS(kTtrFieldAllowance);
  const bool radial = isRadialSurface(t.TK(i));
  bool again = t.TK(i) == t.TH(1);
  for (int j = 1; j < i && !again; ++j) again = t.TK(i) == t.TK(j);
  const std::vector<frame::ErrParam> p = {ErrI(1, t.TK(i)), ErrI(2, t.NOP(i))};
  if (again) {
    ++t.NZ;
    if (radial) {
      if (t.Z(i) <= 0.0f) t.Z(i) = 1e-6f;
      else raiseDrawingMessage("T140", p, t.TTR(i), column);
    } else if (t.Z(i) < 1e-6f) {
      raiseDrawingMessage("T145", p, t.TTR(i), column);
    }
  } else {
    if (radial && t.Z(i) > 0.0f) raiseDrawingMessage("T140", p, t.TTR(i), column);
    else t.Z(i) = 0.0f;
  }
}

/// The allowances of all dimensions; NZ counts the surfaces machined again.
void checkAllowances() {
  TtrDims& t = TTR_DIMS;
  t.NZ = 0;
  if (t.NTTR >= 1) checkFirstAllowance();
  for (int i = 2; i <= t.NTTR; ++i) checkAllowance(i);
}

}  // namespace

void TestKK_Surfs() {
  const KkTables& k = KK_TABLES;
  const TtrDims& t = TTR_DIMS;
  for (int i = 1; i <= k.IKK; ++i) {
    for (int side = 0; side < 2; ++side) {
      const int s = side == 0 ? k.THK(i) : k.TKK(i);
      const int c = side == 0 ? startColumn() : TTR_COLS(kTtrFieldEnd);
      const std::vector<frame::ErrParam> p = {ErrI(1, s), ErrI(2, k.THK(i)), ErrI(3, k.TKK(i)), ErrI(4, k.NopK(i))};
      const int row = k.TTRk(i);
      bool toT142 = false;  // step 3
      bool toScan = false;  // step 4
      if (Opt.PRINBIEN == 1) {
        if (k.DrK(i) == 99) {
          bool accepted = false;
          for (int j = 1; j <= LKCount && !accepted; ++j) {
            if (LK(j) != s) continue;
            if (VL(j) != 0) accepted = true;
            else raiseDrawingMessage("T152", p, row, c);
          }
          if (!accepted) toT142 = true;
          else toScan = true;
        } else {
          toScan = true;
        }
      } else {
        const bool ours = k.DrK(i) == 99 || k.DrK(i) == TableDirection;
        bool done = false;
        if (TKR_DIMS.KH(1) == s) {
          if (ours) done = true;
          else raiseDrawingMessage("T151", p, row, c);
        }
        for (int j = 1; j <= TKR_DIMS.Ik && !done; ++j) {
          if (TKR_DIMS.KK(j) != s) continue;
          if (ours) done = true;
          else raiseDrawingMessage("T151", p, row, c);
        }
        if (done || k.DrK(i) != TableDirection) toScan = true;
        else toT142 = true;
      }
      if (toT142) {
        debugLine(kMarker + "T142-02");
        raiseDrawingMessage("T142", {ErrI(1, s), ErrI(2, k.NopK(i))}, row, c);
        toScan = true;
      }
      if (!toScan) continue;
      if ((Opt.PRINBIEN == 1) != (k.DrK(i) == 99)) continue;
      bool found = false;
      for (int j = 1; j <= t.NTTR && t.TTR(j) < row && !found; ++j) {
        if (t.TH(j) != s && t.TK(j) != s) continue;
        if (Opt.PRINBIEN == 1 || k.DrK(i) == TableDirection) found = true;
        else raiseDrawingMessage("T151", p, row, c);
      }
      if (!found && k.DrK(i) == TableDirection) raiseDrawingMessage("T150", p, row, c);
    }
  }
}

void TestZ_TTR() {
  if (debugOn()) dumpOrderedLists();
  checkStartSurfaces();
  checkAllowances();
  if (debugOn()) dumpAllowances();
}

void TestK_InTech() {
  const TtrDims& t = TTR_DIMS;
  for (int i = 1; i <= t.NTTR; ++i) {
    for (int side = 0; side < 2; ++side) {
      const int s = side == 0 ? t.TH(i) : t.TK(i);
      if (side == 0 && s == 0) continue;
      const int c = side == 0 ? startColumn() : TTR_COLS(kTtrFieldEnd);
      if (isRunoutSurface(s)) continue;
      if (debugOn()) {
        frame::FreeLine l;
        l.text(kMarker + "T142-01");
        l.text(" RN:");
        l.int2(s);
        l.text(" LK:");
        for (int j = 1; j <= 30; ++j) l.int2(LK(j));
        frame::writeDebugLine(l.line());
      }
      raiseDrawingMessage(IsBienMode() ? "T14B" : "T142", {ErrI(1, s), ErrI(2, t.NOP(i))}, t.TTR(i), c);
    }
  }
}

void TestT_Links() {
  const TtrDims& t = TTR_DIMS;
  for (int k = 1; k <= t.NTTR + 1; ++k) {
    const int p = std::max(k - 1, 1);
    const int s = k == 1 ? t.TH(1) : t.TK(k - 1);
    if (isDrawingSurface(s)) continue;
    const int c = (k == 1) ? startColumn() : TTR_COLS(kTtrFieldEnd);
    raiseDrawingMessage("T141", {ErrI(1, s), ErrI(2, t.NOP(p)), ErrI(3, TableDirection)}, t.TTR(p), c);
  }
}

void TestXTO_COAT_Surfs() {
  const TtrDims& t = TTR_DIMS;
  const TkrDims& d = TKR_DIMS;
  for (int k = 1; k <= d.Ik + 1; ++k) {
    const int p = std::max(k - 1, 1);
    const int s = k == 1 ? d.KH(1) : d.KK(k - 1);
    bool fine = s == t.TH(1);
    for (int j = 1; j <= t.NTTR && !fine; ++j) fine = t.TK(j) == s;
    if (fine) continue;
    if (Opt.PRINBIEN == 1) {
      for (int j = 1; j <= LKCount; ++j)
        if (LK(j) == s && VL(j) != 0) raiseDrawingMessage("T264", {ErrI(1, s)});
      continue;
    }
    int layer = 0;
    if (Is_surf_XTO(s) == 200) {
      raiseDrawingMessage("W266", {ErrI(1, s), ErrI(2, TableDirection)});
      layer = 200;
    }
    const int shift = Is_RealSurfFor_XTO_COATING(s);
    if (shift == 400) {
      raiseDrawingMessage("W265", {ErrI(1, s + 400), ErrI(2, TableDirection)});
      layer = 400;
    }
    const int s2 = s + shift;
    int row = d.TKRROW(p);
    if (layer == 400) {
      row = 0;
      for (int j = 1; j <= d.Ik; ++j)
        if (d.KK(j) == s2) {
          row = d.TKRROW(j);
          break;
        }
    }
    raiseDrawingMessage("K265", {ErrI(1, s2), ErrI(2, TableDirection)}, row, 0);
  }
}

}  // namespace vz::kernel::input
