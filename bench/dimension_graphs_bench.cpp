// The optimal choice of technological dimensions on a synthetic direction:
// 101 surfaces (the drawing holds at most 100 dimensions per direction, so a
// direction has at most 101 surfaces), the blank making every surface but
// the root, then one operation that machines each of them with the table's
// own line and three alternative lines (bases: the root, the neighbour
// machined just before, the neighbour not yet machined, the one two places
// back). Times OPTGK
// (edge weights, graph of design dimensions and allowances, the blank's
// connectivity), GRAFCEP2 (shortest chains and their weights) and EDMOND
// (the maximum branching and the rewrite of the dimensions), and in the same
// run a plain O(V*E) maximum branching written here as a reference, on the
// same weighted graph; both totals must agree. The branching alone is also
// compared on a graph of 150 surfaces with the same lines. Not a test:
// prints medians.
//   dimension_graphs_bench [runs]

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/dimension_graphs.h"
#include "kernel/graphs/edge_weights.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/graphs/optimal_tree.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using namespace vz::kernel;

constexpr int kSurfaces = 101;
constexpr int kSurfacesBranchingOnly = 150;
constexpr int kAlternatives = 3;

void synthesiseDirection() {
  frame::clearFrameTables();
  input::clearInputTables();
  graphs::clearGraphsTables();
  frame::Opt.ERROUT_TEST = 1;
  frame::Opt.OPTIMIZATION = 1;
  frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
  frame::LoadFOUTFormats(VZ_SOURCE_DIR "/EXT/ZUROZAD13.FMT");
  frame::PrintSinks quiet;
  quiet.log = [](std::string_view l) {
    if (std::getenv("VZ_BENCH_LOG")) std::fprintf(stderr, "%.*s\n", static_cast<int>(l.size()), l.data());
  };
  quiet.message = [](std::string_view) {};
  frame::setPrintSinks(quiet);
  // The drawing: every surface measured from the root surface 1.
  input::TkrDims& d = input::TKR_DIMS;
  d.Ik = kSurfaces - 1;
  for (int k = 1; k <= d.Ik; ++k) {
    d.KH(k) = 1;
    d.KK(k) = k + 1;
    d.P(k) = 10.0f * static_cast<float>(k);
    d.BO(k) = 0.05f * static_cast<float>(1 + k % 4);
    d.HO(k) = -0.05f;
  }
  input::NSurf68 = kSurfaces - 1;
  for (int s = 2; s <= kSurfaces; ++s) input::SurfList68(s - 1) = s;
  // The technology.
  input::TtrDims& t = input::TTR_DIMS;
  input::TtrOptLines& o = input::TTR_OPT_LINES;
  int slot = 0, row = 0;
  const auto line = [&](int nop, int base, int dim, float bo, float ho, int grade) {
    ++slot;
    o.OPT_NOP(slot) = nop;
    o.OPT_NR(slot) = base;
    o.OPT_NTTR(slot) = dim;
    o.OPT_RBO(slot) = bo;
    o.OPT_RHO(slot) = ho;
    o.OPT_IT(slot) = grade;
    o.OPT_LINE(slot) = ++row;
    o.OPT_KPR(slot) = 1.0f;
    o.NLopt(slot) = frame::EMPTY_CELL;
  };
  const auto dimension = [&](int nop, int base, int surface, float z, float bo, float ho, int grade) {
    const int n = ++t.NTTR;
    t.NOP(n) = nop;
    t.TH(n) = base;
    t.TK(n) = surface;
    t.Z(n) = z;
    t.KT(n) = grade;
    t.BOZ(n) = bo;
    t.HOZ(n) = ho;
    t.KPR(n) = 1.0f;
    t.TTR(n) = row + 1;
    line(nop, base, n, bo, ho, grade);
  };
  t.TK(0) = 1;
  for (int s = 2; s <= kSurfaces; ++s) dimension(0, 1, s, 0.0f, 0.5f, -0.5f, 14);
  for (int s = 2; s <= kSurfaces; ++s) {
    dimension(5, 1, s, 0.5f, 0.0f, -0.2f, 11);
    const int n = t.NTTR;
    const int bases[kAlternatives] = {std::max(2, s - 1), std::min(kSurfaces, s + 1), std::max(2, s - 2)};
    for (int a = 0; a < kAlternatives; ++a)
      line(5, bases[a] == s ? 1 : bases[a], n, 0.0f, -0.05f * static_cast<float>(a + 1), 10 + a);
  }
  o.NTTROPT = slot;
}

