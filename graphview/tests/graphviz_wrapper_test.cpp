/*
 * Checks the object layer over Graphviz: contexts, graphs, nodes, edges, iterators, attributes and
 * render streams. The fixture tests use the real libraries and take a DOT text through layout and
 * rendering, up to parsing its plain output. The last test fills the function table with fakes
 * that log their calls, to see when a layout is freed and with which context. The order of calls
 * counts throughout: load the libraries, create a context, lay out, render, close the graph, and
 * only then drop the context and unload.
 */
#include "graphview/graphviz_wrapper.h"

#include "graphview/graphview_state.h"
#include "graphview/plain_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace vz::graphview {
namespace {

namespace fs = std::filesystem;

// Returns what the command prints; when it cannot be started the result is empty, and the caller's
// search in it fails.
std::string runCommand(const std::string& cmd) {
  std::string out;
  // The deleter closes the pipe and waits for the command on every way out; it is not called for a
  // null pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
  if (!p) return out;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), int(buf.size()), p.get())) out += buf.data();
  return out;
}

class RealGraphvizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the context, whose handle is obtained from the loaded library.
    ASSERT_TRUE(TGVContext::LoadGraphvizLibs());
    ctx = std::make_unique<TGVContext>();
    ASSERT_NE(ctx->Handle(), nullptr);
    dir = fs::temp_directory_path() / ("vz_gvwrap_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The context has to be released while the library's functions can still be called, so the
    // unload comes second.
    ctx.reset();
    TGVContext::UnloadGraphvizLibs();
    fs::remove_all(dir);
  }
  std::unique_ptr<TGVContext> ctx;
  fs::path dir;
};

TEST_F(RealGraphvizTest, ReadsLaysOutRendersAPngAndAPlainLayout) {
  IGVCntxGraph g = ctx->GraphFromDOT("digraph{a->b}");
  ASSERT_NE(g->Handle(), nullptr);
  EXPECT_EQ(g->Layout(ctx.get(), "dot"), 0);
  EXPECT_EQ(graphviewState().LastLayoutResult, 0);
  // The graph keeps the context of its layout, because Close() must free the layout with that same
  // context.
  EXPECT_EQ(g->Context(), ctx.get());
  std::string png = (dir / "out.png").string();
  EXPECT_EQ(g->RenderToFile("png", png), 0);
  // An outside judge of the file: file(1).
  EXPECT_NE(runCommand("file -b '" + png + "'").find("PNG image data"), std::string::npos);

  auto plain = g->Render("plain");
  ASSERT_GT(plain->Size(), 0u);
  double dpi = g->GetAttrDef("dpi", "96")->AsFloat();
  EXPECT_EQ(dpi, 96.0);
  // The plain text is in inches only, so the resolution has to be handed to the parser separately.
  auto parsed = TPlainTextParser::ParseStream(plain->View(), dpi);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->Nodes().size(), 2u);
  ASSERT_EQ(parsed->Edges().size(), 1u);
  // The edge points at the very node objects that the parsed graph owns, so the pointers can be
  // compared directly.
  EXPECT_EQ(parsed->Edges()[0]->Tail, parsed->FindNodeByName("a"));
  EXPECT_EQ(parsed->Edges()[0]->Head, parsed->FindNodeByName("b"));

  std::ostringstream svg;
  g->RenderToStream("svg", svg);
  EXPECT_NE(svg.str().find("<svg"), std::string::npos);
  g->Close();
  EXPECT_EQ(g->Handle(), nullptr);
  EXPECT_EQ(g->Context(), nullptr);
  g->Close();  // a second close does nothing
}

TEST_F(RealGraphvizTest, DpiAttributeIsReadWithItsDefault) {
  IGVCntxGraph plainDpi = ctx->GraphFromDOT("digraph{a}");
  EXPECT_EQ(plainDpi->GetAttrDef("dpi", "96")->AsString(), "96");
  IGVCntxGraph withDpi = ctx->GraphFromDOT("digraph{dpi=150; a}");
  // The default passed in gives way as soon as the graph sets the attribute itself.
  EXPECT_EQ(withDpi->GetAttrDef("dpi", "96")->AsString(), "150");
  EXPECT_EQ(withDpi->GetAttrDef("dpi", "96")->AsFloat(), 150.0);
  plainDpi->Close();
  withDpi->Close();
}

