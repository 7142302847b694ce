#include "workbench/board/frame_pictures.h"

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/geom.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vz::board {

namespace {

// Rounds of measuring and rescaling before the fit stops; each round brings
// the drawing closer to the area, by the share the scaled part has in it.
constexpr int kFitRounds = 12;
// A drawing this close to the area (1 %) is fitted.
constexpr float kFitTolerance = 1.01f;
// A drawing too big for the area shrinks a little more than it measures,
// as labels and symbols do not shrink with it.
constexpr float kShrinkStep = 0.98f;
// The fit changes the frame's scale by at most this factor either way: a
// frame that holds little more than labels would otherwise grow without end.
constexpr float kMaxScaleChange = 16.0f;
// The height of a text whose font says nothing of it.
constexpr int kDefaultTextHeight = 16;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A scale factor of 0 or 1 leaves the frame's own scale.
bool rescales(float f) { return f != 0.0f && !SameFloatValue(f, 1.0f, 0.0f); }

bool isEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
int width(const TRect& r) { return r.Right - r.Left; }
int height(const TRect& r) { return r.Bottom - r.Top; }

// A canvas that draws nothing and keeps the box of the pixels each figure
// would cover, with the pen's width around lines and outlines; texts are
// measured on the picture's own canvas so that they take their real width.
class MeasuringCanvas final : public TBoardCanvas {
 public:
  explicit MeasuringCanvas(TBoardCanvas& text) : m_text(text) {}
  TRect Box{0, 0, 0, 0};

  void Line(int x1, int y1, int x2, int y2) override {
    takePoint(x1, y1, penReach());
    takePoint(x2, y2, penReach());
  }
  void Polygon(const std::vector<TPoint>& pts) override {
    for (const TPoint& p : pts) takePoint(p.X, p.Y, penReach());
  }
  void Ellipse(int l, int t, int r, int b) override { takeRect({l, t, r, b}, penReach()); }
  void Rectangle(const TRect& r) override { takeRect(r, penReach()); }
  void FillRect(const TRect& r) override { takeRect(r, 0); }
  // The text is centred in the rectangle and is not cut by it.
  void TextRect(const TRect& r, const std::string& text) override {
    const int w = std::max(width(r), TextWidth(text)), h = std::max(height(r), textHeight());
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    takeRect({cx - w / 2 - 1, cy - h / 2 - 1, cx + w / 2 + 1, cy + h / 2 + 1}, 0);
  }
  void TextOut(int x, int y, const std::string& text) override {
    takeRect({x, y, x + TextWidth(text), y + textHeight()}, 0);
  }
  int TextWidth(const std::string& text) override {
    m_text.Font = Font;
    return m_text.TextWidth(text);
  }

 private:
  int penReach() const { return std::max(Pen.Width, 1) / 2 + 1; }
  int textHeight() const { return Font.Height ? std::abs(Font.Height) * 5 / 4 : kDefaultTextHeight; }
  void takePoint(int x, int y, int reach) { takeRect({x, y, x + 1, y + 1}, reach); }
  void takeRect(const TRect& r, int reach) {
    const TRect g{std::min(r.Left, r.Right) - reach, std::min(r.Top, r.Bottom) - reach,
                  std::max(r.Left, r.Right) + reach, std::max(r.Top, r.Bottom) + reach};
    if (isEmpty(Box)) {
      Box = g;
      return;
    }
    Box = {std::min(Box.Left, g.Left), std::min(Box.Top, g.Top), std::max(Box.Right, g.Right),
           std::max(Box.Bottom, g.Bottom)};
  }

  TBoardCanvas& m_text;
};

// Moves the frame's drawing by (dx, dy) pixels: the screen's y runs down
// against the model's, and a mirrored frame's x against its origin.
void moveDrawing(TvnvxEntityOperFrame& frame, int dx, int dy) {
  const float x = static_cast<float>(frame.IsMirrored() ? -dx : dx);
  frame.MoveOrigin(x, static_cast<float>(-dy));
}

// The drawing's middle onto the target's middle.
TRect centreDrawing(TvnvxEntityOperFrame& frame, const TRect& box, const TRect& target, TBoardCanvas& textCanvas) {
  const int dx = (target.Left + target.Right - box.Left - box.Right) / 2;
  const int dy = (target.Top + target.Bottom - box.Top - box.Bottom) / 2;
  if (dx == 0 && dy == 0) return box;
  moveDrawing(frame, dx, dy);
  return MeasureFrameDrawing(frame, textCanvas);
}

}  // namespace

TRect MeasureFrameDrawing(TvnvxEntityOperFrame& frame, TBoardCanvas& textCanvas) {
  auto& st = boardState();
  MeasuringCanvas m(textCanvas);
  // Labels are drawn as text only into pictures; the frame draws even when
  // it is not the one shown.
  const bool savedNoUpdate = st.NoScreenUpdate, savedVisible = frame.FrameVisible;
  st.NoScreenUpdate = true;
  frame.FrameVisible = true;
  TBoardCanvas* previous = ExchangeBoardCanvas(&m);
  // What the frame draws, less the entities it draws nowhere near its
  // drawing (on points never set), which no picture shows either.
  if (!st.FrameDragActive && st.BoardFramesState != FRAMES_NONE)
    for (const auto& e : frame.Entities)
      if (isPlaced(*e)) e->Draw();
  ExchangeBoardCanvas(previous);
  frame.FrameVisible = savedVisible;
  st.NoScreenUpdate = savedNoUpdate;
  return m.Box;
}

bool FitFrameToPicture(TvnvxEntityOperFrame& frame, const TRect& area, TBoardCanvas& textCanvas, int margin) {
  const TRect target{area.Left + margin, area.Top + margin, area.Right - margin, area.Bottom - margin};
  if (isEmpty(target)) return false;
  TRect box = MeasureFrameDrawing(frame, textCanvas);
  if (isEmpty(box)) return false;
  const float lowest = frame.Scale / kMaxScaleChange, highest = frame.Scale * kMaxScaleChange;
  for (int round = 0; round < kFitRounds; ++round) {
    const float f = std::min(static_cast<float>(width(target)) / static_cast<float>(width(box)),
                             static_cast<float>(height(target)) / static_cast<float>(height(box)));
    if (f >= 1.0f && f < kFitTolerance) break;
    const float next = std::clamp(frame.Scale * (f < 1.0f ? f * kShrinkStep : f), lowest, highest);
    if (!std::isfinite(next) || next == frame.Scale) break;
    frame.SetScale(next);
    frame.RecalcFrameBounds();
    const TRect scaled = MeasureFrameDrawing(frame, textCanvas);
    if (isEmpty(scaled)) break;
    // Nothing of the drawing scales (labels and symbols only): no scale fits better.
    const bool still = width(scaled) == width(box) && height(scaled) == height(box);
    box = scaled;
    if (still) break;
  }
  centreDrawing(frame, box, target, textCanvas);
  return true;
}

namespace {

// ---- dimension names clear of the marks -------------------------------------------------

TRect labelBox(const TEntityLabel& l) { return {l.Left(), l.Top(), l.Left() + l.Width(), l.Top() + l.Height()}; }

bool overlaps(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool inside(const TRect& r, const TRect& area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right && r.Bottom <= area.Bottom;
}

struct MovedName {
  TEntityLabel* label;
  int left, top;
};

}  // namespace

std::vector<TRect> MarkBoxes(const TvnvxEntityOperFrame& frame) {
  std::vector<TRect> marks;
  for (const auto& e : frame.Entities) {
    if (!e->Visible || !e->IDEdit || e->EntityClassRef != &TvnvxEntDimTMAR::ClassInfo) continue;
    const TRect b = labelBox(*e->IDEdit);
    const int r = static_cast<int>(std::ceil(static_cast<const TvnvxEntDimTMAR&>(*e).LabelCircleRadius())) + 2;
    const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    marks.push_back({std::min(cx - r, b.Left), std::min(cy - r, b.Top), std::max(cx + r, b.Right),
                     std::max(cy + r, b.Bottom)});
  }
  return marks;
}

std::vector<TEntityLabel*> DimensionNames(const TvnvxEntityOperFrame& frame) {
  std::vector<TEntityLabel*> names;
  for (const auto& e : frame.Entities)
    if (e->Visible && e->IDEdit && e->EntityClassRef == &TvnvxEntDim::ClassInfo) names.push_back(e->IDEdit.get());
  return names;
}

namespace {

/// A mark stands where the table (or the rule of its default place) puts it,
/// so a dimension's name under a mark is moved instead, for the picture only:
/// to the nearest place inside the area that no mark and no other name takes.
/// The names' places the board keeps (and saves) are given back afterwards.
std::vector<MovedName> moveNamesOffMarks(TvnvxEntityOperFrame& frame, const TRect& area) {
  std::vector<MovedName> moved;
  const std::vector<TRect> marks = MarkBoxes(frame);
  if (marks.empty()) return moved;
  const std::vector<TEntityLabel*> names = DimensionNames(frame);
  std::vector<TRect> taken = marks;
  std::vector<TEntityLabel*> covered;
  for (TEntityLabel* n : names) {
    const TRect b = labelBox(*n);
    if (std::any_of(marks.begin(), marks.end(), [&](const TRect& m) { return overlaps(b, m); })) covered.push_back(n);
    else taken.push_back(b);
  }
  constexpr int kStep = 3, kFarthest = 240;
  for (TEntityLabel* n : covered) {
    const TRect b = labelBox(*n);
    bool placed = false;
    for (int d = kStep; d <= kFarthest && !placed; d += kStep)
      for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0},
                                   std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}}) {
        const TRect c{b.Left + dx * d, b.Top + dy * d, b.Right + dx * d, b.Bottom + dy * d};
        if (!inside(c, area) ||
            std::any_of(taken.begin(), taken.end(), [&](const TRect& t) { return overlaps(c, t); }))
          continue;
        moved.push_back({n, b.Left, b.Top});
        n->SetLeftTop(c.Left, c.Top);
        taken.push_back(c);
        placed = true;
        break;
      }
  }
  return moved;
}

}  // namespace

