#pragma once
// A project in a folder of its own with a shell script standing in for the
// kernel: the guard and the wait tests run the calculation's real start
// against it, so each case says in a few shell lines what its kernel does.

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/work_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vz::runs::testing {

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The program folder `bin/` and the project `P.VORz` in a folder named
/// after the test and this process, so parallel runs never meet.
class KernelStandIn : public ::testing::Test {
 protected:
  explicit KernelStandIn(const char* folder) : m_folder(folder) {}
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / (m_folder + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "bin");
    vz::model::setWorkFolderLockWaitMs(0);
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders((m_dir / "bin").string());
    vz::model::Set_VORz_ProjectFileNames((m_dir / "P.VORz").string());
  }
  void TearDown() override {
    vz::model::releaseWorkFolderLock();
    vz::model::setWorkFolderLockWaitMs(vz::model::WORK_FOLDER_LOCK_WAIT_MS);
    vz::model::Reset_VORz_Files_State();
    std::filesystem::remove_all(m_dir);
  }
  /// Writes the stand-in: `head` then the shell body; $1 is the work folder,
  /// $2 the report.
  void writeKernel(const std::string& head, const std::string& body) {
    const std::filesystem::path k = m_dir / "bin" / "kernodLIN.exe";
    writeFile(k, "#!/bin/sh\n" + head + body + "\n");
    std::filesystem::permissions(k, std::filesystem::perms::owner_all);
  }
  std::filesystem::path m_dir;

 private:
  std::string m_folder;
};

}  // namespace vz::runs::testing
