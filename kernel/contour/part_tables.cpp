#include "kernel/contour/part_tables.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/metrix.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/frame/halt.h"

namespace vz::kernel::contour {


CheckedList<DetailSurfRecord, kDetailSurfCapacity> DETAILsurfIT("DETAILsurfIT");
int DETAILsurfITsize = 1;
int DETAILsurfITstart = 1;

std::array<DirSurfList, kDirSlotCount> surfListXY;
std::array<DirCoordList, kDirSlotCount> surfCoordXY;
std::array<DirSurfList, kDirSlotCount> surfTypeXY;
CheckedList<std::int16_t, kDirSlotCount> surfListIKXY("surfListIKXY");
CheckedList<float, kDirSlotCount> MAXpointXY("MAXpointXY");
float MINsurfaceLength = 9999.0f;
float MAXsurfaceLength = -9999.0f;
int savedDirCount = 0;

CheckedList<dimItem, kDetDimsCapacity> DETdims("DETdims");
int DETdimsSize = 0;
int DETdimsStart = 1;
CheckedList<dimItem, kTexDimsCapacity> TEXdims("TEXdims");
int TEXdimsSize = 0;
CheckedList<std::int16_t, kListTCapacity> surfListT("surfListT");
CheckedList<std::int16_t, kListTCapacity> nopListT("nopListT");
int ListTSize = 0;
CheckedList<std::int16_t, kOperationSeqCapacity> operationSeq("operationSeq");
int operationSeqSize = 0;

CheckedList<surfItem, kChainCapacity> surfSeqDETAIL("surfSeqDETAIL");
int surfSeqDETAILSize = 0;
CheckedList<std::int16_t, kChainCapacity> surfListNOTctr("surfListNOTctr");
CheckedList<std::int16_t, kChainCapacity> surfDirNOTctr("surfDirNOTctr");
int surfListNOTctrSize = 0;
CheckedList<std::int16_t, kChainCapacity> ConeSideSurf("ConeSideSurf");
int ConeSideSurfSize = 0;
std::int16_t mainAXE_or_FLATBOTTOM = kNotSet;

CheckedList<surfItem, kChainCapacity> surfSeq("surfSeq");
int surfSeqSize = 0;

void listPositionOutOfRange(const char* list, long pos, long capacity) {
  raiseContourStop(std::string("позиция ") + std::to_string(pos) + " вне списка " + list, capacity);
  frame::HALT(-13);
}

std::size_t dirSlot(long d) {
  if (d < 1 || d > kDirSlotCount) listPositionOutOfRange("направлений обработки", d, kDirSlotCount);
  return static_cast<std::size_t>(d - 1);
}

void clearContourTables() {
  DETAILsurfIT.fill(DetailSurfRecord{});
  DETAILsurfITsize = 1;
  DETAILsurfITstart = 1;
  for (auto& l : surfListXY) l.fill(0);
  for (auto& l : surfCoordXY) l.fill(0.0f);
  for (auto& l : surfTypeXY) l.fill(0);
  surfListIKXY.fill(0);
  MAXpointXY.fill(-9999.0f);
  MINsurfaceLength = 9999.0f;
  MAXsurfaceLength = -9999.0f;
  savedDirCount = 0;

  DETdims.fill(dimItem{});
  DETdimsSize = 0;
  DETdimsStart = 1;
  TEXdims.fill(dimItem{});
  TEXdimsSize = 0;
  surfListT.fill(kFreeEntry);
  nopListT.fill(kFreeEntry);
  ListTSize = 0;
  operationSeq.fill(kFreeEntry);
  operationSeqSize = 0;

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
}

}  // namespace vz::kernel::contour
