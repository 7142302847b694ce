/*
 * Places the surfaces of one direction on its axis and keeps the result in shared lists. KoordDet0
 * enters the finished surfaces and sets NVK, KoordDet appends the earlier states behind them and
 * sets NV and IZ, and PrintKoord carries the coordinates over to the graph vertices in XV, which
 * KoordOfSurfAtNop reads. They must run in that order. Sorting belongs after them, because it
 * breaks up the finished part at the front and can reverse the states of a surface, on which
 * PrintKoord relies.
 */
#include "kernel/graphs/surface_coords.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::graphs {

using frame::ErrC;
using frame::ErrI;
using frame::FmtValue;

frame::CheckedList<int, 1, kVertexCapacity> NPOV{"NPOV"};
frame::CheckedList<int, 1, kVertexCapacity> ET{"ET"};
frame::CheckedList<float, 1, kVertexCapacity> X{"X"};
int NVK = 0;
int NV = 0;
frame::CheckedList<int, 1, kAllowanceCapacity> ZH{"ZH"};
frame::CheckedList<int, 1, kAllowanceCapacity> ZK{"ZK"};
frame::CheckedList<int, 1, kAllowanceCapacity> EZH{"EZH"};
frame::CheckedList<int, 1, kAllowanceCapacity> EZK{"EZK"};
frame::CheckedList<float, 1, kAllowanceCapacity> ZMINA{"ZMINA"};
int IZ = 0;
frame::CheckedList<float, 0, kVertexCapacity> XV{"XV"};

namespace {

constexpr float kNoAllowance = 0.00000001f;

[[noreturn]] void capacityStop(const char* what, int capacity) {
  frame::ERROUT("ESYS", frame::internalErrorParams(std::string("Graphs, ") + what, capacity));
  frame::HALT(-13);  // going on would write beyond the list
}

bool inList(std::span<const int> list, int s) { return std::find(list.begin(), list.end(), s) != list.end(); }

// An index outside the view reads as 0, which the callers then take as surface 0 or as no
// allowance.
int at(frame::Span<const int> a, int i) { return i >= 0 && i < a.count() ? a[i] : 0; }
float at(frame::Span<const float> a, int i) { return i >= 0 && i < a.count() ? a[i] : 0.0f; }
// Limits IT to what the view and the vertex list can hold: five TK entries with IT 9 give 4. TK
// must hold at least the root entry, since std::clamp requires its lower bound not to exceed the
// upper one.
int itOf(const TechnologyVertices& t) {
  return std::clamp(t.IT, 0, std::min(kVertexCapacity, static_cast<int>(t.TK.size()) - 1));
}
// The operation of vertex v; vertex 0 counts with NOP(1).
int operationOf(const TechnologyVertices& t, int v) { return at(t.NOP, v == 0 ? 1 : v); }

void debug(const std::string& format, const frame::FmtValues& values) {
  frame::writeDebugLine(frame::formatLine(format, values));
}

}  // namespace

void clearSurfaceCoords() {
  NPOV.fill(0);
  ET.fill(0);
  X.fill(0.0f);
  NVK = NV = 0;
  ZH.fill(0);
  ZK.fill(0);
  EZH.fill(0);
  EZK.fill(0);
  ZMINA.fill(0.0f);
  IZ = 0;
  XV.fill(0.0f);
}

// Entry 1 is the base and dimension d fills entry d + 1. With dimensions 10 to 20 of 30 and 20 to
// 30 of 15, the surfaces 10, 20 and 30 get 0, 30 and 45.
void KoordDet0() {
  const input::TkrDims& t = input::TKR_DIMS;
  const int IK = std::clamp(t.Ik, 0, input::kDesignDimCapacity);
  // A direction of the root row alone has no first dimension to take its base from.
  NPOV(1) = IK > 0 ? t.KH(1) : input::RootSurface;
  ET(1) = 0;
  X(1) = 0.0f;
  for (int d = 1; d <= IK; ++d) {
    NPOV(d + 1) = t.KK(d);
    ET(d + 1) = 0;
    // The base need not be the end of any dimension, so the search below could miss it; its
    // coordinate is 0 and the nominal alone counts.
    if (t.KH(d) == t.KH(1)) {
      X(d + 1) = t.P(d);
      continue;
    }
    int j = 0;
    // Only earlier dimensions are searched, because the entries of later ones have no coordinate
    // yet. The order of the dimensions therefore matters.
    for (int k = 1; k < d; ++k)
      if (t.KK(k) == t.KH(d)) {
        j = k;
        break;
      }
    if (j == 0) {
      frame::ERROUT("K261", {ErrI(1, t.KH(d)), ErrI(2, t.KK(d))}, t.TKRROW(d), 1);
      X(d + 1) = t.P(d);  // when the run goes on: measured from the base
    } else {
      X(d + 1) = X(j + 1) + t.P(d);
    }
  }
  NVK = IK + 1;
  NV = NVK;
}

