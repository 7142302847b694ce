/*
 * Draws the dimension scheme of the current direction as fixed-width text lines in the log.
 * DRCHEMA takes the finished surfaces from the vertex list, scales their coordinates to character
 * positions, has SpreadPositions push them apart, builds the header rows once and then refills row
 * A for each dimension. The vertex list must be filled and in ascending coordinate order
 * beforehand, because the spreading compares neighbours only and nothing here sorts.
 */
#include "kernel/graphs/scheme_drawing.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::graphs {

using frame::ErrI;
using frame::FmtValue;

namespace {

constexpr int kRowWidth = 255;
constexpr int kLabelWidth = 9;
constexpr int kNameWidth = 10;
constexpr int kNoColumn = -100;  ///< a surface that is not among the finished ones
constexpr int kTitleTechnology = 6664;
constexpr int kTitleDesign = 6667;
constexpr int kFormatGroup = 3;
constexpr float kNoAllowance = 1e-6f;

// Code page 866 bytes of the drawing characters.
constexpr char kVertical = '\xB3';    // │
constexpr char kHorizontal = '\xC4';  // ─
constexpr char kBaseRight = '\xC3';   // ├
constexpr char kBaseLeft = '\xB4';    // ┤
constexpr char kLayerLeft = '\xDD';   // ▌ the removed layer lay at smaller coordinates
constexpr char kLayerRight = '\xDE';  // ▐

int rounded(float p) { return static_cast<int>(std::lround(p)); }

void debugPositions(const std::vector<float>& pos, const char* descriptor) {
  if (!frame::DebugSwitch) return;
  for (std::size_t i = 0; i < pos.size(); i += 20) {
    frame::FmtValues v;
    for (std::size_t k = i; k < std::min(pos.size(), i + 20); ++k) v.push_back(FmtValue::R(pos[k]));
    std::string format = "(1x,20";
    format += descriptor;
    format += ")";
    frame::writeDebugLine(frame::formatLine(format, v));
  }
}

// Rows A, B and C are whole lines including the label field, while D, E and F hold only the W
// drawing cells and need field() before they are written. Position 1 is therefore index 9 in A but
// index 0 in D.
struct Drawing {
  int NSTR = 0;
  int W = 0;
  std::vector<int> surf;
  std::vector<int> column;  ///< rounded drawing position of each finished surface
  std::string A, B, C, D, E, F;

