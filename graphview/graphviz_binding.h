#pragma once
// Run-time binding of the Graphviz libraries cgraph and gvc. The programs are
// not linked against Graphviz: the two shared libraries are opened when a
// graph window is created and every entry point is looked up by name. Each
// entry point is offered through a wrapper of the same name that is safe to
// call whether or not the entry point was found: a missing one answers a
// fixed "nothing done" value.
//
// The library types are opaque here; only pointers to them travel.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::graphview {

struct GvcContext;  ///< a Graphviz rendering context
struct AgGraph;     ///< a graph or subgraph
struct AgNode;
struct AgEdge;
struct AgSym;   ///< the declaration of an attribute
struct AgDisc;  ///< a graph discipline (always passed as null)
struct AgSubnode;
using AgId = std::uint64_t;  ///< object id of cgraph

/// The two library files, cgraph first. These are the names our messages
/// quote; when a file is not at that path, the load asks the dynamic loader
/// for the library's soname instead (Debian keeps them under a multiarch
/// directory, not in /lib64).
inline const std::vector<std::string> GRAPHVIZ_LIBS = {"/lib64/libcgraph.so.6.0.0", "/lib64/libgvc.so.6.0.0"};

/// The kind of a graph object as the wrappers name it.
enum class TAgObjKind { agkGraph, agkNode, agkEdge, agkInEdge, agkOutEdge };
/// The cgraph kind number: 0, 1, 2, 3, 2 (an edge is its out-edge).
int agKindNumber(TAgObjKind kind);

/// The eight flags of a new graph, bit k as listed.
class TGVDescriptor {
 public:
  explicit TGVDescriptor(std::uint8_t bits = 0) : m_bits(bits) {}
  std::uint8_t bits() const { return m_bits; }
  bool directed() const { return bit(0); }
  bool strict() const { return bit(1); }
  bool noLoop() const { return bit(2); }
  bool mainGraph() const { return bit(3); }
  bool flatLock() const { return bit(4); }
  bool noWrite() const { return bit(5); }
  bool hasAttrs() const { return bit(6); }
  bool hasCmpnd() const { return bit(7); }
  void setDirected(bool v) { set(0, v); }
  void setStrict(bool v) { set(1, v); }
  void setNoLoop(bool v) { set(2, v); }
  void setMainGraph(bool v) { set(3, v); }
  void setFlatLock(bool v) { set(4, v); }
  void setNoWrite(bool v) { set(5, v); }
  void setHasAttrs(bool v) { set(6, v); }
  void setHasCmpnd(bool v) { set(7, v); }

 private:
  bool bit(int k) const { return (m_bits >> k) & 1u; }
  void set(int k, bool v) { m_bits = v ? (m_bits | (1u << k)) : (m_bits & ~(1u << k)); }
  std::uint8_t m_bits;
};

/// The descriptor as cgraph takes it by value: a struct of one-bit fields in
/// an unsigned int, so the byte travels zero-extended in a 32-bit word.
struct AgDescWord {
  std::uint32_t bits;
};

