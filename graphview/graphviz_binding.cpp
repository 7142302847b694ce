/*
 * Opens the Graphviz libraries at run time and forwards calls to them through a process-wide table
 * of function pointers. A load opens the listed files, then fills the table from their handles;
 * the wrappers read it through callOr and fall back to a fixed answer where a slot is null. Graphs
 * and contexts have to be released before the unload, because afterwards the freeing wrappers find
 * empty slots and do nothing.
 */
#include "graphview/graphviz_binding.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace vz::graphview {

namespace {

// A loaded library, not state of the views: a reset could not unload it,
// and the slots stay valid for as long as the handles stay open.
GraphvizSlots g_slots{};
std::vector<void*> g_handles;
bool g_loaded = false;

/// The soname the loader knows a versioned file by: "libcgraph.so.6.0.0"
/// gives "libcgraph.so.6"; a name without a version is kept.
std::string sonameOf(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') + 1);
  std::size_t so = base.find(".so.");
  if (so == std::string::npos) return base;
  // Starting four characters on skips ".so." itself: in "libcgraph.so.6.0.0" that match is at 9,
  // the search starts at 13 and finds the dot at 14, so the first 14 characters remain.
  std::size_t dot = base.find('.', so + 4);
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// In the sanitizer build a closed library stays mapped: cgraph keeps its
// lexer's buffer for the life of the library, and once the library is
// unmapped the leak checker finds that buffer lost, by a stack whose library
// frames nobody can name any more (so that no suppression can match it).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
// RTLD_NOW makes unresolved functions fail at opening instead of at a later call; RTLD_LOCAL keeps
// the library's names out of the global scope, so lookups go through the handles.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

// Tries the path as given, then the bare soname. A name without a slash is tried once, because
// dlopen has already searched the loader's path for it.
void* openLibrary(const std::string& path) {
  if (void* h = ::dlopen(path.c_str(), kOpenFlags)) return h;
  // The fixed path is where other systems keep the file; here the loader's
  // own search path finds the same library by its soname.
  if (path.find('/') == std::string::npos) return nullptr;
  return ::dlopen(sonameOf(path).c_str(), kOpenFlags);
}

// Writes by position, treating the table as an array of pointers: with 8-byte pointers index 2
// lands at byte 16, which is gvFreeContext. Slot order and name order must therefore match; the
// static_assert checks only the size.
void setSlot(int index, void* address) {
  std::memcpy(reinterpret_cast<char*>(&g_slots) + index * sizeof(void*), &address, sizeof(void*));
}

// The first handle that yields the name wins. dlsym also searches the libraries a handle depends
// on, so a function can be found even when its own file did not open.
void* findSymbol(const char* name) {
  for (void* h : g_handles) {
    if (!h) continue;
    if (void* p = ::dlsym(h, name)) return p;
  }
  return nullptr;
}

// R is otherwise deduced from `missing`, so wrappers returning pointers name it explicitly; a bare
// nullptr would give the wrong type.
template <class R, class F, class... A>
R callOr(F* slot, R missing, A... args) {
  return slot ? slot(args...) : missing;
}

std::string textOf(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

int agKindNumber(TAgObjKind kind) {
  switch (kind) {
    case TAgObjKind::agkGraph:
      return 0;
    case TAgObjKind::agkNode:
      return 1;
    case TAgObjKind::agkEdge:
      return 2;
    case TAgObjKind::agkInEdge:
      return 3;
    case TAgObjKind::agkOutEdge:
      return 2;
  }
  return 2;
}

// While loaded, a second call returns true without looking at `names`, so switching to other files
// needs an unload first.
bool libGraphviz_Load(const std::vector<std::string>& names, int lastIndex) {
  if (g_loaded) return true;
  // `lastIndex` is inclusive and clamped to the list: with two names, 1 and 5 both give 2, while
  // -1 gives 0 and so ends in false.
  std::size_t count = lastIndex < 0 ? 0 : std::min<std::size_t>(names.size(), std::size_t(lastIndex) + 1);
  g_handles.assign(count, nullptr);
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    g_handles[i] = openLibrary(names[i]);
    any = any || g_handles[i];
  }
  if (!any) {
    g_loaded = false;
    return false;
  }
  // Binding waits until all files have been tried, since a name may come from any of them. Each
  // slot is overwritten, so a name not found becomes null.
  for (int i = 0; i < GRAPHVIZ_ENTRY_COUNT; ++i) setSlot(i, findSymbol(GRAPHVIZ_ENTRY_NAMES[i]));
  g_loaded = true;
  return true;
}

bool libGraphviz_Unload() {
  if (!g_loaded) return true;
  // The slots are emptied before the libraries close, so no wrapper is left with an address that
  // dlclose may unmap.
  g_slots = GraphvizSlots{};
  g_loaded = false;
  for (void*& h : g_handles) {
    if (h) ::dlclose(h);
    h = nullptr;
  }
  return true;
}

bool libGraphviz_IsLoaded() { return g_loaded; }
// The reference is writable: a function put into a slot is used by the next wrapper call, even
// when no library is loaded.
GraphvizSlots& graphvizSlots() { return g_slots; }
const std::vector<void*>& graphvizLibHandles() { return g_handles; }

GvcContext* gvContext() { return callOr<GvcContext*>(g_slots.gvContext, nullptr); }
int gvLayout(GvcContext* gvc, AgGraph* g, const std::string& engine) {
  return callOr(g_slots.gvLayout, -1, gvc, g, engine.c_str());
}
int gvFreeContext(GvcContext* gvc) { return callOr(g_slots.gvFreeContext, -1, gvc); }
void gvFreeRenderData(char* data) {
  if (g_slots.gvFreeRenderData) g_slots.gvFreeRenderData(data);
}
// The buffer in `*result` is allocated by Graphviz and goes back through gvFreeRenderData. With
// the slot empty the caller gets -1, a null buffer and length 0.
int gvRenderData(GvcContext* gvc, AgGraph* g, const std::string& format, char** result, unsigned int* length) {
  std::uint64_t len = 0;
  *result = nullptr;
  int rc = callOr(g_slots.gvRenderData, -1, gvc, g, format.c_str(), result, &len);
  *length = static_cast<unsigned int>(len);
  return rc;
}
int gvRenderFilename(GvcContext* gvc, AgGraph* g, const std::string& format, const std::string& fileName) {
  return callOr(g_slots.gvRenderFilename, -1, gvc, g, format.c_str(), fileName.c_str());
}
int gvRender(GvcContext* gvc, AgGraph* g, const std::string& format) {
  return callOr(g_slots.gvRender, -1, gvc, g, format.c_str(), static_cast<void*>(nullptr));
}
int gvFreeLayout(GvcContext* gvc, AgGraph* g) { return callOr(g_slots.gvFreeLayout, -1, gvc, g); }
AgGraph* agmemread(const std::string& text) { return callOr<AgGraph*>(g_slots.agmemread, nullptr, text.c_str()); }
int agclose(AgGraph* g) { return callOr(g_slots.agclose, -1, g); }
// The flags travel as a word, not a byte: a directed main graph has bits 0 and 3 set, which gives
// 1 + 8 = 9.
AgGraph* agopen(const std::string& name, TGVDescriptor desc, AgDisc* disc) {
  return callOr<AgGraph*>(g_slots.agopen, nullptr, name.c_str(), AgDescWord{desc.bits()}, disc);
}
AgNode* agnode(AgGraph* g, const std::string& name, bool create) {
  return callOr<AgNode*>(g_slots.agnode, nullptr, g, name.c_str(), create ? 1 : 0);
}
AgNode* agidnode(AgGraph* g, AgId id, bool create) {
  return callOr<AgNode*>(g_slots.agidnode, nullptr, g, id, create ? 1 : 0);
}
AgNode* agsubnode(AgGraph* g, AgNode* n, bool create) {
  return callOr<AgNode*>(g_slots.agsubnode, nullptr, g, n, create ? 1 : 0);
}
AgNode* agfstnode(AgGraph* g) { return callOr<AgNode*>(g_slots.agfstnode, nullptr, g); }
AgNode* agnxtnode(AgGraph* g, AgNode* n) { return callOr<AgNode*>(g_slots.agnxtnode, nullptr, g, n); }
AgNode* aglstnode(AgGraph* g) { return callOr<AgNode*>(g_slots.aglstnode, nullptr, g); }
AgNode* agprvnode(AgGraph* g, AgNode* n) { return callOr<AgNode*>(g_slots.agprvnode, nullptr, g, n); }
AgSubnode* agsubrep(AgGraph* g, AgNode* n) { return callOr<AgSubnode*>(g_slots.agsubrep, nullptr, g, n); }
int agnodebefore(AgNode* a, AgNode* b) { return callOr(g_slots.agnodebefore, 0, a, b); }
AgEdge* agedge(AgGraph* g, AgNode* t, AgNode* h, const std::string& name, bool create) {
  return callOr<AgEdge*>(g_slots.agedge, nullptr, g, t, h, name.c_str(), create ? 1 : 0);
}
AgEdge* agidedge(AgGraph* g, AgNode* t, AgNode* h, AgId id, bool create) {
  return callOr<AgEdge*>(g_slots.agidedge, nullptr, g, t, h, id, create ? 1 : 0);
}
AgEdge* agsubedge(AgGraph* g, AgEdge* e, bool create) {
  return callOr<AgEdge*>(g_slots.agsubedge, nullptr, g, e, create ? 1 : 0);
}
AgEdge* agfstin(AgGraph* g, AgNode* n) { return callOr<AgEdge*>(g_slots.agfstin, nullptr, g, n); }
AgEdge* agnxtin(AgGraph* g, AgEdge* e) { return callOr<AgEdge*>(g_slots.agnxtin, nullptr, g, e); }
AgEdge* agfstout(AgGraph* g, AgNode* n) { return callOr<AgEdge*>(g_slots.agfstout, nullptr, g, n); }
AgEdge* agnxtout(AgGraph* g, AgEdge* e) { return callOr<AgEdge*>(g_slots.agnxtout, nullptr, g, e); }
AgEdge* agfstedge(AgGraph* g, AgNode* n) { return callOr<AgEdge*>(g_slots.agfstedge, nullptr, g, n); }
// Takes the node as well as the edge, because the walk covers both in-edges and out-edges of `n`.
AgEdge* agnxtedge(AgGraph* g, AgEdge* e, AgNode* n) { return callOr<AgEdge*>(g_slots.agnxtedge, nullptr, g, e, n); }
AgGraph* agsubg(AgGraph* g, const std::string& name, bool create) {
  return callOr<AgGraph*>(g_slots.agsubg, nullptr, g, name.c_str(), create ? 1 : 0);
}
AgGraph* agidsubg(AgGraph* g, AgId id, bool create) {
  return callOr<AgGraph*>(g_slots.agidsubg, nullptr, g, id, create ? 1 : 0);
}
AgGraph* agfstsubg(AgGraph* g) { return callOr<AgGraph*>(g_slots.agfstsubg, nullptr, g); }
AgGraph* agnxtsubg(AgGraph* subg) { return callOr<AgGraph*>(g_slots.agnxtsubg, nullptr, subg); }
AgGraph* agparent(AgGraph* g) { return callOr<AgGraph*>(g_slots.agparent, nullptr, g); }
// The value pointer is never null, so this call sets a default; cgraph's pure lookup, asked for by
// a null value, is not available here.
AgSym* agattr(AgGraph* g, TAgObjKind kind, const std::string& name, const std::string& value) {
  return callOr<AgSym*>(g_slots.agattr, nullptr, g, agKindNumber(kind), name.c_str(), value.c_str());
}
AgSym* agattrsym(void* obj, const std::string& name) {
  return callOr<AgSym*>(g_slots.agattrsym, nullptr, obj, name.c_str());
}
AgSym* agnxtattr(AgGraph* g, TAgObjKind kind, AgSym* sym) {
  return callOr<AgSym*>(g_slots.agnxtattr, nullptr, g, agKindNumber(kind), sym);
}
int agcopyattr(void* from, void* to) { return callOr(g_slots.agcopyattr, -1, from, to); }
// The text is copied out of the library's storage. A null answer becomes an empty string, so an
// undeclared attribute, an empty value and an unbound slot look the same.
std::string agget(void* obj, const std::string& name) {
  return textOf(callOr<const char*>(g_slots.agget, nullptr, obj, name.c_str()));
}
std::string agxget(void* obj, AgSym* sym) { return textOf(callOr<const char*>(g_slots.agxget, nullptr, obj, sym)); }
int agset(void* obj, const std::string& name, const std::string& value) {
  return callOr(g_slots.agset, -1, obj, name.c_str(), value.c_str());
}
int agxset(void* obj, AgSym* sym, const std::string& value) {
  return callOr(g_slots.agxset, -1, obj, sym, value.c_str());
}
int agsafeset(void* obj, const std::string& name, const std::string& value, const std::string& def) {
  return callOr(g_slots.agsafeset, -1, obj, name.c_str(), value.c_str(), def.c_str());
}
AgGraph* agraphof(void* obj) { return callOr<AgGraph*>(g_slots.agraphof, nullptr, obj); }
AgGraph* agroot(void* obj) { return callOr<AgGraph*>(g_slots.agroot, nullptr, obj); }
int agcontains(AgGraph* g, void* obj) { return callOr(g_slots.agcontains, -1, g, obj); }
std::string agnameof(void* obj) { return textOf(callOr<const char*>(g_slots.agnameof, nullptr, obj)); }
int agrelabel_node(AgNode* n, const std::string& newName) {
  return callOr(g_slots.agrelabel_node, -1, n, newName.c_str());
}
int agdelete(AgGraph* g, void* obj) { return callOr(g_slots.agdelete, -1, g, obj); }
int agdelsubg(AgGraph* g, AgGraph* sub) { return callOr(g_slots.agdelsubg, -1, g, sub); }
int agdelnode(AgGraph* g, AgNode* n) { return callOr(g_slots.agdelnode, -1, g, n); }
int agdeledge(AgGraph* g, AgEdge* e) { return callOr(g_slots.agdeledge, -1, g, e); }
int agobjkind(void* obj) { return callOr(g_slots.agobjkind, 3, obj); }
int agnnodes(AgGraph* g) { return callOr(g_slots.agnnodes, 0, g); }
int agnedges(AgGraph* g) { return callOr(g_slots.agnedges, 0, g); }
int agnsubg(AgGraph* g) { return callOr(g_slots.agnsubg, 0, g); }
// With both `in` and `out` true the two counts are added. An empty slot gives -1, which no real
// degree can be.
int agdegree(AgGraph* g, AgNode* n, bool in, bool out) {
  return callOr(g_slots.agdegree, -1, g, n, in ? 1 : 0, out ? 1 : 0);
}
// Unlike agdegree, the fallback 0 equals the answer for a node without such edges.
int agcountuniqedges(AgGraph* g, AgNode* n, bool in, bool out) {
  return callOr(g_slots.agcountuniqedges, 0, g, n, in ? 1 : 0, out ? 1 : 0);
}

}  // namespace vz::graphview
