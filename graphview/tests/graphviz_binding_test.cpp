/*
 * Checks the run-time binding to Graphviz: two shared libraries are opened, their functions are
 * put into a table of pointers, and wrappers call through that table. The load tests look at
 * handles and slots after a full, a half and a failed load. Wrappers whose slot is empty must give
 * a set answer without a call, and fakes placed in single slots show what the others pass on.
 * Table and handles belong to the whole process, so the fixture unloads before and after each
 * test.
 */
#include "graphview/graphviz_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace vz::graphview {
namespace {

// Keeps the order cgraph, then gvc, so that either entry can replace its counterpart in
// GRAPHVIZ_LIBS.
const std::vector<std::string> kNowhere = {"/nonexistent/libnocgraph.so.6.0.0", "/nonexistent/libnogvc.so.6.0.0"};

class GraphvizBindingTest : public ::testing::Test {
 protected:
  void SetUp() override { libGraphviz_Unload(); }
  void TearDown() override {
    libGraphviz_Unload();
    // Fakes are put into the table by hand and not by a load, so the table is cleared by hand as
    // well.
    graphvizSlots() = GraphvizSlots{};
  }
};

TEST_F(GraphvizBindingTest, LoadsThisMachinesLibrariesOnceAndUnloads) {
  ASSERT_TRUE(libGraphviz_Load(GRAPHVIZ_LIBS, 1));
  EXPECT_TRUE(libGraphviz_IsLoaded());
  ASSERT_EQ(graphvizLibHandles().size(), 2u);
  EXPECT_NE(graphvizLibHandles()[0], nullptr);
  EXPECT_NE(graphvizLibHandles()[1], nullptr);
  for (int i = 0; i < GRAPHVIZ_ENTRY_COUNT; ++i) {
    void* slot = nullptr;
    // Reads the table as a row of pointers, slot i belonging to name i. This needs the slots to
    // stand in the order of GRAPHVIZ_ENTRY_NAMES with nothing between them.
    std::memcpy(&slot, reinterpret_cast<char*>(&graphvizSlots()) + i * sizeof(void*), sizeof slot);
    EXPECT_NE(slot, nullptr) << GRAPHVIZ_ENTRY_NAMES[i];
  }
  // A second load keeps what is open: same handles, nothing reopened.
  std::vector<void*> before = graphvizLibHandles();
  EXPECT_TRUE(libGraphviz_Load(GRAPHVIZ_LIBS, 1));
  EXPECT_EQ(graphvizLibHandles(), before);
  // A symbol both libraries reach is taken from cgraph, the first file.
  EXPECT_EQ(reinterpret_cast<void*>(graphvizSlots().agmemread), ::dlsym(before[0], "agmemread"));

  EXPECT_TRUE(libGraphviz_Unload());
  EXPECT_FALSE(libGraphviz_IsLoaded());
  EXPECT_EQ(graphvizSlots().gvLayout, nullptr);
  // Unloading sets the handles to null but keeps both places in the list.
  ASSERT_EQ(graphvizLibHandles().size(), 2u);
  EXPECT_EQ(graphvizLibHandles()[0], nullptr);
  EXPECT_EQ(graphvizLibHandles()[1], nullptr);
}

TEST_F(GraphvizBindingTest, OnlyCgraphLoadsButLeavesTheGvcEntriesUnbound) {
  // One open library is enough for a true result, so success does not mean that the gvc functions
  // can be called.
  ASSERT_TRUE(libGraphviz_Load({GRAPHVIZ_LIBS[0], kNowhere[1]}, 1));
  EXPECT_NE(graphvizSlots().agmemread, nullptr);
  EXPECT_EQ(gvContext(), nullptr);
  EXPECT_EQ(gvLayout(nullptr, nullptr, "dot"), -1);
}

TEST_F(GraphvizBindingTest, NeitherFileOpensAndNothingIsLoaded) {
  EXPECT_FALSE(libGraphviz_Load(kNowhere, 1));
  EXPECT_FALSE(libGraphviz_IsLoaded());
  // Unloading an unloaded binding changes nothing.
  EXPECT_TRUE(libGraphviz_Unload());
  EXPECT_FALSE(libGraphviz_IsLoaded());
}

TEST_F(GraphvizBindingTest, MissingEntryPointsAnswerTheirFixedValues) {
  EXPECT_EQ(agget(nullptr, "dpi"), "");
  EXPECT_EQ(agnameof(nullptr), "");
  EXPECT_EQ(agobjkind(nullptr), 3);
  EXPECT_EQ(agnnodes(nullptr), 0);
  EXPECT_EQ(agcountuniqedges(nullptr, nullptr, true, true), 0);
  EXPECT_EQ(agnodebefore(nullptr, nullptr), 0);
  EXPECT_EQ(agclose(nullptr), -1);
  EXPECT_EQ(agmemread("digraph{}"), nullptr);
  // Neither start value is zero, so the checks below prove that the wrapper clears both outputs on
  // failure. The pointer is only compared.
  char* data = reinterpret_cast<char*>(1);
  unsigned int len = 7;
  EXPECT_EQ(gvRenderData(nullptr, nullptr, "png", &data, &len), -1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(len, 0u);
  gvFreeRenderData(nullptr);  // nothing happens
}

// Fakes of the function table: what the wrappers hand to the library.
bool g_nameWasNull = true;
std::string g_seenName;
int g_seenKind = -1;
int g_seenCreate = -1;
AgNode* fakeAgnode(AgGraph*, const char* name, int create) {
  // The name is recorded as "" for null too, so this flag alone tells null from an empty text.
  g_nameWasNull = name == nullptr;
  g_seenName = name ? name : "";
  g_seenCreate = create;
  return nullptr;
}
AgSym* fakeAgattr(AgGraph*, int kind, const char*, const char*) {
  g_seenKind = kind;
  return nullptr;
}
const char* fakeAgget(void*, const char*) { return nullptr; }

TEST_F(GraphvizBindingTest, TextsAndFlagsReachTheLibraryAsItExpects) {
  graphvizSlots().agnode = fakeAgnode;
  graphvizSlots().agattr = fakeAgattr;
  graphvizSlots().agget = fakeAgget;
  // The difference matters to cgraph, which makes up a name for a new node when it is given null.
  agnode(nullptr, "", true);
  EXPECT_FALSE(g_nameWasNull);
  EXPECT_EQ(g_seenName, "");
  EXPECT_EQ(g_seenCreate, 1);
  agnode(nullptr, "a", false);
  EXPECT_EQ(g_seenCreate, 0);

  struct Case {
    TAgObjKind kind;
    int number;
  };
  // Edge and out-edge share the number 2, as cgraph's AGEDGE is another name for AGOUTEDGE; only
  // the in-edge has 3.
  for (Case c : {Case{TAgObjKind::agkGraph, 0}, Case{TAgObjKind::agkNode, 1}, Case{TAgObjKind::agkEdge, 2},
                 Case{TAgObjKind::agkInEdge, 3}, Case{TAgObjKind::agkOutEdge, 2}}) {
    agattr(nullptr, c.kind, "color", "red");
    EXPECT_EQ(g_seenKind, c.number);
  }
  // A null text from the library is the empty string.
  EXPECT_EQ(agget(nullptr, "dpi"), "");
}

TEST(GraphvizDescriptor, EightFlagsAreTheEightBits) {
  TGVDescriptor d;
  d.setDirected(true);
  d.setMainGraph(true);
  // Directed is 0x01 and main graph 0x08, together 0x09. Adding 0x80 for the compound flag and
  // clearing 0x01 then gives 0x88, so a setter leaves the other bits alone.
  EXPECT_EQ(d.bits(), 0x09);
  d.setHasCmpnd(true);
  d.setDirected(false);
  EXPECT_EQ(d.bits(), 0x88);
  EXPECT_TRUE(d.hasCmpnd());
  EXPECT_FALSE(d.strict());
}

}  // namespace
}  // namespace vz::graphview
