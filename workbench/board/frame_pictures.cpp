#include "workbench/board/frame_pictures.h"

#include "workbench/board/board_state.h"
#include "workbench/board/geom.h"
#include "workbench/os/log.h"

#include <cctype>

namespace vz::board {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A scale factor of 0 or 1 leaves the frame's own scale.
bool rescales(float f) { return f != 0.0f && !SameFloatValue(f, 1.0f, 0.0f); }

}  // namespace

bool WriteFramePicture(TvnvxEntityOperFrame& frame, const std::string& fileName, const std::string& title, int width,
                       int height, int extraHeight, float scaleFactor, TPictureBitmap& bmp) {
  bmp.SetSize(width, height + extraHeight);
  TBoardCanvas& c = bmp.Canvas();
  c.Brush = {clWhite, bsSolid};
  c.FillRect({0, 0, bmp.Width(), bmp.Height()});
  TBoardCanvas* previous = RedirectBoardCanvas(&c);
  const bool savedVisible = frame.FrameVisible;
  const float savedScale = frame.Scale;
  if (rescales(scaleFactor)) {
    frame.SetScale(frame.Scale * scaleFactor);
    frame.RecalcFrameBounds();
  }
  frame.FrameVisible = true;
  frame.DrawAllEntities();
  if (!title.empty()) {
    c.Font.Height = 0;
    const int w = c.TextWidth(title + "z");
    c.Brush = {PICTURE_TITLE_BACK, bsSolid};
    c.Font.Color = PICTURE_TITLE_COLOR;
    c.TextOut(width - w, 1, title);
  }
  if (boardState().KTM_PictureHook) boardState().KTM_PictureHook(bmp, {0, -bmp.Height()});
  os::logLine(PICTURE_SAVE_LOG + fileName);
  const bool written = bmp.SaveToPNG(fileName);
  RestoreBoardCanvas(previous);
  frame.SetScale(savedScale);
  if (scaleFactor != 0.0f) frame.RecalcFrameBounds();
  frame.FrameVisible = savedVisible;
  return written;
}

TPictureList WriteAllFramePictures(TKtmWindow& window, const std::string& stem, int width, int height, int extraHeight,
                                   float scaleFactor) {
  TPictureList list;
  if (!window.KTM_Model) return list;
  std::unique_ptr<TPictureBitmap> bmp = window.CreatePicture();
  TvnvxSurfs_and_DimsOperFramesKTM& board = *window.KTM_Model;
  for (int i = 0; i < board.FrameCount(); ++i) {
    window.SetOperIndex(i);
    TvnvxSurfs_and_DimsOperFrame* f = board.ModelFrame(i);
    if (!f) continue;
    const std::string file = stem + lower(f->GetOperFileNameTail() + ".PNG");
    const std::string title = f->GetOperAlias();
    const bool ok = bmp && WriteFramePicture(*f, file, title, width, height, extraHeight, scaleFactor, *bmp);
    list.emplace_back(ok ? title : std::string(PICTURE_ERROR_NAME), file);
  }
  return list;
}

}  // namespace vz::board
