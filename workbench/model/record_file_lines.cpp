#include "workbench/model/record_file_lines.h"

#include "workbench/model/dim_records.h"
#include "workbench/model/number_text.h"
#include "workbench/os/codepage.h"

#include <filesystem>

namespace vz::model {

bool Is_Kernel_Record_File(const std::string& fileName) {
  const std::string name = upperLatin(std::filesystem::path(fileName).filename().string());
  return name == "VORTENA.DIM" || name == "VORTENA.KDM";
}

std::string Dim_Record_Line_Text(bool kernelFile, const std::string& line) {
  // Every byte is a character of 866, so a kernel's line always converts;
  // guessing the code page from the bytes would take a name such as
  // «раб.dwg», whose 866 bytes happen to be UTF-8 as well, for another text.
  return kernelFile ? os::cp866ToUtf8(line) : line;
}

std::vector<std::string> Get_DimRecordLines_From_File(const std::string& fileName) {
  std::vector<std::string> lines = Get_StringList_From_File(fileName);
  const bool kernel = Is_Kernel_Record_File(fileName);
  for (std::string& l : lines) l = Dim_Record_Line_Text(kernel, l);
  return lines;
}

}  // namespace vz::model
