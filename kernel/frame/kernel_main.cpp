#include "kernel/frame/kernel_main.h"

#include <cstdio>

namespace vz::kernel {

int kernelEntry(int, char**) {
  std::fprintf(stderr, "kernodLIN: в этой сборке расчёт ещё не реализован\n");
  return 1;
}

}  // namespace vz::kernel
