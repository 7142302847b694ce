/*
 * Chooses one incoming T edge per state vertex and overwrites the direction's technological
 * dimensions with the chosen lines. EDMOND filters T_GRAPH into a plain edge list,
 * maximumBranching solves that list by indices alone, and the indices are mapped back to T edges
 * for EdmG_O and TTR_DIMS. The GVes weights and the start vertices must be in place before the
 * call. The solver works on its own copies of the edges, so T_GRAPH is only read. TTR_DIMS is
 * written last, after the number of chosen edges has been compared with the number of dimensions.
 */
#include "kernel/graphs/optimal_tree.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <string>

namespace vz::kernel::graphs {

using frame::FmtValue;

namespace {

// Converts the text only when the debug switch is on; the trace has no effect on the search.
void step(std::string_view utf8) {
  if (frame::DebugSwitch) frame::writeDebugLine(frame::utf8To866(utf8));
}

// A row of the working graph: its (possibly contracted) ends, its weight
// after re-weighting and the edge it stands for.
struct Row {
  int s = 0;
  int t = 0;
  std::int64_t w = 0;
  // Index from 0 into m_edges. Contraction never changes it, so the original ends can still be
  // looked up after s and t have been renamed.
  int src = 0;
};

// A closed range first..last of m_C, written once by contract. The indices stay valid because m_C
// only grows.
struct Cycle {
  std::size_t first = 0;  ///< first and last index of its edges in the contour list
  std::size_t last = 0;
  std::size_t least = 0;  ///< index of its edge of least weight
  bool expanded = false;
};

// The weight is the one at the moment of contraction, so it may already include the re-weighting
// of earlier cycles.
struct ContourEdge {
  std::int64_t w = 0;
  int src = 0;
};

// Serves a single run, which uses up m_rows and m_A. The edges are held as a span, so the caller's
// list must outlive the object.
class Branching {
 public:
  // contract raises m_M1 before using it, so new vertices lie above every 0..IT: with IT = 5 the
  // first cycle becomes vertex 7, the next 8.
  Branching(frame::Span<const BranchEdge> edges, int IT) : m_edges(edges), m_M1(IT + 1) {
    for (std::size_t i = 0; i < edges.size(); ++i)
      m_rows.push_back({edges[i].from, edges[i].to, edges[i].weight, static_cast<int>(i)});
  }

  std::vector<int> run() {
    step("_optim_ *** ШAГ 1. ФOPMИPOBAHИE БУKETA A И KOHTУPA C ИЗ G *****************");
    step("_optim_ CPEДИ ДУГ, ЗAXOДЯЩИX B ОЧЕРЕДНУЮ BEPШИHУ, BЫБOP ДУГИ C MAKCИMAЛЬHЫM ПOЛOЖИTEЛЬHЫM BECOM");
    // Ends when every vertex that still has an incoming row is visited. A contraction replaces at
    // least two vertices by one unvisited vertex, so the loop cannot go on forever.
    for (;;) {
      const Row* next = firstUnvisited();
      if (!next) break;
      const int v = next->t;
      visit(v, true);
      // Taken by value, because contract later re-weights, renames and erases entries of m_rows.
      const Row best = heaviestInto(v);
      m_A.push_back(best);
      std::vector<std::size_t> cycle = cycleThrough(m_A.size() - 1);
      if (cycle.empty()) continue;
      contract(cycle);
    }
    step("_optim_ BЫЯBЛEHЫ BCE KOHTУPЫ B  ИCXOДHOM ГPAФE");
    step("_optim_ ШAГ 3. Выявлены BCE контуры, т.е. BCE вершины последнего графа G");
    step("_optim_ попадают в букет A, а дуги букета A1 образуют в графе G OPИEHTИPOBAHHЫЙ ЛEC");
    step("_optim_ ЗAMEHA BEPШИH KOHTУPOB ПO GTH-GTK");
    std::vector<int> chosen;
    for (const Row& r : m_A) chosen.push_back(r.src);
    step("_optim_ ЗAПИCЬ B EdmG ПOCЛEДHEГO БУKETA ИЗ A");
    expand(chosen);
    return chosen;
  }

