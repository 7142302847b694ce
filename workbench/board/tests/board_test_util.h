/*
 * Replaces the screen with in-memory objects, so that drawing code can run in a test and its
 * output can be compared as data. Draw calls end up in public vectors, which a test reads after
 * the call. FakeScrollBox ties the parts together: it lends out its own canvas and timer and
 * creates new images, shapes and labels on request. BoardTest redirects dialogs to the recorder
 * and clears the board state before and after the test body, so fixtures built on it do not affect
 * one another.
 */
#pragma once
// Shared by the board tests: a canvas that records what is drawn, a
// presenter that keeps every message shown, a scroll box without a window,
// and a fixture that puts the board's run-wide state back to its start.

#include "workbench/board/board_state.h"
#include "workbench/board/board_target.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vz::board::testing {

struct DrawnLine {
  int x1, y1, x2, y2;
  TPen pen;
  // Compares the end points and leaves out the pen, so an expected line can be written with {} for
  // it. The direction counts: a line drawn from the other end is not equal.
  friend bool operator==(const DrawnLine& a, const DrawnLine& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
  }
};

class RecordingCanvas : public TBoardCanvas {
 public:
  // The pen is copied at the time of the call, so later changes to Pen do not alter lines already
  // recorded.
  void Line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2, Pen}); }
  void Polygon(const std::vector<TPoint>& pts) override { polygons.push_back(pts); }
  // Keeps the bounding box, so a circle's radius is half of Right - Left.
  void Ellipse(int l, int t, int r, int b) override { ellipses.push_back({l, t, r, b}); }
  void Rectangle(const TRect& r) override { rectangles.push_back(r); }
  void FillRect(const TRect& r) override { fills.push_back(r); }
  // Texts from TextRect and TextOut go into one list in drawing order, without their places.
  void TextRect(const TRect&, const std::string& text) override { texts.push_back(text); }
  void TextOut(int, int, const std::string& text) override { texts.push_back(text); }
  // Counts 8 pixels per byte whatever the font: "A1:" is 24 wide, and a letter of two bytes in
  // UTF-8 counts as 16.
  int TextWidth(const std::string& text) override { return 8 * static_cast<int>(text.size()); }
  // Empties the recordings only; Pen, Brush and Font keep their last values.
  void clear() { lines.clear(), polygons.clear(), ellipses.clear(), rectangles.clear(), fills.clear(), texts.clear(); }

  std::vector<DrawnLine> lines;
  std::vector<std::vector<TPoint>> polygons;
  std::vector<TRect> ellipses, rectangles, fills;
  std::vector<std::string> texts;
};

