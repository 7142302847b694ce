#pragma once
// The shared set-up of the dimension-graph tests: every kernel table cleared
// before and after a case, errors written as warnings so that a routine goes
// on after a message, and small helpers to lay out a T graph.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace vz::kernel::graphs {

class GraphsTest : public ::testing::Test {
 public:
  void SetUp() override {
    clearAll();
    // The shipped message texts, catalogue and reference tables; the report
    // lines are collected.
    frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
    frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT");
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    frame::PrintSinks sinks;
    sinks.log = [this](std::string_view l) { log.emplace_back(l); };
    sinks.message = [](std::string_view) {};
    frame::setPrintSinks(sinks);
  }
  void TearDown() override {
    frame::closeErroutFiles();
    frame::setPrintSinks({});
    clearAll();
  }
  /// The codes of the messages written to the report, in order.
  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (const std::string& l : log)
      if (l.size() >= 5 && l[0] == ' ' && std::isupper(static_cast<unsigned char>(l[1])) &&
          std::isalnum(static_cast<unsigned char>(l[4])) && (l.size() == 5 || l[5] == ' '))
        c.push_back(l.substr(1, 4));
    return c;
  }
  bool issued(const std::string& code) const {
    const std::vector<std::string> c = codes();
    return std::find(c.begin(), c.end(), code) != c.end();
  }
  std::vector<std::string> log;
  static void clearAll() {
    frame::clearFrameTables();
    frame::clearFOUTFormats();
    input::clearInputTables();
    clearGraphsTables();
    frame::Opt.ERROROFF = 1;  // errors other than E codes do not stop: a routine goes on after them
    // The shipped reference tables stay in reach: a look-up without them
    // stops the run, as a kernel without its data files does.
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
  }
  /// T edges (start vertex, end vertex) with their weights; IT vertices.
  static void edges(const std::vector<std::pair<int, int>>& e, const std::vector<int>& w = {}, int IT = 0) {
    T_GRAPH.NGT = static_cast<int>(e.size());
    int top = IT;
    for (int i = 1; i <= T_GRAPH.NGT; ++i) {
      T_GRAPH.GTH(i) = e[static_cast<std::size_t>(i - 1)].first;
      T_GRAPH.GTK(i) = e[static_cast<std::size_t>(i - 1)].second;
      T_GRAPH.GVes(i) = w.empty() ? 1 : w[static_cast<std::size_t>(i - 1)];
      T_GRAPH.GTTR(i) = i;
      top = std::max({top, T_GRAPH.GTK(i)});
    }
    input::TTR_DIMS.NTTR = top;
  }
};

}  // namespace vz::kernel::graphs
