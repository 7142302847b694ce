#include "kernel/composition_root.h"
#include "kernel/frame/kernel_main.h"

int main(int argc, char** argv) { return vz::kernel::kernel_entry(argc, argv, vz::kernel::kernelComposition()); }
