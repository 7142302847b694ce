// The kernel's dBase III reference tables: any bytes as a table file, read
// and queried by its first field and by the keys of the tolerance tables.

#include "fuzz/fuzz_support.h"
#include "kernel/input/dbf_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::input;
  clearDbfTables();
  vz::fuzz::writeInput("FUZZ.DBF", data, size);
  SetDBFdir(vz::fuzz::scratchDir());
  // The name of the first field as the file gives it, when it has one.
  std::string first = "NOMMIN";
  if (size >= 43) {
    first.assign(reinterpret_cast<const char*>(data) + 32, 8);
    first = first.substr(0, first.find('\0'));
  }
  float out[8] = {};
  const DbfKey keys[3] = {{first, ".LE.", 15.0}, {"NOMMAX", ".GE.", 15.0}, {first, ".EQ.", DbfTextKey("H7")}};
  for (int keyCount = 1; keyCount <= 2; ++keyCount)
    for (int firstField = 1; firstField <= 4; ++firstField) {
      DBF_STATUS = 0;
      QueryDBF("FUZZ.DBF", firstField, 4, out, keyCount, keys);
    }
  QueryDBF("FUZZ.DBF", 1, 1, out, 1, std::span<const DbfKey>(keys + 2, 1));
  (void)GetDBFErrorText();
  return 0;
}