  /// Drawing position p of a whole line (rows A, B, C).
  static std::size_t lineAt(int p) { return frame::toSize(kLabelWidth + p - 1); }
  /// Drawing position p of a header row (rows D, E, F).
  static std::size_t cellAt(int p) { return frame::toSize(p - 1); }
  void put(std::string& row, std::size_t at, char c) const {
    if (at < row.size()) row[at] = c;
  }
  int columnOf(int s) const {
    for (std::size_t k = 0; k < surf.size(); ++k)
      if (surf[k] == s) return column[k];
    return kNoColumn;
  }
  void line(const std::string& text) const {
    std::string format = "(1x,A" + frame::editInteger(NSTR, 3) + ")";
    // Blank-padded to the full width: a shorter text would stand right-aligned in its field.
    frame::writeLogLine(frame::formatLine(format, {FmtValue::A(frame::fitWidth(text, frame::toSize(NSTR)))}));
  }
  std::string field(const std::string& row) const { return std::string(kLabelWidth, ' ') + row; }
  void header() const {
    line(field(D));
    line(field(E));
    line(B);
    line(C);
    line(field(F));
  }
  /// Row A for one dimension: the verticals, the arrow and its base mark.
  void arrow(int pH, int pK) {
    // Starting from blanks wipes the arrow and labels of the dimension before, so label() must
    // come after arrow().
    A.assign(kRowWidth, ' ');
    for (int p = 1; p <= W; ++p) A[lineAt(p)] = D[cellAt(p)];
    if (pH == kNoColumn || pK == kNoColumn) return;  // nothing to point at: the verticals alone
    // For pH 3 and pK 8 the dashes fill 4 to 7, the head replaces the one at 7 and the base mark
    // replaces the vertical at 3. The spreading leaves positions at least two apart, so head and
    // base mark get separate cells.
    for (int p = std::min(pH, pK) + 1; p < std::max(pH, pK); ++p) put(A, lineAt(p), kHorizontal);
    if (pK > pH) {
      put(A, lineAt(pK - 1), '>');
      put(A, lineAt(pH), kBaseRight);
    } else {
      put(A, lineAt(pK + 1), '<');
      put(A, lineAt(pH), kBaseLeft);
    }
  }
  void label(const std::string& left, const std::string& right) {
    A.replace(0, frame::toSize(kLabelWidth), frame::fitWidth(left, kLabelWidth));
    A.replace(frame::toSize(NSTR - kNameWidth), frame::toSize(kNameWidth), frame::fitWidth(right, kNameWidth));
  }
};

/// The finished surfaces in vertex order with their drawing positions 1..W.
std::vector<float> finishedPositions(Drawing& d) {
  std::vector<float> x;
  for (int v = 1; v <= NV; ++v) {
    if (ET(v) != 0) continue;
    d.surf.push_back(NPOV(v));
    x.push_back(X(v));
  }
  std::vector<float> pos(x.size(), 1.0f);
  if (x.empty()) return pos;
  const float xmin = *std::min_element(x.begin(), x.end());
  const float xmax = *std::max_element(x.begin(), x.end());
  if (xmax - xmin <= 0.0f) {
    // One place for all: the spreading lays them side by side from the left.
    if (frame::DebugSwitch) frame::writeDebugLine(" DRCHEMA: all finished surfaces at one coordinate");
    return pos;
  }
  // The smallest coordinate lands on 1 and the largest on W: with W 101, coordinates 0, 25 and 100
  // give 1, 26 and 101.
  for (std::size_t k = 0; k < x.size(); ++k)
    pos[k] = (x[k] - xmin) * static_cast<float>(d.W - 1) / (xmax - xmin) + 1.0f;
  return pos;
}

void headerRows(Drawing& d) {
  d.B.assign(kRowWidth, ' ');
  d.C.assign(kRowWidth, ' ');
  d.D.assign(frame::toSize(d.W), ' ');
  // Copied while D is still blank; the loop then fills the three rows differently.
  d.E = d.F = d.D;
  const std::string numberFormat = "(I" + frame::editInteger(4, 2) + ")";
  for (std::size_t k = 0; k < d.surf.size(); ++k) {
    const int p = d.column[k];
    if (p < 1 || p > d.W) continue;
    d.D[Drawing::cellAt(p)] = kVertical;
    const std::string number = frame::formatLine(numberFormat, {FmtValue::I(d.surf[k])});
    const bool odd = k % 2 == 0;
    std::string& row = odd ? d.B : d.C;
    // The number takes four cells and ends at its vertical's position, while verticals may be only
    // two apart. Using rows B and C in turn gives it room: positions 1 and 5 in B take indexes 6
    // to 9 and 10 to 13.
    row.replace(Drawing::lineAt(p) - 3, 4, frame::fitWidth(number, 4));
    (odd ? d.E : d.F)[Drawing::cellAt(p)] = kVertical;
  }
}

}  // namespace

