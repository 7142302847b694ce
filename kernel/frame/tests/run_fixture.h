#pragma once
// Shared set-up of the frame tests that let part of a run happen: a scratch
// directory of the test's own as the work directory, the run's frame state
// cleared before and after every case, and the report and message lines
// collected in place of the console.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::kernel::frame::test_support {

/// The whole file, byte for byte ("" when it cannot be read).
inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

/// A new empty directory below /tmp whose name starts with "vz_<name>_".
inline std::filesystem::path makeScratchDir(const std::string& name) {
  std::string tmpl = "/tmp/vz_" + name + "_XXXXXX";
  return ::mkdtemp(tmpl.data());
}

class RunFixture : public ::testing::Test {
 protected:
  /// `name` tells the scratch directories of the suite apart.
  explicit RunFixture(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    dir = makeScratchDir(name_);
    // The start-up reset empties the work directory too, so it is set after.
    clearOptions();
    resetRunStartup();
    clearErroutState();
    clearRunTables();
    WorkDir = dir.string() + "/";
    PrintSinks sinks;
    sinks.log = [this](std::string_view l) { log.emplace_back(l); };
    sinks.message = [this](std::string_view l) { messages.emplace_back(l); };
    setPrintSinks(sinks);
  }
  void TearDown() override {
    closeErroutFiles();
    setPrintSinks({});
    clearErroutState();
    resetRunStartup();
    clearOptions();
    std::filesystem::remove_all(dir);
  }

  /// A message in the report: its first line begins with its code.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  bool logHasMessage(std::string_view code) const {
    for (const auto& l : log)
      if (l.rfind(" " + std::string(code), 0) == 0) return true;
    return false;
  }
#pragma GCC diagnostic pop

  std::filesystem::path dir;
  std::vector<std::string> log;       ///< report lines, code page 866
  std::vector<std::string> messages;  ///< console message lines

 private:
  std::string name_;
};

}  // namespace vz::kernel::frame::test_support