 private:
  bool visited(int v) const { return v >= 0 && v < m_V.count() && m_V[v]; }
  // Vertex numbers must be 0 or more: a negative one cannot be marked, so run would pick it again.
  // The list grows on demand for contracted vertices.
  void visit(int v, bool on) {
    if (v < 0) return;
    if (v >= m_V.count()) m_V.resize(v + 1, 0);
    m_V[v] = on ? 1 : 0;
  }

  const Row* firstUnvisited() const {
    for (const Row& r : m_rows)
      if (!visited(r.t)) return &r;
    return nullptr;
  }

  // Needs at least one row into v, which holds because run takes v from an existing row. The
  // strict comparison keeps the earlier of equal weights. The number traced is the position in the
  // filtered edge list, counted from 1.
  Row heaviestInto(int v) const {
    const Row* best = nullptr;
    for (const Row& r : m_rows)
      if (r.t == v && (!best || r.w > best->w)) best = &r;
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .text(frame::utf8To866("_optim_ Индекс ребра в графе Edmg-V:"))
                                .int4(best->src + 1)
                                .text(frame::utf8To866("Весовая оценка:"))
                                .int4(best->w)
                                .line());
    return *best;
  }

  // Every vertex has at most one incoming row in A, so a cycle closed by the
  // newest row is found by walking back from its start; the cycle's rows are
  // returned in their order in A.
  std::vector<std::size_t> cycleThrough(std::size_t newest) const {
    std::vector<std::size_t> cycle{newest};
    int x = m_A[newest].s;
    for (std::size_t steps = 0; steps <= m_A.size(); ++steps) {
      std::size_t into = m_A.size();
      for (std::size_t i = 0; i < m_A.size(); ++i)
        if (m_A[i].t == x) into = i;
      // The walk came to a vertex that nothing in A enters, such as the root, so the newest row
      // closes no cycle.
      if (into == m_A.size()) {
        step("БУKET A OCTAETCЯ ЛECOM (ДEPEBOM) B ГPAФE G");
        return {};
      }
      if (into == newest) {
        std::sort(cycle.begin(), cycle.end());
        return cycle;
      }
      cycle.push_back(into);
      x = m_A[into].s;
    }
    return {};
  }

  void contract(const std::vector<std::size_t>& cycleRows) {
    step("ШAГ 2. ФOPMИPOBAHИE ПOДГPAФA G1 ИЗ G ПУTEM CTЯГИBAHИЯ KOHTУPA A1");
    Cycle c;
    c.first = m_C.size();
    std::vector<Row> cyc;
    for (std::size_t i : cycleRows) {
      // Copies, so that the re-weighting below still subtracts the cycle's weights as they were
      // when chosen.
      cyc.push_back(m_A[i]);
      m_C.push_back({m_A[i].w, m_A[i].src});
    }
    c.last = m_C.size() - 1;
    ++m_M1;
    step("OПPEДEЛEHИE ДУГИ MИHИMAЛЬHOГO BECA B KOHTУPE A1");
    c.least = c.first;
    for (std::size_t k = c.first; k <= c.last; ++k)
      if (m_C[k].w < m_C[c.least].w) c.least = k;
    const std::int64_t wmin = m_C[c.least].w;
    // Entering the cycle at the end of ce makes ce superfluous, and the new weight accounts for
    // that loss. With cycle edges 1-2 of weight 10 and 2-1 of weight 7, an edge 0-2 of weight 6
    // becomes 6 + 7 - 10 = 3, while 0-1 of weight 5 stays 5 and wins: 10 + 5 = 15 beats 7 + 6 =
    // 13.
    for (const Row& ce : cyc)
      for (Row& r : m_rows)
        if (r.t == ce.t) {
          r.w += wmin - ce.w;
          step("ПEPECЧET BECOB ДУГ, ЗAXOДЯЩИX B BEPШИHЫ, CTЯГИBAEMЫE B KOHTУP A1");
        }
    step("CTЯГИBAHИE ЦИKЛOB  B BEPШИHУ M1");
    std::vector<int> members;
    members.reserve(cyc.size());
    // In a cycle the start vertices are the same set as the end vertices, so the starts name every
    // member.
    for (const Row& ce : cyc) members.push_back(ce.s);
    const auto inCycle = [&](int v) { return std::find(members.begin(), members.end(), v) != members.end(); };
    for (std::vector<Row>* table : {&m_rows, &m_A})
      for (Row& r : *table) {
        if (inCycle(r.s)) r.s = m_M1;
        if (inCycle(r.t)) r.t = m_M1;
      }
    for (int v : members) visit(v, false);
    step("CЖATИE ЦИKЛOB **********************************************************");
    // Rows with both ends inside the cycle are now loops and must go, or one could be picked as
    // the edge into the new vertex. This also takes the cycle's own rows out of A; they survive in
    // m_C.
    for (std::vector<Row>* table : {&m_rows, &m_A})
      table->erase(std::remove_if(table->begin(), table->end(), [](const Row& r) { return r.s == r.t; }), table->end());
    visit(m_M1, false);  // the new vertex gets an incoming edge of its own
    m_cycles.push_back(c);
  }

