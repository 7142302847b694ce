/*
 * Feeds hand-written lines of Graphviz plain output to TPlainTextParser and checks the graph that
 * comes back, or the exact text of the error. Most tests put together a small text from the shared
 * graph, node and stop lines, so the expected numbers follow from those constants. Successful
 * parses are checked through sizes, node searches and edge fields. Failing ones go through
 * errorOf, which turns the exception into a string to compare. Line and token numbers in the
 * messages count from zero.
 */
#include "graphview/plain_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::graphview {
namespace {

// Scale 1, then 2 inches wide and 3 high; at 96 pixels per inch that is 192 x 288.
const std::string kGraph = "graph 1 2 3";
// Centre (1, 1) and size 0.5 x 0.5 in inches, so the box covers 0.75 to 1.25 on both axes.
// Changing it shifts the pixel limits tested below.
const std::string kNode = "node n1 1 1 0.5 0.5 n1 solid ellipse black lightgrey";
const std::string kStop = "stop";

// An accepted text gives an empty string, so a case that expects a message fails when nothing is
// thrown. An exception of another type passes through and fails the test.
std::string errorOf(const std::vector<std::string>& lines) {
  try {
    TPlainTextParser::Parse(lines, 96);
  } catch (const EPlainParser& e) {
    return e.what();
  }
  return "";
}

// The base string holds 12 tokens and the closing style and colour make 14. A label with its two
// coordinates gives 17, while one or two stray words give the refused counts 15 and 16.
std::string edgeLine(int tokens) {
  // keyword, tail, head, 4 points; a label with its position when asked.
  std::string s = "edge n1 n1 4 1 1 2 2 3 3 4 4";
  if (tokens == 17) s += " lbl 5 6";
  if (tokens == 15) s += " extra";
  if (tokens == 16) s += " extra more";
  return s + " solid black";
}

TEST(PlainParser, SizeAndNodeSearchInPixels) {
  auto g = TPlainTextParser::Parse({kGraph, kNode, kStop}, 96);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->WidthPx, 192);
  EXPECT_EQ(g->HeightPx, 288);
  ASSERT_EQ(g->Nodes().size(), 1u);
  const TPTNode* n = g->Nodes()[0].get();
  EXPECT_EQ(n->Name, "n1");
  EXPECT_EQ(n->FillColor, "lightgrey");
  // Plain coordinates grow upwards and pixels downwards, so y = 1 inch lies at (3 - 1) * 96 = 192.
  EXPECT_EQ(g->FindNodeAtPixel({96, 192}), n);   // the centre, 1 x 1 inches
  // Half the width is 0.25 inch, or 24 pixels: 96 + 24 = 120 is still inside and 121 is not.
  EXPECT_EQ(g->FindNodeAtPixel({120, 192}), n);  // the right border still hits
  EXPECT_EQ(g->FindNodeAtPixel({121, 192}), nullptr);
  TPTPixel back = g->InchesToPixel(1, 1);
  EXPECT_EQ(back.X, 96);
  EXPECT_EQ(back.Y, 192);
}

TEST(PlainParser, EdgeTokenCounts) {
  struct Case {
    int tokens;
    bool accepted;
    std::string label;
  };
  for (const Case& c : {Case{14, true, ""}, Case{17, true, "lbl"}, Case{15, false, ""}, Case{16, false, ""}}) {
    SCOPED_TRACE(c.tokens);
    std::vector<std::string> lines = {kGraph, kNode, edgeLine(c.tokens), kStop};
    if (!c.accepted) {
      // The edge is the third line of the text, hence index 2.
      EXPECT_EQ(errorOf(lines), "Parsing error \"wrong format for edge\" at line :2");
      continue;
    }
    auto g = TPlainTextParser::Parse(lines, 96);
    ASSERT_EQ(g->Edges().size(), 1u);
    const TPTEdge& e = *g->Edges()[0];
    EXPECT_EQ(e.PointCount, 4);
    // The last of the four points (1,1) to (4,4); a reader that took the label or style for
    // coordinates would miss it.
    EXPECT_EQ(e.GetPoint(3).x, 4);
    EXPECT_EQ(e.Label, c.label);
    EXPECT_EQ(e.GetLabelPos().x, c.label.empty() ? 0 : 5);
    EXPECT_EQ(e.Style, "solid");
    EXPECT_EQ(e.Color, "black");
    EXPECT_EQ(e.Tail, g->Nodes()[0].get());
  }
}

