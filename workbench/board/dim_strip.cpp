/*
 * Turns a frame's dimensions into strip cells and paints them. DimParamsTexts flattens each
 * dimension into four consecutive texts, and Build regroups them by position alone, so both must
 * keep the same order and count. Layout places the cells for a width and the current fonts; Height
 * and Draw each call it afresh, so they agree as long as they get the same canvas and width.
 */
#include "workbench/board/dim_strip.h"

#include "workbench/board/dim_entity.h"
#include "workbench/board/model_frame.h"

#include <algorithm>

namespace vz::board {

namespace {

constexpr int kCellGap = 2;  // between cells and around the flow
constexpr int kTextGap = 1;  // between the texts of a cell

// Leaves the canvas at this font height, so whoever draws next has to set the font again, as Draw
// does.
int textWidth(TBoardCanvas& c, const std::string& s, int font) {
  c.Font.Height = font;
  return s.empty() ? 0 : c.TextWidth(s);
}

}  // namespace

// The sign goes on before the cut and counts among the bytes kept: "0.05" becomes "+0.05", while
// "-0.1" stays as it is.
std::string SignedDeviationText(const std::string& dev) {
  std::string s = dev;
  if (!s.empty() && s[0] != '-' && s[0] != '+') s = "+" + s;
  if (s.size() > DIM_STRIP_TEXT_MAX) s.resize(DIM_STRIP_TEXT_MAX);
  return s;
}

std::vector<std::string> DimParamsTexts(const TvnvxSurfs_and_DimsOperFrame& f, std::int32_t& operNum) {
  std::vector<std::string> texts;
  operNum = f.OperNum;
  for (TvnvxEntity* e : f.GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
    const auto* d = static_cast<const TvnvxEntDim*>(e);
    // A dimension without a label still adds an empty name, since a missing text would shift every
    // later group of four.
    texts.push_back(d->IDEdit ? d->IDEdit->Caption() : std::string());
    texts.push_back(d->Nom);
    texts.push_back(SignedDeviationText(d->BO));
    texts.push_back(SignedDeviationText(d->HO));
  }
  return texts;
}

void TDimParamsStrip::Build(std::int32_t operNum, const std::vector<std::string>& texts) {
  Cells.clear();
  // A trailing group of fewer than four texts is dropped: ten texts give two cells.
  for (std::size_t i = 0; i + 3 < texts.size(); i += 4) {
    TDimParamsCell c;
    c.Prefix = texts[i];
    c.Nom = texts[i + 1];
    if (operNum == DRAWING_OPER_NUM) {
      c.Nom = c.Prefix;
      c.PrefixHidden = true;
    } else {
      c.Prefix += ":";
    }
    c.BO = texts[i + 2];
    c.HO = texts[i + 3];
    Cells.push_back(std::move(c));
  }
  Built = true;
}

bool TDimParamsStrip::MouseWheel(bool ctrl, int delta) {
  if (!ctrl || Cells.empty()) return false;
  const int step = delta > 0 ? -1 : (delta < 0 ? 1 : 0);
  // A step past either limit is refused: a big font of 3 cannot shrink and one of 25 cannot grow.
  if ((step == -1 && BigFont < MIN_BIG_FONT + 1) || (step == 1 && BigFont > MAX_BIG_FONT - 1)) return false;
  BigFont += step;
  SmallFont = (BigFont + 1) / 2;
  return step != 0;
}

std::vector<TDimParamsPlace> TDimParamsStrip::Layout(TBoardCanvas& c, int width) const {
  std::vector<TDimParamsPlace> places;
  const int cellH = BigFont + 2 * kCellGap + 2;
  int x = kCellGap, y = kCellGap;
  for (const TDimParamsCell& cell : Cells) {
    const int pw = cell.PrefixHidden ? 0 : textWidth(c, cell.Prefix, BigFont) + kTextGap;
    const int nw = textWidth(c, cell.Nom, BigFont);
    const int dw = std::max(textWidth(c, cell.BO, SmallFont), textWidth(c, cell.HO, SmallFont));
    const int w = pw + nw + kTextGap + dw + 2 * kCellGap;
    // Only a row that already holds a cell wraps, so a cell wider than the strip does not leave an
    // empty row before it. At font 17 a cell is 23 high and rows start at 2, 27, 52.
    if (x > kCellGap && x + w > width) x = kCellGap, y += cellH + kCellGap;
    TDimParamsPlace p;
    p.Cell = {x, y, x + w, y + cellH};
    p.PrefixX = x + kCellGap;
    p.NomX = p.PrefixX + pw;
    p.DevX = p.NomX + nw + kTextGap;
    p.UpperY = y + kCellGap;
    p.LowerY = y + cellH - kCellGap - SmallFont;
    places.push_back(p);
    x += w + kCellGap;
  }
  return places;
}

int TDimParamsStrip::Height(TBoardCanvas& c, int width) const {
  const auto places = Layout(c, width);
  // All cells share one height and rows only go down, so the last cell is the lowest: one row at
  // font 17 needs 25 + 2 = 27.
  return places.empty() ? 0 : places.back().Cell.Bottom + kCellGap;
}

void TDimParamsStrip::Draw(TBoardCanvas& c, int width, int top, bool forPicture) const {
  const auto places = Layout(c, width);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const TDimParamsCell& cell = Cells[i];
    const TDimParamsPlace& p = places[i];
    const int nomY = p.Cell.Top + kCellGap + top;
    if (!forPicture) {
      c.Brush = {CELL_COLOR, bsSolid};
      c.FillRect({p.Cell.Left, p.Cell.Top + top, p.Cell.Right, p.Cell.Bottom + top});
    }
    const auto put = [&](int x, int y, const std::string& s, int font, TColor back, TColor fore) {
      if (s.empty()) return;
      c.Font.Height = font;
      c.Font.Color = forPicture ? PICTURE_TEXT_COLOR : fore;
      c.Brush = forPicture ? TBrush{clWhite, bsClear} : TBrush{back, bsSolid};
      c.TextOut(x, y, s);
    };
    if (!cell.PrefixHidden) put(p.PrefixX, nomY, cell.Prefix, BigFont, PREFIX_BACK, clBlue);
    put(p.NomX, nomY, cell.Nom, BigFont, CELL_COLOR, clBlack);
    put(p.DevX, p.UpperY + top, cell.BO, SmallFont, CELL_COLOR, clBlack);
    put(p.DevX, p.LowerY + top, cell.HO, SmallFont, CELL_COLOR, clBlack);
  }
}

}  // namespace vz::board
