// The user's settings file: any bytes as "VORTENA-Z-util.cfg", opened as at
// start-up (a damaged file is kept aside and begun anew), its recent-projects
// list read, a project added to it and written back, the CAD program's link
// read and set, and the list read again.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  vz::fuzz::quietLog();
  // A damaged file leaves its backup beside it.
  vz::fuzz::clearScratch();
  modelState().CURRENT_VORz_Files.ConfigDir = vz::fuzz::scratchDir();
  vz::fuzz::writeInput(std::string(SettingsFileName), data, size);
  Open_Settings_IniFile();
  writeRecentProjects(addRecentProject(readRecentProjects(), vz::fuzz::scratchDir() + "вал.VORz"));
  (void)GetVORTENARegistryValueUTF8("CAD-system");
  (void)SetVORTENARegistryValueUTF8("OpenSCAD", "/usr/bin/openscad");
  (void)readRecentProjects();
  Close_Settings_IniFile();
  return 0;
}