TEST(PlainParser, ErrorsCiteLineAndToken) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  // Each text fails for one reason. A bad count of fields cites the line alone, while a field that
  // is no number also cites its token: in "graph 1 x 3" the x is token 2.
  const std::vector<Case> cases = {
      {{kNode}, "Parsing error \"graph token expected\" at line :0"},
      {{"\"\"\"\""}, "Parsing error \"token expected\" at line :0 token # 0"},
      {{kGraph, "ab"}, "Parsing error \"wrong format\" at line :1"},
      {{kGraph, "", kStop}, "Parsing error \"wrong format\" at line :1"},
      {{"grph 1 2 3"}, "Parsing error \"wrong statement 'grph'\" at line :0"},
      {{"graph 1 2"}, "Parsing error \"wrong format for graph\" at line :0"},
      {{kGraph, "node a 1 1 0.5 0.5 a solid ellipse black"}, "Parsing error \"wrong format for node\" at line :1"},
      {{"graph 1 x 3"}, "Parsing error \"float number expected\" at line :0 token # 2"},
      {{kGraph, "edge a b x 1 2 3 4 5"}, "Parsing error \"integer number expected\" at line :1 token # 3"},
      // Two blanks give an empty token that shifts the fields behind it.
      {{"graph 1  2 3"}, "Parsing error \"float number expected\" at line :0 token # 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.lines), c.message) << c.lines.back();
}

TEST(PlainParser, TokensQuotesAndEscapes) {
  // In the raw string, quotes keep blanks inside a token, \" gives a quote and a doubled backslash
  // gives one. Outside quotes the backslash of c\d stays as it is, and Cyrillic text comes through
  // unchanged.
  TPTTokenLine t = TPlainTextParser::ParseLine(R"(node "a b" "q\"x" "b\\s" c\d "Ж ы")", 3);
  EXPECT_EQ(t.Kind, TPTLineKind::ptlNode);
  EXPECT_EQ(t.Line, 3);
  EXPECT_EQ(t.Tokens, (std::vector<std::string>{"node", "a b", "q\"x", "b\\s", "c\\d", "Ж ы"}));
}

TEST(PlainParser, GraphLinesStopLinesAndUnknownTails) {
  EXPECT_EQ(TPlainTextParser::Parse({}, 96), nullptr);
  // Lines after the stop line are never read.
  auto g = TPlainTextParser::Parse({kGraph, kStop, "x"}, 96);
  ASSERT_NE(g, nullptr);
  // A second graph line replaces what came before it.
  g = TPlainTextParser::Parse({kGraph, kNode, "graph 1 4 4", kStop}, 96);
  EXPECT_TRUE(g->Nodes().empty());
  EXPECT_EQ(g->WidthPx, 384);
  // An edge naming no node read before it keeps no tail, and no error.
  g = TPlainTextParser::Parse({kGraph, "edge zz n1 1 1 1 solid black", kNode}, 96);
  ASSERT_EQ(g->Edges().size(), 1u);
  EXPECT_EQ(g->Edges()[0]->Tail, nullptr);
  EXPECT_EQ(g->Edges()[0]->Head, nullptr);
  // Overlapping boxes: the first node in the text wins.
  g = TPlainTextParser::Parse({kGraph, kNode, "node n2 1 1 2 2 n2 solid box black white"}, 96);
  EXPECT_EQ(g->FindNodeAt(1, 1)->Name, "n1");
  // x = 1.6 lies beyond the right side of n1 at 1.25 but within n2, which reaches from 0 to 2.
  EXPECT_EQ(g->FindNodeAt(1.6, 1)->Name, "n2");
  // CR LF and CR are line breaks of a stream.
  g = TPlainTextParser::ParseStream("graph 1 2 3\r\n" + kNode + "\rstop\r\n", 72);
  EXPECT_EQ(g->Nodes().size(), 1u);
  EXPECT_EQ(g->WidthPx, 144);
}

TEST(PlainParser, APixelSizeBeyondThirtyTwoBitsIsARangeError) {
  // 1e12 inches times 96 is far above the 32-bit limit of about 2.1e9, so the size has to be
  // refused, not wrapped.
  EXPECT_THROW(TPlainTextParser::Parse({"graph 1 1e12 1"}, 96), std::range_error);
}

}  // namespace
}  // namespace vz::graphview