// A plain maximum branching (Chu-Liu/Edmonds by repeated contraction, each
// round O(E), at most V rounds): the total weight, or -1 without a tree.
long long referenceBranching(int n, std::vector<graphs::BranchEdge> edges) {
  long long total = 0;
  int root = 0;
  const long long none = std::numeric_limits<long long>::min();
  for (;;) {
    std::vector<long long> best(static_cast<std::size_t>(n), none);
    std::vector<int> from(static_cast<std::size_t>(n), -1);
    for (const auto& e : edges)
      if (e.from != e.to && e.weight > best[static_cast<std::size_t>(e.to)]) {
        best[static_cast<std::size_t>(e.to)] = e.weight;
        from[static_cast<std::size_t>(e.to)] = e.from;
      }
    for (int v = 0; v < n; ++v)
      if (v != root && from[static_cast<std::size_t>(v)] < 0) return -1;
    best[static_cast<std::size_t>(root)] = 0;
    std::vector<int> id(static_cast<std::size_t>(n), -1), seen(static_cast<std::size_t>(n), -1);
    int cycles = 0;
    for (int v = 0; v < n; ++v) {
      total += best[static_cast<std::size_t>(v)];
      int x = v;
      while (seen[static_cast<std::size_t>(x)] != v && id[static_cast<std::size_t>(x)] < 0 && x != root) {
        seen[static_cast<std::size_t>(x)] = v;
        x = from[static_cast<std::size_t>(x)];
      }
      if (x != root && id[static_cast<std::size_t>(x)] < 0) {
        for (int y = from[static_cast<std::size_t>(x)]; y != x; y = from[static_cast<std::size_t>(y)])
          id[static_cast<std::size_t>(y)] = cycles;
        id[static_cast<std::size_t>(x)] = cycles++;
      }
    }
    if (cycles == 0) return total;
    for (int v = 0; v < n; ++v)
      if (id[static_cast<std::size_t>(v)] < 0) id[static_cast<std::size_t>(v)] = cycles++;
    for (auto& e : edges) {
      const long long in = best[static_cast<std::size_t>(e.to)];
      e.from = id[static_cast<std::size_t>(e.from)];
      e.to = id[static_cast<std::size_t>(e.to)];
      if (e.from != e.to) e.weight -= in;
    }
    n = cycles;
    root = id[static_cast<std::size_t>(root)];
  }
}

