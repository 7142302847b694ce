/*
 * Builds the two graphs of a direction and gives their edges first weights. The optional lines of
 * the technology become T edges that at first carry a surface number as start; the blank and its
 * root are then found, and each start is replaced by a vertex. Distances between vertices serve
 * the tolerance lookups that weigh the T edges. Allowances and design dimensions follow as links
 * of the KZ graph, and lastly the blank's own edges are tested for connection. The steps share
 * T_GRAPH, KZ_GRAPH, NTZAG and NVZAG and depend on the order in OPTGK.
 */
#include "kernel/graphs/edge_weights.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_search.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_set_checks.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::graphs {

using frame::ErrI;
using frame::FmtValue;

namespace {

// A tolerance or allowance below this counts as not given.
constexpr float kNoTolerance = 0.000001f;
// Lower bound of a measured distance, so two vertices at the same place still give a nominal above
// 0.
constexpr float kSmallestNominal = 0.01f;
constexpr int kColumnStart = 4;  ///< technology-table column of the start surface
constexpr int kColumnEnd = 5;    ///< technology-table column of the end surface

input::TtrDims& dims() { return input::TTR_DIMS; }

std::string text12(const std::string& s) { return frame::fitWidth(s, 12); }
std::string fixed(float v, int w, int d) { return frame::fitWidth(frame::editFixed(v, w, d) + " ", 10); }
std::string nominalText(float v) {
  const std::string fmt = frame::NominalFormat.empty() ? std::string("F9.2") : frame::NominalFormat;
  return frame::RealToStrFmt(fmt, v, false, false);
}
// A number outside the table gives four blanks.
std::string dimName(int k) {
  const input::TtrDims& t = dims();
  if (k < 1 || k > t.NTTR) return std::string(4, ' ');
  return input::MakeDimName(k, t.KPR(k), t.TH(k), t.TK(k));
}
std::string toleranceDesignation(int e) {
  return frame::fitWidth(frame::fitWidth(T_GRAPH.GTFIT(e), 2) + frame::GetITName(frame::Opt.ISO_OCT, T_GRAPH.GTKT(e)),
                         10);
}

void weightLine(const char* kind, int h, int k, int w, float nominal, float tol, int grade) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(frame::formatLine(
      frame::utf8To866(std::string("(I3,\"-\",I2,\" ") + kind +
                       ":\",I4,\" номинал:\", F7.2,\" допуск:\", F5.2,\" квалитет:\", I3)"),
      {FmtValue::I(h), FmtValue::I(k), FmtValue::I(w), FmtValue::R(nominal), FmtValue::R(tol), FmtValue::I(grade)}));
}

// The designations of the dimensions that have alternative lines, for the
// add list of the next message: at columns 6, 11, 16, ... of each row.
class AddListDesignations {
 public:
  AddListDesignations() {
    for (auto& row : frame::AddListForERROUT) row = std::string(frame::kAddListWidth, ' ');
  }
  void add(const std::string& name) {
    // Names start at columns 6, 11 and so on to 126, which makes 25 to a row; the next would start
    // at 131 and pass column 132, so it opens a new row.
    if (m_column + 4 > 132) {
      ++m_row;
      m_column = 6;
    }
    // Names are never put on the last row; those that would reach it are left out.
    if (m_row >= frame::kAddListLines - 1) return;
    std::string& row = frame::AddListForERROUT[m_row];
    row.replace(frame::toSize(m_column - 1), name.size(), name);
    m_used = true;
    m_column += 5;
  }
  void close() {
    // With no name added, the end mark goes on row 0 and the list is empty.
    const int last = m_used ? m_row + 1 : 0;
    if (last < frame::kAddListLines) frame::AddListForERROUT[last] = frame::fitWidth("@@@", frame::kAddListWidth);
  }

 private:
  int m_row = 0;
  int m_column = 6;
  bool m_used = false;
};