bool WriteFramePicture(TvnvxEntityOperFrame& frame, const std::string& fileName, const std::string& title, int width,
                       int height, int extraHeight, float scaleFactor, TPictureBitmap& bmp, bool fitToPicture,
                       int stripRows) {
  bmp.SetSize(width, height + extraHeight);
  TBoardCanvas& c = bmp.Canvas();
  c.Brush = {clWhite, bsSolid};
  c.FillRect({0, 0, bmp.Width(), bmp.Height()});
  TBoardCanvas* previous = RedirectBoardCanvas(&c);
  auto& st = boardState();
  const bool savedVisible = frame.FrameVisible;
  const float savedScale = frame.Scale;
  const TPointF savedOrigin = frame.Origin;
  const auto savedExtent = st.GlobalModelExtent;
  frame.FrameVisible = true;
  bool fitted = false;
  if (fitToPicture) {
    // The drawing stays clear of the title's row at the top and of the
    // strip's rows at the bottom.
    c.Font.Height = 0;
    const int top = title.empty() ? 0 : kDefaultTextHeight + 2;
    fitted = FitFrameToPicture(frame, {0, top, width, height + extraHeight - std::max(stripRows, 0)}, c);
  }
  if (rescales(scaleFactor)) {
    frame.SetScale(frame.Scale * scaleFactor);
    frame.RecalcFrameBounds();
  }
  // An entity on points never set (a dimension on surfaces without lines,
  // and its mark) has no place in the drawing: its label would stand in the
  // picture's corner. It is left out of the picture only.
  std::vector<TvnvxEntity*> unplaced;
  for (const auto& e : frame.Entities)
    if (e->Visible && !isPlaced(*e)) {
      unplaced.push_back(e.get());
      e->Visible = false;
    }
  const std::vector<MovedName> moved =
      moveNamesOffMarks(frame, {0, 0, width, height + extraHeight - (fitToPicture ? std::max(stripRows, 0) : 0)});
  frame.DrawAllEntities();
  for (const MovedName& m : moved) m.label->SetLeftTop(m.left, m.top);
  for (TvnvxEntity* e : unplaced) e->Visible = true;
  if (!title.empty()) {
    c.Font.Height = 0;
    const int w = c.TextWidth(title + "z");
    c.Brush = {PICTURE_TITLE_BACK, bsSolid};
    c.Font.Color = PICTURE_TITLE_COLOR;
    c.TextOut(width - w, 1, title);
  }
  if (st.KTM_PictureHook) st.KTM_PictureHook(bmp, {0, -bmp.Height()});
  os::logLine(PICTURE_SAVE_LOG + fileName);
  const bool written = bmp.SaveToPNG(fileName);
  RestoreBoardCanvas(previous);
  // The board on the screen is left as it was: the frame's own scale and
  // origin, its entities and labels placed by them again.
  frame.SetScale(savedScale);
  frame.Origin = savedOrigin;
  if (fitted || scaleFactor != 0.0f) frame.RecalcFrameBounds();
  st.GlobalModelExtent = savedExtent;
  frame.FrameVisible = savedVisible;
  return written;
}

