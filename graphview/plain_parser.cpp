/*
 * Turns Graphviz "plain" output into a TPTGraph with nodes and edges, and answers which node lies
 * at a point. Text is split into lines, each line into a typed token line, and Parse checks the
 * token count before a record constructor reads tokens by position. The graph record must come
 * before nodes and edges, and nodes before the edges that name them, since edges resolve their
 * ends by name while being built. Coordinates stay in inches with y upwards; pixel coordinates
 * have y downwards and are converted through the graph's Dpi and HeightPx.
 */
#include "graphview/plain_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vz::graphview {

namespace {

std::string formatMessage(const std::string& text, int line) {
  return "Parsing error \"" + text + "\" at line :" + std::to_string(line);
}

/// The byte length of the UTF-8 character that starts with `lead`.
std::size_t utf8Length(unsigned char lead) {
  // Continuation bytes, like bytes above 0xF7, count as single characters, so malformed text still
  // moves forward.
  if (lead < 0xC0) return 1;
  if (lead <= 0xDF) return 2;
  if (lead <= 0xEF) return 3;
  if (lead <= 0xF7) return 4;
  return 1;
}

TPTLineKind kindOfKeyword(std::string_view word) {
  if (word == "edge") return TPTLineKind::ptlEdge;
  if (word == "node") return TPTLineKind::ptlNode;
  if (word == "graph") return TPTLineKind::ptlGraph;
  if (word == "stop") return TPTLineKind::ptlStop;
  return TPTLineKind::ptlUnknown;
}

/// Inches times dots per inch, truncated; a size no 32-bit pixel count holds
/// is a range error, never a wrapped number.
int pixelsOf(double inches, double dpi) {
  double px = std::trunc(inches * dpi);
  // Written as a negated "in range" test so that NaN, which fails every comparison, is rejected
  // too. The check has to precede the cast, which is undefined for values int cannot hold. For
  // example, 3.7 inches at 96 dpi is 355.2 and gives 355.
  if (!(px >= double(std::numeric_limits<std::int32_t>::min()) &&
        px <= double(std::numeric_limits<std::int32_t>::max())))
    throw std::range_error("Размер графа в точках вне допустимого диапазона");
  return int(px);
}

}  // namespace

EPlainParser::EPlainParser(const std::string& text, int line) : std::runtime_error(formatMessage(text, line)) {}
EPlainParser::EPlainParser(const std::string& text, int line, int token)
    : std::runtime_error(formatMessage(text, line) + " token # " + std::to_string(token)) {}
// Takes a finished message, which formatMessage would otherwise wrap a second time.
EPlainParser EPlainParser::withMessage(const std::string& message) { return EPlainParser(message); }

// ---- token line ---------------------------------------------------------------

const std::string& TPTTokenLine::GetStrValue(int index) const {
  // Index 0 is the keyword, so record fields start at 1. The index also appears in the message as
  // the token number.
  if (index < 0 || index >= Count()) throw EPlainParser("token expected", Line, index);
  return Tokens[std::size_t(index)];
}

// Stricter than parseGVFloat: no blanks are trimmed and no leading plus is accepted.
double TPTTokenLine::GetFloatValue(int index) const {
  const std::string& t = GetStrValue(index);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw EPlainParser("float number expected", Line, index);
  return v;
}

int TPTTokenLine::GetIntValue(int index) const {
  const std::string& t = GetStrValue(index);
  int v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw EPlainParser("integer number expected", Line, index);
  return v;
}

// ---- records --------------------------------------------------------------------

TPTGraph::TPTGraph(const TPTTokenLine& line, double dpi)
    : Scale(line.GetFloatValue(1)), Width(line.GetFloatValue(2)), Height(line.GetFloatValue(3)), Dpi(dpi) {
  // Scale is stored but not applied to the pixel size, which comes from width, height and dpi
  // alone.
  WidthPx = pixelsOf(Width, Dpi);
  HeightPx = pixelsOf(Height, Dpi);
}