  bool endsAnyChosen(const std::vector<int>& chosen, int v) const {
    return std::any_of(chosen.begin(), chosen.end(), [&](int e) { return m_edges[e].to == v; });
  }
  bool startsAnyChosen(const std::vector<int>& chosen, int v) const {
    return std::any_of(chosen.begin(), chosen.end(), [&](int e) { return m_edges[e].from == v; });
  }

  // The cycles back, each without the edge into the vertex that a chosen edge
  // already enters (or, for a cycle nothing enters, without its lightest edge).
  void expand(std::vector<int>& chosen) {
    for (;;) {
      Cycle* target = nullptr;
      std::size_t skip = 0;
      // Pass 2 is reached only when no unexpanded cycle is entered by a chosen edge. Nested cycles
      // need no fixed order: expanding one adds edges that may enter another, and the outer loop
      // then searches again from the first cycle.
      for (int pass = 1; pass <= 2 && !target; ++pass)
        for (Cycle& c : m_cycles) {
          if (c.expanded) continue;
          step("_optim_ ПOИCK HEPAЗBEPHУTЫX ЦИKЛOB");
          for (std::size_t j = c.first; j <= c.last && !target; ++j) {
            // The original end vertex, not the contracted one, since the chosen edges are compared
            // by their original ends too.
            const int to = m_edges[m_C[j].src].to;
            if (pass == 1 ? endsAnyChosen(chosen, to) : startsAnyChosen(chosen, to)) {
              target = &c;
              // In the example of weights 10 and 7, the chosen edge 0-1 already enters vertex 1,
              // so 2-1 is skipped and 1-2 is added.
              skip = pass == 1 ? j : c.least;
            }
          }
          if (target) break;
        }
      if (!target) break;
      step("_optim_ QQQQQQQQQQQQQQQQQQQQQ B");
      for (std::size_t j = target->first; j <= target->last; ++j) {
        if (j == skip) continue;
        step("_optim_ QQQQQQQQQQQQQQQQQQQQQ C");
        chosen.push_back(m_C[j].src);
      }
      target->expanded = true;
    }
    step("_optim_ ПOИCK HEPAЗBEPHУTЫX ЦИKЛOB ЗАВЕРШЕН");
  }

