#pragma once
// Run-wide tables of the contour subsystem: the part surface table, the
// per-direction surface tables, the part and technological dimension tables
// with the run-wide lists of the technology, the chain that the chain builder
// leaves for its callers, and the part-sketch data that the chain builder
// reads. They keep the kernel's names; only the contour library writes them.
// `clearContourTables` is the library's one clear-all entry: it resets all of
// them and every other run-wide table of the library, the placement lists of
// metrix.h, the machining lists of operation_lists.h, the sketch data of
// part_sketch.h, the main contour's topology of surface_attributes.h, the
// saved chain of operation_contours.h and the drawing grid of sketch_canvas.h
// (start-up and every test fixture).
//
// Lists are 1-based as everywhere in the kernel: `frame::CheckedList`
// takes positions 1..N and stops the run with a message instead of reading or
// writing outside the storage.

#include "kernel/frame/checked_list.h"
#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vz::kernel::contour {

// ---- markers
inline constexpr std::int16_t kPartDrawingOper = -1000;  ///< OPER of the part drawing itself
inline constexpr std::int16_t kFreeEntry = -10000;       ///< free list entry
inline constexpr std::int16_t kNotSet = -11111;          ///< integer value not set
inline constexpr float kNotSetReal = -11111.0f;          ///< real value / coordinate not set

// ---- capacities
inline constexpr int kChainCapacity = 4200;        ///< records of a chain (surfSeq, surfSeqDETAIL)
inline constexpr int kDirSurfCapacity = 100;       ///< surfaces per direction slot
inline constexpr int kDirSlotCount = 10;           ///< direction slots
inline constexpr int kDetailSurfCapacity = 1000;   ///< records of DETAILsurfIT
inline constexpr int kSurfKindCount = 27;          ///< rows of the surface-kind table
inline constexpr int kDetDimsCapacity = 1000;      ///< drawing dimensions of all directions
inline constexpr int kTexDimsCapacity = 4000;      ///< technological items of all directions
inline constexpr int kListTCapacity = 4000;        ///< surfaces named by technological items
inline constexpr int kOperationSeqCapacity = 400;  ///< operations of the technology

/// The stop routine of the contour library's lists (frame::CheckedList): a
/// position outside the list stops the run with the internal-error message.
/// The stop holds even while stopping messages are turned into warnings,
/// since going on would read or write outside the list.
[[noreturn]] void contourListOutOfRange(const char* list, long pos, long first, long last);

/// One segment of a sketch: one occurrence of a surface in a chain.
struct surfItem {
  std::int16_t sID = 0;       ///< surface number
  std::int16_t CoordDir = 0;  ///< 1 line of constant x, 2 line of constant y, 0 not set
  float x1 = kNotSetReal;     ///< the segment; kNotSetReal until the chain builder sets it
  float y1 = kNotSetReal;
  float x2 = kNotSetReal;
  float y2 = kNotSetReal;
  std::int16_t sContour_ID = 0;  ///< contour number
  std::int16_t sType = -1;       ///< surface-kind code, -1 not set
  std::int16_t sAttr = 1;        ///< attribute bits: 1 ordinary, 2 extension to the axis, 4 mirrored copy
  std::int16_t sOwner = 0;       ///< on an extension line: the surface it extends
  std::int16_t sExtAxe = 0;      ///< the axis, on a face extended to it and on a mirrored copy
};

/// One record of the part surface table.
struct DetailSurfRecord {
  std::int16_t sID = kFreeEntry;  ///< surface number; kFreeEntry marks an empty record
  std::int16_t IT = 0;            ///< grade of the drawing dimension ending at the surface
  std::int16_t sType = 0;         ///< surface-kind code
  float coordinate = 0.0f;        ///< coordinate along the direction, the root surface at 0
};