TPTNode::TPTNode(const TPTTokenLine& line, TPTGraph* graph) : Graph(graph) {
  Name = line.GetStrValue(1);
  X = line.GetFloatValue(2);
  Y = line.GetFloatValue(3);
  Width = line.GetFloatValue(4);
  Height = line.GetFloatValue(5);
  Label = line.GetStrValue(6);
  Style = line.GetStrValue(7);
  Shape = line.GetStrValue(8);
  Color = line.GetStrValue(9);
  FillColor = line.GetStrValue(10);
}

// X and Y are the centre, and the borders count as inside: X 1 with Width 0.5 covers 0.75 to 1.25.
// The test uses the bounding box whatever the Shape.
bool TPTNode::ContainsPoint(double x, double y) const {
  return X - Width * 0.5 <= x && x <= X + Width * 0.5 && Y - Height * 0.5 <= y && y <= Y + Height * 0.5;
}

bool TPTEdge::CheckTokens(const TPTTokenLine& line) {
  // Guarantees that token 3, the point count, exists; if it is not an integer, GetIntValue throws
  // instead of this method returning false.
  if (line.Count() <= 4) return false;
  // Without a label: keyword, tail, head, n, 2n coordinates, style, color
  // (2n + 6); a label adds its text and two coordinates (2n + 9 or more).
  long long n = line.GetIntValue(3);
  // Computed in long long so that a huge point count cannot overflow. For n = 4, need is 12: 14
  // tokens pass without a label, 17 pass with one, and 15 fail because the third spare token
  // implies a label.
  long long need = 2 * n + 4;
  if (line.Count() - need > 2) need = 2 * n + 7;
  return line.Count() >= need + 2;
}

TPTEdge::TPTEdge(const TPTTokenLine& line, TPTGraph* graph) : Graph(graph) {
  // A name not among the nodes added so far leaves a null pointer here, not an error.
  Tail = graph->FindNodeByName(line.GetStrValue(1));
  Head = graph->FindNodeByName(line.GetStrValue(2));
  PointCount = line.GetIntValue(3);
  int p = 4;
  for (int i = 0; i < PointCount; ++i, p += 2) Points.push_back({line.GetFloatValue(p), line.GetFloatValue(p + 1)});
  // Must match the label rule in CheckTokens: more than two tokens left means a label comes before
  // style and color.
  if (line.Count() - p > 2) {
    Label = line.GetStrValue(p);
    LabelX = line.GetFloatValue(p + 1);
    LabelY = line.GetFloatValue(p + 2);
    p += 3;
  }
  Style = line.GetStrValue(p);
  Color = line.GetStrValue(p + 1);
}

// ---- graph queries -----------------------------------------------------------------

const TPTNode* TPTGraph::FindNodeByName(std::string_view name) const {
  // A linear search in which the first match wins. The pointer belongs to the graph and is valid
  // only while the graph lives.
  for (const auto& n : m_nodes)
    if (n->Name == name) return n.get();
  return nullptr;
}

// Flips the y axis: with HeightPx 300 and Dpi 100, pixel row 100 lies at 2 inches, and
// InchesToPixel turns 2 inches back into row 100.
TPTPoint TPTGraph::PixelToInches(TPTPixel p) const { return {p.X / Dpi, (HeightPx - p.Y) / Dpi}; }

TPTPixel TPTGraph::InchesToPixel(double x, double y) const {
  // lrint rounds halves to even under the default rounding mode.
  return {int(std::lrint(x * Dpi)), int(std::lrint(HeightPx - y * Dpi))};
}

// Where nodes overlap, the first one in m_nodes is returned.
const TPTNode* TPTGraph::FindNodeAt(double x, double y) const {
  for (const auto& n : m_nodes)
    if (n->ContainsPoint(x, y)) return n.get();
  return nullptr;
}

const TPTNode* TPTGraph::FindNodeAtPixel(TPTPixel p) const {
  TPTPoint in = PixelToInches(p);
  return FindNodeAt(in.x, in.y);
}

