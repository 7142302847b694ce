/*
 * Holds the storage behind the drawing side's run-wide tables, together with the few functions
 * that guard, reach and reset it. The lists are plain globals that share one stop routine for bad
 * positions, and their counts are separate variables that callers must keep in step. Part surfaces
 * and messages go through replaceable functions first and fall back to the local row store or to
 * ERROUT. Call clearDrawingTables before a new run, because the tables, the record counter and the
 * open record file otherwise carry over.
 */
#include "kernel/input/drawing_tables.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/vertex_order.h"

#include <string>

namespace vz::kernel::input {

using frame::EMPTY_CELL;
using frame::NO_VALUE;

// Each list is given its own name as text, which is what the stop message prints to identify it.
frame::CheckedList<int, 1, kDrawingDirCapacity> DrawingDirs{"DrawingDirs", drawingListOutOfRange};
int DrawingDirCount = 0;
frame::CheckedList<SurfDirPair, 1, kSurfDirPairCapacity> SurfDirPairs{"SurfDirPairs", drawingListOutOfRange};
int SurfDirPairCount = 0;
frame::CheckedList<int, 1, kConeSpecCapacity> CONE_SPEC{"CONE_SPEC", drawingListOutOfRange};
int ConeSpecCount = 0;
frame::CheckedList<int, 1, kLayerListCapacity> XTOlist{"XTOlist", drawingListOutOfRange};
int XTOCount = 0;
frame::CheckedList<int, 1, kLayerListCapacity> COATlist{"COATlist", drawingListOutOfRange};
int COATCount = 0;
frame::CheckedList<int, 1, kLayerListCapacity> COATlistSaved{"COATlistSaved", drawingListOutOfRange};
frame::CheckedList<int, 1, kDrawingSurfCapacity> LK{"LK", drawingListOutOfRange};
frame::CheckedList<int, 1, kDrawingSurfCapacity> VL{"VL", drawingListOutOfRange};
int LKCount = 0;
frame::CheckedList<int, 1, kDrawingDirCapacity> DIRlist{"DIRlist", drawingListOutOfRange};
frame::CheckedList<int, 1, kDrawingDirCapacity> DirectionListSaved{"DirectionListSaved", drawingListOutOfRange};
frame::CheckedList<DimPair, 1, kDrawingDimPairCapacity> DrawingDimPairs{"DrawingDimPairs", drawingListOutOfRange};
int DrawingDimPairCount = 0;
frame::CheckedList<DrawingRowRef, 0, kDrawingRowCapacity> DrawingRowRefs{"DrawingRowRefs", drawingListOutOfRange};

// The columns are parallel: one index addresses the same dimension in each. BO and HO end at 101
// while the others reach 500, so an index valid for KH can still stop the run in BO.
TkrDims TKR_DIMS;
frame::CheckedList<int, 1, kSurfListCapacity> SurfList15{"SurfList15", drawingListOutOfRange};
int IL = 0;
frame::CheckedList<int, 1, kSurfListCapacity> SurfList45{"SurfList45", drawingListOutOfRange};
int NSurf45 = 0;
frame::CheckedList<int, 1, kSurfListCapacity> SurfList68{"SurfList68", drawingListOutOfRange};
int NSurf68 = 0;
frame::CheckedList<int, 1, kDrawingDirCapacity> RootKindByDir{"RootKindByDir", drawingListOutOfRange};
int TableDirection = 0;
int RootSurface = 0;
frame::CheckedList<TkrLineData, 0, kTkrLineDataLast> TKR_LINE_DATA{"TKR_LINE_DATA", drawingListOutOfRange};
std::int32_t DimRecordCounter = 0;
frame::CheckedList<int, 1, kWalkOrderCapacity> MyINDEX{"MyINDEX", drawingListOutOfRange};
frame::CheckedList<int, 1, kTkrColumnCapacity> KH1{"KH1", drawingListOutOfRange};
frame::CheckedList<int, 1, kTkrColumnCapacity> KK1{"KK1", drawingListOutOfRange};

frame::CheckedList<int, 1, kBaseListCapacity> dopBASES{"dopBASES", drawingListOutOfRange};
int dopBASESCount = 0;
frame::CheckedList<int, 1, kBaseListCapacity> NOTBASES{"NOTBASES", drawingListOutOfRange};
int NOTBASESCount = 0;
frame::CheckedList<int, 1, kBaseListCapacity> existsBASES{"existsBASES", drawingListOutOfRange};
int existsBASESCount = 0;

PartSurfaceTable partSurfaceTable;
DrawingReaderHooks drawingReaderHooks;
DrawingMessageSink drawingMessageSink;

namespace {

// The function-local static is built on first use, and callers share this one object and therefore
// its open state.
frame::KernelFile& dimFile() {
  static frame::KernelFile f;
  return f;
}

struct PartSurfRow {
  int surface;
  int kind;
};
std::vector<PartSurfRow>& ownPartSurfaces() {
  static std::vector<PartSurfRow> rows;
  return rows;
}

}  // namespace

// Reports the position, the list and its bounds, then ends the run. For LK asked at 501 the text
// names 501 and the range 1..500. ERROUT is called directly, so a message sink cannot swallow this
// report.
[[noreturn]] void drawingListOutOfRange(const char* list, long pos, long first, long last) {
  frame::printS(frame::utf8To866(" ACADTKR_M: позиция ") + std::to_string(pos) + frame::utf8To866(" вне списка ") +
                list + " (" + std::to_string(first) + ".." + std::to_string(last) + ")");
  frame::ERROUT("E999");
  // Going on would read or write outside the list: the stop holds even while
  // stopping messages are written as warnings.
  frame::HALT(frame::kStopStatus);
}

// Rows outside 1..1000 yield a default reference. Without the test, row 1001 would reach the
// checked list and stop the run while a message is being prepared.
frame::CadDrawingRowRef drawingRowReference(int row) {
  frame::CadDrawingRowRef r;
  if (row < 1 || row > kDrawingRowCapacity) return r;
  const DrawingRowRef& d = DrawingRowRefs(row);
  r.startSurface = d.startSurface;
  r.endSurface = d.endSurface;
  r.drawingName = d.drawingRef;
  return r;
}

frame::KernelFile& dimensionRecordFile() { return dimFile(); }

// Each member of partSurfaceTable is tested on its own here and in the three functions below.
// Connect all four together: with append set but kindOf unset, rows would go to one table and
// look-ups would search the other.
void partSurfacesRestart() {
  if (partSurfaceTable.restart) {
    partSurfaceTable.restart();
    return;
  }
  ownPartSurfaces().clear();
}

void partSurfacesAppend(int surface, int kind) {
  if (partSurfaceTable.append) {
    partSurfaceTable.append(surface, kind);
    return;
  }
  auto& rows = ownPartSurfaces();
  // The local store is a vector without a bound of its own, so the limit is enforced here: with
  // 1000 rows held, the next append reports position 1001 and stops.
  if (static_cast<int>(rows.size()) >= kPartSurfCapacity)
    drawingListOutOfRange("DETAILsurfIT", static_cast<long>(rows.size()) + 1, 1, kPartSurfCapacity);
  rows.push_back({surface, kind});
}

// In the local store a surface may occur in several rows; the earliest one decides. An unknown
// surface gives nullopt, which keeps it distinct from a kind of 0.
std::optional<int> partSurfaceKind(int surface) {
  if (partSurfaceTable.kindOf) return partSurfaceTable.kindOf(surface);
  for (const auto& r : ownPartSurfaces())
    if (r.surface == surface) return r.kind;
  return std::nullopt;
}

std::vector<int> partSurfaces() {
  if (partSurfaceTable.surfaces) return partSurfaceTable.surfaces();
  std::vector<int> out;
  for (const auto& r : ownPartSurfaces()) out.push_back(r.surface);
  return out;
}

// A sink that returns false has merely looked at the message, which then still goes to ERROUT.
void raiseDrawingMessage(std::string_view code, const std::vector<frame::ErrParam>& params, int row, int col) {
  if (drawingMessageSink && drawingMessageSink(code, params, row, col)) return;
  frame::ERROUT(code, params, row, col);
}

// Restores the start state of tables, counts, record file and sort state. The connected functions
// (partSurfaceTable, drawingReaderHooks, drawingMessageSink) stay set, and rows held by a
// connected surface table are not touched.
void clearDrawingTables() {
  DrawingDirs.fill(NO_VALUE);
  DrawingDirCount = 0;
  SurfDirPairs.fill({});
  SurfDirPairCount = 0;
  CONE_SPEC.fill(0);
  ConeSpecCount = 0;
  XTOlist.fill(0);
  XTOCount = 0;
  COATlist.fill(0);
  COATCount = 0;
  COATlistSaved.fill(0);
  LK.fill(0);
  VL.fill(0);
  LKCount = 0;
  DIRlist.fill(NO_VALUE);
  DirectionListSaved.fill(NO_VALUE);
  // An empty pair takes the defaults of DimPair, -10000 in both fields, not 0.
  DrawingDimPairs.fill({});
  DrawingDimPairCount = 0;
  DrawingRowRefs.fill({});

  TKR_DIMS.Ik = 0;
  TKR_DIMS.KH.fill(0);
  TKR_DIMS.KK.fill(0);
  TKR_DIMS.MZLS.fill(0);
  TKR_DIMS.P.fill(0.0f);
  TKR_DIMS.BO.fill(0.0f);
  TKR_DIMS.HO.fill(0.0f);
  TKR_DIMS.TKR.fill(0);
  TKR_DIMS.TKRROW.fill(0);
  TKR_DIMS.Tcoff.fill(0.0f);
  TKR_DIMS.TcoffDim.fill(0.0f);
  SurfList15.fill(0);
  IL = 0;
  SurfList45.fill(0);
  NSurf45 = 0;
  SurfList68.fill(0);
  NSurf68 = 0;
  // Unset is -1 here, so a stored 0 remains distinguishable from a direction without a root kind.
  RootKindByDir.fill(-1);
  TableDirection = 0;
  RootSurface = 0;
  TKR_LINE_DATA.fill({});
  DimRecordCounter = 0;
  MyINDEX.fill(0);
  KH1.fill(0);
  KK1.fill(0);

  dopBASES.fill(EMPTY_CELL);
  dopBASESCount = 0;
  NOTBASES.fill(EMPTY_CELL);
  NOTBASESCount = 0;
  existsBASES.fill(EMPTY_CELL);
  existsBASESCount = 0;

  dimFile().close();
  ownPartSurfaces().clear();
  clearSortState();
}

}  // namespace vz::kernel::input
