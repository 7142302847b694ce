// The dimension parameter strip as it is drawn: where each text of each
// cell lands, against the cell it belongs to, the other texts and the other
// cells. The places are worked out by hand from the strip's measures: a gap
// of 2 around and between cells, 1 between the texts of a cell, a cell as
// high as the big font plus 6, the small texts one under the other at the
// cell's top and bottom; the canvas gives every character 8 pixels.

#include "workbench/board/dim_strip.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::board {
namespace {

struct Placed {
  int x, y, height;
  std::string text;
  bool operator==(const Placed&) const = default;
};

// A canvas that keeps each text with its place and the font it was drawn in.
class PlacingCanvas : public testing::RecordingCanvas {
 public:
  void TextOut(int x, int y, const std::string& text) override { placed.push_back({x, y, Font.Height, text}); }
  std::vector<Placed> placed;
};

struct Box {
  int left, top, right, bottom;
};

Box boxOf(const Placed& p) { return {p.x, p.y, p.x + 8 * static_cast<int>(p.text.size()), p.y + p.height}; }

bool meet(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const Box& a, const TRect& r) {
  return a.left >= r.Left && a.right <= r.Right && a.top >= r.Top && a.bottom <= r.Bottom;
}

// Two operation cells on a strip 200 wide: the second does not fit beside
// the first and starts the next line. Big font 12, small 6.
//   cell 1 "A1:" "40" "+0.1" "-0.1": prefix 3*8+1 = 25, nominal 16,
//     deviations 32: width 25+16+1+32+4 = 78, at (2,2)-(80,20);
//     prefix x 4, nominal x 29, deviations x 29+16+1 = 46; texts at y 4,
//     the lower deviation at 2+18-2-6 = 12.
//   cell 2 "B22:" "120.5" "+0.25" "-0.125": 33 + 40 + 1 + 48 + 4 = 126;
//     82 + 126 > 200, so at (2,22)-(128,40): prefix 4, nominal 37,
//     deviations 78; y 24, the lower one 32.
TEST(DimStripPlaces, EveryTextInItsCellAndClearOfEveryOther) {
  TDimParamsStrip strip;
  strip.Build(15, {"A1", "40", "+0.1", "-0.1", "B22", "120.5", "+0.25", "-0.125"});
  strip.BigFont = 12;
  strip.SmallFont = 6;
  PlacingCanvas canvas;
  const auto places = strip.Layout(canvas, 200);
  ASSERT_EQ(places.size(), 2u);
  const std::vector<std::vector<int>> cells = {
      {places[0].Cell.Left, places[0].Cell.Top, places[0].Cell.Right, places[0].Cell.Bottom},
      {places[1].Cell.Left, places[1].Cell.Top, places[1].Cell.Right, places[1].Cell.Bottom}};
  EXPECT_EQ(cells, (std::vector<std::vector<int>>{{2, 2, 80, 20}, {2, 22, 128, 40}}));
  EXPECT_EQ(strip.Height(canvas, 200), 42);

  strip.Draw(canvas, 200, 0, true);
  const std::vector<Placed> expected = {
      {4, 4, 12, "A1:"},    {29, 4, 12, "40"},     {46, 4, 6, "+0.1"},    {46, 12, 6, "-0.1"},
      {4, 24, 12, "B22:"}, {37, 24, 12, "120.5"}, {78, 24, 6, "+0.25"}, {78, 32, 6, "-0.125"},
  };
  EXPECT_EQ(canvas.placed, expected);

  // The same checks as relations, the way a reader of the picture sees it:
  // each text inside its own cell, no two texts on one another, no two
  // cells on one another, every cell within the strip's width.
  ASSERT_EQ(canvas.placed.size(), 8u);
  for (std::size_t i = 0; i < canvas.placed.size(); ++i) {
    const Box a = boxOf(canvas.placed[i]);
    EXPECT_TRUE(inside(a, places[i / 4].Cell)) << canvas.placed[i].text;
    for (std::size_t j = i + 1; j < canvas.placed.size(); ++j)
      EXPECT_FALSE(meet(a, boxOf(canvas.placed[j]))) << canvas.placed[i].text << " / " << canvas.placed[j].text;
  }
  const Box c0{places[0].Cell.Left, places[0].Cell.Top, places[0].Cell.Right, places[0].Cell.Bottom};
  const Box c1{places[1].Cell.Left, places[1].Cell.Top, places[1].Cell.Right, places[1].Cell.Bottom};
  EXPECT_FALSE(meet(c0, c1));
  for (const auto& p : places) EXPECT_LE(p.Cell.Right, 200);

  // On a wide strip the second cell stands beside the first, a gap apart,
  // on the same line: (82,2)-(208,20).
  const auto wide = strip.Layout(canvas, 400);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(std::vector<int>({wide[1].Cell.Left, wide[1].Cell.Top, wide[1].Cell.Right, wide[1].Cell.Bottom}),
            std::vector<int>({82, 2, 208, 20}));
  EXPECT_EQ(std::vector<int>({wide[1].PrefixX, wide[1].NomX, wide[1].DevX}), std::vector<int>({84, 117, 158}));
}

// A drawing cell shows no prefix: its name stands where the prefix would,
// the deviations right after it. "D30h7" 40 wide, deviations "+0" and
// "-0.021" 48: width 0+40+1+48+4 = 93; name x 4, deviations x 45.
TEST(DimStripPlaces, ADrawingCellPutsTheNameFirst) {
  TDimParamsStrip strip;
  strip.Build(-1000, {"D30h7", "30", "+0", "-0.021"});
  strip.BigFont = 12;
  strip.SmallFont = 6;
  PlacingCanvas canvas;
  strip.Draw(canvas, 300, 10, true);
  EXPECT_EQ(canvas.placed, (std::vector<Placed>{{4, 14, 12, "D30h7"}, {45, 14, 6, "+0"}, {45, 22, 6, "-0.021"}}));
}

}  // namespace
}  // namespace vz::board