// The table of possible technological dimensions: the table's own lines and,
// below each, its alternatives.
void printPossibleDimensions() {
  const input::TtrDims& t = dims();
  const TGraph& g = T_GRAPH;
  for (const std::string& l : frame::FOUT_Records(2, 18, {})) frame::writeLogLine(l);
  AddListDesignations designations;
  int k = 0;
  std::string lastListed;
  for (int e = 1; e <= g.NGT; ++e) {
    // Edges and table dimensions are walked together by row. With table rows 10 and 14 and edge
    // rows 10, 11, 12, 14, the edges on 11 and 12 print as alternatives of dimension 1, and 14
    // moves on to dimension 2.
    if (k + 1 <= t.NTTR && t.TTR(k + 1) == g.GTTR(e)) {
      ++k;
      // At this point GTH is still a surface number and prints as it is, while GTK is a vertex and
      // goes through TK.
      const frame::FmtValues v = {FmtValue::I(g.GTNOP(e)),
                                  FmtValue::I(g.GTH(e)),
                                  FmtValue::I(t.TK(g.GTK(e))),
                                  FmtValue::A(text12(fixed(t.Z(k), 7, 2))),
                                  FmtValue::A(text12(fixed(t.ZMAX(k), 7, 2))),
                                  FmtValue::A(text12(toleranceDesignation(e))),
                                  FmtValue::A(text12(nominalText(k <= input::kTtrNomtCapacity ? t.NOMT(k) : 0.0f))),
                                  FmtValue::A(text12(fixed(g.GTBO(e), 7, 3))),
                                  FmtValue::A(text12(fixed(g.GTHO(e), 7, 3))),
                                  FmtValue::A(text12(dimName(k)))};
      for (const std::string& l : frame::FOUT_Records(2, 20, v)) frame::writeLogLine(l);
      continue;
    }
    const frame::FmtValues v = {FmtValue::I(g.GTNOP(e)),
                                FmtValue::I(g.GTH(e)),
                                FmtValue::I(t.TK(g.GTK(e))),
                                FmtValue::A(text12(toleranceDesignation(e))),
                                FmtValue::A(text12(fixed(g.GTBO(e), 7, 3))),
                                FmtValue::A(text12(fixed(g.GTHO(e), 7, 3))),
                                FmtValue::A(text12(dimName(k)))};
    for (const std::string& l : frame::FOUT_Records(2, 17, v)) frame::writeLogLine(l);
    const std::string name(frame::trimRight(dimName(k)));
    // Alternatives of one dimension follow each other, so comparing with the last name lists it
    // once.
    if (name != lastListed) designations.add(name);
    lastListed = name;
  }
  designations.close();
}

// The blank's states are the leading table dimensions of the first operation;
// its root is the base surface that is none of them.
void findBlankAndRoot() {
  input::TtrDims& t = dims();
  const TGraph& g = T_GRAPH;
  // NTZAG counts the leading edges that share the operation of edge 1; NVZAG then counts the table
  // dimensions whose own line is among them.
  NTZAG = 0;
  while (NTZAG < g.NGT && g.GTNOP(NTZAG + 1) == g.GTNOP(1)) ++NTZAG;
  NVZAG = 0;
  for (int e = 1; e <= NTZAG; ++e)
    if (NVZAG + 1 <= t.NTTR && t.TTR(NVZAG + 1) == g.GTTR(e)) ++NVZAG;
  int roots = 0;
  for (int e = 1; e <= NTZAG; ++e) {
    bool isState = false;
    for (int w = 1; w <= NVZAG && !isState; ++w) isState = t.TK(w) == g.GTH(e);
    if (isState) continue;
    if (g.GTH(e) != t.TK(0)) ++roots;
    // The root becomes vertex 0. If several base surfaces qualify, the last one found stays.
    t.TK(0) = g.GTH(e);
    t.TH(1) = g.GTH(e);
  }
  input::TestZ_TTR();
  if (roots > 1) frame::ERROUT("T051", {ErrI(1, t.TH(1))}, t.TTR(1), kColumnStart);
}

// A line starts from the latest state of its base surface made by a row not
// after its own, or from a blank state. A line whose base has no such state
// has no start at all: it is reported and takes no part in the choice.
void settleStartVertices() {
  const input::TtrDims& t = dims();
  TGraph& g = T_GRAPH;
  for (int e = 1; e <= g.NGT; ++e) {
    int start = kNoVertex;
    // Searching downwards finds the latest state first. If surface 7 is vertex 2 of the blank and
    // vertex 5 made on row 12, a line on row 14 starts from 5 and one on row 10 from 2.
    for (int v = t.NTTR; v >= 0; --v)
      if (t.TK(v) == g.GTH(e) && (v <= NVZAG || t.TTR(v) <= g.GTTR(e))) {
        start = v;
        break;
      }
    if (start == kNoVertex) frame::ERROUT("W275", {ErrI(1, g.GTH(e)), ErrI(2, g.GTNOP(e))}, g.GTTR(e), kColumnStart);
    // From here on GTH is a vertex, no longer a surface, so this step must not run twice on the
    // same load.
    g.GTH(e) = start;
  }
}

float vertexDistance(int e) {
  // A negative start is measured from vertex 0 instead of indexing XV below its range.
  return std::max(kSmallestNominal, std::fabs(XV(T_GRAPH.GTK(e)) - XV(std::max(T_GRAPH.GTH(e), 0))));
}

