/*
 * Tests the surface list from its sort keys and segment helpers up to the written text file, which
 * is read back and checked. The fixture fills the tables of named surfaces, operations and
 * machined surfaces, then run() calls the generator before the writer. The file starts with a
 * block for the whole part, followed by one block per operation in order of absolute number. A
 * surface joins the operation blocks from its first naming on, a coated base only once its layer
 * does, and its attribute tells whether that operation machines it.
 */
#include "kernel/contour/surface_list_file.h"

#include "kernel/contour/operation_lists.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/input/drawing_tables.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

TEST(SurfaceListKeys, ConeEndsSortTogetherOthersKeepTheirPlace) {
  // A cone end sorts by cone * 1000 + end: 1040 is end 1 of cone 40 and gives 40001, 2040 gives
  // 40002. Numbers outside the cone range return the first argument, their place in the list.
  EXPECT_EQ(ConeSurfSortKey(5, 1040), 40001);
  EXPECT_EQ(ConeSurfSortKey(5, 2040), 40002);
  EXPECT_EQ(ConeSurfSortKey(5, 40), 5);
  EXPECT_EQ(ConeSurfSortKey(7, 999), 7);
  EXPECT_EQ(ConeSurfSortKey(7, 3000), 7);
  // The 32-bit key of the last cone does not wrap.
  EXPECT_EQ(ConeSurfSortKey(1, 2999), 999002);

  std::vector<std::int16_t> a{3, -2, 2, -1, 3};
  // SortI2 compares signed values, whereas bublesort below compares magnitudes: -1 comes first,
  // and -2 stays ahead of 2 as in the input.
  SortI2(a, 5);
  EXPECT_EQ(a, (std::vector<std::int16_t>{-2, -1, 2, 3, 3}));
  std::vector<std::int16_t> b{3, -2, 2, -1};
  bublesort(b, 4);
  EXPECT_EQ(b, (std::vector<std::int16_t>{-1, -2, 2, 3}));
}

TEST(SurfaceListSegments, OverlapOnASharedLine) {
  struct Case {
    float a[4], b[4];
    int expected;
  };
  // Two segments overlap when they share an x or a y and their ranges on the other axis meet,
  // touching included. In the last case the second segment is horizontal; its start on the shared
  // x is enough, as its y of 2 lies within 0 to 10.
  const Case cases[] = {
      {{5, 0, 5, 10}, {5, 8, 5, 20}, 1},         // one x, the ranges overlap
      {{5, 0, 5, 10}, {5, 20, 5, 10}, 1},        // touching at the end, reversed
      {{5, 0, 5, 10}, {5, 11, 5, 20}, 0},        // one x, apart
      {{0, 3, 10, 3}, {4, 3, 6, 3}, 1},          // one y, inside
      {{0, 3, 10, 3}, {-5, 3, -1, 3}, 0},        // one y, apart
      {{0, 3, 10, 3}, {1, 4, 2, 4}, 0},          // neither shared
      {{5, 0, 5, 10}, {5.000001f, 2, 9, 2}, 1},  // within 1e-5 of one x
  };
  for (const auto& c : cases)
    EXPECT_EQ(SegmentsOverlapOnAxis(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.expected)
        << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
}

TEST(SurfaceListSegments, AttributeBitsCombine) {
  // The results come back in three shared variables, so each call overwrites the last. 25 is 16 +
  // 8 + 1 and 257 is 256 + 1: they share 1, their union is 281 and their difference 280.
  AttrBitCombine(25, 257);
  EXPECT_EQ(iAND, 1);
  EXPECT_EQ(iOR, 281);
  EXPECT_EQ(iEOR, 280);
  AttrBitCombine(-1, 8);  // sign-extended 16-bit values
  EXPECT_EQ(iAND, 8);
  EXPECT_EQ(iOR, -1);
  EXPECT_EQ(iEOR, -9);
  clearSurfaceListTables();
  EXPECT_EQ(iOR, 0);
}

TEST(SurfaceListSegments, JunctionPatternsAreThreeByThreeBlocks) {
  SetJunctionPatternTables();
  int filled = 0;
  for (int k = 0; k < kJunctionPatternCount; ++k) {
    const std::string& p = JunctionPatterns[static_cast<std::size_t>(k)];
    // Unused slots are empty and skipped; the count of filled ones keeps the loop from passing on
    // an empty table.
    if (p.empty()) continue;
    ++filled;
    EXPECT_EQ(p.size(), 9u) << p;
    // The nine characters are three rows of three, so index 4 is the centre.
    EXPECT_EQ(p[4], '+') << p;
    EXPECT_EQ(JunctionReplacements[static_cast<std::size_t>(k)].size(), 1u);
  }
  EXPECT_GT(filled, 0);
  EXPECT_EQ(JunctionPatterns[0], "?|?-+-?|?");
  EXPECT_EQ(JunctionReplacements[0], "\xC5");  // the cross of code page 866
  clearSurfaceListTables();
  EXPECT_TRUE(JunctionPatterns[0].empty());
}

class SurfaceListFile : public ContourTest {
 protected:
  void TearDown() override {
    // These counts belong to the input tables; left at 1, they would give surfaces 2 and 4 layers
    // in a later test.
    input::XTOCount = 0;
    input::COATCount = 0;
    ContourTest::TearDown();
  }
  // A technological surface s first named at operation nop.
  void named(std::initializer_list<std::pair<int, int>> list) {
    for (const auto& [s, nop] : list) {
      ++ListTSize;
      surfListT(ListTSize) = static_cast<std::int16_t>(s);
      nopListT(ListTSize) = static_cast<std::int16_t>(nop);
    }
  }
  void operations(std::initializer_list<int> ops) {
    for (int op : ops) operationSeq(++operationSeqSize) = static_cast<std::int16_t>(op);
  }
  // Fills two of the parallel machining lists under one index; surfMachinigListNR is left as it
  // was.
  void machined(int op, int s) {
    ++nopMachinigListSize;
    nopMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(op);
    SurfMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(s);
  }
  void run() {
    NOTcontourGenerate_CTR_NO_COORD(false);
    WriteNOTContourSurfsToFile(false);
  }

  struct Line {
    // Positions used by the tests: 0 surface, 1 direction code, 3 kind, 4 attribute, 7 to 10
    // coordinates.
    std::vector<double> v;
  };
  struct Block {
    double maxX, maxY;
    int oper;
    std::vector<Line> lines;
  };
  // The file read back as blocks, checking each header's count.
  std::vector<Block> blocks() const {
    std::ifstream in(frame::WorkDir + kNotContourFileName);
    EXPECT_TRUE(in.good());
    std::vector<Block> r;
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream is(text);
      std::vector<double> v;
      for (double x; is >> x;) v.push_back(x);
      // The number of columns alone tells a header, with four, from a surface line, with eleven.
      if (v.size() == 4) {
        r.push_back(Block{v[0], v[1], static_cast<int>(v[2]), {}});
        continue;
      }
      EXPECT_EQ(v.size(), 11u) << text;
      // A surface line ahead of any header has no block to join, and back() on an empty vector is
      // undefined, so reading stops.
      if (r.empty()) return r;
      r.back().lines.push_back(Line{v});
    }
    return r;
  }
  static std::vector<int> surfaces(const Block& b) {
    std::vector<int> r;
    for (const auto& l : b.lines) r.push_back(static_cast<int>(l.v[0]));
    return r;
  }
  static int attrOf(const Block& b, int s) {
    for (const auto& l : b.lines)
      if (static_cast<int>(l.v[0]) == s) return static_cast<int>(l.v[4]);
    // -1 means that the block does not list the surface.
    return -1;
  }
};

