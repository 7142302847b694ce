/*
 * Gives the drawing tests rows to feed to the readers and a record of what the readers report. A
 * test builds rows with tkrRoot and tkrDim, stores them with writeTkr, runs a reader, then looks
 * at the global tables, the work files and the collected messages. The readers work on global
 * state, so it is reset both before and after each test.
 */
#pragma once
// Shared set-up of the drawing-side tests: a work directory of the test's
// own, the shipped format catalogue and reference tables, clean run tables,
// and a message log in place of the stopping message routine. Drawing tables
// are written in the workbench's column layout, in code page 866.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::kernel::input::testing {

// Arguments are sorted by kind into ints, reals and texts, which loses their order across kinds;
// groups keeps one entry per argument in the original order.
struct Msg {
  std::string code;
  std::vector<int> ints;
  int row = 0;
  int col = 0;
  std::vector<float> reals;
  std::vector<std::string> texts;    ///< code page 866
  std::vector<std::string> addList;  ///< the add list at the time, up to "@@@"
  std::vector<int> groups;           ///< the parameter group of each argument, in order
};

// Lets a failed assertion print a message in readable form; it has to stay in the namespace of Msg
// to be found.
inline std::ostream& operator<<(std::ostream& os, const Msg& m) {
  os << m.code << " row " << m.row << " col " << m.col << " ints";
  for (int v : m.ints) os << ' ' << v;
  return os;
}

/// One root line of the drawing table (kind given in UTF-8).
inline std::string tkrRoot(int root, const std::string& kind, int dir) {
  // Four blanks fill the start-surface field, so the surface lands in columns 4-7, the kind in
  // 8-11 and the direction in 12-13, as in a dimension line.
  char buf[64];
  std::snprintf(buf, sizeof buf, "    %4d", root);
  std::string line = buf + frame::fitWidth(frame::utf8To866(kind), 4);
  std::snprintf(buf, sizeof buf, "%2d", dir);
  return line + buf;
}

/// One dimension line of the drawing table.
inline std::string tkrDim(int nr, int kr, const std::string& kind, int dir, const std::string& nominal, double bo,
                          double ho, double metrix = 0.0, const std::string& tag = "", const std::string& dwg = "") {
  // Columns from 0: surfaces 0-7, kind 8-11, direction 12-13, nominal 14-43, deviations 44-50 and
  // 51-57. Tests that spoil a field by position rely on this layout.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%4d%4d", nr, kr);
  std::string line = buf + frame::fitWidth(frame::utf8To866(kind), 4);
  std::snprintf(buf, sizeof buf, "%2d", dir);
  line += buf + frame::fitWidth(frame::utf8To866(nominal), 30);
  // The widths are minimums: -0.1 fills seven places exactly, but -10 would take eight and shift
  // the fields after it.
  std::snprintf(buf, sizeof buf, "%7.4f%7.4f%10.2f", bo, ho, metrix);
  line += buf + frame::fitWidth(tag, 10) + frame::fitWidth(dwg, 50);
  std::snprintf(buf, sizeof buf, "%8.2f%8.2f", 0.0, 0.0);
  return line + buf;
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps parallel runs apart and the test name keeps tests of one process
    // apart; leftovers under the same name are removed first.
    m_workDir =
        std::filesystem::temp_directory_path() / ("vz_drawing_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_workDir);
    std::filesystem::create_directories(m_workDir);
    m_savedWorkDir = frame::WorkDir;
    // File names are appended directly, so the path must end in a slash.
    frame::WorkDir = m_workDir.string() + "/";
    frame::clearFrameTables();
    frame::DirectionList.fill(frame::NO_VALUE);
    // With -1 in front the pre-read takes the directions it finds in the drawing; a test that
    // wants certain ones overwrites the list and FirstDirection.
    frame::DirectionList[0] = -1;
    frame::FirstDirection = -1;
    frame::FreeGradeIndex = 10;
    frame::CommandCode = 0;
    frame::CommandCodeAsRead = 0;
    clearInputTables();
    SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    // A failure here skips the test body, but TearDown still runs, so the old work directory has
    // been saved before this point.
    ASSERT_EQ(frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
    drawingMessageSink = [this](std::string_view code, const std::vector<frame::ErrParam>& params, int row, int col) {
      Msg m;
      m.code = std::string(code);
      m.row = row;
      m.col = col;
      for (const auto& p : params) {
        m.groups.push_back(p.group);
        if (p.kind == 'I') m.ints.push_back(p.i);
        if (p.kind == 'R') m.reals.push_back(p.r);
        if (p.kind == 'C') m.texts.push_back(p.c);
      }
      // Copied at once, because the add list is global and later messages may change it.
      for (const auto& line : frame::AddListForERROUT) {
        if (line.compare(0, 3, "@@@") == 0) break;
        m.addList.push_back(line);
      }
      messages.push_back(m);
      return true;
    };
  }
  void TearDown() override {
    // The sink and the hooks may refer to this object or to locals of the test, so they must not
    // outlive it.
    drawingMessageSink = nullptr;
    drawingReaderHooks = {};
    partSurfaceTable = {};
    clearInputTables();
    frame::closeErroutFiles();
    frame::clearFrameTables();
    frame::WorkDir = m_savedWorkDir;
    // With an error code a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(m_workDir, ec);
  }

  void writeTkr(const std::vector<std::string>& lines) {
    // Each call replaces the whole table; an empty list leaves an empty file, not a missing one.
    std::ofstream f(m_workDir / "VORTENA.TKR", std::ios::binary);
    for (const auto& l : lines) f << l << '\n';
  }
  std::string readWorkFile(const std::string& name) const {
    // A missing file reads as an empty string, so absence has to be checked with workFileExists.
    std::ifstream f(m_workDir / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool workFileExists(const std::string& name) const { return std::filesystem::exists(m_workDir / name); }

  std::vector<Msg> messagesWith(const std::string& code) const {
    std::vector<Msg> r;
    for (const auto& m : messages)
      if (m.code == code) r.push_back(m);
    return r;
  }
  std::vector<std::string> codes() const {
    std::vector<std::string> r;
    for (const auto& m : messages) r.push_back(m.code);
    return r;
  }

  // Grows over all reads of a test; clear it before a second read whose messages are to be
  // counted.
  std::vector<Msg> messages;
  std::filesystem::path m_workDir;

 private:
  std::string m_savedWorkDir;
};

}  // namespace vz::kernel::input::testing
