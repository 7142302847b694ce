/*
 * Holds the storage of the contour library's run-wide tables, the stop routine their lists share
 * and the reset that returns them to the start of a run. The lists are constructed with just a
 * name and contourListOutOfRange; marker values such as kFreeEntry are put in by
 * clearContourTables, so that call has to come before the tables are used. Per-direction data lies
 * in parallel arrays of lists whose slot index comes from dirSlot.
 */
#include "kernel/contour/part_tables.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/contour/dim_record_file.h"
#include "kernel/contour/metrix.h"
#include "kernel/contour/operation_contours.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/sketch_canvas.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/surface_list_file.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"

namespace vz::kernel::contour {

namespace {

// The per-direction lists of one kind, each stopping through the contour's
// routine.
template <class List>
frame::Array<List, kDirSlotCount> dirSlotLists() {
  frame::Array<List, kDirSlotCount> lists;
  // The ten copies carry the same general name, so a stop message raised by one of them does not
  // tell the table or the slot.
  lists.fill(List("список", contourListOutOfRange));
  return lists;
}

}  // namespace

frame::CheckedList<DetailSurfRecord, 1, kDetailSurfCapacity> DETAILsurfIT("DETAILsurfIT", contourListOutOfRange);
int DETAILsurfITsize = 1;
int DETAILsurfITstart = 1;

frame::Array<DirSurfList, kDirSlotCount> surfListXY = dirSlotLists<DirSurfList>();
frame::Array<DirCoordList, kDirSlotCount> surfCoordXY = dirSlotLists<DirCoordList>();
frame::Array<DirSurfList, kDirSlotCount> surfTypeXY = dirSlotLists<DirSurfList>();
frame::Array<DirFlagList, kDirSlotCount> surfOutsideXY = dirSlotLists<DirFlagList>();
frame::CheckedList<std::int16_t, 1, kDirSlotCount> surfListIKXY("surfListIKXY", contourListOutOfRange);
// CanvasCellY mirrors y with entry 2: a y equal to this maximum lands at MINpointXY[1] times
// coeffXY.
frame::CheckedList<float, 1, kDirSlotCount> MAXpointXY("MAXpointXY", contourListOutOfRange);
float MINsurfaceLength = 9999.0f;
float MAXsurfaceLength = -9999.0f;
int savedDirCount = 0;

frame::CheckedList<dimItem, 1, kDetDimsCapacity> DETdims("DETdims", contourListOutOfRange);
int DETdimsSize = 0;
int DETdimsStart = 1;
frame::CheckedList<dimItem, 1, kTexDimsCapacity> TEXdims("TEXdims", contourListOutOfRange);
int TEXdimsSize = 0;
frame::CheckedList<std::int16_t, 1, kListTCapacity> surfListT("surfListT", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kListTCapacity> nopListT("nopListT", contourListOutOfRange);
int ListTSize = 0;
frame::CheckedList<std::int16_t, 1, kOperationSeqCapacity> operationSeq("operationSeq", contourListOutOfRange);
int operationSeqSize = 0;

frame::CheckedList<surfItem, 1, kChainCapacity> surfSeqDETAIL("surfSeqDETAIL", contourListOutOfRange);
int surfSeqDETAILSize = 0;
frame::CheckedList<std::int16_t, 1, kChainCapacity> surfListNOTctr("surfListNOTctr", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kChainCapacity> surfDirNOTctr("surfDirNOTctr", contourListOutOfRange);
int surfListNOTctrSize = 0;
frame::CheckedList<std::int16_t, 1, kChainCapacity> ConeSideSurf("ConeSideSurf", contourListOutOfRange);
int ConeSideSurfSize = 0;
std::int16_t mainAXE_or_FLATBOTTOM = kNotSet;

frame::CheckedList<surfItem, 1, kChainCapacity> surfSeq("surfSeq", contourListOutOfRange);
int surfSeqSize = 0;

void contourListOutOfRange(const char* list, long pos, long first, long last) {
  raiseContourStop(std::string("позиция ") + std::to_string(pos) + " вне списка " + list, last - first + 1);
  // raiseContourStop can return when stops are turned into warnings, and a [[noreturn]] function
  // must not.
  frame::HALT(-13);
}

// Turns a 1-based slot into the 0-based array index: 1 gives 0 and 10 gives 9, while 0 or 11 stops
// with the list length 10.
std::size_t dirSlot(long d) {
  if (d < 1 || d > kDirSlotCount) contourListOutOfRange("направлений обработки", d, 1, kDirSlotCount);
  return frame::toSize(d - 1);
}

void clearContourTables() {
  DETAILsurfIT.fill(DetailSurfRecord{});
  // Next free record, so an empty table reads 1 and three records read 4, unlike the sizes below
  // that count from 0.
  DETAILsurfITsize = 1;
  DETAILsurfITstart = 1;
  for (auto& l : surfListXY) l.fill(0);
  for (auto& l : surfCoordXY) l.fill(0.0f);
  for (auto& l : surfTypeXY) l.fill(0);
  for (auto& l : surfOutsideXY) l.fill(0);
  surfListIKXY.fill(0);
  MAXpointXY.fill(-9999.0f);
  MINsurfaceLength = 9999.0f;
  MAXsurfaceLength = -9999.0f;
  savedDirCount = 0;

  DETdims.fill(dimItem{});
  DETdimsSize = 0;
  // Start 1 with size 0 makes the current direction's range empty.
  DETdimsStart = 1;
  // Also brings DIMPREFIXED back to 0, which SaveTechnologicalDATA_i leaves as it finds it.
  TEXdims.fill(dimItem{});
  TEXdimsSize = 0;
  surfListT.fill(kFreeEntry);
  nopListT.fill(kFreeEntry);
  ListTSize = 0;
  operationSeq.fill(kFreeEntry);
  operationSeqSize = 0;

  // A default surfItem has kNotSetReal coordinates; plain zeros would look like a segment at the
  // origin.
  surfSeqDETAIL.fill(surfItem{});
  surfSeqDETAILSize = 0;
  surfListNOTctr.fill(0);
  surfDirNOTctr.fill(0);
  surfListNOTctrSize = 0;
  ConeSideSurf.fill(0);
  ConeSideSurfSize = 0;
  mainAXE_or_FLATBOTTOM = kNotSet;

  surfSeq.fill(surfItem{});
  surfSeqSize = 0;

  clearMetrixTables();
  clearOperationLists();
  clearMainContourTopology();
  clearPartSketchTables();
  clearDimPlacementTables();
  clearDimRecordTables();
  clearSurfaceListTables();
  clearOperationContourTables();
  // Frees the grid; the next drawing allocates it again, zero-filled.
  clearSketchCanvas();
}

}  // namespace vz::kernel::contour
