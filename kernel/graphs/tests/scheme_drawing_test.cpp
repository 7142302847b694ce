/*
 * Draws dimension schemes with DRCHEMA and reads the picture back from the report log. Helpers
 * fill the global surface, technology and design tables, which must be in place before the
 * drawing; drawn() then picks the scheme lines out of the log, where the tests look for base
 * marks, arrow heads, labels, widths and messages. The text is compared in code page 866, where a
 * character takes one byte, so string sizes and positions are columns. The last test calls
 * SpreadPositions directly and needs no tables.
 */
#include "kernel/graphs/scheme_drawing.h"

#include "graphs_fixture.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vz::kernel::graphs {
namespace {

const std::string kBaseRight = frame::utf8To866("├");
const std::string kBaseLeft = frame::utf8To866("┤");
const std::string kVertical = frame::utf8To866("│");

class SchemeDrawing : public GraphsTest {
 protected:
  /// Finished surfaces (number, coordinate), vertex order.
  void surfaces(const std::vector<std::pair<int, float>>& s) {
    NV = static_cast<int>(s.size());
    for (int v = 1; v <= NV; ++v) {
      NPOV(v) = s[static_cast<std::size_t>(v - 1)].first;
      X(v) = s[static_cast<std::size_t>(v - 1)].second;
      ET(v) = 0;
    }
  }
  /// Technological dimensions (operation, base, machined surface, allowance).
  void technology(const std::vector<std::vector<int>>& d) {
    input::TtrDims& t = input::TTR_DIMS;
    t.NTTR = static_cast<int>(d.size());
    for (int i = 1; i <= t.NTTR; ++i) {
      const auto& r = d[static_cast<std::size_t>(i - 1)];
      t.NOP(i) = r[0], t.TH(i) = r[1], t.TK(i) = r[2], t.Z(i) = static_cast<float>(r[3]) * 0.1f;
      t.KPR(i) = 1.0f;
    }
  }
  void design(const std::vector<std::vector<int>>& d) {
    input::TkrDims& k = input::TKR_DIMS;
    k.Ik = static_cast<int>(d.size());
    for (int j = 1; j <= k.Ik; ++j) {
      k.KH(j) = d[static_cast<std::size_t>(j - 1)][0];
      k.KK(j) = d[static_cast<std::size_t>(j - 1)][1];
      k.P(j) = static_cast<float>(d[static_cast<std::size_t>(j - 1)][2]);
    }
  }
  /// The report lines between the marks.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : log) {
      // The mark lines themselves are dropped, and text outside them, such as the title, is left
      // out.
      if (l.rfind(" $-1", 0) == 0) in = true;
      else if (l.rfind(" @0", 0) == 0) in = false;
      else if (in) out.push_back(l);
    }
    return out;
  }
  static int count(const std::string& line, const std::string& what) {
    int n = 0;
    for (std::size_t at = line.find(what); at != std::string::npos; at = line.find(what, at + 1)) ++n;
    return n;
  }
  // Four surfaces at 0, 20, 50 and 100, with two dimensions in each of operations 5 and 10: 1 to 4
  // and 2 to 3 run towards larger coordinates, 4 to 2 and 4 to 3 run back. A test may replace one
  // of the tables afterwards.
  void shaft() {
    surfaces({{1, 0.0f}, {2, 20.0f}, {3, 50.0f}, {4, 100.0f}});
    technology({{5, 1, 4, 1}, {5, 4, 2, 1}, {10, 2, 3, 0}, {10, 4, 3, 1}});
    design({{1, 2, 20}, {1, 3, 50}, {1, 4, 100}});
    // The earlier states of surface 2 lay at smaller coordinates.
    input::IL = 1;
    input::SurfList15(1) = 2;
  }
};

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SchemeDrawing, ArrowsBaseMarksAndOperationLabels) {
  shaft();
  DRCHEMA(132, 30);
  const std::vector<std::string> lines = drawn();
  // Title before the mark; header 5, 4 technological lines, second title,
  // header 5, 3 design lines, closing block 5.
  int rightward = 0, leftward = 0, op = 0;
  for (const std::string& l : lines) {
    // An arrow covers the verticals it passes, so a line left with fewer than four marks is not
    // measured here.
    if (l.size() > 9 && count(l, kVertical) + count(l, kBaseRight) + count(l, kBaseLeft) >= 4) {
      EXPECT_EQ(l.size(), 133u) << l;  // one blank margin and 132 characters
    }
    rightward += count(l, kBaseRight);
    leftward += count(l, kBaseLeft);
    op += count(l, frame::utf8To866(" оп."));
  }
  // Rightward: 1 -> 4, 2 -> 3 and the three design dimensions from 1.
  EXPECT_EQ(rightward, 5);
  EXPECT_EQ(leftward, 2);
  EXPECT_EQ(op, 2);  // once per operation
  const auto first = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find(frame::utf8To866(" оп.  5")) == 1; });
  ASSERT_NE(first, lines.end());
  // The arrow ends next to the machined surface, which shows the side of its removed layer.
  EXPECT_NE(first->find(">" + frame::utf8To866("▐")), std::string::npos);
  const auto design = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("20.00 ") != std::string::npos; });
  ASSERT_NE(design, lines.end());
  EXPECT_NE(design->find(kBaseRight), std::string::npos);
  EXPECT_NE(design->find(">" + kVertical), std::string::npos);
  // Index 6 is the second technological line, 4 -> 2, after five header lines and 1 -> 4. Its head
  // points left at surface 2, whose earlier states lie at smaller coordinates, so the left half
  // block must stand before it.
  EXPECT_EQ(count(lines[6], frame::utf8To866("▐<")), 0);
  EXPECT_EQ(count(lines[6], frame::utf8To866("▌<")), 1);
  EXPECT_FALSE(issued("W252"));
}
#pragma GCC diagnostic pop