/// One slot per entry point, in binding order; null until bound.
struct GraphvizSlots {
  GvcContext* (*gvContext)();
  int (*gvLayout)(GvcContext*, AgGraph*, const char*);
  int (*gvFreeContext)(GvcContext*);
  void (*gvFreeRenderData)(char*);
  // The length is unsigned int in the 2.x releases and size_t in later ones;
  // the wrapper hands in a zeroed 64-bit word, right for both.
  int (*gvRenderData)(GvcContext*, AgGraph*, const char*, char**, std::uint64_t*);
  int (*gvRenderFilename)(GvcContext*, AgGraph*, const char*, const char*);
  int (*gvRender)(GvcContext*, AgGraph*, const char*, void*);
  int (*gvFreeLayout)(GvcContext*, AgGraph*);
  AgGraph* (*agmemread)(const char*);
  int (*agclose)(AgGraph*);
  AgGraph* (*agopen)(const char*, AgDescWord, AgDisc*);
  AgNode* (*agnode)(AgGraph*, const char*, int);
  AgNode* (*agidnode)(AgGraph*, AgId, int);
  AgNode* (*agsubnode)(AgGraph*, AgNode*, int);
  AgNode* (*agfstnode)(AgGraph*);
  AgNode* (*agnxtnode)(AgGraph*, AgNode*);
  AgNode* (*aglstnode)(AgGraph*);
  AgNode* (*agprvnode)(AgGraph*, AgNode*);
  AgSubnode* (*agsubrep)(AgGraph*, AgNode*);
  int (*agnodebefore)(AgNode*, AgNode*);
  AgEdge* (*agedge)(AgGraph*, AgNode*, AgNode*, const char*, int);
  AgEdge* (*agidedge)(AgGraph*, AgNode*, AgNode*, AgId, int);
  AgEdge* (*agsubedge)(AgGraph*, AgEdge*, int);
  AgEdge* (*agfstin)(AgGraph*, AgNode*);
  AgEdge* (*agnxtin)(AgGraph*, AgEdge*);
  AgEdge* (*agfstout)(AgGraph*, AgNode*);
  AgEdge* (*agnxtout)(AgGraph*, AgEdge*);
  AgEdge* (*agfstedge)(AgGraph*, AgNode*);
  AgEdge* (*agnxtedge)(AgGraph*, AgEdge*, AgNode*);
  AgGraph* (*agsubg)(AgGraph*, const char*, int);
  AgGraph* (*agidsubg)(AgGraph*, AgId, int);
  AgGraph* (*agfstsubg)(AgGraph*);
  AgGraph* (*agnxtsubg)(AgGraph*);
  AgGraph* (*agparent)(AgGraph*);
  AgSym* (*agattr)(AgGraph*, int, const char*, const char*);
  AgSym* (*agattrsym)(void*, const char*);
  AgSym* (*agnxtattr)(AgGraph*, int, AgSym*);
  int (*agcopyattr)(void*, void*);
  const char* (*agget)(void*, const char*);
  const char* (*agxget)(void*, AgSym*);
  int (*agset)(void*, const char*, const char*);
  int (*agxset)(void*, AgSym*, const char*);
  int (*agsafeset)(void*, const char*, const char*, const char*);
  AgGraph* (*agraphof)(void*);
  AgGraph* (*agroot)(void*);
  int (*agcontains)(AgGraph*, void*);
  const char* (*agnameof)(void*);
  int (*agrelabel_node)(AgNode*, const char*);
  int (*agdelete)(AgGraph*, void*);
  int (*agdelsubg)(AgGraph*, AgGraph*);
  int (*agdelnode)(AgGraph*, AgNode*);
  int (*agdeledge)(AgGraph*, AgEdge*);
  int (*agobjkind)(void*);
  int (*agnnodes)(AgGraph*);
  int (*agnedges)(AgGraph*);
  int (*agnsubg)(AgGraph*);
  int (*agdegree)(AgGraph*, AgNode*, int, int);
  int (*agcountuniqedges)(AgGraph*, AgNode*, int, int);
};
inline constexpr int GRAPHVIZ_ENTRY_COUNT = 58;
static_assert(sizeof(GraphvizSlots) == GRAPHVIZ_ENTRY_COUNT * sizeof(void*));

/// The entry-point names in binding order (the order of GraphvizSlots).
inline constexpr const char* GRAPHVIZ_ENTRY_NAMES[GRAPHVIZ_ENTRY_COUNT] = {
    "gvContext", "gvLayout",     "gvFreeContext", "gvFreeRenderData", "gvRenderData", "gvRenderFilename",
    "gvRender",  "gvFreeLayout", "agmemread",     "agclose",          "agopen",       "agnode",
    "agidnode",  "agsubnode",    "agfstnode",     "agnxtnode",        "aglstnode",    "agprvnode",
    "agsubrep",  "agnodebefore", "agedge",        "agidedge",         "agsubedge",    "agfstin",
    "agnxtin",   "agfstout",     "agnxtout",      "agfstedge",        "agnxtedge",    "agsubg",
    "agidsubg",  "agfstsubg",    "agnxtsubg",     "agparent",         "agattr",       "agattrsym",
    "agnxtattr", "agcopyattr",   "agget",         "agxget",           "agset",        "agxset",
    "agsafeset", "agraphof",     "agroot",        "agcontains",       "agnameof",     "agrelabel_node",
    "agdelete",  "agdelsubg",    "agdelnode",     "agdeledge",        "agobjkind",    "agnnodes",
    "agnedges",  "agnsubg",      "agdegree",      "agcountuniqedges",
};

