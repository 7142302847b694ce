/*
 * Fixes the report's path at construction and writes the allocator's totals at destruction, so an
 * object declared before the others in a scope reports after they are gone.
 */
#include "tools/dotconv/heap_report.h"

#include "workbench/os/os_helpers.h"

#include <fstream>
#include <malloc.h>

namespace vz::tools::dotconv {

std::string heapReportFile() {
  std::string dir = os::GetTempOrTmpDir();
  if (dir.empty()) dir = os::systemTempDir();
  // No separator is added, so dir has to end with one.
  return dir + "heap.trc";
}

HeapReport::HeapReport() : m_file(heapReportFile()) {}

HeapReport::~HeapReport() {
  struct mallinfo2 m = ::mallinfo2();
  std::ofstream out(m_file, std::ios::trunc);
  if (!out) return;
  out << "vortena_graphvizLIN: heap at the end of the run\n"
      << "arena bytes:     " << m.arena << "\n"
      << "mmapped bytes:   " << m.hblkhd << "\n"
      << "in use bytes:    " << m.uordblks << "\n"
      << "free bytes:      " << m.fordblks << "\n";
}

}  // namespace vz::tools::dotconv
