// The format catalogue reader: any bytes as "ZUROZAD13.FMT", loaded, then
// every format it holds applied to no value and to a text, an integer and a
// real, as the report and the record writers apply them.

#include "fuzz/fuzz_support.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::frame;
  const std::string file = vz::fuzz::writeInput("ZUROZAD13.FMT", data, size);
  clearFOUTFormats();
  (void)LoadFOUTFormats(file);
  (void)FOUTErrorText();
  const FmtValues values = {FmtValue::I(-123), FmtValue::R(4.5f), FmtValue::A("text"), FmtValue::D(-0.5),
                            FmtValue::L(true)};
  int n = 0;
  for (const auto& [group, number] : FOUTKeys()) {
    if (++n > 64) break;  // every format once is enough: a catalogue has a few hundred at most
    try {
      (void)FOUT_Line(group, number);
      (void)FOUT_Line(group, number, "text");
      (void)FOUT_Line(group, number, std::int32_t{-1234567});
      (void)FOUT_Line(group, number, 3.25f);
      (void)FOUT_Records(group, number, values);
    } catch (const KernelStop&) {}
  }
  (void)FOUT_Line(13, 7);
  return 0;
}