// An arrow is one unbroken line from its base mark to its head: the
// verticals of the surfaces it passes are covered by it.
TEST_F(SchemeDrawing, ArrowsAreUnbrokenLinesFromTheBaseMarkToTheHead) {
  shaft();
  DRCHEMA(132, 30);
  const std::string horizontal = frame::utf8To866("─");
  int rightward = 0, leftward = 0;
  for (const std::string& l : drawn()) {
    const std::size_t right = l.find(kBaseRight);
    if (right != std::string::npos && l.find('>', right) != std::string::npos) {
      const std::size_t from = right + kBaseRight.size(), head = l.find('>', right);
      // At least one horizontal must stand between mark and head, otherwise the comparison below
      // would pass on empty text.
      ASSERT_GT(head, from) << l;
      EXPECT_EQ(l.substr(from, head - from), std::string(head - from, horizontal[0])) << l;
      ++rightward;
    }
    const std::size_t left = l.find(kBaseLeft);
    if (left != std::string::npos && l.rfind('<', left) != std::string::npos) {
      const std::size_t head = l.rfind('<', left);
      ASSERT_GT(left, head + 1) << l;
      EXPECT_EQ(l.substr(head + 1, left - head - 1), std::string(left - head - 1, horizontal[0])) << l;
      ++leftward;
    }
  }
  // Rightward: 1 -> 4, 2 -> 3 and the three design dimensions; leftward 4 -> 2, 4 -> 3.
  EXPECT_EQ(rightward, 5);
  EXPECT_EQ(leftward, 2);
}