TPictureList WriteAllFramePictures(TKtmWindow& window, const std::string& stem, int width, int height, int extraHeight,
                                   float scaleFactor) {
  TPictureList list;
  if (!window.KTM_Model) return list;
  std::unique_ptr<TPictureBitmap> bmp = window.CreatePicture();
  // Sized already here, so that the strip can be measured on its canvas.
  if (bmp) bmp->SetSize(width, height + extraHeight);
  TvnvxSurfs_and_DimsOperFramesKTM& board = *window.KTM_Model;
  for (int i = 0; i < board.FrameCount(); ++i) {
    window.SetOperIndex(i);
    TvnvxSurfs_and_DimsOperFrame* f = board.ModelFrame(i);
    if (!f) continue;
    const std::string file = stem + lower(f->GetOperFileNameTail() + ".PNG");
    const std::string title = f->GetOperAlias();
    // A strip of many dimensions takes more rows than the picture adds for it.
    int strip = PICTURE_STRIP_ROWS;
    if (bmp && window.Strip.Built && window.Strip.Visible && !window.Strip.Cells.empty())
      strip = std::max(strip, window.Strip.Height(bmp->Canvas(), width));
    const bool ok =
        bmp && WriteFramePicture(*f, file, title, width, height, extraHeight, scaleFactor, *bmp, true, strip);
    list.emplace_back(ok ? title : std::string(PICTURE_ERROR_NAME), file);
  }
  return list;
}

}  // namespace vz::board
