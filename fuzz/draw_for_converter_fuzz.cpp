// The input of the DOT converter: any bytes as the DOT file of a command
// line that asks for an SVG file, drawn as the converter draws it before its
// window opens (a file not in UTF-8 refused, the output written beside its
// place and moved in when whole).

#include "fuzz/fuzz_support.h"
#include "graphview/graph_view.h"
#include "tools/dotconv/dotconv_command.h"
#include "tools/dotconv/dotconv_drawing.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

// Graphviz's libraries keep no frame pointers: only the slow unwinder gives
// the whole stack of their allocations, which the leak suppressions of
// fuzz/lsan.supp need to tell their own leaks from ours.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  // The kernel's graphs are a few kilobytes; the layout time of larger
  // texts is Graphviz's own, not the reader's.
  if (size > 4096) return 0;
  static graphview::GraphVizualization* view = [] {
    os::logOpen("/dev/null");
    auto* v = new graphview::GraphVizualization();
    if (!v->FormCreate("vortena_graphvizLIN.exe", 1)) __builtin_trap();  // no Graphviz: nothing would be tested
    return v;
  }();
  tools::dotconv::DotConvCommand command;
  command.ok = true;
  command.format = "svg";
  command.dotFile = fuzz::writeInput("graph.dot", data, size);
  command.exportFile = fuzz::scratchDir() + "graph.svg";
  (void)tools::dotconv::drawForConverter(*view, command);
  return 0;
}
