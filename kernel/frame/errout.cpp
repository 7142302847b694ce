#include "kernel/frame/errout.h"

#include <cstdio>

#include "kernel/frame/halt.h"

namespace vz::kernel::frame {

// Provisional message routine until the message-text file is read: prints the
// code and its parameters and stops on every code that is not a warning.
void ERROUT(std::string_view code, const std::vector<ErrParam>& params, int row, int col) {
  std::fprintf(stderr, " %.*s", static_cast<int>(code.size()), code.data());
  for (const auto& p : params) {
    if (p.kind == 'I') std::fprintf(stderr, " %d", p.i);
    else if (p.kind == 'R') std::fprintf(stderr, " %g", p.r);
    else std::fprintf(stderr, " %s", p.c.c_str());
  }
  std::fprintf(stderr, " (%d,%d)\n", row, col);
  if (!code.empty() && code[0] != 'W' && code[0] != 'w') HALT(-13);
}

void HALT(int status) { throw KernelStop{status}; }

}  // namespace vz::kernel::frame
