/*
 * Puts shared wrapper objects over cgraph and gvc handles: methods unwrap their arguments, call
 * the binding and wrap the handle that comes back. Results get a new wrapper each time, so two
 * wrappers of one library object match by Handle(), not by pointer. Rendering depends on the order
 * of calls: load the libraries, construct a TGVContext, open or parse a graph, lay it out with
 * that context, render, then close the graph. The graph remembers its layout context without
 * owning it, so the context has to outlive the layout. The last layout result is also kept in the
 * shared graphviewState().
 */
#include "graphview/graphviz_wrapper.h"

#include "graphview/graphview_state.h"

#include <algorithm>
#include <charconv>
#include <ios>

namespace vz::graphview {

namespace {

// Strips spaces and tabs only; a newline stays and makes the number parsers below reject the text.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Lets a null wrapper reach the binding as a null handle instead of being dereferenced here.
AgNode* nodeHandle(const IGVNode& n) { return n ? n->NodeHandle() : nullptr; }

}  // namespace

TGVDescriptor descriptorOf(TGVOptions options) { return TGVDescriptor(options); }

// The whole trimmed text must be consumed: " +1.5 " is cut to "1.5" and gives 1.5, while "1,5"
// stops at the comma and throws. The error quotes the text as passed, blanks included.
double parseGVFloat(std::string_view text) {
  std::string_view t = trimBlanks(text);
  // std::from_chars takes a leading minus but no plus, so the plus is removed by hand.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars succeeds on a valid prefix, so the end check is what rejects trailing text; ec
  // covers values out of range such as 1e400.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw EConvertError("\"" + std::string(text) + "\" — не число с плавающей точкой");
  return v;
}

double TGVAttr::AsFloat() const { return parseGVFloat(Value); }

// Follows the same steps as parseGVFloat: "12.0" stops at the point and throws, and so does a
// number too large for int.
int TGVAttr::AsInteger() const {
  std::string_view t = trimBlanks(Value);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw EConvertError("\"" + Value + "\" — не целое число");
  return v;
}

// ---- TGVObject ----------------------------------------------------------------

std::string TGVObject::Name() const { return agnameof(m_handle); }
int TGVObject::Kind() const { return agobjkind(m_handle); }
// Gives a plain TGVGraph even when the root is held elsewhere as a TGVCntxGraph, so the result has
// no layout or render methods and its Close does not free a layout.
IGVGraph TGVObject::Root() const { return TGVGraph::Create(agroot(m_handle)); }
AgSym* TGVObject::AttrSym(const std::string& name) const { return agattrsym(m_handle, name); }
IGVAttr TGVObject::GetAttr(const std::string& name) const { return std::make_shared<TGVAttr>(agget(m_handle, name)); }
// The default stands in only when the attribute is not declared; a declared attribute with an
// empty value yields that empty value.
IGVAttr TGVObject::GetAttrDef(const std::string& name, const std::string& def) const {
  return GetAttrBySymDef(AttrSym(name), def);
}
IGVAttr TGVObject::GetAttrBySym(AgSym* sym) const { return std::make_shared<TGVAttr>(agxget(m_handle, sym)); }
IGVAttr TGVObject::GetAttrBySymDef(AgSym* sym, const std::string& def) const {
  return sym ? GetAttrBySym(sym) : std::make_shared<TGVAttr>(def);
}
// shared_from_this needs an object already owned by a shared_ptr, as the factories provide; on any
// other object it throws std::bad_weak_ptr.
IGVObject TGVObject::SetAttr(const std::string& name, const std::string& value) {
  agset(m_handle, name, value);
  return shared_from_this();
}
// agsafeset declares the attribute with def when it is missing, so this also works for names that
// agset would refuse.
IGVObject TGVObject::SafeSetAttr(const std::string& name, const std::string& value, const std::string& def) {
  agsafeset(m_handle, name, value, def);
  return shared_from_this();
}
IGVObject TGVObject::SetAttrBySym(AgSym* sym, const std::string& value) {
  agxset(m_handle, sym, value);
  return shared_from_this();
}

// ---- nodes and edges ----------------------------------------------------------

IGVNode TGVNode::Create(const TGVGraph& graph, const std::string& name, bool create) {
  // With create false this is a pure lookup. A missing node still gives a non-null wrapper, with a
  // null handle inside, so callers test Handle() and not the pointer.
  return std::make_shared<TGVNode>(agnode(graph.GraphHandle(), name, create));
}
IGVNode TGVNode::CreateById(const TGVGraph& graph, AgId id, bool create) {
  return std::make_shared<TGVNode>(agidnode(graph.GraphHandle(), id, create));
}
IGVEdge TGVEdge::Create(const TGVGraph& graph, const IGVNode& tail, const IGVNode& head, const std::string& name,
                        bool create) {
  return std::make_shared<TGVEdge>(agedge(graph.GraphHandle(), nodeHandle(tail), nodeHandle(head), name, create));
}
IGVEdge TGVEdge::CreateById(const TGVGraph& graph, const IGVNode& tail, const IGVNode& head, AgId id, bool create) {
  return std::make_shared<TGVEdge>(agidedge(graph.GraphHandle(), nodeHandle(tail), nodeHandle(head), id, create));
}

// ---- TGVGraph -------------------------------------------------------------------

IGVGraph TGVGraph::Create(void* handle) {
  // InitGraph is virtual, so it runs once the object is complete. TGVCntxGraph objects do not come
  // through here and call their own InitGraph in the constructor.
  auto g = std::make_shared<TGVGraph>(handle);
  g->InitGraph();
  return g;
}
// A root graph has no parent, so its result wraps a null handle.
IGVGraph TGVGraph::Parent() const { return Create(agparent(GraphHandle())); }
bool TGVGraph::Contains(const IGVObject& object) const {
  return agcontains(GraphHandle(), object ? object->Handle() : nullptr) != 0;
}
// The returned symbol can go to GetAttrBySym and SetAttrBySym, which saves the lookup by name.
AgSym* TGVGraph::DeclareAttr(TAgObjKind kind, const std::string& name, const std::string& value) {
  return agattr(GraphHandle(), kind, name, value);
}
AgSym* TGVGraph::DeclareGraphAttr(const std::string& n, const std::string& v) {
  return DeclareAttr(TAgObjKind::agkGraph, n, v);
}
AgSym* TGVGraph::DeclareNodeAttr(const std::string& n, const std::string& v) {
  return DeclareAttr(TAgObjKind::agkNode, n, v);
}
AgSym* TGVGraph::DeclareEdgeAttr(const std::string& n, const std::string& v) {
  return DeclareAttr(TAgObjKind::agkEdge, n, v);
}
// The wrapper passed in is not changed and keeps its old pointer, so it must not be used once the
// library object is gone. The same holds for DeleteNode, DeleteEdge and DeleteSubgraph.
void TGVGraph::Delete(const IGVObject& object) { agdelete(GraphHandle(), object ? object->Handle() : nullptr); }
int TGVGraph::NodeCount() const { return agnnodes(GraphHandle()); }
IGVNode TGVGraph::FindNode(const std::string& name) const { return TGVNode::Create(*this, name, false); }
IGVNode TGVGraph::FindNodeById(AgId id) const { return TGVNode::CreateById(*this, id, false); }
IGVNode TGVGraph::AddNode(const std::string& name) { return TGVNode::Create(*this, name, true); }
IGVNode TGVGraph::AddNodeById(AgId id) { return TGVNode::CreateById(*this, id, true); }
IGVNode TGVGraph::AddAnonNode() { return TGVNode::Create(*this, "", true); }
int TGVGraph::Degree(const IGVNode& node, bool in, bool out) const {
  return agdegree(GraphHandle(), nodeHandle(node), in, out);
}
int TGVGraph::CountUniqEdges(const IGVNode& node, bool in, bool out) const {
  return agcountuniqedges(GraphHandle(), nodeHandle(node), in, out);
}
// The first argument selects the case in TGVIterator::Reset and Next, so the codes passed by these
// methods and the cases there must change together.
IGVIterator TGVGraph::Nodes() const { return std::make_shared<TGVIterator>(1, GraphHandle(), nullptr); }
void TGVGraph::DeleteNode(const IGVNode& node) { agdelnode(GraphHandle(), nodeHandle(node)); }
int TGVGraph::EdgeCount() const { return agnedges(GraphHandle()); }
IGVEdge TGVGraph::FindEdge(const IGVNode& t, const IGVNode& h, const std::string& name) const {
  return TGVEdge::Create(*this, t, h, name, false);
}
IGVEdge TGVGraph::FindEdgeById(const IGVNode& t, const IGVNode& h, AgId id) const {
  return TGVEdge::CreateById(*this, t, h, id, false);
}
IGVEdge TGVGraph::AddEdge(const IGVNode& t, const IGVNode& h, const std::string& name) {
  return TGVEdge::Create(*this, t, h, name, true);
}
IGVEdge TGVGraph::AddEdgeById(const IGVNode& t, const IGVNode& h, AgId id) {
  return TGVEdge::CreateById(*this, t, h, id, true);
}
IGVEdge TGVGraph::AddAnonEdge(const IGVNode& t, const IGVNode& h) { return TGVEdge::Create(*this, t, h, "", true); }
IGVIterator TGVGraph::Edges(const IGVNode& node) const {
  return std::make_shared<TGVIterator>(2, GraphHandle(), nodeHandle(node));
}
IGVIterator TGVGraph::InEdges(const IGVNode& node) const {
  return std::make_shared<TGVIterator>(3, GraphHandle(), nodeHandle(node));
}
IGVIterator TGVGraph::OutEdges(const IGVNode& node) const {
  return std::make_shared<TGVIterator>(4, GraphHandle(), nodeHandle(node));
}
void TGVGraph::DeleteEdge(const IGVEdge& edge) { agdeledge(GraphHandle(), edge ? edge->EdgeHandle() : nullptr); }
int TGVGraph::SubgraphCount() const { return agnsubg(GraphHandle()); }
IGVGraph TGVGraph::FindSubgraph(const std::string& name) const { return Create(agsubg(GraphHandle(), name, false)); }
IGVGraph TGVGraph::FindSubgraphById(AgId id) const { return Create(agidsubg(GraphHandle(), id, false)); }
IGVGraph TGVGraph::AddSubgraph(const std::string& name) { return Create(agsubg(GraphHandle(), name, true)); }
IGVGraph TGVGraph::AddSubgraphById(AgId id) { return Create(agidsubg(GraphHandle(), id, true)); }
IGVGraph TGVGraph::AddAnonSubgraph() { return AddSubgraph(""); }
IGVIterator TGVGraph::Subgraphs() const { return std::make_shared<TGVIterator>(0, GraphHandle(), nullptr); }
void TGVGraph::DeleteSubgraph(const IGVGraph& sub) { agdelsubg(GraphHandle(), sub ? sub->GraphHandle() : nullptr); }
void TGVGraph::Close() {
  if (m_handle) agclose(GraphHandle());
  // Makes a second Close do nothing. Only this wrapper is cleared: others for the same graph, its
  // nodes or its edges still hold pointers that agclose has ended.
  m_handle = nullptr;
}

// ---- render stream --------------------------------------------------------------

TGVRenderStream::~TGVRenderStream() {
  if (m_data) gvFreeRenderData(m_data);
}
// Takes over the buffer, which the destructor gives to gvFreeRenderData, so it has to come from
// gvRenderData. A null buffer forces size 0, which keeps Read and View empty whatever length was
// reported.
void TGVRenderStream::SetPointer(char* data, std::size_t size) {
  m_data = data;
  m_size = data ? size : 0;
  m_position = 0;
}
std::size_t TGVRenderStream::Read(char* buffer, std::size_t count) {
  // m_position never exceeds m_size, so the unsigned subtraction cannot wrap. With size 10,
  // position 8 and count 5, two bytes are copied and the next call returns 0.
  std::size_t n = std::min(count, m_size - m_position);
  if (n) std::copy(m_data + m_position, m_data + m_position + n, buffer);
  m_position += n;
  return n;
}

// ---- TGVCntxGraph -----------------------------------------------------------------

IGVCntxGraph TGVCntxGraph::Create(const std::string& name, TGVOptions options) {
  return std::make_shared<TGVCntxGraph>(agopen(name, descriptorOf(options), nullptr));
}
IGVCntxGraph TGVCntxGraph::CreateFromDOT(const std::string& dotText) {
  // Text that cannot be parsed gives a graph with a null handle, not an exception; Layout then
  // returns -1.
  return std::make_shared<TGVCntxGraph>(agmemread(dotText));
}
IGVCntxGraph TGVCntxGraph::CreateFromStrings(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line breaks matter to DOT, where a // comment runs to the end of its line and would
    // otherwise swallow the next string.
    if (i) text += '\n';
    text += lines[i];
  }
  return CreateFromDOT(text);
}

