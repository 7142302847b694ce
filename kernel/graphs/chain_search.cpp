/*
 * Finds the chains of fewest graph edges that join two vertices and stores them with their
 * weights. A wave labels the edges outwards from the start vertex in breadth-first order; the
 * collection then walks back from the end vertex through labels that fall by one, branching where
 * several edges fit. A kept wave owns its adjacency and labels and can serve many end vertices,
 * but the walk back still reads GTK from T_GRAPH, which must stay unchanged in between. AddCep
 * runs one search per link and appends to CEP_TABLE, whose counters its caller resets.
 */
#include "kernel/graphs/chain_search.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_weights.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vz::kernel::graphs {

namespace {

struct EdgeEnd {
  int edge;
  int other;  ///< the vertex at the other end
};

// The edges touching each vertex, in edge order (end 1 before end 2), as the
// wave and the collection meet them.
class Incidence {
 public:
  Incidence(int n, int start, int end) {
    int top = std::max({start, end, 0});
    for (int e = 1; e <= n; ++e)
      if (T_GRAPH.GTH(e) != kNoVertex) top = std::max({top, T_GRAPH.GTH(e), T_GRAPH.GTK(e)});
    m_adj.resize(top + 1);
    for (int e = 1; e <= n; ++e) {
      const int a = T_GRAPH.GTH(e), b = T_GRAPH.GTK(e);
      // An edge without a settled start vertex is entered at neither end, so the wave never labels
      // it and no chain can use it.
      if (a == kNoVertex || a < 0 || b < 0) continue;
      at(a).push_back({e, b});
      at(b).push_back({e, a});
    }
  }
  // A vertex outside the table gets the shared empty list, so callers need no range check of their
  // own.
  const std::vector<EdgeEnd>& of(int v) const {
    static const std::vector<EdgeEnd> none;
    return v >= 0 && v < m_adj.count() ? m_adj[v] : none;
  }
  std::size_t size() const { return m_adj.size(); }

