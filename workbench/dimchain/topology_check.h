#pragma once
// The topology check of the part model: after a calculation in mode 6 it
// compares, per direction, the order of the part's surfaces as the kernel
// placed them in the contour file with their order by the coordinates of the
// surfaces table, looks for contour segments that cross each other, and checks
// that every drawing dimension with a positive sign runs from the smaller
// coordinate to the larger. Every check stops at its first fault and leaves
// its description in Topology_Error.

#include "workbench/model/part_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vz::dimchain {

namespace detail {
/// The last fault of the topology check.
struct Topology_ERROR {
  std::string text;
  std::int32_t code = 0;  ///< the direction of the fault; -65535 after an internal failure
  bool operator==(const Topology_ERROR&) const = default;
};
}  // namespace detail

// Results of Check_Detail_Topology.
inline constexpr std::int32_t TOPOLOGY_OK = 0;
inline constexpr std::int32_t TOPOLOGY_ORDER_FAULT = 1;
inline constexpr std::int32_t TOPOLOGY_CROSSING = 2;
inline constexpr std::int32_t TOPOLOGY_BAD_DIRECTION = 3;
inline constexpr std::int32_t TOPOLOGY_NO_COORDS = -1;
inline constexpr std::int32_t TOPOLOGY_NO_PART_BLOCK = -2;
inline constexpr std::int32_t TOPOLOGY_INTERNAL = -65535;
// Results of Check_Detail_Topology_Files besides 0 (checked, no fault), the
// contour count's -2 and -65535, and the dimension load's -1 and -2.
/// A drawing dimension's sign contradicts the coordinates (Topology_Sign_Fault names it).
inline constexpr std::int32_t TOPOLOGY_SIGN_FAULT = 1;
/// Fewer than two contour lines, or no drawing dimension: nothing was compared.
inline constexpr std::int32_t TOPOLOGY_NOTHING_TO_CHECK = -3;

/// The drawing dimension the last sign check found faulty.
struct TTopologySignFault {
  std::int32_t row = -11111;  ///< its drawing-table row (IDTTRRAW)
  std::int32_t NR = 0, KR = 0;
  bool operator==(const TTopologySignFault&) const = default;
};

/// One contour segment.
struct TTopologySegment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The coordinate of a surface in the surface model: X1 for direction 0, Y1
/// for direction 1; -11111.0 when absent (other directions also set the error text).
float GetSURF_ELEVATION(std::int32_t surf, std::int32_t dir);
/// (segment crossed, segment tested), or (-11111, -11111); count -1 examines all.
std::pair<std::int32_t, std::int32_t> Find_Contour_Self_Intersection(const std::vector<TTopologySegment>& segs,
                                                                     std::int32_t count);
std::int32_t Check_Detail_Topology(const std::string& contourFile, bool contourCheck, bool orderCheck);
/// Part lines with attribute 0 or 1, minus one; -2 or -65535 with the error text.
std::int32_t Count_Detail_Contour_Lines(const std::string& contourFile);
/// 0, or TOPOLOGY_SIGN_FAULT after the message naming the dimension.
std::int32_t Check_DIM_Nominal_Signs(std::int32_t count);
/// The coordinate of a surface in a direction; -11111.0 when it has none.
using SurfaceElevation = std::function<float(std::int32_t surf, std::int32_t dir)>;
/// The same check over the first `count` of the given records with the
/// coordinates `elevation` gives (a record without a direction of 0 or 1 is
/// passed over): 0, or TOPOLOGY_SIGN_FAULT after the same message.
std::int32_t Check_DIM_Nominal_Signs_Of(const model::TDimensionAndBienItemsSetArr& dims, std::size_t count,
                                        const SurfaceElevation& elevation);
/// The drawing dimensions as the table gives them against the coordinates of
/// the surfaces (direction of each dimension from its surfaces), run before
/// the kernel starts: a dimension written from its second surface to its
/// first is named in a warning; the calculation goes on. 0 or TOPOLOGY_SIGN_FAULT.
std::int32_t Check_Drawing_Nominal_Signs(const model::TDimensionAndBienItemsSetArr& dims,
                                         const model::TCTRlinesArr& surfaces);
std::int32_t Check_Detail_Topology_Files(const std::string& contourFile, const std::string& dimFile);

// ---- the main window's command -------------------------------------------------------

/// What the command needs of the calculation runs; the main window (or a
/// batch path) fills it with the real routines.
struct TopologyCheckServices {
  /// Runs the calculation in the given mode; empty on success, else the error text.
  std::function<std::string(std::int32_t mode)> runCalculation;
  std::function<std::string()> contourFile;  ///< the contour file of the last calculation
  std::function<std::string()> dimFile;      ///< the dimension file of the work folder
};

struct TopologyCheckOutcome {
  bool calculated = false;                         ///< the calculation in mode 6 succeeded
  std::int32_t topology = 0;                       ///< Check_Detail_Topology
  std::int32_t files = TOPOLOGY_NOTHING_TO_CHECK;  ///< Check_Detail_Topology_Files, when it ran
  std::string summary;                             ///< the final notice without its heading; empty when none
};

inline constexpr std::int32_t TOPOLOGY_CALC_MODE = 6;

/// The topology command: loads the surfaces table into the surface model,
/// runs the calculation in mode 6, runs both checks, marks the nominal cell
/// of a dimension with a wrong sign and shows the findings.
TopologyCheckOutcome MakeCalc_6_Execute(const TopologyCheckServices& services);

}  // namespace vz::dimchain
