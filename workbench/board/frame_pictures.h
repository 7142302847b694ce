#pragma once
// Operation frames drawn into pictures and written as PNG files: one frame
// with its operation's alias at the top right and the dimension strip at
// the bottom, or every frame of the board named from a stem and the frame's
// file-name tail. On the screen the frames share one scale so that they
// line up when the user steps through them; a picture stands alone in a
// report, so each frame is fitted to its own picture for the time of the
// drawing and gets its scale and origin back afterwards.

#include "workbench/board/board_window.h"

#include <string>
#include <utility>
#include <vector>

namespace vz::board {

inline constexpr TColor PICTURE_TITLE_BACK = 0xF0FBFF;
inline constexpr TColor PICTURE_TITLE_COLOR = 0xFF0000;
inline constexpr const char* PICTURE_ERROR_NAME = "ERROR";
inline constexpr const char* PICTURE_SAVE_LOG = "Save to file: ";
/// Rows at the bottom of a picture kept for the dimension strip; a frame is
/// fitted into the picture above them.
inline constexpr int PICTURE_STRIP_ROWS = 110;
/// Pixels kept free between a fitted drawing and the edges of its area.
inline constexpr int PICTURE_FIT_MARGIN = 16;

/// The entries of a picture list: the alias (or "ERROR") and the file.
using TPictureList = std::vector<std::pair<std::string, std::string>>;

/// Draws the frame (even one not shown) into the picture and writes it; the
/// frame's scale, origin and visibility flag come back afterwards. With
/// fitToPicture the frame's drawing is first fitted into the picture less
/// its bottom stripRows; otherwise it is drawn at the frame's own scale.
bool WriteFramePicture(TvnvxEntityOperFrame& frame, const std::string& fileName, const std::string& title, int width,
                       int height, int extraHeight, float scaleFactor, TPictureBitmap& bmp, bool fitToPicture = true,
                       int stripRows = PICTURE_STRIP_ROWS);
/// Every frame of the window's board in board order, each selected in the
/// operation list first and fitted to its own picture.
TPictureList WriteAllFramePictures(TKtmWindow& window, const std::string& stem, int width, int height, int extraHeight,
                                   float scaleFactor);

/// The screen boxes of the frame's visible TMAR marks (the circle with its
/// number) and the labels of its visible dimensions' names. A picture moves
/// a name that a mark covers, for the picture only.
std::vector<TRect> MarkBoxes(const TvnvxEntityOperFrame& frame);
std::vector<TEntityLabel*> DimensionNames(const TvnvxEntityOperFrame& frame);

/// The box of everything the frame draws at its present scale and origin
/// (figures with their pen, labels with their text), in pixels; empty
/// (Right <= Left) when it draws nothing. Texts are measured on textCanvas.
TRect MeasureFrameDrawing(TvnvxEntityOperFrame& frame, TBoardCanvas& textCanvas);
/// Sets the frame's scale and origin so that its drawing lies in area less
/// the margin and fills it in the binding direction; labels and symbols keep
/// their pixel size, so the fit is found by measuring the drawing. False
/// (nothing changed) when the frame draws nothing.
bool FitFrameToPicture(TvnvxEntityOperFrame& frame, const TRect& area, TBoardCanvas& textCanvas,
                       int margin = PICTURE_FIT_MARGIN);

}  // namespace vz::board