int TGVCntxGraph::Layout(TGVContext* context, const std::string& engine) {
  // A layout must be freed through the context that made it, so this comes before m_context is
  // overwritten. Passing a null context therefore drops the old layout and returns -1.
  if (m_context && m_context != context) FreeLayout();
  // Stored whatever gvLayout returns, so the checks in the render methods show that a context was
  // given, not that the layout succeeded; callers look at the result, where 0 is success.
  m_context = context;
  // A graph the library could not read has no handle: Graphviz is never
  // handed a null graph, the layout simply fails.
  graphviewState().LastLayoutResult = (m_handle && context) ? gvLayout(context->Handle(), GraphHandle(), engine) : -1;
  return graphviewState().LastLayoutResult;
}
int TGVCntxGraph::RenderToFile(const std::string& format, const std::string& fileName) {
  if (!m_context || !m_handle) return -1;
  return gvRenderFilename(m_context->Handle(), GraphHandle(), format, fileName);
}
void TGVCntxGraph::RenderToStream(const std::string& format, std::ostream& out) {
  if (!m_context || !m_handle) return;
  char* data = nullptr;
  unsigned int length = 0;
  gvRenderData(m_context->Handle(), GraphHandle(), format, &data, &length);
  // The stream owns the buffer before anything is written, so the buffer goes back to Graphviz
  // even when the write or the throw below leaves the method.
  std::unique_ptr<TGVRenderStream> keep = std::make_unique<TGVRenderStream>();
  keep->SetPointer(data, length);
  out.write(data ? data : "", std::streamsize(data ? length : 0));
  if (!out) throw std::ios_base::failure("Ошибка записи в поток: записано меньше, чем получено от Graphviz");
}
// Never returns null: without a context or a graph handle the stream is simply empty.
std::unique_ptr<TGVRenderStream> TGVCntxGraph::Render(const std::string& format) {
  auto stream = std::make_unique<TGVRenderStream>();
  if (m_context && m_handle) {
    char* data = nullptr;
    unsigned int length = 0;
    gvRenderData(m_context->Handle(), GraphHandle(), format, &data, &length);
    stream->SetPointer(data, length);
  }
  return stream;
}
int TGVCntxGraph::RenderNoOutput(const std::string& format) {
  if (!m_context || !m_handle) return -1;
  return gvRender(m_context->Handle(), GraphHandle(), format);
}
void TGVCntxGraph::FreeLayout() {
  // m_context doubles as the mark that there is a layout to free, so repeated calls end here.
  if (!m_context) return;
  if (m_handle) gvFreeLayout(m_context->Handle(), GraphHandle());
  m_context = nullptr;
}
void TGVCntxGraph::Close() {
  // The layout goes first, because freeing it needs the graph handle that the base Close ends and
  // clears.
  FreeLayout();
  TGVGraph::Close();
}

