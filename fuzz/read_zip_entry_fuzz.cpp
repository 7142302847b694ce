// The ZIP reader of the ODT and DOCX templates: any bytes as a template
// package, its entries listed and read, the template's parts by name first,
// as the report writers unpack them.

#include "fuzz/fuzz_support.h"
#include "workbench/office/zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::office;
  const std::string file = vz::fuzz::writeInput("template.odt", data, size);
  std::string error;
  for (const char* part : {"content.xml", "styles.xml", "meta.xml", "mimetype", "word/document.xml"})
    (void)readZipEntry(file, part, &error);
  int n = 0;
  for (const std::string& name : zipEntryNames(file)) {
    if (++n > 16) break;
    (void)readZipEntry(file, name, &error);
  }
  return 0;
}