// The T graph of the synthetic direction as the branching sees it, for n
// surfaces: blank states 1..n-1 from the root, machined states n..2n-2 with
// four lines each, weights spread over 1..400 with ties.
std::vector<graphs::BranchEdge> branchingGraph(int n) {
  std::vector<graphs::BranchEdge> g;
  const int blank = n - 1;
  for (int s = 1; s <= blank; ++s) g.push_back({0, s, 100});
  std::uint32_t x = 12345;
  const auto weight = [&] {
    x = x * 1103515245u + 12345u;
    return 1 + static_cast<std::int64_t>((x >> 16) % 400);
  };
  for (int s = 1; s <= blank; ++s) {
    const int v = blank + s;
    g.push_back({s, v, weight()});                      // from the surface's blank state
    g.push_back({s > 1 ? v - 1 : 0, v, weight()});      // the neighbour machined before
    g.push_back({s < blank ? s + 1 : 0, v, weight()});  // the neighbour's blank state
    g.push_back({s > 2 ? v - 2 : 0, v, weight()});      // two places back
    if (s > 1) g.push_back({v, v - 1, weight()});       // and a way back: cycles to contract
  }
  return g;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::vector<double> optgk, grafcep, edmond, reference;
  long long ours = 0, ref = 0;
  int IT = 0, NGT = 0;
  for (int r = 0; r < runs; ++r) {
    synthesiseDirection();
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    graphs::OPTGK();
    const auto t1 = clock::now();
    graphs::GRAFCEP2();
    const auto t2 = clock::now();
    // The graph EDMOND sees, for the reference and the totals.
    std::vector<graphs::BranchEdge> g;
    std::vector<int> weightOf(static_cast<std::size_t>(graphs::T_GRAPH.NGT) + 1, 0);
    for (int e = 1; e <= graphs::T_GRAPH.NGT; ++e) {
      weightOf[static_cast<std::size_t>(e)] = graphs::T_GRAPH.GVes(e);
      if (graphs::T_GRAPH.GTH(e) >= 0 && graphs::T_GRAPH.GTH(e) != graphs::T_GRAPH.GTK(e))
        g.push_back({graphs::T_GRAPH.GTH(e), graphs::T_GRAPH.GTK(e), graphs::T_GRAPH.GVes(e)});
    }
    IT = input::TTR_DIMS.NTTR;
    NGT = graphs::T_GRAPH.NGT;
    const auto t3 = clock::now();
    graphs::EDMOND();
    const auto t4 = clock::now();
    ref = referenceBranching(IT + 1, g);
    const auto t5 = clock::now();
    ours = 0;
    for (int k = 1; k <= graphs::EdmG_O.NE; ++k) ours += weightOf[static_cast<std::size_t>(graphs::EdmG_O.edge(k))];
    optgk.push_back(ms(t1 - t0));
    grafcep.push_back(ms(t2 - t1));
    edmond.push_back(ms(t4 - t3));
    reference.push_back(ms(t5 - t4));
  }
  std::printf("direction: %d surfaces, %d technological dimensions, %d T edges (%d alternative lines per surface)\n",
              kSurfaces, IT, NGT, kAlternatives);
  std::printf("median of %d runs:\n", runs);
  std::printf("  OPTGK              %8.3f ms\n", median(optgk));
  std::printf("  EDMOND             %8.3f ms\n", median(edmond));
  std::printf("  OPTGK + EDMOND     %8.3f ms  (aim: under 20 ms)\n", median(optgk) + median(edmond));
  std::printf("  GRAFCEP2           %8.3f ms  (chains and weights, between the two)\n", median(grafcep));
  std::printf("  reference O(V*E)   %8.3f ms\n", median(reference));
  std::printf("total weight of the tree: EDMOND %lld, reference %lld: %s\n", ours, ref,
              ours == ref ? "agree" : "DIFFER");
  // The branching alone on 150 surfaces.
  const std::vector<graphs::BranchEdge> big = branchingGraph(kSurfacesBranchingOnly);
  const int states = 2 * (kSurfacesBranchingOnly - 1);
  std::vector<double> bigOurs, bigRef;
  long long bigTotal = 0, bigRefTotal = 0;
  for (int r = 0; r < runs; ++r) {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    const std::vector<int> chosen = graphs::maximumBranching(big, states);
    const auto t1 = clock::now();
    bigRefTotal = referenceBranching(states + 1, big);
    const auto t2 = clock::now();
    bigTotal = 0;
    for (int e : chosen) bigTotal += big[static_cast<std::size_t>(e)].weight;
    bigOurs.push_back(ms(t1 - t0));
    bigRef.push_back(ms(t2 - t1));
  }
  std::printf("branching alone, %d surfaces, %d states, %zu edges:\n", kSurfacesBranchingOnly, states, big.size());
  std::printf("  maximum branching  %8.3f ms\n", median(bigOurs));
  std::printf("  reference O(V*E)   %8.3f ms\n", median(bigRef));
  std::printf("total weight: %lld, reference %lld: %s\n", bigTotal, bigRefTotal,
              bigTotal == bigRefTotal ? "agree" : "DIFFER");
  return ours == ref && bigTotal == bigRefTotal ? 0 : 1;
}