class RecordingBitmap : public TBoardBitmap {
 public:
  void SetSize(int w, int h) override { width = w, height = h; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  TBoardCanvas& Canvas() override { return canvas; }
  RecordingCanvas canvas;
  int width = 0, height = 0;
};

/// Keeps where each text was drawn.
class PlacedTextCanvas : public RecordingCanvas {
 public:
  void TextRect(const TRect& r, const std::string& text) override {
    placed.emplace_back(text, r);
    // Passing the call on keeps the text in the plain list too, so checks on texts work with this
    // canvas as well.
    RecordingCanvas::TextRect(r, text);
  }
  std::vector<std::pair<std::string, TRect>> placed;
};

/// A picture that keeps what is drawn into it and writes no file.
class PlacedTextBitmap : public TPictureBitmap {
 public:
  void SetSize(int w, int h) override { width = w, height = h; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  TBoardCanvas& Canvas() override { return canvas; }
  // Reports success, so code that saves a picture carries on as after a written file.
  bool SaveToPNG(const std::string&) override { return true; }
  PlacedTextCanvas canvas;
  int width = 0, height = 0;
};

/// What the board would save of a dimension's places: its key, its mark's
/// and its name's positions.
inline std::string savedPlaces(const TvnvxEntDim& d) {
  // Goes through the record used for saving, and joins the values into one string so that two
  // states can be compared in a single check.
  model::TDimensionAndBienItemSet rec;
  d.ToDimRecord(rec);
  return d.Make_ONE_dim_Fld_Key_string() + "|" + std::to_string(rec.TMARTEXTX) + "|" + std::to_string(rec.TMARTEXTY) +
         "|" + std::to_string(rec.DIMTEXTX) + "|" + std::to_string(rec.DIMTEXTY);
}

/// Every text of `names` drawn into the picture meets no circle of a mark;
/// the number of such texts drawn.
inline int expectNamesClearOfMarks(const PlacedTextCanvas& c, const std::set<std::string>& names) {
  // The count lets the caller require that names were drawn at all; with none drawn, the loop has
  // nothing to fail on.
  int drawn = 0;
  for (const auto& [text, r] : c.placed) {
    if (!names.count(text)) continue;
    ++drawn;
    // A mark counts as its bounding square, so a text in the square's corner meets it even outside
    // the circle. The comparisons are strict: a text that ends at x 40 does not meet a mark that
    // starts at 40.
    for (const TRect& m : c.ellipses)
      EXPECT_FALSE(r.Left < m.Right && m.Left < r.Right && r.Top < m.Bottom && m.Top < r.Bottom)
          << text << " drawn at " << r.Left << "," << r.Top << " under the mark at " << m.Left << "," << m.Top;
  }
  return drawn;
}

/// Keeps every text shown and answers Yes.
class RecordingPresenter : public os::DialogPresenter {
 public:
  // The answer is mrYes whichever buttons are offered, so code under test takes its Yes branch.
  int showDialog(std::string_view, std::string_view text, os::TMsgDlgType, os::TMsgDlgButtons, int) override {
    shown.emplace_back(text);
    return os::mrYes;
  }
  void showNotice(std::string_view, std::string_view text) override { shown.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, os::TMsgDlgButtons) override {
    shown.emplace_back(text);
    return os::mrYes;
  }
  int messageBox(std::string_view, std::string_view text, int) override {
    shown.emplace_back(text);
    return os::mrYes;
  }
  // Matches any part of a shown text, so a test need not repeat the whole message.
  bool saw(std::string_view fragment) const {
    for (const auto& s : shown)
      if (s.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shown;
};

// Keeps the on/off state but never fires and drops the interval; a test has to call the blink step
// itself.
class FakeTimer : public board::TBlinkTimer {
 public:
  void SetInterval(int) override {}
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};

class FakeImage : public TSnapshotImage {
 public:
  // Turns position and size into edges: left 10 and width 30 give a right edge of 40.
  void SetBounds(int l, int t, int w, int h) override { bounds = {l, t, l + w, t + h}; }
  void SetVisible(bool on) override { visible = on; }
  bool IsVisible() const override { return visible; }
  void SetCursor(int c) override { cursor = c; }
  TBoardBitmap& Bitmap() override { return bitmap; }
  TRect bounds;
  bool visible = false;
  int cursor = 0;
  RecordingBitmap bitmap;
};

class FakeShape : public TSelectionShape {
 public:
  void SetBounds(int l, int t, int w, int h) override { bounds = {l, t, l + w, t + h}; }
  TRect BoundsRect() const override { return bounds; }
  void SetEnabled(bool on) override { enabled = on; }
  void SetStyle(TColor c, TPenStyle p, TBrushStyle b) override { colour = c, pen = p, brush = b; }
  TRect bounds;
  bool enabled = true;
  TColor colour = 0;
  TPenStyle pen = psSolid;
  TBrushStyle brush = bsSolid;
};

/// A scroll box of 800 x 600 pixels without a window; it draws on its canvas.
class FakeScrollBox : public TKtmScrollBox {
 public:
  // Runs while the canvas and timer members still exist, so the board lets go of the box before
  // they are destroyed.
  ~FakeScrollBox() override { board::DetachBoardScrollBox(this); }
  void SetCursor(int c) override { cursor = c; }
  void InvertLine(int, int, int, int) override {}
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  // Differs from the client size of 800 x 600, so a result shows which of the two it was taken
  // from.
  TRect StoredBounds() const override { return {0, 0, 640, 480}; }
  TRect DesktopRect() const override { return {0, 0, 1920, 1080}; }
  TColor Color() const override { return 0xF0F0F0; }
  int Cursor() const override { return cursor; }
  int LabelFontHeight() const override { return -15; }
  // Only counts the requests; nothing is repainted, so a test that needs a drawing calls the
  // drawing code itself.
  void Invalidate() override { ++invalidated; }
  TBoardCanvas* Canvas() override { return &canvas; }
  std::unique_ptr<board::TEntityLabel> CreateLabel(TvnvxEntity& owner) override {
    return std::make_unique<TPlainEntityLabel>(owner);
  }
  std::unique_ptr<TSnapshotImage> CreateSnapshotImage() override { return std::make_unique<FakeImage>(); }
  std::unique_ptr<TSelectionShape> CreateSelectionShape() override { return std::make_unique<FakeShape>(); }
  board::TBlinkTimer& BlinkTimer() override { return timer; }

  int width = 800, height = 600, cursor = 0, invalidated = 0;
  RecordingCanvas canvas;
  FakeTimer timer;
};

/// Every test starts from the board's start state and a recording presenter.
class BoardTest : public ::testing::Test {
 protected:
  // The presenter is in place before the state is cleared, so a message shown during the clearing
  // is recorded too.
  BoardTest() : m_scope(presenter) { board::clearBoardState(); }
  ~BoardTest() override { board::clearBoardState(); }
  RecordingPresenter presenter;

 private:
  // Must stay declared after the presenter: members are built in this order and destroyed in
  // reverse, so the scope ends while the presenter it was given still exists.
  os::ScopedDialogPresenter m_scope;
};

}  // namespace vz::board::testing