/// Opens the files of `names[0..lastIndex]` and binds the entry points; true
/// when the binding is loaded afterwards (at least one file opened).
bool libGraphviz_Load(const std::vector<std::string>& names, int lastIndex);
bool libGraphviz_Unload();  ///< always true
bool libGraphviz_IsLoaded();

/// The slots themselves, for the test fakes of the function table.
GraphvizSlots& graphvizSlots();
/// The handles of the last load request (null for a file not opened).
const std::vector<void*>& graphvizLibHandles();

// ---- the wrappers: the slot's answer, or the "missing" value ----------------
GvcContext* gvContext();
int gvLayout(GvcContext* gvc, AgGraph* g, const std::string& engine);
int gvFreeContext(GvcContext* gvc);
void gvFreeRenderData(char* data);
int gvRenderData(GvcContext* gvc, AgGraph* g, const std::string& format, char** result, unsigned int* length);
int gvRenderFilename(GvcContext* gvc, AgGraph* g, const std::string& format, const std::string& fileName);
int gvRender(GvcContext* gvc, AgGraph* g, const std::string& format);
int gvFreeLayout(GvcContext* gvc, AgGraph* g);
AgGraph* agmemread(const std::string& text);
int agclose(AgGraph* g);
AgGraph* agopen(const std::string& name, TGVDescriptor desc, AgDisc* disc);
AgNode* agnode(AgGraph* g, const std::string& name, bool create);
AgNode* agidnode(AgGraph* g, AgId id, bool create);
AgNode* agsubnode(AgGraph* g, AgNode* n, bool create);
AgNode* agfstnode(AgGraph* g);
AgNode* agnxtnode(AgGraph* g, AgNode* n);
AgNode* aglstnode(AgGraph* g);
AgNode* agprvnode(AgGraph* g, AgNode* n);
AgSubnode* agsubrep(AgGraph* g, AgNode* n);
int agnodebefore(AgNode* a, AgNode* b);
AgEdge* agedge(AgGraph* g, AgNode* t, AgNode* h, const std::string& name, bool create);
AgEdge* agidedge(AgGraph* g, AgNode* t, AgNode* h, AgId id, bool create);
AgEdge* agsubedge(AgGraph* g, AgEdge* e, bool create);
AgEdge* agfstin(AgGraph* g, AgNode* n);
AgEdge* agnxtin(AgGraph* g, AgEdge* e);
AgEdge* agfstout(AgGraph* g, AgNode* n);
AgEdge* agnxtout(AgGraph* g, AgEdge* e);
AgEdge* agfstedge(AgGraph* g, AgNode* n);
AgEdge* agnxtedge(AgGraph* g, AgEdge* e, AgNode* n);
AgGraph* agsubg(AgGraph* g, const std::string& name, bool create);
AgGraph* agidsubg(AgGraph* g, AgId id, bool create);
AgGraph* agfstsubg(AgGraph* g);
AgGraph* agnxtsubg(AgGraph* subg);
AgGraph* agparent(AgGraph* g);
AgSym* agattr(AgGraph* g, TAgObjKind kind, const std::string& name, const std::string& value);
AgSym* agattrsym(void* obj, const std::string& name);
AgSym* agnxtattr(AgGraph* g, TAgObjKind kind, AgSym* sym);
int agcopyattr(void* from, void* to);
std::string agget(void* obj, const std::string& name);
std::string agxget(void* obj, AgSym* sym);
int agset(void* obj, const std::string& name, const std::string& value);
int agxset(void* obj, AgSym* sym, const std::string& value);
int agsafeset(void* obj, const std::string& name, const std::string& value, const std::string& def);
AgGraph* agraphof(void* obj);
AgGraph* agroot(void* obj);
int agcontains(AgGraph* g, void* obj);
std::string agnameof(void* obj);
int agrelabel_node(AgNode* n, const std::string& newName);
int agdelete(AgGraph* g, void* obj);
int agdelsubg(AgGraph* g, AgGraph* sub);
int agdelnode(AgGraph* g, AgNode* n);
int agdeledge(AgGraph* g, AgEdge* e);
int agobjkind(void* obj);
int agnnodes(AgGraph* g);
int agnedges(AgGraph* g);
int agnsubg(AgGraph* g);
int agdegree(AgGraph* g, AgNode* n, bool in, bool out);
int agcountuniqedges(AgGraph* g, AgNode* n, bool in, bool out);

}  // namespace vz::graphview
