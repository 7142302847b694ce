#pragma once
// The markers of the technology board: the unset values of its geometry,
// the "not found" index, the unmirrored axis, the states of the frame list
// and the colours its entities are drawn with ($00BBGGRR, red in the low byte).

#include <cstdint>

namespace vz::board {

inline constexpr float UNSET_F = -11111.0f;             ///< a real that is not set
inline constexpr std::int32_t UNSET_I = -11111;         ///< an integer that is not set
inline constexpr std::int32_t NOT_FOUND = -65535;       ///< index not found
inline constexpr std::int32_t NO_MIRROR = -65535;       ///< a frame that is not mirrored
inline constexpr float MIRROR_ABOUT_ZERO = -65535.0f;   ///< mirror shift meaning "negate"
inline constexpr float REF_CORNER = -65535.0f;          ///< both coordinates of the reference corner
inline constexpr std::int32_t OPERNUM_NOT_INT = 65535;  ///< operation id that is not a number

inline constexpr std::int32_t FRAMES_NONE = -11111;  ///< the board has no frames
inline constexpr std::int32_t FRAMES_ADDED = 11111;  ///< at least one frame was added

/// The name of the swap files in the temporary folder (".CTR", ".DIM", ".OPR" follow).
inline constexpr const char* SWAP_FILE_NAME = "SwapOperFrame";

/// A label point outside this range cannot be placed on the screen.
inline constexpr int SCREEN_COORD_MIN = -32768;
inline constexpr int SCREEN_COORD_MAX = 32767;

/// The closing value of a free line set's parameter list.
inline constexpr float FREE_LINE_END_MARK = -5550.0f;

/// The smallest scale a frame is drawn at after a wheel step.
inline constexpr float WHEEL_MIN_SCALE = 0.1f;
inline constexpr float WHEEL_STEP = 0.1f;

/// A toolkit colour, $00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clSnapshotBack = 0xC0DCC0;  ///< background of a frame snapshot

}  // namespace vz::board
