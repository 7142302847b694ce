// The project INI reader: any bytes as a project file, read with the options
// every caller uses, listed, written back to text and read again.

#include "fuzz/fuzz_support.h"
#include "workbench/model/os/ini_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vz::os::IniFile;
  using vz::os::IniOptions;
  const std::string file = vz::fuzz::writeInput("p.VORz", data, size);
  const IniOptions choices[] = {
      {}, {.stripComments = true}, {.stripInvalid = true, .stripQuotes = false}, {.escapeLineFeeds = true}};
  for (const IniOptions& o : choices) {
    IniOptions cached = o;
    cached.cacheUpdates = true;
    IniFile ini(file, cached);
    for (const std::string& s : ini.readSections()) {
      for (const auto& [key, value] : ini.readSectionPairs(s)) (void)ini.readInteger(s, key, -1);
      (void)ini.sectionLineCount(s);
      (void)ini.readSectionValues(s);
    }
    ini.writeString("COMMONDATA", "COLUMNSSTYLE", "VORTENA-Z-u");
    ini.eraseSection("GRID_GTKR");
    (void)ini.text();
  }
  return 0;
}