// Goes from the last dimension back to the first and, on meeting a surface, follows all its
// allowances at once. A finished surface at 50 on the larger side, with a last allowance of 2 and
// an earlier one of 3, gets states at 52 (stage 1) and 55 (stage 2).
void KoordDet(const TechnologyVertices& t) {
  const int IT = itOf(t);
  int m = NVK;
  int count = 0;
  for (int k = IT; k >= 1; --k) {
    const int surf = at(t.TK, k);
    if (at(t.Z, k) <= kNoAllowance) continue;
    bool handled = false;
    // Looks only behind NVK: the finished part normally holds the same surface number and would
    // make every surface seem handled.
    for (int e = NVK + 1; e <= m; ++e)
      if (NPOV(e) == surf) handled = true;
    if (handled) continue;
    float zz = at(t.Z, k);
    int kk = k;
    for (;;) {
      if (m >= kVertexCapacity) capacityStop("список вершин координат", kVertexCapacity);
      if (count >= kAllowanceCapacity) capacityStop("список припусков направления", kAllowanceCapacity);
      ++m;
      NPOV(m) = surf;
      int p = 0;
      // Searching backwards from the entry before the new one finds the latest state, which is the
      // finished surface in the first round and the state just appended in later ones.
      for (int e = m - 1; e >= 1; --e)
        if (NPOV(e) == surf) {
          p = e;
          break;
        }
      if (p == 0) frame::ERROUT("T141", {ErrI(1, surf), ErrI(2, at(t.NOP, k)), ErrI(3, t.direction)}, at(t.TTR, k), 5);
      ET(m) = (p > 0 ? ET(p) : 0) + 1;
      const float base = p > 0 ? X(p) : 0.0f;
      // With PRINBIEN at 1 no coordinate is written, and X(m) keeps what the list held.
      if (frame::Opt.PRINBIEN != 1) {
        // A surface in both lists counts as smaller side, because that list is asked first.
        if (inList(t.smallerSide, surf)) X(m) = base - zz;
        else if (inList(t.largerSide, surf)) X(m) = base + zz;
        else {
          frame::ERROUT("K012", {ErrI(1, surf)});
          X(m) = base;
        }
      }
      ++count;
      // An allowance lies between two states of one surface, so both ends carry the same number
      // and only the stages differ.
      ZH(count) = ZK(count) = surf;
      EZK(count) = ET(m);
      EZH(count) = ET(m) - 1;
      ZMINA(count) = zz;
      int next = 0;
      for (int e = kk - 1; e >= 1; --e)
        if (at(t.TK, e) == surf && at(t.Z, e) > kNoAllowance) {
          next = e;
          break;
        }
      if (next == 0) break;
      kk = next;
      zz = at(t.Z, kk);
    }
  }
  IZ = count;
  NV = m;
  // Each of the vertices 0 to IT should match one state. Four finished surfaces and two allowances
  // make NV 6, which fits IT 5; otherwise a message follows.
  if (NV - 1 == IT) return;
  const input::TkrDims& d = input::TKR_DIMS;
  const auto isVertexSurf = [&](int s) {
    for (int v = 0; v <= IT; ++v)
      if (at(t.TK, v) == s) return true;
    return false;
  };
  // Stays 0 when every design surface is also a vertex; the message then carries 0.
  int s = 0;
  for (int i = 1; i <= std::clamp(d.Ik, 0, input::kDesignDimCapacity) && s == 0; ++i) {
    if (!isVertexSurf(d.KH(i))) s = d.KH(i);
    else if (!isVertexSurf(d.KK(i))) s = d.KK(i);
  }
  if (frame::CommandCode == 4 && frame::Opt.addBASES < 2) frame::ERROUT("T263", {ErrI(1, s)});
  else frame::ERROUT("T262", {ErrI(1, s)});
}

