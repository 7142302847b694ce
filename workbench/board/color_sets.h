#pragma once
// The board's display settings of its 15 primitive kinds: one colour and
// one size each (a line width, or a text height), the two preset colour
// sets of the configuration window, two switches, and the one-line text
// forms the project options store them in.

#include "workbench/board/board_markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace vz::board {

enum TVorItemKind : int {
  _plainLine = 0,
  _surfTrace,
  _dimAuxLine,
  _dimMainLineWithArrow,
  _dimArrow,
  _selectedSurftrace,
  XTO_Trace,  // the two trace kinds drop the leading underscore the language reserves before a capital
  COAT_Trace,
  _surfID,
  _surfTMAR,
  _dimID,
  _dimTMAR,
  _axeLine,
  _coneDiag,
  _null
};
inline constexpr int VOR_ITEM_KINDS = 15;

using TColorGamma = std::array<TColor, VOR_ITEM_KINDS>;
using TEntitySize = std::array<std::int32_t, VOR_ITEM_KINDS>;

/// The floor of a size in its text form and when read back.
inline constexpr std::int32_t MIN_ENTITY_SIZE = 2;

inline constexpr TColorGamma STARTUP_ColorGamma = {0x000000, 0xFF0000, 0x008000, 0x008000, 0xFF0000,
                                                   0xFF0000, 0x0000FF, 0x008000, 0xFCFFDF, 0xFFFFFF,
                                                   0xF0FBFF, 0x000000, 0x808080, 0xFF0000, 0x000000};
inline constexpr TColorGamma BLACKWHITE_ColorGamma = {0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
                                                      0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF,
                                                      0xF0FBFF, 0x000000, 0x000000, 0xFF0000, 0x000000};
inline constexpr TColorGamma COLORED_ColorGamma = {0x000000, 0xFF0000, 0x008000, 0x008000, 0x008000,
                                                   0xFF0000, 0x0000FF, 0x008000, 0xFCFFDF, 0xFFFFFF,
                                                   0xF0FBFF, 0x808080, 0x808080, 0xFF0000, 0x000000};
inline constexpr TEntitySize STARTUP_EntitySize = {2, 2, 2, 2, 10, 6, 6, 6, 18, 24, 18, 24, 1, 2, 0};

/// A pen and brush of one primitive kind; declared for the configuration, no operation uses it.
struct TentityCanvasParams {
  int PenStyle = 0;  ///< the toolkit's pen style
  TColor PenColor = 0;
  std::int32_t PenWidth = 0;
  TColor BrushColor = 0;
  int BrushStyle = 0;  ///< the toolkit's brush style
};

// The board's two switches ("draw the part's contour on the operation
// sketches" and "technological markers of diameter dimensions on the
// dimension line") are the options layer's KTM_DrawDetailLines and
// KTM_DiamDimsMode, which read and write them with the options.
using model::modelState;

TColorGamma GetCurrentColorGamma();
void SetCurrentColorGamma(const TColorGamma& g);
TEntitySize GetCurrentEntitySize();
void SetCurrentEntitySize(const TEntitySize& s);

std::string GetColorSetAsString(const TColorGamma& g);
TColorGamma GetColorSetFromString(const std::string& text);
std::string GetEntitySizeDefAsString(const TEntitySize& s);
TEntitySize GetEntitySizeDefFromString(const std::string& text);

/// Hands the options layer the readers and writers of the two sets, so a
/// project load sets them from its texts and a save writes them back.
void InstallBoardOptionHooks();

}  // namespace vz::board