TEST_F(RealGraphvizTest, EditingNodesEdgesAndIterators) {
  IGVCntxGraph g = ctx->NewGraph("G", gvOption(gvoDirected) | gvOption(gvoMainGraph));
  ASSERT_NE(g->Handle(), nullptr);
  EXPECT_EQ(g->Name(), "G");
  IGVIterator empty = g->Nodes();
  EXPECT_FALSE(empty->HasNext());
  EXPECT_EQ(empty->Count(), 0);
  IGVNode a = g->AddNode("a");
  IGVNode b = g->AddNode("b");
  IGVEdge e = g->AddEdge(a, b, "");
  EXPECT_NE(e->EdgeHandle(), nullptr);
  // A search without a result gives an object with a null handle, not a null pointer, so the
  // handle is what a caller has to test.
  EXPECT_EQ(g->FindNode("missing")->NodeHandle(), nullptr);
  EXPECT_EQ(g->FindNode("a")->NodeHandle(), a->NodeHandle());
  a->SetAttr("label", "x")->SetAttr("shape", "box");  // chained setters
  g->DeclareNodeAttr("color", "black");
  a->SetAttr("color", "red");
  // The node's own value wins over the declared default, black.
  EXPECT_EQ(a->GetAttr("color")->AsString(), "red");
  EXPECT_EQ(g->NodeCount(), 2);
  EXPECT_EQ(g->EdgeCount(), 1);
  IGVIterator nodes = g->Nodes();
  EXPECT_EQ(nodes->Count(), 2);
  std::vector<std::string> names;
  IGVObject item;
  while (nodes->HasNext()) {
    // Next() puts the following object into `item`, which is used again on each turn and so holds
    // the last node afterwards.
    nodes->Next(item);
    names.push_back(item->Name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  IGVIterator out = g->OutEdges(a);
  // The number of out-edges is not known ahead and is given as -1; such an iterator has to be
  // walked with HasNext().
  EXPECT_EQ(out->Count(), -1);
  ASSERT_TRUE(out->HasNext());
  out->Next(item);
  EXPECT_EQ(item->Handle(), e->Handle());
  EXPECT_FALSE(out->HasNext());
  EXPECT_EQ(g->Degree(a, true, true), 1);
  g->Close();
}

TEST_F(RealGraphvizTest, UnreadableTextGivesNoHandleAndNoLayout) {
  IGVCntxGraph g = ctx->GraphFromDOT("digraph{ a -> ");
  // The graph object exists although the text could not be read. Layout and render answer with a
  // negative number and an empty stream, and Close() is still allowed.
  EXPECT_EQ(g->Handle(), nullptr);
  EXPECT_LT(g->Layout(ctx.get(), "dot"), 0);
  EXPECT_EQ(g->Render("png")->Size(), 0u);
  g->Close();
}

TEST(GVAttr, NumbersAreReadWithAPointWhateverTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the text it returned, so the name is copied before the
  // locale changes.
  std::string saved = old ? old : "C";
  // Russian uses a decimal comma. Where this locale is not installed the call changes nothing, and
  // the checks run under the old one.
  std::setlocale(LC_ALL, "ru_RU.UTF-8");
  EXPECT_EQ(TGVAttr("1.5").AsFloat(), 1.5);
  // The text must be a number as a whole; reading "1,5" as 1 and dropping the rest would be wrong.
  EXPECT_THROW(TGVAttr("1,5").AsFloat(), EConvertError);
  EXPECT_THROW(TGVAttr("").AsFloat(), EConvertError);
  EXPECT_EQ(TGVAttr("42").AsInteger(), 42);
  EXPECT_THROW(TGVAttr("4.2").AsInteger(), EConvertError);
  std::setlocale(LC_ALL, saved.c_str());
}

// ---- fakes of the function table ----------------------------------------------
std::vector<std::pair<std::string, void*>> g_calls;
// Counts the contexts handed out: the first becomes 0x1010 and the next 0x1020, so the log tells
// them apart.
int g_ctxCounter = 0;
// A distinct handle per call that the fake library only compares, never dereferences.
GvcContext* fakeContext() {
  return reinterpret_cast<GvcContext*>(  // NOLINT(performance-no-int-to-ptr): a token, never dereferenced
      std::intptr_t(0x1000 + 0x10 * ++g_ctxCounter));
}
int fakeFreeContext(GvcContext*) { return 0; }
// Not null, so that the graph counts as read, and unlike the context values, so that a "close"
// entry is unmistakable.
AgGraph* fakeMemread(const char*) { return reinterpret_cast<AgGraph*>(0x2000); }
int fakeLayout(GvcContext* c, AgGraph*, const char*) {
  g_calls.push_back({"layout", c});
  return 0;
}
int fakeFreeLayout(GvcContext* c, AgGraph*) {
  g_calls.push_back({"freelayout", c});
  return 0;
}
int fakeClose(AgGraph* g) {
  g_calls.push_back({"close", g});
  return 0;
}
// Leaves its outputs alone and only logs, so that a render without a layout would be noticed.
int fakeRenderData(GvcContext*, AgGraph*, const char*, char**, std::uint64_t*) {
  g_calls.push_back({"render", nullptr});
  return 0;
}

TEST(GVCntxGraphWithFakes, LayoutWithAnotherContextFreesTheOldLayoutFirst) {
  // A reference to the real table, so the fakes set here are what the wrappers call.
  GraphvizSlots& s = graphvizSlots();
  s = GraphvizSlots{};
  s.gvContext = fakeContext;
  s.gvFreeContext = fakeFreeContext;
  s.agmemread = fakeMemread;
  s.gvLayout = fakeLayout;
  s.gvFreeLayout = fakeFreeLayout;
  s.agclose = fakeClose;
  s.gvRenderData = fakeRenderData;
  g_calls.clear();
  {
    // The inner block ends both contexts and the graph while the fakes are still in the table, so
    // whatever they release goes through the fakes.
    TGVContext c1, c2;
    IGVCntxGraph g = c1.GraphFromDOT("digraph{}");
    // Without a layout a render calls nothing and gives an empty stream.
    EXPECT_EQ(g->Render("bmp")->Size(), 0u);
    EXPECT_TRUE(g_calls.empty());
    g->Layout(&c1, "dot");
    // A second layout with the same context frees nothing in between, hence two "layout" entries
    // in a row.
    g->Layout(&c1, "dot");
    // The change of context first frees the old layout with c1, the context that made it, and only
    // then lays out with c2.
    g->Layout(&c2, "dot");
    g->Close();
    // Adds no entry to the log: the layout and the graph are each freed once.
    g->Close();
    std::vector<std::pair<std::string, void*>> expected = {
        {"layout", c1.Handle()}, {"layout", c1.Handle()},     {"freelayout", c1.Handle()},
        {"layout", c2.Handle()}, {"freelayout", c2.Handle()}, {"close", reinterpret_cast<void*>(0x2000)}};
    EXPECT_EQ(g_calls, expected);
  }
  // Leaves no fake behind for tests that run later in the same process.
  s = GraphvizSlots{};
}

}  // namespace
}  // namespace vz::graphview