/// One dimension of a sketch table (the part and the technological table).
struct dimItem {
  std::int16_t dKTOper = 0;   ///< operation: kPartDrawingOper for a drawing dimension, negated for a control-card item
  std::int16_t dType = 0;     ///< dimension type code; 200 / 400 for an XTO / coating layer thickness
  std::int16_t coordDir = 0;  ///< direction code of the dimension's machining direction
  std::string dName;          ///< text of 6
  std::int16_t Znak = 0;      ///< sign of the nominal: -1 or 1 (drawing), 0 (technological)
  std::int16_t NR = 0;        ///< start surface
  std::int16_t KR = 0;        ///< end surface
  float rdNOM = 0.0f;         ///< nominal
  std::string dNOM;           ///< text of 12
  std::string dBO;            ///< text of 10: upper deviation
  std::string dHO;            ///< text of 10: lower deviation
  std::string dIT;            ///< text of 2: grade
  std::string ZMIN;           ///< text of 12: minimal allowance
  float dX = kNotSetReal;     ///< position of the dimension text on the sketch
  float dy = kNotSetReal;
  float line1x1 = kNotSetReal, line1y1 = kNotSetReal, line1x2 = kNotSetReal, line1y2 = kNotSetReal;
  float line2x1 = kNotSetReal, line2y1 = kNotSetReal, line2x2 = kNotSetReal, line2y2 = kNotSetReal;
  float mx1 = kNotSetReal, my1 = kNotSetReal, mx2 = kNotSetReal, my2 = kNotSetReal;  ///< dimension line
  std::string fn_CAD;             ///< text of 100: drawing file the dimension comes from
  float METRIX = kNotSetReal;     ///< placement value of the dimension line
  float ABSMETRIX = kNotSetReal;  ///< absolute placement
  std::int16_t DIMPREFIXED = 0;   ///< 1 when the placement was given in advance
  std::int16_t SEQNO = 0;         ///< sequence number of the item
  std::int16_t IDTTRRAW = 0;      ///< row of the dimension in its input table
};

// ---- part surface table and per-direction surface tables
extern frame::CheckedList<DetailSurfRecord, 1, kDetailSurfCapacity> DETAILsurfIT;
extern int DETAILsurfITsize;   ///< index of the next free record (one ahead of the count)
extern int DETAILsurfITstart;  ///< first record of the direction saved last

using DirSurfList = frame::CheckedList<std::int32_t, 1, kDirSurfCapacity>;
using DirCoordList = frame::CheckedList<float, 1, kDirSurfCapacity>;
using DirFlagList = frame::CheckedList<std::uint8_t, 1, kDirSurfCapacity>;
/// surfListXY(j, d) is surfListXY(d)(j); use dirSlot() for a checked slot.
extern frame::Array<DirSurfList, kDirSlotCount> surfListXY;
extern frame::Array<DirCoordList, kDirSlotCount> surfCoordXY;
extern frame::Array<DirSurfList, kDirSlotCount> surfTypeXY;
/// 1 at the entries of surfaces that the part sketch found outside every
/// contour. Kept beside the surface numbers rather than in them, so that a
/// marked entry still holds its surface and no number can run into the mark.
extern frame::Array<DirFlagList, kDirSlotCount> surfOutsideXY;
extern frame::CheckedList<std::int16_t, 1, kDirSlotCount> surfListIKXY;  ///< positions used per slot
extern frame::CheckedList<float, 1, kDirSlotCount> MAXpointXY;
extern float MINsurfaceLength;
extern float MAXsurfaceLength;
extern int savedDirCount;

/// Slot index 0..9 of direction slot d (1..10); stops the run outside.
std::size_t dirSlot(long d);

// ---- dimension tables and the run-wide lists of the technology
extern frame::CheckedList<dimItem, 1, kDetDimsCapacity> DETdims;
extern int DETdimsSize;
extern int DETdimsStart;  ///< first record of the current direction
extern frame::CheckedList<dimItem, 1, kTexDimsCapacity> TEXdims;
extern int TEXdimsSize;
extern frame::CheckedList<std::int16_t, 1, kListTCapacity> surfListT;  ///< surfaces named by technological items
extern frame::CheckedList<std::int16_t, 1, kListTCapacity> nopListT;   ///< operation of each first naming
extern int ListTSize;
extern frame::CheckedList<std::int16_t, 1, kOperationSeqCapacity> operationSeq;  ///< operations, signed
extern int operationSeqSize;

// ---- part-sketch data read by the chain builder
extern frame::CheckedList<surfItem, 1, kChainCapacity> surfSeqDETAIL;  ///< chains of all part contours
extern int surfSeqDETAILSize;
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> surfListNOTctr;  ///< part surfaces in no contour
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> surfDirNOTctr;
extern int surfListNOTctrSize;
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> ConeSideSurf;  ///< cone-side surfaces, in pairs
extern int ConeSideSurfSize;
extern std::int16_t mainAXE_or_FLATBOTTOM;  ///< the part's main axis (kNotSet until set)

// ---- the chain of the contour built last
extern frame::CheckedList<surfItem, 1, kChainCapacity> surfSeq;
extern int surfSeqSize;

/// Resets every table above to its state at the start of a run.
void clearContourTables();

}  // namespace vz::kernel::contour