// The first pass moves each position that is too close to its left neighbour to the right; a
// second one from the right end pushes back if the last went too far. With lower 1 and gap 1,
// positions 1, 1 and 1.4 become 1, 3 and 5.
bool SpreadPositions(std::vector<float>& pos, int upper, int lower, int gap) {
  const int n = static_cast<int>(pos.size());
  if (n == 0) return true;
  // Three positions with gap 1 need a distance of 4, so upper 4 with lower 1 is refused and the
  // positions stay untouched.
  if (upper - lower < (gap + 1) * (n - 1)) return false;
  const int shift = rounded(pos.front()) - lower;
  if (shift != 0)
    for (float& p : pos) p -= static_cast<float>(shift);
  int prev = lower - 1 - gap;
  for (float& p : pos) {
    if (rounded(p) <= prev + gap) p = static_cast<float>(prev + gap + 1);
    prev = rounded(p);
  }
  debugPositions(pos, "F5.1");
  // The last position may stand up to gap beyond upper before this pass starts. With upper 10 and
  // gap 1, positions 1, 11 and 13 become 1, 8 and 10.
  if (rounded(pos.back()) >= upper + gap + 1) {
    prev = upper + gap + 1;
    for (auto it = pos.rbegin(); it != pos.rend(); ++it) {
      if (rounded(*it) >= prev - gap) *it = static_cast<float>(prev - gap - 1);
      prev = rounded(*it);
    }
  }
  debugPositions(pos, "F5.1");
  return rounded(pos.front()) >= lower;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void DRCHEMA(int NSTR, int blockLength) {
  Drawing d;
  // The lower limit of 20 leaves one drawing cell, and the upper one keeps the label fields inside
  // row A; 120 gives W 101.
  d.NSTR = std::clamp(NSTR, kLabelWidth + kNameWidth + 1, kRowWidth);
  d.W = d.NSTR - kLabelWidth - kNameWidth;
  for (const std::string& l : frame::FOUT_Records(kFormatGroup, kTitleTechnology, {})) frame::writeLogLine(l);
  frame::PrintTextDrawMark(-1);
  std::vector<float> pos = finishedPositions(d);
  debugPositions(pos, "F4.1");
  // W - 1 is passed because the last position may stand gap beyond upper, which is W here.
  if (!SpreadPositions(pos, d.W - 1, 1, 1)) {
    frame::ERROUT("W301");
    return;
  }
  debugPositions(pos, "F4.1");
  for (float p : pos) d.column.push_back(rounded(p));
  headerRows(d);
  d.A.assign(kRowWidth, ' ');
  d.header();

  // The technological dimensions.
  const input::TtrDims& t = input::TTR_DIMS;
  const std::span<const int> ZL = input::SurfList15.head(input::IL);
  int lines = 0;
  for (int i = 1; i <= t.NTTR; ++i) {
    if (t.TH(i) == t.TK(i)) {
      frame::ERROUT("W252", {ErrI(1, t.TH(i)), ErrI(2, t.TK(i)), ErrI(3, t.NOP(i))});
      return;
    }
    const int pH = d.columnOf(t.TH(i)), pK = d.columnOf(t.TK(i));
    d.arrow(pH, pK);
    // Must follow arrow(), since the mark replaces the vertical of the machined surface. The range
    // test also turns away kNoColumn.
    if (t.Z(i) >= kNoAllowance && pK >= 1 && pK <= d.W) {
      const bool smaller = std::find(ZL.begin(), ZL.end(), t.TK(i)) != ZL.end();
      d.put(d.A, Drawing::lineAt(pK), smaller ? kLayerLeft : kLayerRight);
    }
    std::string left;
    // The operation is named only on the first of successive dimensions that share it. Converting
    // to code page 866 first makes each letter one byte, so the text fits the nine-character
    // label.
    if (i == 1 || t.NOP(i) != t.NOP(i - 1)) left = frame::utf8To866(" оп.") + frame::editInteger(t.NOP(i), 3) + "  ";
    d.label(left, " " + frame::fitWidth(input::MakeDimName(i, t.KPR(i), t.TH(i), t.TK(i)), 4));
    d.line(d.A);
    // A blockLength of zero or less never matches, so the header is then not repeated.
    if (++lines == blockLength) {
      lines = 0;
      d.A.assign(kRowWidth, ' ');
      d.header();
    }
  }

  // The design dimensions.
  for (const std::string& l : frame::FOUT_Records(kFormatGroup, kTitleDesign, {})) frame::writeLogLine(l);
  d.A.assign(kRowWidth, ' ');
  d.header();
  const input::TkrDims& k = input::TKR_DIMS;
  for (int j = 1; j <= k.Ik; ++j) {
    d.arrow(d.columnOf(k.KH(j)), d.columnOf(k.KK(j)));
    // The arrow already shows the direction, so the sign is dropped. Keeping nine of the ten
    // characters cuts the third decimal without rounding: 12.345 stands as 12.34.
    const std::string nominal = frame::formatLine("(f10.3)", {FmtValue::R(std::fabs(k.P(j)))});
    d.label("", nominal.substr(0, 9) + " ");
    d.line(d.A);
  }

  // The closing block: the surface numbers again below the scheme.
  d.A.assign(kRowWidth, ' ');
  d.line(d.field(d.E));
  d.line(d.B);
  d.line(d.C);
  d.line(d.field(d.F));
  d.line(d.field(d.D));
  frame::PrintTextDrawMark(0);
}
#pragma GCC diagnostic pop

}  // namespace vz::kernel::graphs