TEST_F(SurfaceListFile, ConeEndsComeTogetherAndThePartBlockCarriesCoordinates) {
  definePart({{10, 1, 5.0f, kLeftFace},
              {7, 1, 30.0f, kRightFace},
              {1001, 2, 12.5f, 3},
              {1003, 2, 14.0f, 3},
              {2003, 2, 16.0f, 3}});
  dirBySurfSource = [](int s) { return s < 1000 ? 0 : 2; };
  named({{10, 0}, {1003, 5}, {7, 0}, {2003, 10}, {1001, 5}});
  operations({0});
  run();
  // Surfaces 10 and 7 sort by their places, first and third; 1001, 1003 and 2003 get the keys
  // 1001, 3001 and 3002. The operations must move with their surfaces.
  const std::vector<std::int16_t> order{10, 7, 1001, 1003, 2003};
  const std::vector<std::int16_t> nops{0, 0, 5, 5, 10};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(surfListT(i), order[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(nopListT(i), nops[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(surfSeq(i).sID, order[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_EQ(surfSeqSize, 5);

  const auto b = blocks();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].maxX, -11111.0);
  EXPECT_EQ(b[0].maxY, -11111.0);
  // -1000 stands in the header of the part block, where the other blocks have their operation.
  EXPECT_EQ(b[0].oper, -1000);
  EXPECT_EQ(surfaces(b[0]), (std::vector<int>{10, 7, 1001, 1003, 2003}));
  const Line& cone = b[0].lines[3];  // the cone surface 1003
  EXPECT_EQ(cone.v[1], 2);           // the drawing's direction code as it stands
  EXPECT_EQ(cone.v[2], -11111);
  EXPECT_EQ(cone.v[3], 3);    // kind
  EXPECT_EQ(cone.v[4], 257);  // listed + cone side
  // The surface has a single size, 14.0, which fills all four coordinates.
  for (int q = 7; q < 11; ++q) EXPECT_FLOAT_EQ(static_cast<float>(cone.v[static_cast<std::size_t>(q)]), 14.0f);
  EXPECT_EQ(b[0].lines[0].v[4], 1);
  EXPECT_EQ(b[0].lines[0].v[1], 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SurfaceListFile, OperationBlocksInOrderWithTheirMachinedSurfaces) {
  definePart({{1, 1, 0.0f, kLeftFace}, {5, 1, 120.0f, kRightFace}, {3, 1, 40.0f, kRightFace}, {6, 2, 0.0f, kAxis}});
  dirBySurfSource = [](int s) { return s == 9 ? frame::NO_VALUE : 0; };
  named({{1, -10}, {5, -10}, {6, -10}, {3, 40}});
  operations({30, -10, 20, 40});
  machined(-10, 1);  // the first operation of the sequence never marks
  machined(20, 5);
  machined(20, 6);  // an axis is never drawn machined
  machined(30, 1);
  machined(40, 3);
  run();
  const auto b = blocks();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1].oper, -10);  // a control-card operation keeps its sign
  EXPECT_EQ(b[2].oper, 20);
  EXPECT_EQ(b[3].oper, 30);
  EXPECT_EQ(b[4].oper, 40);
  EXPECT_EQ(surfaces(b[1]), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(attrOf(b[1], 1), 1);
  // 25 is 1 + 8 + 16. The mark belongs to one block: surface 1 is still 1 at operation 20 and
  // turns 25 at operation 30, which machines it.
  EXPECT_EQ(attrOf(b[2], 5), 25);
  EXPECT_EQ(attrOf(b[2], 6), 1);
  EXPECT_EQ(attrOf(b[2], 1), 1);
  EXPECT_EQ(attrOf(b[3], 1), 25);
  // Surface 3 exists from operation 40 on (|op| against its first naming).
  EXPECT_EQ(surfaces(b[3]), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(surfaces(b[4]), (std::vector<int>{1, 5, 6, 3}));
  EXPECT_EQ(attrOf(b[4], 3), 25);
  // The first coordinate holds -11111 here, unlike in the part block.
  for (const auto& l : b[4].lines) EXPECT_EQ(l.v[7], -11111.0);
  EXPECT_EQ(b[0].lines[3].v[1], 0);
}

TEST_F(SurfaceListFile, LayerSurfacesStandUnderTheirBase) {
  // Surface 2 carries an XTO layer (202), surface 4 a coating layer (404).
  input::XTOlist(1) = 2;
  input::XTOCount = 1;
  input::COATlist(1) = 4;
  input::COATCount = 1;
  definePart({{1, 1, 0.0f, kLeftFace}, {2, 2, 15.0f, kShaft}, {4, 2, 10.0f, kShaft}});
  // Layers get direction code 5 and base surfaces 1, so the code in a line shows which of the two
  // supplied it.
  dirBySurfSource = [](int s) { return s > 100 ? 5 : 1; };
  // A layer's number is its base plus a multiple of 100: 202 belongs to surface 2 and 404 to
  // surface 4.
  named({{1, 0}, {2, 0}, {4, 0}, {202, 10}, {404, 20}});
  operations({0, 10, 20, 30, 40});
  machined(10, 2);
  machined(20, 4);  // counts the coating layer only
  machined(30, 4);  // now the layer is machined
  run();
  const auto b = blocks();
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(surfaces(b[0]), (std::vector<int>{1, 2, 4}));  // no layer lines, their count left out
  EXPECT_EQ(surfaces(b[1]), (std::vector<int>{1, 2}));     // op 0: the coated base is not listed
  EXPECT_EQ(surfaces(b[2]), (std::vector<int>{1, 2}));     // op 10: the XTO layer 202 is skipped
  EXPECT_EQ(attrOf(b[2], 2), 25);
  EXPECT_EQ(surfaces(b[3]), (std::vector<int>{1, 2, 4}));  // op 20: the layer 404 under its base 4
  EXPECT_EQ(attrOf(b[3], 4), 1);
  EXPECT_EQ(b[3].lines[2].v[1], 5);  // the layer's own direction code
  EXPECT_EQ(b[3].lines[2].v[3], kShaft);
  EXPECT_EQ(attrOf(b[4], 4), 25);
  // Operation 40 machines nothing, so the mark from operation 30 is gone while the surface stays
  // listed.
  EXPECT_EQ(attrOf(b[5], 4), 1);
}

TEST_F(SurfaceListFile, EmptyListWritesEmptyBlocks) {
  operations({10, 5});
  run();
  std::ifstream in(frame::WorkDir + kNotContourFileName);
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  // The first header is parsed by hand to see its fourth number, the surface count, which Block
  // does not hold.
  std::istringstream is(first);
  double x, y;
  int op, n;
  ASSERT_TRUE(is >> x >> y >> op >> n);
  EXPECT_EQ(x, -11111.0);
  EXPECT_EQ(y, -11111.0);
  EXPECT_EQ(op, -1000);
  EXPECT_EQ(n, 0);
  const auto b = blocks();
  ASSERT_EQ(b.size(), 3u);
  // Operations given as 10, 5 come out as 5, 10, and each still gets its header with no surfaces
  // to list.
  EXPECT_EQ(b[1].oper, 5);
  EXPECT_TRUE(b[1].lines.empty());
  EXPECT_TRUE(b[2].lines.empty());
}

}  // namespace
}  // namespace vz::kernel::contour::testing
