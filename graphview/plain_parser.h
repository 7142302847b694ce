#pragma once
// Reader of Graphviz's "plain" layout text and the node search behind a mouse
// press: the graph's size, its nodes with their boxes and its edges with
// their control points, all in inches with the origin at the bottom left.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::graphview {

/// The one error of the reader; the message cites the line (and token) from 0.
class EPlainParser : public std::runtime_error {
 public:
  EPlainParser(const std::string& text, int line);
  EPlainParser(const std::string& text, int line, int token);
  /// A message formatted in full by the caller.
  static EPlainParser withMessage(const std::string& message);

 private:
  explicit EPlainParser(const std::string& message) : std::runtime_error(message) {}
};

enum class TPTLineKind { ptlUnknown = 0, ptlGraph = 1, ptlNode = 2, ptlEdge = 3, ptlStop = 4 };

/// The tokens of one line, in order.
class TPTTokenLine {
 public:
  std::vector<std::string> Tokens;
  TPTLineKind Kind = TPTLineKind::ptlUnknown;
  int Line = 0;  ///< index of the line in the text, from 0

  int Count() const { return int(Tokens.size()); }
  const std::string& GetStrValue(int index) const;
  double GetFloatValue(int index) const;
  int GetIntValue(int index) const;
};

class TPTGraph;

struct TPTNode {
  TPTNode(const TPTTokenLine& line, TPTGraph* graph);
  static bool CheckTokens(const TPTTokenLine& line) { return line.Count() > 10; }
  bool ContainsPoint(double x, double y) const;

  TPTGraph* Graph;  ///< the owner, not owned
  double X = 0, Y = 0, Width = 0, Height = 0;
  std::string Name, Label, Style, Shape, Color, FillColor;
};

struct TPTPoint {
  double x = 0;
  double y = 0;
};

struct TPTEdge {
  TPTEdge(const TPTTokenLine& line, TPTGraph* graph);
  static bool CheckTokens(const TPTTokenLine& line);
  TPTPoint GetPoint(int index) const { return Points[std::size_t(index)]; }
  TPTPoint GetLabelPos() const { return {LabelX, LabelY}; }

  TPTGraph* Graph;
  const TPTNode* Tail = nullptr;  ///< none when no node of the name came before the edge
  const TPTNode* Head = nullptr;
  std::string Label, Style, Color;
  double LabelX = 0, LabelY = 0;
  std::vector<TPTPoint> Points;
  int PointCount = 0;
};

struct TPTPixel {
  int X = 0;
  int Y = 0;
};

/// The laid-out graph; nodes and edges in file order, owned by the graph.
class TPTGraph {
 public:
  TPTGraph(const TPTTokenLine& line, double dpi);
  static bool CheckTokens(const TPTTokenLine& line) { return line.Count() > 3; }

  void AddNode(std::unique_ptr<TPTNode> node) { m_nodes.push_back(std::move(node)); }
  void AddEdge(std::unique_ptr<TPTEdge> edge) { m_edges.push_back(std::move(edge)); }
  const std::vector<std::unique_ptr<TPTNode>>& Nodes() const { return m_nodes; }
  const std::vector<std::unique_ptr<TPTEdge>>& Edges() const { return m_edges; }

  const TPTNode* FindNodeByName(std::string_view name) const;
  TPTPoint PixelToInches(TPTPixel p) const;
  TPTPixel InchesToPixel(double x, double y) const;
  const TPTNode* FindNodeAt(double x, double y) const;
  const TPTNode* FindNodeAtPixel(TPTPixel p) const;

  double Scale = 0, Width = 0, Height = 0;
  int WidthPx = 0, HeightPx = 0;
  double Dpi = 0;

 private:
  std::vector<std::unique_ptr<TPTNode>> m_nodes;
  std::vector<std::unique_ptr<TPTEdge>> m_edges;
};

class TPlainTextParser {
 public:
  /// The whole text (line breaks CR, LF or CR LF) read at `dpi`.
  static std::unique_ptr<TPTGraph> ParseStream(std::string_view text, double dpi);
  /// No graph when the lines hold no graph line.
  static std::unique_ptr<TPTGraph> Parse(const std::vector<std::string>& lines, double dpi);
  static TPTTokenLine ParseLine(std::string_view text, int line);
};

/// Splits a text at CR, LF or CR LF.
std::vector<std::string> splitTextLines(std::string_view text);

}  // namespace vz::graphview
