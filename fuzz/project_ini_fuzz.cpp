// The project INI reader: any bytes as a project file, read with the options
// every caller uses, listed, written back to text and read again.

#include "fuzz/fuzz_support.h"
#include "workbench/os/ini_file.h"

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
    // Every look-up walks the sections, so a file of thousands of heads is
    // looked into at its first ones only: projects have a dozen.
    const auto sections = ini.readSections();
    for (std::size_t n = 0; n < sections.size() && n < 64; ++n) {
      const std::string& s = sections[n];
      // A few look-ups by key: every one walks the section, as the readers do.
      const auto pairs = ini.readSectionPairs(s);
      for (std::size_t k = 0; k < pairs.size() && k < 8; ++k) (void)ini.readInteger(s, pairs[k].first, -1);
      (void)ini.sectionLineCount(s);
      (void)ini.readSectionValues(s);
    }
    ini.writeString("COMMONDATA", "COLUMNSSTYLE", "VORTENA-Z-u");
    ini.eraseSection("GRID_GTKR");
    (void)ini.text();
  }
  return 0;
}
