// vortena-z: the workbench. Everything happens in the start-up routine.

#include "workbench/shell/startup.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  return vz::shell::runWorkbench(params, argc > 0 ? argv[0] : "vortena-z");
}
