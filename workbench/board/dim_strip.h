#pragma once
// The strip of dimension parameters under the board: one cell per dimension
// of the shown frame with its name, nominal and two deviations, flowing left
// to right and wrapping. Its cells and their layout are worked out here, so
// the window's strip and the strip at the bottom of every frame picture are
// one drawing.

#include "workbench/board/board_target.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::board {

class TvnvxSurfs_and_DimsOperFrame;

struct TDimParamsCell {
  std::string Prefix, Nom, BO, HO;
  bool PrefixHidden = false;  ///< the drawing: the name stands in the nominal's place
};

/// Where one cell and its four texts stand (strip coordinates).
struct TDimParamsPlace {
  TRect Cell;
  int PrefixX = 0, NomX = 0, DevX = 0;
  int UpperY = 0, LowerY = 0;
};

inline constexpr std::size_t DIM_STRIP_TEXT_MAX = 50;

class TDimParamsStrip {
 public:
  static constexpr int DEFAULT_BIG_FONT = 17;
  static constexpr int DEFAULT_SMALL_FONT = 11;
  static constexpr int MIN_BIG_FONT = 3;
  static constexpr int MAX_BIG_FONT = 25;
  static constexpr TColor CELL_COLOR = 0xC0DCC0;
  static constexpr TColor STRIP_COLOR = 0xF0CAA6;
  static constexpr TColor PREFIX_BACK = 0xF0FBFF;
  static constexpr TColor PICTURE_TEXT_COLOR = 0xFF0000;

  std::vector<TDimParamsCell> Cells;
  bool Visible = true;  ///< the toolbar's switch
  bool Built = false;   ///< once built, pictures carry the strip
  int BigFont = DEFAULT_BIG_FONT;
  int SmallFont = DEFAULT_SMALL_FONT;

  /// Four texts per dimension: name, nominal, upper, lower.
  void Build(std::int32_t operNum, const std::vector<std::string>& texts);
  void Clear() { Cells.clear(); }
  /// Ctrl and the wheel change the font: wheel up smaller; true when changed.
  bool MouseWheel(bool ctrl, int delta);

  std::vector<TDimParamsPlace> Layout(TBoardCanvas& c, int width) const;
  /// The height the cells need at this width (0 without cells).
  int Height(TBoardCanvas& c, int width) const;
  /// The cells with their backgrounds (the window) or as blue text on the picture.
  void Draw(TBoardCanvas& c, int width, int top, bool forPicture) const;
};

/// "+" before a deviation that has no sign; empty stays empty; cut to 50 characters.
std::string SignedDeviationText(const std::string& dev);
/// The strip's texts of a frame: four per dimension in frame order; the operation number of its records.
std::vector<std::string> DimParamsTexts(const TvnvxSurfs_and_DimsOperFrame& f, std::int32_t& operNum);

}  // namespace vz::board