TEST_F(SchemeDrawing, HeaderRepeatsAfterTheBlock) {
  surfaces({{1, 0.0f}, {2, 50.0f}});
  std::vector<std::vector<int>> dims;
  dims.reserve(31);
  for (int i = 0; i < 31; ++i) dims.push_back({5 + i, 1, 2, 0});
  technology(dims);
  design({{1, 2, 50}});
  DRCHEMA(132, 30);
  const std::vector<std::string> lines = drawn();
  // Header, 30 lines, header, line 31.
  ASSERT_GT(lines.size(), 42u);
  EXPECT_EQ(lines[35], lines[0]);
  EXPECT_NE(lines[36 + 4].find(frame::utf8To866(" оп. 35")), std::string::npos);
}

TEST_F(SchemeDrawing, WideSchemesTakeTheirWidth) {
  shaft();
  DRCHEMA(2 * 60 + 21, 30);
  for (const std::string& l : drawn()) EXPECT_LE(l.size(), 142u);
  EXPECT_EQ(drawn()[0].size(), 142u);
}

TEST_F(SchemeDrawing, DimensionFromASurfaceToItselfStopsTheDrawing) {
  shaft();
  // Replaces the dimensions of shaft(); the second one runs from surface 3 to itself, with an
  // ordinary one behind it.
  technology({{5, 1, 4, 1}, {10, 3, 3, 0}, {15, 2, 3, 0}});
  DRCHEMA(132, 30);
  EXPECT_TRUE(issued("W252"));
  const std::vector<std::string> lines = drawn();
  const auto w =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" W252", 0) == 0; });
  EXPECT_EQ(w - lines.begin(), 5 + 1);  // the header and one line before the message; nothing after it
}

TEST_F(SchemeDrawing, SurfacesThatCannotFit) {
  std::vector<std::pair<int, float>> s;
  // Even with a single free column between neighbours, 80 marks need 80 + 79 = 159 columns, more
  // than the 132 given.
  for (int i = 1; i <= 80; ++i) s.push_back({i, static_cast<float>(i)});
  surfaces(s);
  technology({{5, 1, 2, 0}});
  DRCHEMA(132, 30);
  EXPECT_TRUE(issued("W301"));
}

TEST_F(SchemeDrawing, AllSurfacesAtOneCoordinateAreLaidSideBySide) {
  // The coordinates span 0, so scaling by the span cannot place the surfaces; they must still show
  // as three separate verticals in the first header line.
  surfaces({{1, 10.0f}, {2, 10.0f}, {3, 10.0f}});
  technology({{5, 1, 3, 0}});
  design({});
  DRCHEMA(132, 30);
  EXPECT_FALSE(issued("W301"));
  EXPECT_EQ(count(drawn()[0], kVertical), 3);
}

TEST(SpreadPositions, PushesNeighboursApartAndBackFromTheEnd) {
  std::vector<float> p{1.0f, 1.2f, 1.4f, 10.0f};
  // Neighbours must lie 2 apart: 1.2 moves to 3 and 1.4 to 5, while 10 is far enough off to stay.
  EXPECT_TRUE(SpreadPositions(p, 20, 1, 1));
  EXPECT_EQ(p, (std::vector<float>{1.0f, 3.0f, 5.0f, 10.0f}));
  std::vector<float> q{1.0f, 19.0f, 19.3f, 19.6f};
  // Pushing right alone would give 19, 21 and 23; the last is held at 20 and the others go back to
  // 18 and 16.
  EXPECT_TRUE(SpreadPositions(q, 20, 1, 1));
  EXPECT_EQ(q, (std::vector<float>{1.0f, 16.0f, 18.0f, 20.0f}));
  std::vector<float> r{3.0f, 4.0f};
  EXPECT_TRUE(SpreadPositions(r, 20, 1, 1));
  EXPECT_EQ(r, (std::vector<float>{1.0f, 3.0f}));
  // Eleven positions at a step of 2 reach from 1 to 21, one past the limit of 20.
  std::vector<float> tooMany(11, 1.0f);
  EXPECT_FALSE(SpreadPositions(tooMany, 20, 1, 1));
}

}  // namespace
}  // namespace vz::kernel::graphs
