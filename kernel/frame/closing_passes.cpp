#include "kernel/frame/closing_passes.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace vz::kernel::frame {

CheckedList<std::string, 0, kResultLineCapacity> ResultTTPLines{"ResultTTPLines"};
CheckedList<int, 0, kResultLineCapacity> ResultTTPLineSet{"ResultTTPLineSet"};
CheckedList<std::string, 0, kResultLineCapacity> ResultDimLines{"ResultDimLines"};
GuaranteeTable iarrGARANTY;
ClosingPassSeams closingPassSeams;

namespace {

constexpr const char* kDimFileName = "VORTENA.DIM";
constexpr const char* kTtpFileName = "VORTENA.TTP";

/// The file's lines as they stand (line ends "\n" or "\r\n"); false when the
/// file cannot be opened or read to its end.
bool readWholeFile(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return false;
  const std::string text = all.str();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

/// Writes the lines to a file beside the target and puts it in place, so
/// that a failed write leaves the old file whole.
bool writeLinesInPlace(const std::string& path, const std::vector<std::string>& lines) {
  const std::string tmp = path + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    errno = 0;
    for (const std::string& l : lines) out << l << '\n';
    out.flush();
    if (out) out.close();
    if (!out) {
      const int error = errno;
      out.close();
      std::remove(tmp.c_str());
      // The old file stays whole; a full disk is said as such, with the
      // file, and stops the run (the room of the new file is free again).
      if (error != 0) writeFailedAt(path, error);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

KernelFile* openDimConnection() {
  return closingPassSeams.dimensionRecordFile ? closingPassSeams.dimensionRecordFile() : nullptr;
}

/// Whether line i of the technology table has a computed line (lines beyond
/// the store have none).
bool computed(std::size_t i) {
  return static_cast<long>(i) <= ResultTTPLineSet.lastStored() && ResultTTPLineSet(static_cast<long>(i)) != 0;
}

std::string pair(const char* key, int value) { return std::string("(\"") + key + "\" . " + IntToStr(value) + ")"; }

}  // namespace

bool addGuarantee(int NR, int KR, int gauss, int minmax) {
  GuaranteeTable& g = iarrGARANTY;
  if (g.NGARANTY >= kGuaranteeCapacity) return false;
  const int j = ++g.NGARANTY;
  g.DIM_NR[j] = NR;
  g.DIM_KR[j] = KR;
  g.DIM_GAUSS[j] = gauss;
  g.DIM_MINMAX[j] = minmax;
  return true;
}

void clearClosingStores() {
  ResultTTPLines.fill(std::string());
  ResultTTPLineSet.fill(0);
  ResultDimLines.fill(std::string());
  iarrGARANTY = GuaranteeTable{};
}

std::string uncomputedLineMark() { return std::string(15, ' ') + utf8To866("Опт") + std::string(76, ' '); }

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void rewriteTTP() {
  // The technology table as the run read it; without it nothing is written
  std::vector<std::string> ttr;
  if (!readWholeFile(WorkDir + TechnologyFileName, ttr)) {
    ERROUT("EFS1");
    return;
  }
  // The table again, computed lines in place of the lines read
  std::vector<std::string> out;
  out.reserve(ttr.size());
  for (std::size_t i = 1; i <= ttr.size(); ++i) {
    if (computed(i)) out.emplace_back(trimRight(ResultTTPLines(static_cast<long>(i))));
    else out.push_back("*" + std::string(trimRight(ttr[i - 1])) + uncomputedLineMark());
  }
  if (!writeLinesInPlace(WorkDir + kTtpFileName, out)) {
    ERROUT("EFS1");
    return;
  }
  // The result records of the computed lines close the dimension record file
  KernelFile own;
  KernelFile* dim = openDimConnection();
  if (dim == nullptr || !dim->isOpen()) {
    dim = &own;
    if (OpenOldAppend(own, WorkDir + kDimFileName) != 0) OpenWriteFile(own, WorkDir + kDimFileName);
  }
  bool failed = false;
  // Lines after the last one stored are blank.
  const long last = std::min<long>(ResultTTPLines.lastStored(), kResultLineCapacity);
  for (long i = 1; i <= last; ++i) {
    if (isBlank(ResultTTPLines(i))) continue;
    if (!dim->writeLine(trimRight(ResultDimLines(i)))) failed = true;
  }
  dim->close();
  if (failed) ERROUT("EFS2");
}
#pragma GCC diagnostic pop

void guaranteePass() {
  const std::string path = WorkDir + kDimFileName;
  // Nothing to complete without the file
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  // A writer of the run left it open: its lines are put on the disk and
  // the connection closed, so that the pass reads the file whole
  if (KernelFile* open = openDimConnection(); open != nullptr && open->isOpen()) {
    std::cerr << " Internal FileSystem Warning. A.KERNOD:VORTENA.DIM" << std::endl;
    open->flush();
    open->close();
  }
  // Every line of the file; a file that cannot be read stays as it is
  std::vector<std::string> read;
  if (!readWholeFile(path, read)) {
    ERROUT("EFS3");
    return;
  }
  int noBlank = -1;
  int& NOPZAG = closingPassSeams.NOPZAG ? closingPassSeams.NOPZAG() : noBlank;
  std::vector<std::string> stored;
  stored.reserve(read.size());
  for (std::string& line : read) {
    const int nop = GetDottedPairInt("NOP", line);
    if (NOPZAG != -1 && nop == NOPZAG) {
      if (closingPassSeams.blankRunoutRecords)
        for (const std::string& r : closingPassSeams.blankRunoutRecords()) stored.emplace_back(trimRight(r));
      NOPZAG = -1;
    }
    if (nop == kDrawingDimensionOperation) {
      const int NR = GetDottedPairInt("NR", line);
      int KR = GetDottedPairInt("KR", line);
      if (NR == KR && closingPassSeams.realSurfLayerOffset) KR += closingPassSeams.realSurfLayerOffset(KR);
      const GuaranteeTable& g = iarrGARANTY;
      for (int j = 1; j <= g.NGARANTY && j <= kGuaranteeCapacity; ++j) {
        if (g.DIM_KR[j] != KR || g.DIM_NR[j] != NR) continue;
        std::string body(trimRight(line));
        if (!body.empty()) body.pop_back();  // the record's closing parenthesis
        line = body + pair("GARANTGAUSS", g.DIM_GAUSS[j]) + pair("GARANTMINMAX", g.DIM_MINMAX[j]) + ")";
        break;
      }
    }
    stored.emplace_back(trimRight(line));
  }
  // The file again, every line in its order
  if (stored.empty()) return;
  if (!writeLinesInPlace(path, stored)) ERROUT("EFS3");
}

}  // namespace vz::kernel::frame
