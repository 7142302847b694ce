#pragma once
// Attribute bits of a sketch segment (surfItem::sAttr), their trace views,
// the view of a surface kind, the marking of the surfaces an operation
// machines and the test whether a contour too short to be built lies on the
// main contour of the operation.

#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vz::kernel::contour {

// ---- attribute bits of sAttr
inline constexpr std::int16_t attr_REAL = 1;        ///< R: a surface of the part itself
inline constexpr std::int16_t attr_extAXE = 2;      ///< E: extension of a face to the axis
inline constexpr std::int16_t attr_MIRROR = 4;      ///< M: mirrored copy
inline constexpr std::int16_t attr_TECH = 8;        ///< T: machined in the operation of the sketch
inline constexpr std::int16_t attr_BOLD = 16;       ///< B: machined and drawn bold (never an axis)
inline constexpr std::int16_t attr_DIMLINE = 32;    ///< D: dimension extension line
inline constexpr std::int16_t attr_DIMARROW = 64;   ///< dimension line with arrowheads
inline constexpr std::int16_t attr_FRAME = 128;     ///< sketch frame (text drawing only)
inline constexpr std::int16_t attr_CONESIDE = 256;  ///< C: cone-side surface
inline constexpr std::int16_t attr_XTO = 1024;      ///< machined through its XTO layer
inline constexpr std::int16_t attr_COATING = 2048;  ///< machined through its coating layer

/// True when every bit of mask is set in value.
constexpr bool HasBits(int value, int mask) { return (value & mask) == mask; }

/// Six characters for traces: R (or E), M, T, B, C, D in positions 1..6;
/// "*     " for 0.
std::string GetSurfAttrText(int sAttr);
/// Three characters for traces: "LV ", "OTV", "CEN", "PR ", "VAL" or "???".
std::string GetSurfTypeText(int sType);

// ---- topology of the main contour per operation
inline constexpr int kMainTopologyCapacity = 400;  ///< operations

struct MainContourTopologyRecord {
  std::int16_t oper = 0;
  std::vector<std::int16_t> surfaces;  ///< at most kChainCapacity
};
extern std::vector<MainContourTopologyRecord> mainContourTopology;

/// Empties the table (start of the operation-contour pass, test fixtures).
void clearMainContourTopology();
/// Appends the record of an operation; beyond the capacity the run is
/// stopped with a message and nothing is appended.
void addMainContourTopology(std::int16_t oper, frame::Span<const std::int16_t> surfaces, int count);

/// Sets attr_TECH (and, off the axes, attr_BOLD with attr_XTO / attr_COATING
/// for a surface machined through its layer) on every record of surfSeq that
/// the machining pairs of the operation name. The list is only traced.
void SetMachiningSurfBold(std::int16_t oper, frame::Span<const std::int16_t> surfListByOp, int count);

/// True when the list is empty or the last of its surfaces missing from the
/// operation's main contour is an axis (or none is missing). Without a record
/// for the operation: GR31 and false.
bool IsItInMainCONTOURSet(std::int16_t oper, frame::Span<const std::int16_t> surfListByOp, int count);

}  // namespace vz::kernel::contour
