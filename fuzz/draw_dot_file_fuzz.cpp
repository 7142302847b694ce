// The DOT reader of the graph view and of the DOT converter: any bytes as
// the DOT file shown, drawn as the converter draws it (laid out, written in
// the asked format, rendered as the bitmap and as the plain layout that the
// node search reads) and a node looked for under a pixel.

#include "fuzz/fuzz_support.h"
#include "graphview/graph_view.h"
#include "graphview/graphview_state.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>
#include <exception>

// Graphviz's libraries keep no frame pointers: only the slow unwinder gives
// the whole stack of their allocations, which the leak suppressions of
// fuzz/lsan.supp need to tell their own leaks from ours.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::graphview;
  // The kernel's graphs are a few kilobytes; the layout time of larger
  // texts is Graphviz's own, not the reader's.
  if (size > 4096) return 0;
  static GraphVizualization* view = [] {
    vz::os::logOpen("/dev/null");
    auto* v = new GraphVizualization();
    if (!v->FormCreate("vortena_graphvizLIN.exe", 1)) __builtin_trap();  // no Graphviz: nothing would be tested
    return v;
  }();
  GraphviewState& st = graphviewState();
  st.GV_DOT_FILE = vz::fuzz::writeInput("VORTENA.GV0", data, size);
  st.GV_EXPORT_FILE = vz::fuzz::scratchDir() + "VORTENA.svg";
  st.GV_EXPORT_FORMAT = "svg";
  try {
    view->Draw_DOT_FILE();
  } catch (const EGraphViewError&) {}
  (void)view->nodeAtPixel(40, 40);
  return 0;
}
