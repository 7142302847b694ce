// The kernel's list-directed (free format) reader: any text read into a
// sequence of targets of every kind; the first byte chooses the sequence.

#include "kernel/frame/free_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Takes up to 24 values from one FreeReader, which moves through the text after the first byte.
// That byte, shifted right by i % 8 and taken modulo 7, picks the type of each target, so the
// choices repeat after eight reads. A first byte of 9 gives 2, 4, 2, 1 and then four zeros: int64,
// double, int64, int32 and four int16. The first status other than kReadOk ends the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vz::kernel::frame::FreeReader;
  // With no bytes there is no data[0], and size - 1 would wrap round to a huge length.
  if (size == 0) return 0;
  const unsigned pattern = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  FreeReader reader(text);
  for (int i = 0; i < 24; ++i) {
    int status = 0;
    switch ((pattern >> (i % 8)) % 7) {
      case 0: {
        std::int16_t v = 0;
        status = reader.read(v);
        break;
      }
      case 1: {
        std::int32_t v = 0;
        status = reader.read(v);
        break;
      }
      case 2: {
        std::int64_t v = 0;
        status = reader.read(v);
        break;
      }
      case 3: {
        float v = 0;
        status = reader.read(v);
        break;
      }
      case 4: {
        double v = 0;
        status = reader.read(v);
        break;
      }
      case 5: {
        std::string v;
        status = reader.read(v);
        break;
      }
      default: {
        bool v = false;
        status = reader.read(v);
        break;
      }
    }
    if (status != vz::kernel::frame::kReadOk) break;
  }
  return 0;
}
