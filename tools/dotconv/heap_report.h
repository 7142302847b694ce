#pragma once
// The memory report of a converter run, written when the program ends. It
// goes to "heap.trc" in the user's temporary folder: a file of that name in
// the current folder (often a project folder) belongs to someone else and is
// never deleted or overwritten.

#include <string>

namespace vz::tools::dotconv {

class HeapReport {
 public:
  HeapReport();
  ~HeapReport();
  HeapReport(const HeapReport&) = delete;
  HeapReport& operator=(const HeapReport&) = delete;
  const std::string& file() const { return m_file; }

 private:
  std::string m_file;
};

/// The report's path: the temporary folder + "heap.trc".
std::string heapReportFile();

}  // namespace vz::tools::dotconv
