#pragma once
// The text drawing of a sketch: one character grid for the whole run on
// which the part drawing, the blank and every operation sketch are drawn
// with the box-drawing characters of code page 866 (double lines for the
// contour, full blocks for machined surfaces, a dashed single line for the
// axis, slanted block lines for cone sides, the sheet frame and the
// dimension lines), then written row by row to the report.
//
// Rows of the grid grow downwards (the top of the part is printed first);
// the line drawers compress a row by 1.7 so that a character cell, taller
// than it is wide, keeps the part's proportions.

#include "kernel/contour/part_tables.h"
#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>
#include <string>

namespace vz::kernel::contour {

// ---- extent of the grid (cells outside are never read or written)
inline constexpr std::int32_t kCanvasRowMin = -4995;
inline constexpr std::int32_t kCanvasRowMax = 4995;
inline constexpr std::int32_t kCanvasColMin = -2800;
inline constexpr std::int32_t kCanvasColMax = 9990;
/// The line drawers divide a row by this factor and truncate.
inline constexpr float kCanvasRowCompression = 1.7f;

// ---- characters of the drawing (bytes of code page 866)
namespace glyph {
inline constexpr char kBlank = ' ';
inline constexpr char kContourH = '\xCD';  ///< ═
inline constexpr char kContourV = '\xBA';  ///< ║
inline constexpr char kThinH = '\xC4';     ///< ─ axis, dimension and extension lines
inline constexpr char kThinV = '\xB3';     ///< │
inline constexpr char kBold = '\xDB';      ///< █ machined surfaces, cone sides
inline constexpr char kBoldLow = '\xDC';   ///< ▄ bold end under a blank
inline constexpr char kBoldHigh = '\xDF';  ///< ▀ bold end over a blank
inline constexpr char kFrameH = '-';
inline constexpr char kFrameV = ':';
inline constexpr char kConeSide = '#';
inline constexpr char kArrowLeft = '<';
inline constexpr char kArrowRight = '>';
inline constexpr char kArrowUp = '^';
inline constexpr char kArrowDown = 'v';
inline constexpr char kCross = '\xCE';     ///< ╬
inline constexpr char kTeeDown = '\xCB';   ///< ╦
inline constexpr char kTeeUp = '\xCA';     ///< ╩
inline constexpr char kTeeLeft = '\xB9';   ///< ╣
inline constexpr char kTeeRight = '\xCC';  ///< ╠
inline constexpr char kCornerTL = '\xC9';  ///< ╔
inline constexpr char kCornerTR = '\xBB';  ///< ╗
inline constexpr char kCornerBR = '\xBC';  ///< ╝
inline constexpr char kCornerBL = '\xC8';  ///< ╚
}  // namespace glyph

/// The cell (row, column); a blank outside the grid.
char canvasCellAt(std::int32_t row, std::int32_t col);
/// Writes the cell; a cell outside the grid is skipped.
void setCanvasCell(std::int32_t row, std::int32_t col, char c);
/// Blanks the cells of the rectangle that lie inside the grid.
void clearCanvasRect(std::int32_t rowMin, std::int32_t rowMax, std::int32_t colMin, std::int32_t colMax);
/// The columns colMin..colMax of a row as one text (blank outside the grid).
std::string canvasRowText(std::int32_t row, std::int32_t colMin, std::int32_t colMax);
/// Releases the grid (start-up and test fixtures); the next drawing takes a
/// blank one.
void clearSketchCanvas();

/// The row of a model y: larger y gives a smaller row.
std::int32_t CanvasCellY(float y);
/// A row as the line drawers use it: divided by 1.7, truncated toward zero.
std::int32_t compressCanvasRow(std::int32_t row);

/// True when c is one of the five characters of neighbour set 1..4 (what a
/// junction's left, right, upper and lower neighbour may be).
bool IsCharInSet(char c, int set);

/// An axis-parallel segment between two cells (rows not yet compressed) in
/// the characters of the attribute; axisKind non-zero draws it dashed, one
/// cell past each end. Dimension lines write only blank cells, their
/// arrowheads overwrite.
void DrawLineOnCanvas(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2, int attr, int axisKind);
/// A slanted segment in full blocks (rows not yet compressed).
void DrawConeSideOnCanvas(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2);
/// The cell (compressed row) at a segment end becomes the junction that its
/// double-line neighbours call for; other combinations leave it.
void MarkJunction(std::int32_t c, std::int32_t r);
/// A full block (compressed row) beside a horizontal double line becomes a
/// half block towards the line.
void MarkBoldEnd(std::int32_t c, std::int32_t r);

/// Draws the sketch of the segments on the grid, with the frame of the part
/// sketch and, when dimFlag is not 0, the dimension lines placed last
/// (dimSeqWork), and writes its rows to the report. baseAttr is the
/// attribute of the contour pass (attr_BOLD for the part and the blank, 0 for
/// an operation). Cone sides must already be marked in the records.
void DrawDETAILonCanvas(frame::Span<const surfItem> surfSeq, int surfSeqSize, int dimFlag, int baseAttr);

}  // namespace vz::kernel::contour