// ---- TGVIterator ------------------------------------------------------------------

TGVIterator::TGVIterator(int kind, AgGraph* graph, AgNode* node) : Kind(kind), Graph(graph), Node(node) { Reset(); }

void TGVIterator::Reset() {
  switch (Kind) {
    case 0:
      Current = agfstsubg(Graph);
      break;
    case 1:
      Current = agfstnode(Graph);
      break;
    case 2:
      Current = agfstedge(Graph, Node);
      break;
    case 3:
      Current = agfstin(Graph, Node);
      break;
    case 4:
      Current = agfstout(Graph, Node);
      break;
    default:
      Current = nullptr;
  }
}

// Call only while HasNext is true. Current moves on before the method returns, so the walk no
// longer depends on the item handed out, but the object Current now points to must stay alive
// until the next call.
void TGVIterator::Next(IGVObject& item) {
  switch (Kind) {
    case 0:
      item = TGVGraph::Create(Current);
      Current = agnxtsubg(static_cast<AgGraph*>(Current));
      break;
    case 1:
      item = std::make_shared<TGVNode>(Current);
      Current = agnxtnode(Graph, static_cast<AgNode*>(Current));
      break;
    case 2:
      item = std::make_shared<TGVEdge>(Current);
      // The walk over both directions needs Node to know whose edges it follows; the in-edge and
      // out-edge steps work from the edge alone.
      Current = agnxtedge(Graph, static_cast<AgEdge*>(Current), Node);
      break;
    case 3:
      item = std::make_shared<TGVEdge>(Current);
      Current = agnxtin(Graph, static_cast<AgEdge*>(Current));
      break;
    case 4:
      item = std::make_shared<TGVEdge>(Current);
      Current = agnxtout(Graph, static_cast<AgEdge*>(Current));
      break;
    default:
      item.reset();
  }
}

