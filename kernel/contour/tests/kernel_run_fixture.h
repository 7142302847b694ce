#pragma once
// Shared set-up of the tests that run kernel routines past the contour: every
// kernel table cleared, the shipped message texts and format catalogue, a work
// directory of the test's own, and the report and message lines collected.
// Errors other than E codes do not stop (errors switched off), so a routine
// goes on after them; E codes stop the run with frame::KernelStop.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/input_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vz::kernel::testing {

class KernelRunTest : public ::testing::Test {
 protected:
  /// `dirPrefix` begins the names of the work directories; `clearOwnTables`
  /// clears the tables of the stages under test, after the frame's and the
  /// input's.
  KernelRunTest(std::string dirPrefix, void (*clearOwnTables)())
      : m_dirPrefix(std::move(dirPrefix)), m_clearOwnTables(clearOwnTables) {}

  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / (m_dirPrefix + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    clearAll();
    frame::WorkDir = m_dir.string() + "/";
    frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
    ASSERT_EQ(frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
    frame::PrintSinks sinks;
    sinks.log = [this](std::string_view l) { log.emplace_back(l); };
    sinks.message = [this](std::string_view l) { messageLines.emplace_back(l); };
    frame::setPrintSinks(sinks);
    frame::Opt.ERROROFF = 1;
  }
  void TearDown() override {
    frame::closeErroutFiles();
    frame::setPrintSinks({});
    frame::resetRunStartup();
    clearAll();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  void clearAll() const {
    frame::clearFrameTables();
    frame::clearFOUTFormats();
    input::clearInputTables();
    m_clearOwnTables();
  }

  /// The codes of the messages written to the report, in order.
  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (const std::string& l : log)
      if (l.size() >= 5 && l[0] == ' ' && l[1] != ' ' && std::isupper(static_cast<unsigned char>(l[1])) &&
          std::isalnum(static_cast<unsigned char>(l[4])) && (l.size() == 5 || l[5] == ' '))
        c.push_back(l.substr(1, 4));
    return c;
  }
  /// The whole report as UTF-8 text.
  std::string report() const {
    std::string all;
    for (const std::string& l : log) all += frame::cp866ToUtf8(l) + "\n";
    return all;
  }
  const std::filesystem::path& dir() const { return m_dir; }
  std::string readFile(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// The lines of a file of the work directory.
  std::vector<std::string> fileLines(const std::string& name) const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(name));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream out(m_dir / name, std::ios::binary);
    out << text;
  }

  std::vector<std::string> log;
  std::vector<std::string> messageLines;

 private:
  std::string m_dirPrefix;
  void (*m_clearOwnTables)();
  std::filesystem::path m_dir;
};

}  // namespace vz::kernel::testing
