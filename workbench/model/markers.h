#pragma once
// The markers of the part model: what a field holds while it has no value,
// and what a look-up answers when it finds nothing. They are written into
// the project and kernel files as they are, so their values never change.

#include <cstdint>
#include <string_view>

namespace vz::model {

inline constexpr std::int32_t NOT_SET_INT = -11111;           ///< integer field without a value
inline constexpr float NOT_SET_REAL = -11111.0f;              ///< real field without a value
inline constexpr std::string_view NOT_SET_TEXT = "-11111.0";  ///< text field without a value
inline constexpr std::int32_t NOT_FOUND = -65535;             ///< index or code not found

/// A real counts as set when value - 0.1 is above the marker.
constexpr bool isSetReal(double v) { return v - 0.1 > -11111.0; }
/// An integer counts as set unless it is the marker.
constexpr bool isSetInt(std::int64_t v) { return v != NOT_SET_INT; }
/// A text counts as set unless it is the marker text.
constexpr bool isSetText(std::string_view s) { return s != NOT_SET_TEXT; }

/// The drawing's operation number (drawing dimensions, part surfaces).
inline constexpr std::int32_t DRAWING_OPER = -1000;

/// The four tables of a project, everywhere indexed the same way.
inline constexpr int GRID_SURF = 0;  ///< surfaces
inline constexpr int GRID_TKR = 1;   ///< drawing dimensions
inline constexpr int GRID_TTR = 2;   ///< technological dimensions
inline constexpr int GRID_PLN = 3;   ///< stage plan
inline constexpr int GRID_COUNT = 4;

}  // namespace vz::model
