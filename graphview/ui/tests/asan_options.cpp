// The sanitizer build's defaults for this test program, as for the graph
// view's own tests: the windows draw with Graphviz, whose libraries keep no
// frame pointers, so only the slow unwinder gives the whole stack of their
// allocations that fuzz/lsan.supp tells the library's own leaks by (its
// context's configuration); and fuzz/asan.supp holds the report of a read of
// freed memory inside Graphviz's text layout plugin that is no fault of ours.
// Options given in ASAN_OPTIONS still take precedence. Without the sanitizer
// nothing calls it.

// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks the hook up by this name
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0:suppressions=" VZ_SOURCE_DIR "/fuzz/asan.supp";
}
