// The converter of old projects: any bytes as an old project file, converted
// into a new project file.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/model/project_files.h"
#include "workbench/model/vork_convert.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vz::fuzz::quietLog();
  vz::model::Set_Project_CodePage("1251");
  const std::string old = vz::fuzz::writeInput("old.VORk", data, size);
  const std::string converted = vz::fuzz::scratchDir() + "old.VORz";
  std::remove(converted.c_str());
  vz::model::Convert_VORk_To_VORz_File(old, converted);
  return 0;
}
