#include "kernel/composition_root.h"
#include "kernel/frame/kernel_main.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv) {
  // The run's tables take a few megabytes, most of them in blocks of a few
  // hundred kilobytes: the heap grows by megabytes at a time, and such a
  // block comes from it too instead of a mapping of its own, so that the
  // memory costs a run a handful of system calls rather than dozens. Pages
  // are taken only when they are first used, either way.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TOP_PAD, 4 << 20);
  const int status = vz::kernel::kernel_entry(argc, argv, vz::kernel::kernelComposition());
  // The run has closed its files; what is left is memory, which the system
  // takes back whole. Freeing the run's tables one by one first would only
  // cost the start of the next calculation its time.
  std::fflush(nullptr);
  _exit(status);
}
