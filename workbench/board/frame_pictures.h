#pragma once
// Operation frames drawn into pictures and written as PNG files: one frame
// with its operation's alias at the top right and the dimension strip at
// the bottom, or every frame of the board named from a stem and the frame's
// file-name tail.

#include "workbench/board/board_window.h"

#include <string>
#include <utility>
#include <vector>

namespace vz::board {

inline constexpr TColor PICTURE_TITLE_BACK = 0xF0FBFF;
inline constexpr TColor PICTURE_TITLE_COLOR = 0xFF0000;
inline constexpr const char* PICTURE_ERROR_NAME = "ERROR";
inline constexpr const char* PICTURE_SAVE_LOG = "Save to file: ";

/// The entries of a picture list: the alias (or "ERROR") and the file.
using TPictureList = std::vector<std::pair<std::string, std::string>>;

/// Draws the frame (even one not shown) into the picture and writes it; the
/// frame's scale and visibility flag come back afterwards.
bool WriteFramePicture(TvnvxEntityOperFrame& frame, const std::string& fileName, const std::string& title, int width,
                       int height, int extraHeight, float scaleFactor, TPictureBitmap& bmp);
/// Every frame of the window's board in board order, each selected in the
/// operation list first.
TPictureList WriteAllFramePictures(TKtmWindow& window, const std::string& stem, int width, int height, int extraHeight,
                                   float scaleFactor);

}  // namespace vz::board
