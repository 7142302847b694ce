#pragma once
// An object layer over the Graphviz binding. Graphs, nodes, edges, attribute
// values and iterators are reference-counted (shared) objects; a context owns
// the Graphviz rendering context and loads and unloads the libraries; a graph
// bound to a context can be laid out and rendered to a file, to a stream or
// to a read-only memory stream. Releasing a wrapper never frees the library
// object: a graph ends only through Close.

#include "graphview/graphviz_binding.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::graphview {

/// Flags of a new graph; option k is bit k of the graph descriptor.
enum TGVOption : std::uint8_t {
  gvoDirected = 0,
  gvoStrict,
  gvoNoLoop,
  gvoMainGraph,
  gvoFlatLock,
  gvoNoWrite,
  gvoHasAttrs,
  gvoHasCmpnd
};
using TGVOptions = std::uint8_t;  ///< a set of TGVOption, bit k for option k
inline constexpr TGVOptions gvOption(TGVOption o) { return TGVOptions(1u << o); }
TGVDescriptor descriptorOf(TGVOptions options);

/// How attribute values are read as numbers: "." as decimal separator, no
/// thousands separator, whatever the user's locale.
struct TGVFormatSettings {
  char decimalSeparator = '.';
  char thousandSeparator = '\0';
};
inline constexpr TGVFormatSettings GVFormatSettings{};

/// Text that is not a number of the asked kind.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Interface identifiers of the reference-counted objects.
inline constexpr std::string_view IID_IGVObject = "{b79ff0b0-9f9e-4a1b-b6f9-cca5578e1df3}";
inline constexpr std::string_view IID_IGVGraph = "{881d8904-aa7e-4d13-9c8d-2838511e5493}";
inline constexpr std::string_view IID_IGVCntxGraph = "{e8f2d8ec-743b-4b2a-bf99-f58af63f8124}";
inline constexpr std::string_view IID_IGVNode = "{158909d2-87e5-43e0-901f-2385956da85f}";
inline constexpr std::string_view IID_IGVEdge = "{2a98dfc7-0bcb-407c-9720-e21fbc6e65a4}";
inline constexpr std::string_view IID_IGVAttr = "{bf3f0402-cf04-4bbe-b7db-e32ffdfc920c}";
inline constexpr std::string_view IID_IGVIterator = "{37b102af-dc9f-4b93-beb2-d701d6c58294}";

class TGVObject;
class TGVGraph;
class TGVCntxGraph;
class TGVNode;
class TGVEdge;
class TGVAttr;
class TGVIterator;
class TGVContext;
using IGVObject = std::shared_ptr<TGVObject>;
using IGVGraph = std::shared_ptr<TGVGraph>;
using IGVCntxGraph = std::shared_ptr<TGVCntxGraph>;
using IGVNode = std::shared_ptr<TGVNode>;
using IGVEdge = std::shared_ptr<TGVEdge>;
using IGVAttr = std::shared_ptr<TGVAttr>;
using IGVIterator = std::shared_ptr<TGVIterator>;

/// An attribute value as the library returned it.
class TGVAttr {
 public:
  explicit TGVAttr(std::string value) : Value(std::move(value)) {}
  const std::string& AsString() const { return Value; }
  double AsFloat() const;  ///< EConvertError when not a number
  int AsInteger() const;   ///< EConvertError when not a decimal integer
  std::string Value;
};

/// A wrapped cgraph object (graph, node or edge), not owned.
class TGVObject : public std::enable_shared_from_this<TGVObject> {
 public:
  explicit TGVObject(void* handle) : m_handle(handle) {}
  virtual ~TGVObject() = default;

  void* Handle() const { return m_handle; }
  std::string Name() const;
  int Kind() const;
  IGVGraph Root() const;
  AgSym* AttrSym(const std::string& name) const;
  IGVAttr GetAttr(const std::string& name) const;
  IGVAttr GetAttrDef(const std::string& name, const std::string& def) const;
  IGVAttr GetAttrBySym(AgSym* sym) const;
  IGVAttr GetAttrBySymDef(AgSym* sym, const std::string& def) const;
  // The setters drop the library's answer and return the object for chaining.
  IGVObject SetAttr(const std::string& name, const std::string& value);
  IGVObject SafeSetAttr(const std::string& name, const std::string& value, const std::string& def);
  IGVObject SetAttrBySym(AgSym* sym, const std::string& value);

 protected:
  void* m_handle;
};

class TGVNode : public TGVObject {
 public:
  using TGVObject::TGVObject;
  static IGVNode Create(const TGVGraph& graph, const std::string& name, bool create);
  static IGVNode CreateById(const TGVGraph& graph, AgId id, bool create);
  AgNode* NodeHandle() const { return static_cast<AgNode*>(m_handle); }
};

class TGVEdge : public TGVObject {
 public:
  using TGVObject::TGVObject;
  static IGVEdge Create(const TGVGraph& graph, const IGVNode& tail, const IGVNode& head, const std::string& name,
                        bool create);
  static IGVEdge CreateById(const TGVGraph& graph, const IGVNode& tail, const IGVNode& head, AgId id, bool create);
  AgEdge* EdgeHandle() const { return static_cast<AgEdge*>(m_handle); }
};

class TGVGraph : public TGVObject {
 public:
  explicit TGVGraph(void* handle) : TGVObject(handle) {}
  static IGVGraph Create(void* handle);