// Only subgraphs and nodes have a count; -1 for the edge kinds means unknown, not empty.
int TGVIterator::Count() const {
  if (Kind == 0) return agnsubg(Graph);
  if (Kind == 1) return agnnodes(Graph);
  return -1;
}

// ---- TGVContext -------------------------------------------------------------------

TGVContext::TGVContext() : m_handle(gvContext()) {}
TGVContext::~TGVContext() {
  if (m_handle) gvFreeContext(m_handle);
}
bool TGVContext::LoadGraphvizLibs() { return libGraphviz_Load(GRAPHVIZ_LIBS, 1); }
bool TGVContext::LoadGraphvizLibsFrom(const std::string& cgraphFile, const std::string& gvcFile) {
  return libGraphviz_Load({cgraphFile, gvcFile}, 1);
}
bool TGVContext::GraphvizLibsLoaded() { return libGraphviz_IsLoaded(); }
bool TGVContext::UnloadGraphvizLibs() { return libGraphviz_Unload(); }
// The new graph is not tied to this context; the context still has to be passed to Layout.
IGVCntxGraph TGVContext::NewGraph(const std::string& name, TGVOptions options) const {
  return TGVCntxGraph::Create(name, options);
}
IGVCntxGraph TGVContext::GraphFromDOT(const std::string& dotText) const { return TGVCntxGraph::CreateFromDOT(dotText); }
IGVCntxGraph TGVContext::GraphFromStrings(const std::vector<std::string>& lines) const {
  return TGVCntxGraph::CreateFromStrings(lines);
}

}  // namespace vz::graphview
