/*
 * Writes the dimension scheme as DOT text to an open file: technological, allowance, design and
 * control-card arrows, then the filled finished surfaces. The technological pass also fills a
 * file-wide machining table keyed by surface and stage, which the allowance pass reads back
 * through GetGVOper and GetGVOperSub, so the first must run before the second. Entries stay in the
 * table until clearMachiningTable empties it. The arrows built here take their node names from
 * MakeGVNodeName, so equal surface and stage meet in one Graphviz node.
 */
#include "kernel/tolerance/graph_file.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/control_card.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_graph.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/scheme_tables.h"

#include <algorithm>
#include <array>

namespace vz::kernel::tolerance {

namespace {

// The attribute texts of the edge and node lines.
constexpr std::string_view kLabel = "[label=";
// The tails begin with a comma or the closing bracket because edgeLine leaves the attribute list
// open after the label.
constexpr std::string_view kAllowanceTail = ", arrowhead=tee, style=dotted];";
constexpr std::string_view kControlTail = ", penwidth=2.0, color=\"red\", arrowhead=empty,fontcolor=\"red\"];";
constexpr std::string_view kFilled = "[style=filled];";
constexpr std::string_view kArrow = " -> ";
constexpr std::string_view kClose = "];";

// An allowance at or below this counts as zero, so its dimension gets no machining entry.
constexpr float kNoAllowance = 1e-6f;

struct MachiningEntry {
  int surface = 0;
  int stage = 0;
  int operation = 0;
  int sub = 0;
};
frame::Array<MachiningEntry, kMachiningTableCapacity> machiningTable{};
int machiningCount = 0;

void appendMachining(const MachiningEntry& e) {
  // More entries than dimensions of a direction cannot occur; the table
  // keeps the first ones rather than writing past its end.
  if (machiningCount >= kMachiningTableCapacity) return;
  machiningTable[machiningCount++] = e;
}

// Scans from the oldest entry, so when a surface and stage occur twice the earlier dimension wins.
const MachiningEntry* findMachining(int surface, int stage) {
  for (int i = 0; i < machiningCount; ++i) {
    const MachiningEntry& e = machiningTable[i];
    if (e.surface == surface && e.stage == stage) return &e;
  }
  return nullptr;
}

// A record: one blank (the free-form column), then the pieces.
void record(frame::KernelFile& f, std::string_view pieces) {
  std::string line(1, ' ');
  line.append(pieces);
  f.writeLine(line);
}

// Joins the parts into one DOT statement: 12.1, 12, the label L and the tail ]; give 12.1 ->
// 12[label=L]; apart from the padding of the names.
std::string edgeLine(const std::string& from, const std::string& to, std::string_view label, std::string_view tail) {
  std::string s = " " + from;
  s += kArrow;
  s += to;
  s += kLabel;
  s += label;
  s += tail;
  return s;
}

// With 0 in place of a negative value, MakeGVAllowanceLabel leaves the sub-number out instead of
// printing .-1.
int sub(int v) { return v < 0 ? 0 : v; }  // the reader's "unset" sub-number counts as a plain number

void writeTechnologicalEdges(frame::KernelFile& f) {
  const input::TtrDims& t = input::TTR_DIMS;
  for (int i = 1; i <= t.NTTR; ++i) {
    if (t.Z(i) > kNoAllowance) appendMachining({t.TK(i), ETK(i), t.NOP(i), sub(t.NOPsub(i))});
    const std::string name = input::MakeDimName(i, t.KPR(i), t.TH(i), t.TK(i));
    record(f, edgeLine(MakeGVNodeName(t.TH(i), ETH(i)), MakeGVNodeName(t.TK(i), ETK(i)), name, kClose));
  }
}

void writeAllowanceEdges(frame::KernelFile& f, std::string_view prefix) {
  for (int j = 1; j <= graphs::IZ; ++j) {
    const int op = GetGVOper(graphs::ZH(j), graphs::EZH(j));
    const int sb = GetGVOperSub(graphs::ZH(j), graphs::EZH(j));
    const std::string label(frame::trimRight(MakeGVAllowanceLabel(graphs::ZH(j), op, sb, prefix)));
    record(f, edgeLine(MakeGVNodeName(graphs::ZH(j), graphs::EZH(j)), MakeGVNodeName(graphs::ZK(j), graphs::EZK(j)),
                       label, kAllowanceTail));
  }
}

void writeControlCardEdges(frame::KernelFile& f, int direction) {
  const input::KkTables& k = input::KK_TABLES;
  for (int r = 1; r <= std::min(k.IKK, input::kKkCapacity); ++r) {
    if (k.DrK(r) != direction) continue;
    // Each end is attached to the state its surface has after operation NopK. A surface without a
    // state by then yields stage -1, which MakeGVNodeName turns into the plain surface number.
    const auto [op1, s1] = GetSurfLastState(k.THK(r), k.NopK(r));
    const auto [op2, s2] = GetSurfLastState(k.TKK(r), k.NopK(r));
    (void)op1;
    (void)op2;
    const std::string label(frame::trimRight(MakeGVPairLabel(k.THK(r), k.TKK(r), "k")));
    record(f, edgeLine(MakeGVNodeName(k.THK(r), s1), MakeGVNodeName(k.TKK(r), s2), label, kControlTail));
  }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void writeFinishedSurfaces(frame::KernelFile& f) {
  const input::TkrDims& d = input::TKR_DIMS;
  if (d.Ik < 1) return;
  record(f, " " + MakeGVNodeName(d.KH(1), 0) + std::string(kFilled));
  // Graphviz merges repeated node statements, so a surface that ends several design dimensions may
  // be listed more than once.
  for (int k = 1; k <= d.Ik; ++k) record(f, " " + MakeGVNodeName(d.KK(k), 0) + std::string(kFilled));
}
#pragma GCC diagnostic pop

}  // namespace

std::string MakeGVNodeName(int surface, int stage) {
  std::string s = std::to_string(surface);
  if (stage > 0) s.append(".").append(std::to_string(stage));
  return frame::fitWidth(s, 11);
}

std::string MakeGVPairLabel(int first, int second, std::string_view prefix) {
  std::string p(frame::trimRight(frame::trimLeft(prefix)));
  if (p.size() > 11) p.resize(11);
  // Surfaces 12 and 7 with prefix k give " k12-7", 8 characters; writeControlCardEdges trims the
  // padding off again.
  return frame::fitWidth("\" " + p + std::to_string(first) + "-" + std::to_string(second) + "\"", 12);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string MakeGVAllowanceLabel(int surface, int operation, int sub, std::string_view prefix) {
  std::string s = "\"" + std::string(prefix) + std::to_string(surface) + ":" + std::to_string(operation);
  if (sub != 0) s += "." + std::to_string(sub);
  return frame::fitWidth(s + "\"", 15);
}
#pragma GCC diagnostic pop

void clearMachiningTable() {
  machiningTable.fill(MachiningEntry{});
  machiningCount = 0;
}

int machiningTableCount() { return machiningCount; }

int GetGVOper(int surface, int stage) {
  const MachiningEntry* e = findMachining(surface, stage);
  return e ? e->operation : -1;
}

int GetGVOperSub(int surface, int stage) {
  const MachiningEntry* e = findMachining(surface, stage);
  return e ? e->sub : -1;
}

// The walk stops at the first dimension whose operation lies past the limit, so the dimensions
// must be ordered by operation. Later matches overwrite earlier ones: with the surface touched in
// operations 10, 20 and 30 and a limit of 25, the state of operation 20 is returned.
std::pair<int, int> GetSurfLastState(int surface, int operation) {
  const input::TtrDims& t = input::TTR_DIMS;
  std::pair<int, int> r{-1, -1};
  for (int i = 1; i <= std::min(t.NTTR, kStageCapacity) && t.NOP(i) <= operation; ++i) {
    if (t.TK(i) == surface) r = {t.NOP(i), ETK(i)};
    // Tested second, so TH overrides TK when one dimension names the surface at both ends.
    if (t.TH(i) == surface) r = {t.NOP(i), ETH(i)};
  }
  return r;
}

void WriteGVgraph(frame::KernelFile& f, std::string_view title, std::string_view prefix) {
  // Only the control-card rows depend on this direction; the other arrows are written regardless
  // of it.
  const int direction = frame::Opt.PRINBIEN == 1 ? frame::kRunoutPassDirection : input::TableDirection;
  input::WriteGVheader(f);
  writeTechnologicalEdges(f);
  writeAllowanceEdges(f, prefix);
  input::WriteGVedgeBlue(f);
  writeControlCardEdges(f, direction);
  writeFinishedSurfaces(f);
  input::WriteGVfooter(f, title);
}

std::string directionGraphPath(int direction) {
  if (direction < 0 || direction > 9) return {};
  return std::string(frame::trimRight(frame::WorkDir)) + "VORTENA.GV" + static_cast<char>('0' + direction);
}

}  // namespace vz::kernel::tolerance
