#pragma once
// The workbench started for a window test on a fresh folder of its own: the
// settings file and the temporary files live there, and the folder, the
// settings and the project state go when the test is done.

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace vz::shell::testing {

/// The folder beside the program folder where the window tests leave their
/// pictures for a look after the run; made on the first call, since a fresh
/// build folder has none.
inline std::filesystem::path artefactsDir() {
  const std::filesystem::path dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return dir;
}

class ProgramFolder {
 public:
  /// What the start does with the options table.
  enum class Options {
    Started,       ///< filled in as at the program's start
    StartedFresh,  ///< reset first, filled in, and reset again at the end
    Untouched,     ///< left as it is
  };

  /// `prefix` names the folder below the temporary one, the process id after it.
  explicit ProgramFolder(const std::string& prefix, Options options = Options::Started)
      : m_dir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))), m_options(options) {
    vz::dialogs::testing::testApp();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "tmp");
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    ::setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    if (m_options == Options::StartedFresh) vz::model::Reset_Options_State();
    if (m_options != Options::Untouched) vz::model::Init_Options_At_Program_Start();
    vz::model::Open_Settings_IniFile();
  }
  ~ProgramFolder() {
    vz::model::Close_Settings_IniFile();
    vz::model::Reset_VORz_Files_State();
    if (m_options == Options::StartedFresh) vz::model::Reset_Options_State();
    ::unsetenv("TMPDIR");
    std::filesystem::remove_all(m_dir);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& dir() const { return m_dir; }

  /// A copy of the shipped example project in the folder, as "shaft.VORz".
  std::filesystem::path copyExampleProject() const {
    const std::filesystem::path project = m_dir / "shaft.VORz";
    std::filesystem::copy_file(std::filesystem::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", project);
    return project;
  }

  /// A copy of the shipped example project in the folder as `name`, with the
  /// first `from` of its text made `to`; empty when the example has no `from`.
  std::filesystem::path copyExampleProjectWith(const std::string& from, const std::string& to,
                                               const std::string& name = "broken.VORz") const {
    std::ifstream in(std::filesystem::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    if (at == std::string::npos) return {};
    text.replace(at, from.size(), to);
    const std::filesystem::path project = m_dir / name;
    std::ofstream(project, std::ios::binary) << text;
    return project;
  }

 private:
  std::filesystem::path m_dir;
  Options m_options;
};

}  // namespace vz::shell::testing