// ---- the parser ----------------------------------------------------------------------

std::vector<std::string> splitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Counts CR LF as one break: "a\r\nb\n" gives "a" and "b". A blank line in the middle is kept
    // as an empty string, which ParseLine rejects.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

TPTTokenLine TPlainTextParser::ParseLine(std::string_view text, int line) {
  TPTTokenLine result;
  result.Line = line;
  // The shortest keywords have four letters, so nothing shorter can be a statement.
  if (text.size() < 4) throw EPlainParser("wrong format", line);
  std::string token;
  bool inQuotes = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size();) {
    // Multi-byte characters are copied whole and never compared with the syntax characters; the
    // limit keeps a character cut off at the end within the text.
    std::size_t len = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string_view ch = text.substr(i, len);
    i += len;
    bool copy = true;
    if (len == 1) {
      char c = ch[0];
      if (c == ' ' && !inQuotes) {
        // Pushed even when empty, so a quoted "" followed by a space keeps its place and later
        // fields do not shift.
        result.Tokens.push_back(token);
        token.clear();
        copy = false;
      } else if (c == '"') {
        if (!escaped && inQuotes) {
          inQuotes = false;
          copy = false;
        } else {
          // Reached by an opening quote, which is dropped, and by an escaped quote inside a
          // string, which is copied: "a\"b" yields a"b.
          inQuotes = true;
          copy = escaped;
        }
      } else if (c == '\\' && !escaped && inQuotes) {
        escaped = true;
        copy = false;
      }
    }
    if (copy) {
      token += ch;
      escaped = false;
    }
  }
  // The last token has no space after it and is added here; a line ending in a space gains no
  // empty token.
  if (!token.empty()) result.Tokens.push_back(token);
  const std::string& keyword = result.GetStrValue(0);
  result.Kind = kindOfKeyword(keyword);
  if (result.Kind == TPTLineKind::ptlUnknown)
    throw EPlainParser::withMessage("Parsing error \"wrong statement '" + keyword +
                                    "'\" at line :" + std::to_string(line));
  return result;
}

std::unique_ptr<TPTGraph> TPlainTextParser::Parse(const std::vector<std::string>& lines, double dpi) {
  std::unique_ptr<TPTGraph> graph;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int index = int(i);
    TPTTokenLine line = ParseLine(lines[i], index);
    switch (line.Kind) {
      case TPTLineKind::ptlGraph:
        if (!TPTGraph::CheckTokens(line)) throw EPlainParser("wrong format for graph", index);
        // Nodes and edges keep a raw pointer to this graph; it stays valid when the unique_ptr is
        // returned, as the object itself does not move.
        graph = std::make_unique<TPTGraph>(line, dpi);
        break;
      case TPTLineKind::ptlNode:
        if (!graph) throw EPlainParser("graph token expected", index);
        if (!TPTNode::CheckTokens(line)) throw EPlainParser("wrong format for node", index);
        graph->AddNode(std::make_unique<TPTNode>(line, graph.get()));
        break;
      case TPTLineKind::ptlEdge:
        if (!graph) throw EPlainParser("graph token expected", index);
        if (!TPTEdge::CheckTokens(line)) throw EPlainParser("wrong format for edge", index);
        graph->AddEdge(std::make_unique<TPTEdge>(line, graph.get()));
        break;
      case TPTLineKind::ptlStop:
        // Lines after "stop" are not even tokenized, so errors there go unnoticed. A missing
        // "stop" is accepted, and input without a graph record gives null.
        return graph;
      case TPTLineKind::ptlUnknown:
        // ParseLine has already thrown for unknown keywords; the case only completes the switch.
        break;
    }
  }
  return graph;
}

std::unique_ptr<TPTGraph> TPlainTextParser::ParseStream(std::string_view text, double dpi) {
  return Parse(splitTextLines(text), dpi);
}

}  // namespace vz::graphview
