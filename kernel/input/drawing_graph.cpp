#include "kernel/input/drawing_graph.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_set_checks.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/input/vertex_order.h"

#include <algorithm>
#include <vector>

namespace vz::kernel::input {

using frame::ErrI;
using frame::FmtValue;
using frame::FreeLine;

namespace {

std::string leftIn11(int v) { return frame::fitWidth(std::to_string(v), 11); }

void writeFree(frame::KernelFile& f, std::string_view text) { f.writeLine(FreeLine().text(text).line()); }

void traceTable(const char* head, bool withQuell) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(head);
  for (int i = 1; i <= TKR_DIMS.Ik + 1 && i <= kDesignDimCapacity + 1; ++i) {
    const FmtValue kh = FmtValue::I(TKR_DIMS.KH(i)), kk = FmtValue::I(TKR_DIMS.KK(i)),
                   mz = FmtValue::I(TKR_DIMS.MZLS(i)), p = FmtValue::R(TKR_DIMS.P(i)), bo = FmtValue::R(TKR_DIMS.BO(i)),
                   ho = FmtValue::R(TKR_DIMS.HO(i)), tkr = FmtValue::I(TKR_DIMS.TKR(i));
    if (!withQuell) {
      frame::writeDebugLine(frame::formatLine("(3I5,3F10.4,I5)", {kh, kk, mz, p, bo, ho, tkr}));
      continue;
    }
    const float t = TKR_DIMS.Tcoff(i);
    int quell = 0;
    FindIT_by_DOP(DBF_STATUS, frame::Opt.ISO_OCT, t * TKR_DIMS.P(i), t * TKR_DIMS.BO(i), t * TKR_DIMS.HO(i), quell);
    frame::writeDebugLine(
        frame::formatLine("(3I5,4F10.4,2I5)", {kh, kk, mz, p, FmtValue::R(t), bo, ho, tkr, FmtValue::I(quell)}));
  }
}

template <class T, int F, int L>
void reorder(frame::CheckedList<T, F, L>& column, const std::vector<int>& order) {
  frame::Vector<T> saved;
  saved.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) saved.push_back(column(static_cast<long>(i) + 1));
  for (std::size_t i = 0; i < order.size(); ++i) column(static_cast<long>(i) + 1) = saved(order[i]);
}

}  // namespace

std::string directionSuffix(int direction) {
  // Direction 10 would give ":" (code 48 + 10), which the graph views do not
  // look for and which is no portable file name.
  if (direction < 0 || direction > 9) return {};
  return std::string(1, static_cast<char>('0' + direction));
}

std::string drawingGraphPath(int direction) {
  if (directionSuffix(direction).empty()) return {};
  std::string path = std::string(frame::trimRight(frame::WorkDir)) + "VORTENA.GV" + directionSuffix(direction);
  if (path.size() > 255) path.resize(255);
  return path;
}

void WriteGVheader(frame::KernelFile& f) {
  writeFree(f, "digraph VORTENA {");
  writeFree(f, "graph [fontsize=14]");
  writeFree(f, "edge  [fontsize=12]");
  writeFree(f, "node  [fontsize=14]");
}

std::string gvEdgeBlueLine(int from, int to) {
  std::string label = "\" " + std::to_string(from) + "-" + std::to_string(to) + "\"";
  if (label.size() > 12) label.resize(12);
  return FreeLine()
      .text("  " + leftIn11(from) + " -> " + leftIn11(to) + "[label=" + label +
            ", penwidth=2.0, color=\"blue\", arrowhead=empty,fontcolor=blue];")
      .line();
}

void WriteGVedgeBlue(frame::KernelFile& f) {
  for (int k = 1; k <= TKR_DIMS.Ik; ++k) f.writeLine(gvEdgeBlueLine(TKR_DIMS.KH(k), TKR_DIMS.KK(k)));
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void WriteGVfooter(frame::KernelFile& f, std::string_view title) {
  f.writeLine(FreeLine().text("label").text("=").text("\"" + std::string(frame::trimRight(title)) + "\";").line());
  writeFree(f, "labelloc=t;");
  writeFree(f, "}");
}
#pragma GCC diagnostic pop

void WriteDrawingGraphGV(std::string_view title, int direction) {
  const std::string path = drawingGraphPath(direction);
  if (path.empty()) {
    frame::printS(frame::utf8To866(" VERTKH: граф чертежа не записан: направление ") + std::to_string(direction) +
                  frame::utf8To866(" вне 0..9."));
    return;
  }
  // The graph of a direction is drawn up to three times in a run (the rows
  // as they stand, the checked drawing, the scheme): kept in memory, it
  // reaches the disk once, in the last version made before the run ends.
  frame::KernelFile f;
  frame::openLaterFile(f, path);
  WriteGVheader(f);
  WriteGVedgeBlue(f);
  WriteGVfooter(f, title);
  f.close();
}

void VERTKH() {
  TkrDims& t = TKR_DIMS;
  const int n = t.Ik;
  // Repeated end surfaces, cycles and the root; the messages name the
  // rows of the file, so that the workbench marks the right cells
  TestDoubleDims(TableDirection, t.KH.fromOne(), t.KK.fromOne(), n, t.TKRROW.fromOne(), 2, kListDrawing);
  // The walk from the root edge.
  int reached = 0;
  FFVERT(t.KH.fromOne(), t.KK.fromOne(), n, reached);
  // The order the walk gave, each dimension once; a dimension the walk did
  // not reach keeps its file-order place behind the reached ones.
  bool oneTree = false;
  const std::vector<int> order = fullWalkOrder(reached, n, oneTree);
  // Connectivity.
  const std::string dirChar = std::to_string(TableDirection);
  if (!oneTree) {
    WriteDrawingGraphGV(frame::utf8To866("Ошибка связности чертежного графа по направлению: ") + dirChar,
                        TableDirection);
    raiseDrawingMessage("K138", {ErrI(1, TableDirection)});
  }
  traceTable("-2-  KH    KK    MZLS   P     BO     HO   TKR before", false);
  // File order kept in KH1/KK1, the tables put into walking order.
  for (int i = 1; i <= n; ++i) {
    KH1(i) = t.KH(i);
    KK1(i) = t.KK(i);
  }
  reorder(t.KH, order);
  reorder(t.KK, order);
  reorder(t.P, order);
  reorder(t.BO, order);
  reorder(t.HO, order);
  reorder(t.MZLS, order);
  reorder(t.TKR, order);
  reorder(t.Tcoff, order);
  reorder(t.TcoffDim, order);
  reorder(t.TKRROW, order);
  traceTable("-2-  KH    KK    MZLS   P    Tcoff  BO     HO   TKR  Quell", true);
  // The final drawing.
  WriteDrawingGraphGV(frame::utf8To866("Чертежный граф по направлению: ") + dirChar, TableDirection);
}

}  // namespace vz::kernel::input