void weighTEdges() {
  input::TtrDims& t = dims();
  TGraph& g = T_GRAPH;
  int w = 0;
  for (int e = 1; e <= g.NGT; ++e) {
    float nominal = 0.0f;
    float tol = g.GTBO(e) - g.GTHO(e);
    // Without a tolerance from the deviations, one is looked up from the line's grade and the
    // measured distance.
    if (tol < kNoTolerance) {
      nominal = vertexDistance(e);
      int status = 0;
      input::FINDDOP_NOERR(status, frame::Opt.ISO_OCT, g.GTKT(e), nominal, g.GTNL(e), tol);
    }
    if (w + 1 <= t.NTTR && t.TTR(w + 1) == g.GTTR(e)) {
      ++w;
      // A missing grade is derived from the deviations and written back to the table. This must
      // come before the weight below and before allowanceEdges, which reads KT again.
      if (t.KT(w) == 0) {
        nominal = vertexDistance(e);
        input::FindIT_by_DOP(input::DBF_STATUS, frame::Opt.ISO_OCT, nominal, g.GTBO(e), g.GTHO(e), t.KT(w));
      }
    }
    g.GVes(e) = edgeWeight(tol, w >= 1 ? t.KT(w) : g.GTKT(e), weightSwitchOn(3));
    weightLine("_Tex- ВЕС", g.GTH(e), g.GTK(e), g.GVes(e), nominal, tol, w >= 1 ? t.KT(w) : 0);
  }
}

// Allowances: every machining with a minimal allowance joins the state before
// it (the latest earlier vertex of the surface) and the state it makes.
void allowanceEdges(int& n) {
  const input::TtrDims& t = dims();
  KzGraph& kz = KZ_GRAPH;
  // Vertices up to NVZAG belong to the blank and are not machined states, so they get no
  // allowance.
  for (int e = NVZAG + 1; e <= t.NTTR; ++e) {
    if (t.Z(e) < kNoTolerance) continue;
    if (t.KT(e) == 0) {
      frame::printS(frame::utf8To866(" OPTGK_M: Получено неожиданное нулевое значение колебания припуска!"));
      frame::ERROUT("E999");
    }
    int before = kNoVertex;
    // With surface 3 at vertices 1, 4 and 6, the allowance of vertex 6 runs from 4 and that of
    // vertex 4 from 1. Vertex 0 is searched too, so the root can be the earlier state.
    for (int b = e - 1; b >= 0; --b)
      if (t.TK(b) == t.TK(e)) {
        before = b;
        break;
      }
    if (before == kNoVertex) {
      // No state of the surface before this machining: the allowance has no
      // start, so it has no chain either.
      frame::ERROUT("W276", {ErrI(1, t.TK(e)), ErrI(2, t.NOP(e))}, t.TTR(e), kColumnEnd);
      continue;
    }
    // A full link table ends the collection; later allowances get no link.
    if (n + 1 > kKzEdgeCapacity) break;
    // n enters as the number of design dimensions, so allowances are stored behind the slots that
    // designEdges fills.
    ++n;
    const float tolz = input::GetGradeSeriesValue(t.TK(e), t.KT(e));
    kz.GKK(n) = e;
    kz.GKVes(n) = edgeWeight(tolz, t.KT(e), weightSwitchOn(2));
    kz.GKP(n) = kKzAllowance;
    kz.GKH(n) = before;
    weightLine("_Zmin-ВЕС", kz.GKH(n), kz.GKK(n), kz.GKVes(n), 0.0f, tolz, t.KT(e));
  }
}

// The highest vertex of the surface is its last state, which is what a drawing dimension refers
// to.
int finalState(int surface) {
  const input::TtrDims& t = dims();
  for (int g = t.NTTR; g >= 0; --g)
    if (t.TK(g) == surface) return g;
  return kNoVertex;
}

void designEdges() {
  const input::TkrDims& d = input::TKR_DIMS;
  KzGraph& kz = KZ_GRAPH;
  for (int k = 1; k <= std::min(d.Ik, input::kDesignDimCapacity); ++k) {
    kz.GKH(k) = finalState(d.KH(k));
    kz.GKK(k) = finalState(d.KK(k));
    kz.GKP(k) = kKzDesign;
    const float tol = d.BO(k) - d.HO(k);
    // Equal deviations give no tolerance to grade, so the free grade stands in for the lookup.
    if (std::fabs(tol) < kNoTolerance) KV(k) = frame::FreeGradeIndex;
    else input::FindIT_by_DOP(input::DBF_STATUS, frame::Opt.ISO_OCT, d.P(k), d.BO(k), d.HO(k), KV(k));
    kz.GKVes(k) = edgeWeight(tol, KV(k), weightSwitchOn(1));
    weightLine("_Koнc-ВЕС", kz.GKH(k), kz.GKK(k), kz.GKVes(k), d.P(k), tol, KV(k));
  }
}

