#include "kernel/input/drawing_tables.h"

#include <string>

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/vertex_order.h"

namespace vz::kernel::input {

using frame::EMPTY_CELL;
using frame::NO_VALUE;

KList<int, 1, kDrawingDirCapacity> DrawingDirs{"DrawingDirs"};
int DrawingDirCount = 0;
KList<SurfDirPair, 1, kSurfDirPairCapacity> SurfDirPairs{"SurfDirPairs"};
int SurfDirPairCount = 0;
KList<int, 1, kConeSpecCapacity> CONE_SPEC{"CONE_SPEC"};
int ConeSpecCount = 0;
KList<int, 1, kLayerListCapacity> XTOlist{"XTOlist"};
int XTOCount = 0;
KList<int, 1, kLayerListCapacity> COATlist{"COATlist"};
int COATCount = 0;
KList<int, 1, kLayerListCapacity> COATlistSaved{"COATlistSaved"};
KList<int, 1, kDrawingSurfCapacity> LK{"LK"};
KList<int, 1, kDrawingSurfCapacity> VL{"VL"};
int LKCount = 0;
KList<int, 1, kDrawingDirCapacity> DIRlist{"DIRlist"};
KList<int, 1, kDrawingDirCapacity> DirectionListSaved{"DirectionListSaved"};
KList<DimPair, 1, kDrawingDimPairCapacity> DrawingDimPairs{"DrawingDimPairs"};
int DrawingDimPairCount = 0;
KList<DrawingRowRef, 0, kDrawingRowCapacity> DrawingRowRefs{"DrawingRowRefs"};

TkrDims TKR_DIMS;
KList<int, 1, kSurfListCapacity> SurfList15{"SurfList15"};
int IL = 0;
KList<int, 1, kSurfListCapacity> SurfList45{"SurfList45"};
int NSurf45 = 0;
KList<int, 1, kSurfListCapacity> SurfList68{"SurfList68"};
int NSurf68 = 0;
KList<int, 1, kDrawingDirCapacity> RootKindByDir{"RootKindByDir"};
int TableDirection = 0;
int RootSurface = 0;
KList<TkrLineData, 0, kTkrLineDataLast> TKR_LINE_DATA{"TKR_LINE_DATA"};
std::int32_t DimRecordCounter = 0;
KList<int, 1, kWalkOrderCapacity> MyINDEX{"MyINDEX"};
KList<int, 1, kTkrColumnCapacity> KH1{"KH1"};
KList<int, 1, kTkrColumnCapacity> KK1{"KK1"};

KList<int, 1, kBaseListCapacity> dopBASES{"dopBASES"};
int dopBASESCount = 0;
KList<int, 1, kBaseListCapacity> NOTBASES{"NOTBASES"};
int NOTBASESCount = 0;
KList<int, 1, kBaseListCapacity> existsBASES{"existsBASES"};
int existsBASESCount = 0;

PartSurfaceTable partSurfaceTable;
DrawingReaderHooks drawingReaderHooks;
DrawingMessageSink drawingMessageSink;

namespace {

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

[[noreturn]] void drawingListOutOfRange(const char* list, long pos, long first, long last) {
  frame::printS(frame::utf8To866(" ACADTKR_M: позиция ") + std::to_string(pos) + frame::utf8To866(" вне списка ") +
                list + " (" + std::to_string(first) + ".." + std::to_string(last) + ")");
  frame::ERROUT("E999");
  // Going on would read or write outside the list: the stop holds even while
  // stopping messages are written as warnings.
  frame::HALT(frame::kStopStatus);
}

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
  if (static_cast<int>(rows.size()) >= kPartSurfCapacity)
    drawingListOutOfRange("DETAILsurfIT", static_cast<long>(rows.size()) + 1, 1, kPartSurfCapacity);
  rows.push_back({surface, kind});
}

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

void raiseDrawingMessage(std::string_view code, const std::vector<frame::ErrParam>& params, int row, int col) {
  if (drawingMessageSink && drawingMessageSink(code, params, row, col)) return;
  frame::ERROUT(code, params, row, col);
}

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
