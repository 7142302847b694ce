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

namespace {

/// Whether the line is UTF-8 text the workbench writes: its letters (Latin,
/// Cyrillic, signs such as «Ø», «±») take two bytes, its punctuation («№»,
/// «—») three bytes from U+2000 to U+22FF. A line of 866 is no such text: its
/// letters «А»..«п» (80..AF) stand alone, «р»..«я» (E0..EF) and «Ё»..«ё»
/// (F0..F7) would lead characters beyond those, and its leads of two bytes
/// (C0..DF) are box drawing, which no name holds.
bool workbenchUtf8(const std::string& line) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    auto tail = [&](std::size_t k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF && tail(1)) {
      i += 2;
      continue;
    }
    if (c == 0xE2 && tail(1) && tail(2)) {
      const unsigned cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      if (cp <= 0x22FF) {
        i += 3;
        continue;
      }
    }
    return false;
  }
  return true;
}

}  // namespace

std::string Kernel_Record_Line_Text(const std::string& line) {
  // Every byte is a character of 866, so a kernel's line always converts;
  // taking any line that is UTF-8 as UTF-8 would take a name such as
  // «раб.dwg», whose 866 bytes E0 A0 A1 happen to be UTF-8 as well, for
  // another text. A workbench's file in the kernel's place (the chain's
  // sketch) keeps its UTF-8.
  return workbenchUtf8(line) ? line : os::cp866ToUtf8(line);
}

std::string Dim_Record_Line_Text(bool kernelFile, const std::string& line) {
  return kernelFile ? Kernel_Record_Line_Text(line) : line;
}

std::vector<std::string> Get_DimRecordLines_From_File(const std::string& fileName) {
  std::vector<std::string> lines = Get_StringList_From_File(fileName);
  const bool kernel = Is_Kernel_Record_File(fileName);
  for (std::string& l : lines) l = Dim_Record_Line_Text(kernel, l);
  return lines;
}

}  // namespace vz::model