// The list holds the finished state before the earlier ones, so the vertices are taken from the
// last one down. If vertices 2 and 5 both make a surface, XV(5) gets the finished coordinate and
// XV(2) the state one allowance back.
void PrintKoord(const TechnologyVertices& t) {
  const int IT = itOf(t);
  frame::Vector<bool> used(IT + 1, false);
  for (int m = 1; m <= NV; ++m)
    for (int v = IT; v >= 0; --v)
      if (!used[v] && at(t.TK, v) == NPOV(m)) {
        XV(v) = X(m);
        used[v] = true;
        break;
      }
  // XV is needed without the printout too, so it is filled before this return.
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(frame::utf8To866(" РАБОЧАЯ ПЕЧАТЬ:HOMEPA  KOOРДИHATЫ  HOMEPA"));
  frame::writeDebugLine(frame::utf8To866("                ПOB-CTEЙ            BEPШИH"));
  for (int m = 1; m <= NV; ++m)
    debug("(16x,I3,I6,F11.3,I9)", {FmtValue::I(NPOV(m)), FmtValue::I(ET(m)), FmtValue::R(X(m)), FmtValue::I(m)});
  frame::writeDebugLine(frame::utf8To866(" OПEP  OБPAБ.ПOB  ПPИПУCK   KOOPДИHATЫ "));
  debug("(7x,I6,16x,F11.3)", {FmtValue::I(at(t.TK, 0)), FmtValue::R(XV(0))});
  for (int v = 1; v <= IT; ++v)
    debug("(1x,I6,I6,5x,F8.2,3X,F11.3)",
          {FmtValue::I(at(t.NOP, v)), FmtValue::I(at(t.TK, v)), FmtValue::R(at(t.Z, v)), FmtValue::R(XV(v))});
}

// The counts are read at the time of the call, so a new view is needed after the tables are
// refilled.
TechnologyVertices currentTechnologyVertices() {
  input::TtrDims& t = input::TTR_DIMS;
  TechnologyVertices v;
  v.IT = t.NTTR;
  v.TK = input::allOf(t.TK);
  v.NOP = input::allOf(t.NOP);
  v.Z = input::allOf(t.Z);
  v.TTR = input::allOf(t.TTR);
  const auto listOf = [](const auto& list, int count) { return list.head(count); };
  v.smallerSide = listOf(input::SurfList15, input::IL);
  v.largerSide = listOf(input::SurfList68, input::NSurf68);
  v.direction = input::TableDirection;
  return v;
}

void sortVerticesByCoordinate() {
  // Ascending coordinates, equal ones in the order they came: a stable
  // sort. A coordinate that is no number has no place in that order, and
  // the exchange of neighbours below is then what decides.
  bool numbers = true;
  for (int v = 1; v <= NV && numbers; ++v) numbers = !std::isnan(X(v));
  if (numbers && NV > 1) {
    std::vector<int> order(static_cast<std::size_t>(NV));
    for (int v = 1; v <= NV; ++v) order[static_cast<std::size_t>(v - 1)] = v;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return X(a) < X(b); });
    std::vector<float> x;
    std::vector<int> surface, stage;
    x.reserve(order.size());
    surface.reserve(order.size());
    stage.reserve(order.size());
    // Copied out first, since writing in place would overwrite entries still to be read.
    for (int v : order) {
      x.push_back(X(v));
      surface.push_back(NPOV(v));
      stage.push_back(ET(v));
    }
    for (int v = 1; v <= NV; ++v) {
      const auto i = static_cast<std::size_t>(v - 1);
      X(v) = x[i];
      NPOV(v) = surface[i];
      ET(v) = stage[i];
    }
    return;
  }
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int v = 1; v < NV; ++v) {
      // The negated test leaves a NaN where it stands, because every comparison with it is false:
      // 3, NaN, 1 stays as it is and the loop ends.
      if (!(X(v + 1) < X(v))) continue;
      std::swap(X(v), X(v + 1));
      std::swap(NPOV(v), NPOV(v + 1));
      std::swap(ET(v), ET(v + 1));
      exchanged = true;
    }
  }
}

// The last matching vertex wins: for a surface made in operations 10 and 30, asking after 20 gives
// the state of 10. Stopping at the first later operation requires operation numbers that do not
// fall along the vertices.
float KoordOfSurfAtNop(const TechnologyVertices& t, int operation, int surface) {
  const int IT = itOf(t);
  float r = NO_COORD;
  for (int v = 0; v <= IT; ++v) {
    if (operationOf(t, v) > operation) break;
    if (at(t.TK, v) == surface) r = XV(v);
  }
  return r;
}

// Returns the earliest match, unlike the look-up above, and tests each vertex by itself, so it
// does not depend on ascending operations.
int FindVertexOfSurfAtNop(const TechnologyVertices& t, int operation, int surface) {
  const int IT = itOf(t);
  for (int v = 0; v <= IT; ++v)
    if (operationOf(t, v) <= operation && at(t.TK, v) == surface) return v;
  return -1;
}

}  // namespace vz::kernel::graphs
