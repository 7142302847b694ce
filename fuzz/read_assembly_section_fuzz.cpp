// The assembly description file of the dimension-chain window: any bytes as
// the description, its sections read and its pair lists taken, then the
// whole pre-processing run on it (the parts' drawings merged and renumbered).
// Two part drawings from the shipped example lie beside the description as
// "part1" and "part2", so that descriptions naming them reach the merge.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/dimchain/assembly_preproc.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

void placeExampleParts() {
  static const bool once = [] {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(VZ_SOURCE_DIR) / "tests/e2e/operation_sketches/expected";
    std::error_code ec;
    for (const char* part : {"part1", "part2"}) {
      fs::copy_file(from / "example_shaft.VORTENA.CTR", vz::fuzz::scratchDir() + part + ".CTR",
                    fs::copy_options::overwrite_existing, ec);
      if (ec) __builtin_trap();  // without the parts the merge would never be reached
      fs::copy_file(from / "example_shaft.VORTENA.DIM", vz::fuzz::scratchDir() + part + ".DIM",
                    fs::copy_options::overwrite_existing, ec);
      if (ec) __builtin_trap();
    }
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::dimchain;
  vz::fuzz::quietLog();
  placeExampleParts();
  const std::string desc = vz::fuzz::writeInput("unit.ini", data, size);
  for (const char* section : {"ALIASES", "MASTER_LINKS", "EQ_AXES", "JOINTS", ""})
    (void)Read_Assembly_Section(desc, section);
  (void)Load_Assembly_Pairs(desc, "MASTER_LINKS", true);
  (void)Load_Assembly_Pairs(desc, "EQ_AXES", false);
  const std::string out = Assembly_Out_Stem(desc);
  if (PreProcess_Assembly(desc, out) == DC_OK) (void)Renumber_Assembly_Surfaces(out, out + "#");
  return 0;
}
