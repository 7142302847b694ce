// The reader of Graphviz's plain layout: any text (after a first byte that
// picks the resolution) read into the laid-out graph, whose nodes are then
// looked for under a few pixels, as the node search of the view does.

#include "graphview/plain_parser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::graphview;
  if (size == 0) return 0;
  const double dpi = 24.0 + data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::unique_ptr<TPTGraph> graph;
  try {
    graph = TPlainTextParser::ParseStream(text, dpi);
  } catch (const EPlainParser&) {
    return 0;
  } catch (const std::range_error&) {  // a graph too large to count in pixels
    return 0;
  }
  if (!graph) return 0;
  for (const TPTPixel p : {TPTPixel{0, 0}, TPTPixel{graph->WidthPx / 2, graph->HeightPx / 2}, TPTPixel{-5, 100000}})
    (void)graph->FindNodeAtPixel(p);
  return 0;
}
