// The picture of the project's notes: any bytes as the project file whose
// "NOTES" section holds the picture as Base64 text, decoded into the
// picture file as the notes window does, encoded again from that file and
// decoded once more, which must give the same bytes.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/os/log.h"
#include "workbench/shell/project_notes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::shell;
  vz::fuzz::quietLog();
  const std::string text = Load_Notes_Picture_Text(vz::fuzz::writeInput("p.VORz", data, size));
  const std::string picture = vz::fuzz::scratchDir() + "notes.PNG";
  std::remove(picture.c_str());
  if (text.empty() || !X_String_To_NormalFile(text, picture)) return 0;
  std::ifstream in(picture, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string again = NormalFile_To_X_String(picture);
  std::string decoded;
  if (again.rfind(NOTES_ERR_MARK, 0) != 0 && (!base64Decode(again, decoded) || decoded != bytes)) __builtin_trap();
  return 0;
}
