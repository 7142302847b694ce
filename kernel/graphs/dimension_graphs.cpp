/*
 * Replaces the first weights of the T edges by weights derived from the chains that close design
 * dimensions and allowances. Each kind is handled in its own pass: the chain store is emptied,
 * refilled from the matching links of KZ_GRAPH and handed down into GVes2 or GVes3. Both passes
 * read the old GVes as member weights, so GVes may be overwritten only after the second one. The
 * passes share CEP_TABLE, which ends up holding what the allowance pass left.
 */
#include "kernel/graphs/dimension_graphs.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_search.h"
#include "kernel/graphs/chain_weights.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <span>

namespace vz::kernel::graphs {

using frame::FmtValue;

namespace {

// Vertices outside 0..NTTR, such as a missing start, print as 0 instead of indexing the table.
int tkOf(int v) {
  const input::TtrDims& t = input::TTR_DIMS;
  return v >= 0 && v <= t.NTTR ? t.TK(v) : 0;
}
// Vertex 0 has no operation of its own here and takes that of dimension 1, or 0 when the table is
// empty.
int nopOf(int v) {
  const input::TtrDims& t = input::TTR_DIMS;
  return v >= 1 && v <= t.NTTR ? t.NOP(v) : (t.NTTR >= 1 ? t.NOP(1) : 0);
}

void debug(std::string_view line) { frame::writeDebugLine(line); }

void printGraphs() {
  debug(
      frame::utf8To866("KZ-graph:  ГPAФ KOHCTPУKTOPCKИX PAЗMEPOB И ПPИПУCKOB"
                       "==============================================="));
  debug("KZ-graph:    GKH - GKK  GKVes   GKP   KH  - KK");
  for (int p = 1; p <= KZ_GRAPH.NKZ; ++p)
    debug(frame::formatLine("(1X,\"KZ-graph:\",3i6,A6,2i6)",
                            {FmtValue::I(KZ_GRAPH.GKH(p)), FmtValue::I(KZ_GRAPH.GKK(p)), FmtValue::I(KZ_GRAPH.GKVes(p)),
                             FmtValue::A(kindLetter(KZ_GRAPH.GKP(p))), FmtValue::I(tkOf(KZ_GRAPH.GKH(p))),
                             FmtValue::I(tkOf(KZ_GRAPH.GKK(p)))}));
  debug(
      frame::utf8To866("T-graph ГPAФ BOЗMOЖHЫX TEXHOЛOГИЧECKИX PAЗMEPOB"
                       "===================================================="));
  debug("T-graph    GTH - GTK  GVes   GTTR   TH  - TK    NOP");
  const TGraph& g = T_GRAPH;
  for (int e = 1; e <= g.NGT; ++e)
    debug(
        frame::formatLine("(1X,\"T-graph:\",7i6)",
                          {FmtValue::I(g.GTH(e)), FmtValue::I(g.GTK(e)), FmtValue::I(g.GVes(e)), FmtValue::I(g.GTTR(e)),
                           FmtValue::I(tkOf(g.GTH(e))), FmtValue::I(tkOf(g.GTK(e))), FmtValue::I(nopOf(g.GTK(e)))}));
  debug(
      frame::utf8To866("BUTRIM: ПОИСК Кратчайших цепей между вершинами графа (указаны абсолютные номера вершин)"
                       "============"));
}

void printHandedDown(std::int32_t gscale, std::int32_t KMAX) {
  const TGraph& g = T_GRAPH;
  debug("    GTH - GTK  GVes2  GVes3  TH  - TK");
  for (int e = 1; e <= g.NGT; ++e)
    debug(frame::formatLine(
        "(1X,6i6)", {FmtValue::I(g.GTH(e)), FmtValue::I(g.GTK(e)), FmtValue::I(g.GVes2(e)), FmtValue::I(g.GVes3(e)),
                     FmtValue::I(tkOf(g.GTH(e))), FmtValue::I(tkOf(g.GTK(e)))}));
  debug(frame::FreeLine().text(" gscale=").int4(gscale).text(" KMAX=").int4(KMAX).line());
}

// The chains of every link of one kind, handed down into W.
void handDown(int kind, std::span<int> W, bool spread, std::int32_t& gscale) {
  CepTable& s = CEP_TABLE;
  // The counters restart the store. VCEP must be zeroed too, because AddCep leaves it untouched
  // for a chain whose members weigh nothing.
  s.NCEPM = 0;
  s.IKCEP = 0;
  s.CEP.fill(0);
  s.VCEP.fill(0);
  s.KCEP.fill(0);
  // The chains of all links of the kind must be in the store before either rule runs, since the
  // rules compare chains of different links.
  for (int p = 1; p <= KZ_GRAPH.NKZ; ++p)
    if (KZ_GRAPH.GKP(p) == kind) AddCep(KZ_GRAPH.GKVes(p), KZ_GRAPH.GKH(p), KZ_GRAPH.GKK(p), gscale);
  if (spread) spreadRule(s, W);
  else maximumRule(s, W);
}

}  // namespace

std::string kindLetter(int kind) { return kind == kKzDesign ? "K" : "Z"; }

std::string switchCells() {
  std::string cells;
  for (int k = 1; k <= frame::kOptimisationWeightCount; ++k) {
    // A cell is four characters: the digit, the sign and two blanks. GRAFCEP2 cuts the string at
    // that width, and the single digit holds only up to switch 9.
    cells += static_cast<char>('0' + k);
    cells += weightSwitchOn(k) ? "+  " : "-  ";
  }
  return cells;
}

void GRAFCEP2() {
  TGraph& g = T_GRAPH;
  if (frame::DebugSwitch) printGraphs();
  if (frame::Opt.PRINDAN == 1) {
    frame::ERROUT("W012", {frame::ErrI(1, input::TableDirection)});
    frame::FmtValues cells;
    const std::string all = switchCells();
    for (std::size_t k = 0; k + 4 <= all.size(); k += 4) cells.push_back(FmtValue::A(all.substr(k, 4)));
    for (const std::string& l : frame::FOUT_Records(4, 5, cells)) frame::writeLogLine(l);
  }
  // The hand-down rules leave edges outside every chain alone, so old weights would survive
  // without this.
  g.GVes2.fill(0);
  g.GVes3.fill(0);
  ChainSearchStatus = 0;
  std::int32_t KMAX = 0;
  std::int32_t gscale = kChainScale;
  const std::span<int> w2 = g.GVes2.span(), w3 = g.GVes3.span();
  // Switch 4 chooses the spread rule for design dimensions, and switch 5 does so for allowances.
  handDown(kKzDesign, w2, weightSwitchOn(4), gscale);
  handDown(kKzAllowance, w3, weightSwitchOn(5), gscale);
  // KMAX needs the finished allowance column, and the offset needs KMAX, so this loop cannot be
  // merged with the one that combines.
  for (int e = 1; e <= g.NGT; ++e) KMAX = std::max<std::int32_t>(KMAX, g.GVes3(e));
  if (frame::DebugSwitch) printHandedDown(gscale, KMAX);
  const std::int32_t ffIPOST = precedenceOffset(kChainScale, KMAX, weightSwitchOn(6));
  for (int e = 1; e <= g.NGT; ++e) {
    // GVes2 is changed as well: it keeps the raised design weight, which the printout below then
    // shows. An edge with no weight from either kind gets 1.
    g.GVes(e) = combineEdgeWeight(ffIPOST, g.GVes2(e), g.GVes3(e));
    if (frame::DebugSwitch)
      debug(frame::formatLine("(1X,\"BUTRIM:\",3i6,\"=max(\",2i4,\")\",i4)",
                              {FmtValue::I(g.GTH(e)), FmtValue::I(g.GTK(e)), FmtValue::I(g.GVes(e)),
                               FmtValue::I(g.GVes2(e)), FmtValue::I(g.GVes3(e)), FmtValue::I(nopOf(g.GTK(e)))}));
  }
}

}  // namespace vz::kernel::graphs