  frame::Span<const BranchEdge> m_edges;
  std::vector<Row> m_rows;
  std::vector<Row> m_A;
  frame::Vector<char> m_V;
  frame::Vector<ContourEdge> m_C;
  std::vector<Cycle> m_cycles;
  int m_M1;
};

// Gives 0 for a vertex outside the table, such as kNoVertex, which the printout of all T edges can
// pass in.
int tkOf(int v) {
  const input::TtrDims& t = input::TTR_DIMS;
  return v >= 0 && v <= t.NTTR ? t.TK(v) : 0;
}
int nopOf(int v) {
  const input::TtrDims& t = input::TTR_DIMS;
  return v >= 1 && v <= t.NTTR ? t.NOP(v) : 0;
}

void printWeightedGraph() {
  const TGraph& g = T_GRAPH;
  step(
      " Результируюший развесованый граф EdmG-V(I,4) после метода Бутрименко и перед выполнением алгоритма "
      "Эдмондса");
  step("EdmG-V=  I  GTH-GTK  TH-TK GVes OPER");
  for (int e = 1; e <= g.NGT; ++e)
    frame::writeDebugLine(
        frame::formatLine("(1X,\"EdmG-V\",7I4)",
                          {FmtValue::I(e), FmtValue::I(g.GTH(e)), FmtValue::I(g.GTK(e)), FmtValue::I(tkOf(g.GTH(e))),
                           FmtValue::I(tkOf(g.GTK(e))), FmtValue::I(g.GVes(e)), FmtValue::I(nopOf(g.GTK(e)))}));
}

void printChosenTree() {
  step(" Итоговое максимальное покрывающее дерево технологических размеров на графе Эдмондса EdmG-O(I,4)");
  step("EdmG-O=  I  GTH-GTK  TH-TK  OPER Т.размер");
  for (int r = 1; r <= EdmG_O.NE; ++r)
    frame::writeDebugLine(
        frame::formatLine("(1X,\"EdmG-O\",6I4,\"     L\",I2.2)",
                          {FmtValue::I(EdmG_O.edge(r)), FmtValue::I(EdmG_O.GTH(r)), FmtValue::I(EdmG_O.GTK(r)),
                           FmtValue::I(tkOf(EdmG_O.GTH(r))), FmtValue::I(tkOf(EdmG_O.GTK(r))),
                           FmtValue::I(nopOf(EdmG_O.GTK(r))), FmtValue::I(r)}));
}

// The chosen lines become the technological dimensions, in T-edge order;
// every line of a vertex has the operation and machined surface of the
// vertex, so those stay as the reader set them.
void writeChosenDimensions(const frame::Vector<char>& isChosen) {
  input::TtrDims& t = input::TTR_DIMS;
  const TGraph& g = T_GRAPH;
  int k = 0;
  // Row k receives the k-th chosen edge, which fits vertex k as long as T edges are stored in the
  // order of their end vertices. With ends 1, 1, 2, 3 and edges 2, 3, 4 chosen, the rows filled
  // are 1, 2, 3.
  for (int e = 1; e <= g.NGT && k < t.NTTR; ++e) {
    if (!isChosen[e]) continue;
    ++k;
    // GTH holds a vertex while TH holds a surface, hence the lookup. It reads TK, which this loop
    // leaves alone, so rows already written do not disturb later ones.
    t.TH(k) = tkOf(g.GTH(e));
    t.BOZ(k) = g.GTBO(e);
    t.HOZ(k) = g.GTHO(e);
    t.KT(k) = g.GTKT(e);
    if (k <= input::kTtrNlCapacity) t.NL(k) = g.GTNL(e);
    t.KPR(k) = g.GTKPR(e);
    t.TTR(k) = g.GTTR(e);
  }
}

}  // namespace

std::vector<int> maximumBranching(const std::vector<BranchEdge>& edges, int IT) { return Branching(edges, IT).run(); }

void EDMOND() {
  const TGraph& g = T_GRAPH;
  const int IT = input::TTR_DIMS.NTTR;
  if (frame::DebugSwitch) printWeightedGraph();
  // A line left without a start, or one that would start from the very
  // state it makes, can be no part of a tree.
  std::vector<BranchEdge> edges;
  // Maps list positions back to T edge numbers: if edge 2 is left out, position 1 stands for edge
  // 3.
  frame::Vector<int> edgeOf;
  for (int e = 1; e <= g.NGT; ++e) {
    if (g.GTH(e) == kNoVertex || g.GTH(e) == g.GTK(e)) continue;
    edges.push_back({g.GTH(e), g.GTK(e), g.GVes(e)});
    edgeOf.push_back(e);
  }
  const std::vector<int> chosen = maximumBranching(edges, IT);
  // One extra entry, because T edges are numbered from 1.
  frame::Vector<char> isChosen(g.NGT + 1, 0);
  EdmG_O.NE = 0;
  for (int i : chosen) {
    const int e = edgeOf[i];
    const int r = ++EdmG_O.NE;
    EdmG_O.GTH(r) = g.GTH(e);
    EdmG_O.GTK(r) = g.GTK(e);
    EdmG_O.GTTR(r) = g.GTTR(e);
    EdmG_O.edge(r) = e;
    isChosen[e] = 1;
  }
  if (frame::DebugSwitch) printChosenTree();
  // A vertex without a usable incoming edge, or a cycle that nothing enters, leaves fewer than IT
  // edges.
  if (EdmG_O.NE != IT) {
    frame::printS(frame::utf8To866(" EDMOND_M: Кол-во полученных размеров после оптимизации не равно заданному!"));
    frame::ERROUT("E999");
  }
  writeChosenDimensions(isChosen);
}

}  // namespace vz::kernel::graphs