  AgGraph* GraphHandle() const { return static_cast<AgGraph*>(m_handle); }
  IGVGraph Parent() const;
  bool Contains(const IGVObject& object) const;
  AgSym* DeclareAttr(TAgObjKind kind, const std::string& name, const std::string& value);
  AgSym* DeclareGraphAttr(const std::string& name, const std::string& value);
  AgSym* DeclareNodeAttr(const std::string& name, const std::string& value);
  AgSym* DeclareEdgeAttr(const std::string& name, const std::string& value);
  void Delete(const IGVObject& object);
  int NodeCount() const;
  IGVNode FindNode(const std::string& name) const;
  IGVNode FindNodeById(AgId id) const;
  IGVNode AddNode(const std::string& name);
  IGVNode AddNodeById(AgId id);
  IGVNode AddAnonNode();
  int Degree(const IGVNode& node, bool in, bool out) const;
  int CountUniqEdges(const IGVNode& node, bool in, bool out) const;
  IGVIterator Nodes() const;
  void DeleteNode(const IGVNode& node);
  int EdgeCount() const;
  IGVEdge FindEdge(const IGVNode& tail, const IGVNode& head, const std::string& name) const;
  IGVEdge FindEdgeById(const IGVNode& tail, const IGVNode& head, AgId id) const;
  IGVEdge AddEdge(const IGVNode& tail, const IGVNode& head, const std::string& name);
  IGVEdge AddEdgeById(const IGVNode& tail, const IGVNode& head, AgId id);
  IGVEdge AddAnonEdge(const IGVNode& tail, const IGVNode& head);
  IGVIterator Edges(const IGVNode& node) const;
  IGVIterator InEdges(const IGVNode& node) const;
  IGVIterator OutEdges(const IGVNode& node) const;
  void DeleteEdge(const IGVEdge& edge);
  int SubgraphCount() const;
  IGVGraph FindSubgraph(const std::string& name) const;
  IGVGraph FindSubgraphById(AgId id) const;
  IGVGraph AddSubgraph(const std::string& name);
  IGVGraph AddSubgraphById(AgId id);
  IGVGraph AddAnonSubgraph();
  IGVIterator Subgraphs() const;
  void DeleteSubgraph(const IGVGraph& subgraph);
  /// Ends the library graph (once; a second call does nothing).
  virtual void Close();

 protected:
  /// Called by every graph constructor right after the handle is set.
  virtual void InitGraph() {}
};

/// A read-only view of a render buffer; freeing it returns the buffer.
class TGVRenderStream {
 public:
  TGVRenderStream() = default;
  ~TGVRenderStream();
  TGVRenderStream(const TGVRenderStream&) = delete;
  TGVRenderStream& operator=(const TGVRenderStream&) = delete;

  void SetPointer(char* data, std::size_t size);
  const char* Memory() const { return m_data; }
  std::size_t Size() const { return m_size; }
  std::size_t Position() const { return m_position; }
  void SetPosition(std::size_t p) { m_position = p < m_size ? p : m_size; }
  std::string_view View() const { return {m_data ? m_data : "", m_size}; }
  /// Copies up to `count` bytes from the position on; returns the count copied.
  std::size_t Read(char* buffer, std::size_t count);

 private:
  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_position = 0;
};

/// A graph that can be laid out with a context and rendered.
class TGVCntxGraph : public TGVGraph {
 public:
  explicit TGVCntxGraph(void* handle) : TGVGraph(handle) { InitGraph(); }
  static IGVCntxGraph Create(const std::string& name, TGVOptions options);
  static IGVCntxGraph CreateFromDOT(const std::string& dotText);
  static IGVCntxGraph CreateFromStrings(const std::vector<std::string>& lines);

  int Layout(TGVContext* context, const std::string& engine);
  int RenderToFile(const std::string& format, const std::string& fileName);
  /// The whole render into `out`; std::ios_base::failure when it takes less.
  void RenderToStream(const std::string& format, std::ostream& out);
  std::unique_ptr<TGVRenderStream> Render(const std::string& format);
  int RenderNoOutput(const std::string& format);
  void FreeLayout();
  TGVContext* Context() const { return m_context; }
  void Close() override;

 protected:
  void InitGraph() override { m_context = nullptr; }

 private:
  TGVContext* m_context = nullptr;  ///< the context of the current layout, not owned
};

/// Walks subgraphs (kind 0), nodes (1), all edges (2), in-edges (3) or
/// out-edges (4) of a node.
class TGVIterator {
 public:
  TGVIterator(int kind, AgGraph* graph, AgNode* node);
  bool HasNext() const { return Current != nullptr; }
  /// Hands out the current item and advances.
  void Next(IGVObject& item);
  void Reset();
  int Count() const;

  void* Current = nullptr;
  int Kind;
  AgGraph* Graph;
  AgNode* Node;
};

/// Owns a Graphviz rendering context (null when the binding is not loaded).
class TGVContext {
 public:
  TGVContext();
  virtual ~TGVContext();
  TGVContext(const TGVContext&) = delete;
  TGVContext& operator=(const TGVContext&) = delete;

  GvcContext* Handle() const { return m_handle; }

  static bool LoadGraphvizLibs();
  static bool LoadGraphvizLibsFrom(const std::string& cgraphFile, const std::string& gvcFile);
  static bool GraphvizLibsLoaded();
  static bool UnloadGraphvizLibs();
  static TGVFormatSettings FormatSettings() { return GVFormatSettings; }

  IGVCntxGraph NewGraph(const std::string& name, TGVOptions options) const;
  IGVCntxGraph GraphFromDOT(const std::string& dotText) const;
  IGVCntxGraph GraphFromStrings(const std::vector<std::string>& lines) const;

 private:
  GvcContext* m_handle;
};

/// A decimal number with "." as separator, the whole text (blanks around
/// allowed); EConvertError otherwise.
double parseGVFloat(std::string_view text);

}  // namespace vz::graphview
