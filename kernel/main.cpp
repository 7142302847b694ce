#include "kernel/composition_root.h"
#include "kernel/frame/kernel_main.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  const int status = vz::kernel::kernel_entry(argc, argv, vz::kernel::kernelComposition());
  // The run has closed its files; what is left is memory, which the system
  // takes back whole. Freeing the run's tables one by one first would only
  // cost the start of the next calculation its time.
  std::fflush(nullptr);
  _exit(status);
}
