#pragma once
// The scratch world of the CAD exchange tests: a program folder with its
// EXT and nvx folders, a project "shaft" in a folder of its own, a settings
// file, the options table, and stand-in CAD programs that record what they
// are given. Dialogs answer through a recorder.

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vz::cad::testing {

namespace fs = std::filesystem;
using vz::model::testing::readText;
using vz::model::testing::writeText;

/// A technological dimension record of the operation.
inline std::string dimLine(int nop) { return "((\"NOP\" . " + std::to_string(nop) + " )(\"DTYPE\" . 3 ))\n"; }

/// Answers questions from a queue (then `fallback`) and records every text.
class RecordingPresenter : public vz::os::DialogPresenter {
 public:
  std::vector<int> answers;
  int fallback = vz::os::mrYes;
  std::vector<std::string> texts;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    texts.emplace_back(text);
    return vz::os::mrClose;
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    if (answers.empty()) return fallback;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  int messageBox(std::string_view, std::string_view text, int) override {
    texts.emplace_back(text);
    return vz::os::mrOK;
  }
  bool saw(std::string_view fragment) const {
    for (const auto& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
};

class CadEnv : public ::testing::Test {
 protected:
  fs::path root, program, projectDir, projectFile;
  RecordingPresenter dialogs;
  vz::os::ScopedDialogPresenter scope{dialogs};

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = vz::model::testing::scratchDir(std::string("cad_") + info->name());
    program = root / "bin";
    projectDir = root / "p";
    fs::create_directories(program / "EXT");
    fs::create_directories(program / "nvx");
    fs::create_directories(projectDir);
    fs::create_directories(root / "cfg");
    // Not the first start: no question about the outside programs.
    writeText(root / "cfg" / std::string(vz::model::SettingsFileName), "[TEST]\nVARNAME=START-СТАРТ\n");
    projectFile = projectDir / "shaft.VORz";
    writeText(projectFile, "[OPTIONS]\n");
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders(program.string());
    vz::model::modelState().CURRENT_VORz_Files.ConfigDir = (root / "cfg").string() + "/";
    vz::model::Init_Options_At_Program_Start();
    vz::model::Open_Settings_IniFile();
    vz::model::Set_VORz_ProjectFileNames(projectFile.string());
    resetCadState();
    writeText(program / "nvx" / "VOR-NVX-Loader.LSP", "(defun nvxSCR_MODE (m o) (princ m))\n");
    dialogs.texts.clear();
  }
  void TearDown() override {
    vz::model::Close_Settings_IniFile();
    resetCadState();
    vz::runs::resetRunsState();
    vz::model::Reset_VORz_Files_State();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  std::string settingsText() const { return readText(root / "cfg" / std::string(vz::model::SettingsFileName)); }

  /// A stand-in CAD program: records its arguments, one per line, then
  /// "===LSP===" and the start-up file of the project folder, into `record`.
  fs::path makeRecorder(const std::string& name) {
    fs::path p = program / name;
    writeText(p,
              "#!/usr/bin/python3\n"
              "import os, sys\n"
              "here = os.path.dirname(os.path.abspath(__file__))\n"
              "lsp = os.path.join(" +
                  std::string("'") + projectDir.string() +
                  "', '$NVX.LSP')\n"
                  "text = open(lsp, encoding='utf-8', errors='replace').read() if os.path.exists(lsp) else ''\n"
                  "with open(os.path.join(here, 'record.tmp'), 'w') as f:\n"
                  "    f.write('\\n'.join(sys.argv[1:]) + '\\n===LSP===\\n' + text)\n"
                  "os.rename(os.path.join(here, 'record.tmp'), os.path.join(here, 'record'))\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }

  /// Waits up to 60 s for the stand-in's record; empty when none came. The
  /// stand-ins write it beside and rename it into place, so a record that is
  /// there is whole; a loaded machine may take its time to start one.
  std::string waitRecord() const {
    const fs::path r = program / "record";
    for (int i = 0; i < 1200 && !fs::exists(r); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(r) ? readText(r) : std::string();
  }
  std::vector<std::string> recordedArgs(const std::string& record) const {
    std::vector<std::string> args;
    std::size_t start = 0;
    const std::size_t end = record.find("===LSP===");
    while (start < end) {
      const std::size_t nl = record.find('\n', start);
      args.push_back(record.substr(start, nl - start));
      start = nl + 1;
    }
    return args;
  }
};

/// The CAD environment with the surfaces, drawing and technology grids in
/// place, each with its header row only.
struct CadGridsEnv : CadEnv {
  vz::model::GridModel surf, tkr, ttr;
  void SetUp() override {
    CadEnv::SetUp();
    const std::pair<vz::model::GridModel*, int> grids[] = {
        {&surf, vz::model::GRID_SURF}, {&tkr, vz::model::GRID_TKR}, {&ttr, vz::model::GRID_TTR}};
    for (auto [g, t] : grids) {
      vz::model::setupTableGrid(*g, t);
      g->setRowCount(1);
      vz::model::modelState().TABLE_GRIDS[static_cast<std::size_t>(t)] = g;
    }
  }
};

}  // namespace vz::cad::testing