// Every pair of blank states, and the root with each of them, must be joined
// by the blank's own dimensions.
void checkBlankConnected() {
  const input::TtrDims& t = dims();
  for (int s = 0; s <= NVZAG; ++s) {
    const ChainWave wave(NVZAG, NTZAG, s);
    // Stopping at u == s visits each pair once. With NVZAG = 3, s = 0 tests 1, 2 and 3, s = 1
    // tests nothing, s = 2 tests 1, and s = 3 tests 1 and 2: six pairs for four vertices.
    for (int u = 1; u <= NVZAG && u != s; ++u) {
      int status = 0;
      wave.to(u, status);
      if (status <= 0) continue;
      frame::ERROUT("W274", {ErrI(1, t.NOP(u)), ErrI(2, t.TK(s)), ErrI(3, t.TK(u))}, t.TTR(u), kColumnEnd);
      // An end vertex that was reached but has no complete chain gets the warning alone; one never
      // reached gets the second message as well.
      if (status != kChainNotCompleted)
        frame::ERROUT("T274", {ErrI(1, t.NOP(u)), ErrI(2, t.TK(u))}, t.TTR(u), kColumnEnd);
    }
  }
  ChainSearchStatus = 0;
}

}  // namespace

int edgeWeight(float tolerance, int grade, bool switchOn) {
  // A tolerance of 0.25 weighs 250, and grade 11 weighs 1100 with the switch on. The clamp works
  // on the double, so a negative value becomes 0 and a huge one cannot overflow the cast.
  const double w = switchOn ? 100.0 * grade : std::floor(0.5 + static_cast<double>(tolerance * 1000.0f));
  return static_cast<int>(std::clamp(w, 0.0, static_cast<double>(kWeightMax)));
}

void loadTGraph() {
  const input::TtrOptLines& o = input::TTR_OPT_LINES;
  const input::TtrDims& t = dims();
  TGraph& g = T_GRAPH;
  g.NGT = 0;
  int ownSlot = 0, ownVertex = 0;
  for (int s = 1; s <= std::min(o.NTTROPT, kTEdgeCapacity); ++s) {
    const int v = o.OPT_NTTR(s);
    if (v < 1 || v > t.NTTR) continue;  // a line before the first dimension offers nothing to choose
    if (v != ownVertex) {
      ownVertex = v;
      ownSlot = s;
    }
    // Edges are numbered without gaps even when lines are skipped, so e can fall behind s.
    const int e = ++g.NGT;
    g.GTH(e) = o.OPT_NR(s);
    g.GTK(e) = v;
    g.GTNOP(e) = o.OPT_NOP(s);
    g.GTKT(e) = o.OPT_IT(s);
    // The table's own line carries the row of its dimension; an alternative
    // line the row it was read from, counted the same way.
    g.GTTR(e) = t.TTR(v) + (o.OPT_LINE(s) - o.OPT_LINE(ownSlot));
    g.GTBO(e) = o.OPT_RBO(s);
    g.GTHO(e) = o.OPT_RHO(s);
    g.GTKPR(e) = o.OPT_KPR(s);
    // The two columns read here end at kTtrSlotCapacity; later lines get an empty cell and an
    // empty fit.
    g.GTNL(e) = s <= input::kTtrSlotCapacity ? o.NLopt(s) : frame::EMPTY_CELL;
    g.GTFIT(e) = s <= input::kTtrSlotCapacity ? o.cKTarrOPT(s) : std::string();
    g.GVes(e) = g.GVes2(e) = g.GVes3(e) = g.GTWAVE(e) = 0;
  }
}

void OPTGK() {
  if (frame::DebugSwitch)
    frame::writeDebugLine(
        frame::utf8To866("_ves: Назначение весов ребрам черт.размеров, припускам и техн.размерам "
                         "(указаны абсолютные номера вершин)"));
  loadTGraph();
  if (frame::Opt.PRINDAN != 0) printPossibleDimensions();
  // This sets NVZAG, which settleStartVertices needs to exempt blank states from the row order.
  findBlankAndRoot();
  settleStartVertices();
  const TechnologyVertices view = currentTechnologyVertices();
  KoordDet0();
  KoordDet(view);
  PrintKoord(view);
  weighTEdges();
  // Reserves slots 1..Ik for design dimensions; the limits match those in designEdges, so the two
  // kinds neither overlap nor leave a gap.
  int n = std::clamp(input::TKR_DIMS.Ik, 0, input::kDesignDimCapacity);
  allowanceEdges(n);
  designEdges();
  // NKZ is set only when both kinds are stored, since GRAFCEP2 walks links 1..NKZ.
  KZ_GRAPH.NKZ = n;
  checkBlankConnected();
}

}  // namespace vz::kernel::graphs