 private:
  std::vector<EdgeEnd>& at(int v) { return m_adj[v]; }
  frame::Vector<std::vector<EdgeEnd>> m_adj;
};

[[noreturn]] void limitStop(const char* text) {
  frame::printS(frame::utf8To866(text));
  frame::ERROUT("E999");
  frame::HALT(-13);  // an E code stops the run; going on would overrun the chain tables
}

// The wave: every edge gets 1 + the level of the vertex it was first met
// from; returns the level of the last vertex processed.
int wave(const Incidence& inc, int NV, int start, frame::Vector<int>& label) {
  // The list is the queue of the wave. Vertices are appended with their level and never removed,
  // so levels do not fall along it.
  std::vector<std::pair<int, int>> list{{start, 0}};
  frame::Vector<char> listed(inc.size(), 0);
  if (start >= 0 && start < listed.count()) listed[start] = 1;
  int lastLevel = 0;
  // NV bounds the vertices processed, not those queued.
  for (std::size_t k = 0; k < list.size() && static_cast<int>(k) < NV; ++k) {
    const auto [x, w] = list[k];
    lastLevel = w;
    for (const EdgeEnd& ee : inc.of(x)) {
      int& l = label[ee.edge];
      // Label 0 means not met yet, so the first and smallest label stays. With edges 1 (0-1), 2
      // (1-2) and 3 (0-2) and start 0, edges 1 and 3 get label 1, and edge 2 gets 2 once vertex 1
      // is processed.
      if (l != 0) continue;
      l = w + 1;
      char& seen = listed[ee.other];
      if (!seen) {
        seen = 1;
        list.push_back({ee.other, w + 1});
      }
    }
  }
  return lastLevel;
}

struct OpenChain {
  std::vector<int> edges;
  int open = 0;  ///< the vertex at the open end, towards the start vertex
};

// The chains of length L: from the end vertex back along decreasing labels.
std::vector<OpenChain> collect(const Incidence& inc, const frame::Vector<int>& label, int end, int L) {
  std::vector<OpenChain> chains;
  for (const EdgeEnd& ee : inc.of(end))
    if (label[ee.edge] == L) chains.push_back({{ee.edge}, ee.other});
  for (int p = 1; p <= L - 1; ++p) {
    // p + 1 is the length reached in this round: a search of 100 edges passes, one of 101 stops.
    if (p + 1 > kChainLengthLimit) limitStop(" BUTRIM: Превышение значения IKs!");
    const int sought = L - p;
    // Branches made in this round lie from index old on and already hold their new edge; running
    // past old would extend them twice.
    std::size_t old = chains.size();
    for (std::size_t c = 0; c < old;) {
      const int x = chains[c].open;
      const int y = T_GRAPH.GTK(chains[c].edges.back());
      const auto matches = [&](const EdgeEnd& ee) { return label[ee.edge] == sought && T_GRAPH.GTK(ee.edge) != y; };
      const std::vector<EdgeEnd>& around = inc.of(x);
      auto it = std::find_if(around.begin(), around.end(), matches);
      if (it == around.end()) {
        // A chain with no fitting edge is dropped. The branches behind it move down one place, so
        // old falls too, and c stays to meet the chain that moved in.
        chains.erase(chains.begin() + static_cast<long>(c));
        --old;
        continue;
      }
      const EdgeEnd found = *it;
      int lastEdge = found.edge;
      for (auto g = it + 1; g != around.end(); ++g) {
        // An edge with both ends at one vertex is listed twice there; asking for a growing edge
        // number keeps it from giving two branches.
        if (g->edge <= lastEdge || !matches(*g)) continue;
        lastEdge = g->edge;
        if (static_cast<int>(chains.size()) + 1 > kChainCountLimit) limitStop(" BUTRIM: Превышение значения Puts!");
        // The copy must be taken before found.edge is appended below, so that the branch shares
        // only the edges up to x.
        OpenChain branch{std::vector<int>(chains[c].edges.begin(), chains[c].edges.end()), g->other};
        branch.edges.push_back(g->edge);
        chains.push_back(std::move(branch));
      }
      chains[c].edges.push_back(found.edge);
      chains[c].open = found.other;
      ++c;
    }
  }
  return chains;
}

}  // namespace

struct ChainWave::Data {
  // Labels are indexed by edge number from 1; slot 0 is unused.
  Data(int n, int start, int end) : inc(n, start, end), label(n + 1, 0) {}
  Incidence inc;
  frame::Vector<int> label;
  int L0 = 0;
};

ChainWave::ChainWave(int NV, int n, int start) {
  n = std::clamp(n, 0, T_GRAPH.NGT);
  m_data = std::make_unique<Data>(n, start, start);
  m_data->L0 = 1 + wave(m_data->inc, NV, start, m_data->label);
  // GTWAVE shows the wave built last, while to() reads the labels kept in its own object.
  for (int e = 1; e <= n; ++e) T_GRAPH.GTWAVE(e) = m_data->label[e];
}

// Defined here because the unique_ptr needs the complete Data to delete it.
ChainWave::~ChainWave() = default;

ChainSet ChainWave::to(int end, int& status) const {
  status = 0;
  const Incidence& inc = m_data->inc;
  const frame::Vector<int>& label = m_data->label;
  int maxL = 0, minL = -1;
  for (const EdgeEnd& ee : inc.of(end)) {
    const int l = label[ee.edge];
    maxL = std::max(maxL, l);
    minL = minL < 0 ? l : std::min(minL, l);
  }
  ChainSet result;
  if (maxL == 0) {
    status = kChainNotReached;
    return result;
  }
  // In the triangle 0-1, 1-2, 0-2 searched from 0 to 2, the edges at vertex 2 carry labels 2 and
  // 1, so L starts at 1 and only edge 0-2 is kept.
  int L = std::min(m_data->L0, minL);
  std::vector<OpenChain> chains;
  for (;;) {
    chains = collect(inc, label, end, L);
    // The rule against two edges of the same state can break every chain of length L. One edge
    // more is then tried, up to the largest label at the end vertex.
    if (!chains.empty() || L >= maxL) break;
    ++L;
  }
  result.L = L;
  for (OpenChain& c : chains) result.chains.push_back(std::move(c.edges));
  if (result.chains.empty()) status = kChainNotCompleted;
  return result;
}

