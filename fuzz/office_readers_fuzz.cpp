// The readers of office files from outside: any bytes as an RTF result
// file, as a compound file and as the workbook stream of an existing
// spreadsheet into which a sheet is merged.

#include "fuzz/fuzz_support.h"
#include "workbench/office/biff8_workbook.h"
#include "workbench/office/ole_compound.h"
#include "workbench/office/rtf_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::office;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readRtf(bytes);
  const std::string stream = readCompoundStream(bytes, "Workbook").value_or(std::string());
  for (std::string_view s : {std::string_view(stream), bytes}) {
    auto book = XlsWorkbook::fromStream(s);
    if (!book) continue;
    XlsSheet sheet;
    sheet.name = "Лист";
    sheet.cells.push_back({1, 1, XlsCell::Text, 0, "текст", {true, true, -1, 0xC0DCC0}});
    book->removeSheet(sheet.name);
    book->addSheet(sheet);
    // What was written must read back.
    if (!XlsWorkbook::fromStream(book->workbookStream())) __builtin_trap();
  }
  return 0;
}
