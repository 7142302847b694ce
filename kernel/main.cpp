#include "kernel/frame/kernel_main.h"

int main(int argc, char** argv) { return vz::kernel::kernelEntry(argc, argv); }