ChainSet BUTRIM(int NV, int n, int start, int end, int& status) { return ChainWave(NV, n, start).to(end, status); }

void AddCep(int weight, int start, int end, std::int32_t& scale) {
  const input::TtrDims& t = input::TTR_DIMS;
  int status = 0;
  // NTTR + 1 counts the vertices 0..NTTR, so the wave can process them all.
  const ChainSet set = BUTRIM(t.NTTR + 1, T_GRAPH.NGT, start, end, status);
  ChainSearchStatus = status;
  // Without a chain, the store and scale stay as they were, and the link hands no weight to any
  // edge.
  if (status > 0) return;
  const frame::Span<const std::vector<int>> chains(set.chains);
  if (frame::DebugSwitch) {
    if (end >= 1)
      frame::writeDebugLine(frame::formatLine(
          frame::utf8To866("(\" BUTRIM: ПОИСК Крат.цепи между вершинами графа: \",I3,\"-\",I3,\" Количество "
                           "вариантов=\",I2,\" Операция/фаза:\", I4)"),
          {frame::FmtValue::I(start), frame::FmtValue::I(end), frame::FmtValue::I(set.NCH()),
           frame::FmtValue::I(t.NOP(end))}));
    else
      frame::writeDebugLine(frame::FreeLine()
                                .text("AddCep+BUTRIM CEPs between  TK(")
                                .int2(start)
                                .text(")")
                                .int2(t.TK(start))
                                .text(" - TK(")
                                .int2(end)
                                .text(")")
                                .int2(t.TK(end))
                                .text(" minCEP.count L=")
                                .int2(set.NCH())
                                .text(" OPER:===================================")
                                .line());
    for (int c = 0; c < set.NCH(); ++c) {
      frame::FmtValues v{frame::FmtValue::I(c + 1)};
      const frame::Span<const int> members(chains[c]);
      for (int r = 0; r < set.L && r < members.count(); ++r) {
        const int e = members[r];
        v.push_back(frame::FmtValue::I(T_GRAPH.GTH(e)));
        v.push_back(frame::FmtValue::I(T_GRAPH.GTK(e)));
      }
      for (const std::string& l :
           frame::writeFormatted(frame::utf8To866("(1x,\"BUTRIM: Кр.цепь:\",I2,\":\",6(I3,\"-\",I3,\",\"))"), v).lines)
        frame::writeDebugLine(l);
    }
  }
  CepTable& s = CEP_TABLE;
  for (int c = 0; c < set.NCH(); ++c) {
    if (s.IKCEP + 1 > kChainCapacity) limitStop(" GRAFCEP2: Переполнение KCEP!");
    ++s.IKCEP;
    // Members of successive chains lie one after another in CEP, so a chain's position there
    // follows only from the lengths stored before it.
    s.KCEP(s.IKCEP) = set.L;
    float sum = 0.0f;
    const frame::Span<const int> members(chains[c]);
    for (int r = 0; r < set.L && r < members.count(); ++r) {
      if (s.NCEPM + 1 > kChainMemberCapacity) limitStop(" GRAFCEP2: Переполнение CEP!");
      ++s.NCEPM;
      s.CEP(s.NCEPM) = members[r];
      sum = quasiSumStep(sum, T_GRAPH.GVes(s.CEP(s.NCEPM)));
    }
    // The test keeps a zero sum out of the division in chainWeight; such a chain keeps the VCEP of
    // 0 that handDown filled in.
    if (sum > 0.000001f) {
      s.VCEP(s.IKCEP) = chainWeight(sum, weight, scale, c + 1);
      if (frame::DebugSwitch)
        frame::writeDebugLine(
            frame::FreeLine().text("ikcep=").int2(s.IKCEP).text("   vcep(ikcep)=").int2(s.VCEP(s.IKCEP)).line());
    }
  }
}

}  // namespace vz::kernel::graphs
