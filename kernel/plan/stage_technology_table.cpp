/*
 * Builds the stage table file in two parts, the blank's lines and then the lines of the machining
 * stages. The blank part is either generated from the plan or copied from a source table, with
 * generation as the fallback when nothing was copied. Both entry points load the operation layout
 * first, write through a PendingTable and commit it last, so every early return leaves the cleanup
 * to its destructor. Line generation reports its own errors, while file failures are reported
 * here.
 */
#include "kernel/plan/stage_technology_table.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/technology_tables.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/stage_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

constexpr const char* kTableMessage = " REDOVU: Ошибка обработки внутренних файла(ов) системы: ";

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

void traceSequence(std::string_view title) {
  if (!frame::DebugSwitch) return;
  frame::FreeLine l;
  l.text(title);
  // The clamp keeps the index inside the array even if the stored size is negative or beyond the
  // capacity.
  const int n = std::clamp(contour::surfSeqForPLANsize, 0, contour::kChainCapacity);
  for (int p = 1; p <= n; ++p) l.int2(contour::surfSeqForPLAN(p));
  frame::writeDebugLine(l.line());
}

/// The table being written: a file beside its place, put there by commit().
/// A table that is not committed (a stop on the way, a failed write) is
/// removed, and the table of an earlier run is gone already.
class PendingTable {
 public:
  PendingTable() : m_path(stageTablePath()), m_temp(m_path + ".tmp") {}
  // Closing comes before removal because some platforms refuse to delete an open file. If create()
  // failed there may be nothing to remove, and the result of the call is ignored.
  ~PendingTable() {
    if (m_committed) return;
    m_file.close();
    std::remove(m_temp.c_str());
  }
  // A copy would share the temporary path, and the first destructor to run would delete the file
  // under the other.
  PendingTable(const PendingTable&) = delete;
  PendingTable& operator=(const PendingTable&) = delete;

  bool create() {
    frame::DeleteFile(m_path);
    return frame::openKernelFile(m_file, m_temp, "w") == 0;
  }
  frame::KernelFile& file() { return m_file; }
  bool commit() {
    // Buffered output has to be flushed before the error flag is read, or a full disk could go
    // unnoticed; the flag must be read while the handle is still open. The rename follows the
    // close and is skipped after a write error. If either step fails, m_committed stays false and
    // the destructor removes the temporary file.
    m_file.flush();
    const bool written = std::ferror(m_file.handle()) == 0;
    m_file.close();
    std::error_code ec;
    if (written) std::filesystem::rename(m_temp, m_path, ec);
    m_committed = written && !ec;
    return m_committed;
  }

 private:
  // Must stay declared before m_temp, whose initializer reads it; members are initialized in
  // declaration order.
  std::string m_path;
  std::string m_temp;
  frame::KernelFile m_file;
  bool m_committed = false;
};

void failGenerated() {
  frame::printS(frame::utf8To866(std::string(kTableMessage) + "VORTENA.TTR, VORTENA.TTP"));
  ERROUT("E999");
}

void failCopied(std::string_view sourceName) {
  // Only the fixed message is converted to code page 866; the source name is appended as it was
  // given.
  frame::printS(frame::utf8To866(kTableMessage) + std::string(frame::trimRight(sourceName)) + ", " +
                kStageTableFileName);
  ERROUT("EFS1");
}

bool blankPart(frame::KernelFile& ttp, int forcedNop, std::string_view caller) {
  return Add_lines_to_VORTENA_TTP(ttp, etZAG, etZAG, false, true, forcedNop, caller);
}

bool stageLines(frame::KernelFile& ttp, std::string_view caller) {
  // The stages go out in one call with no forced operation number, and machined surfaces are
  // offered as later bases when addBASES is exactly 2.
  return Add_lines_to_VORTENA_TTP(ttp, etM1, etFin, Opt.addBASES == 2, false, 0, caller);
}

enum class CopyResult { Copied, Failed };

// The lines of the blank operation, as they stand in the source, up to the
// first line of a later operation; `copied` counts them.
CopyResult copyBlankLines(const std::string& sourcePath, frame::KernelFile& ttp, int& copied) {
  frame::KernelFile source;
  if (frame::OpenOldRead(source, sourcePath) != 0) return CopyResult::Failed;
  // The blank's operation number comes from the first entry of TTR_DIMS, which must therefore be
  // filled before this runs.
  const int blankOperation = input::TTR_DIMS.NOP(1);
  std::string line;
  for (int n = 1; n <= kCopiedLineLimit && source.readLine(line); ++n) {
    line = frame::fitWidth(line, kCopiedLineWidth);
    debugLine("Copy_ZAG_and_make_VORTENA_TTP:" + line);
    int kkType = 0, operation = 0, sub = 0;
    input::DeCodNop(line.substr(0, 10), kkType, operation, sub);
    // Equal and lower numbers are copied too. With a blank operation of 5, lines numbered 0 or 5
    // go through and the first one numbered 10 ends the copy, even if lines of operation 5 follow
    // it.
    if (operation > blankOperation) break;
    if (!ttp.writeLine(line)) return CopyResult::Failed;
    ++copied;
  }
  // The loop ends the same way at the end of the file and on a read error, so the error flag has
  // to tell them apart, and it must be read before the close.
  const bool readFailed = std::ferror(source.handle()) != 0;
  source.close();
  return readFailed ? CopyResult::Failed : CopyResult::Copied;
}

}  // namespace

// No separator is inserted, so WorkDir has to end with one.
std::string stageTablePath() { return std::string(frame::trimRight(frame::WorkDir)) + kStageTableFileName; }

void removeRepeatedContourSurfaces() {
  const int n = std::clamp(contour::surfSeqForPLANsize, 0, contour::kChainCapacity);
  for (int i = 1; i <= n && contour::surfSeqForPLAN(i) != 0; ++i) {
    // The same surface by absolute value: a mirrored contour carries its axis negated.
    const int current = std::abs(static_cast<int>(contour::surfSeqForPLAN(i)));
    // The range can run past the sequence size, and the cap keeps j inside the array. The first
    // occurrence keeps its place and sign: 4, 7, -4, 9 becomes 4, 7, 0, 9.
    const int last = std::min(i + n, contour::kChainCapacity);
    for (int j = i + 1; j <= last; ++j)
      if (std::abs(static_cast<int>(contour::surfSeqForPLAN(j))) == current) contour::surfSeqForPLAN(j) = 0;
  }
}

void WriteZAGOT_part_and_make_VORTENA_TTP() {
  debugLine("WriteZAGOT_part_and_make_VORTENA_TTP");
  loadOperationsLayout();
  PendingTable table;
  if (!table.create()) {
    failGenerated();
    return;
  }
  traceSequence("surfSeqForPLAN before:");
  removeRepeatedContourSurfaces();
  traceSequence("surfSeqForPLAN after :");
  frame::KernelFile& ttp = table.file();
  // Returns without a message because the line writer has already raised E999.
  if (!blankPart(ttp, 0, "WriteZAGOT_part_and_make_VORTENA_TTP")) return;
  // The turning option writes the blank's lines a second time, now with operation number 1 forced
  // on each of them.
  if (Opt.ETPADDZAGTURNING != 0 && !blankPart(ttp, 1, "WriteZAGOT_part_and_make_VORTENA_TTP turning")) return;
  if (!stageLines(ttp, "WriteZAGOT_part_and_make_VORTENA_TTP")) return;
  if (!table.commit()) failGenerated();
}

void Copy_ZAG_and_make_VORTENA_TTP(std::string_view sourceName) {
  debugLine("Copy_ZAG_and_make_VORTENA_TTP");
  loadOperationsLayout();
  // Done here because create() would delete it too late: a missing source returns before that
  // point.
  frame::DeleteFile(stageTablePath());  // a failed run must not leave an earlier run's table
  const std::string sourcePath =
      std::string(frame::trimRight(frame::WorkDir)) + std::string(frame::trimRight(sourceName));
  if (!std::filesystem::exists(sourcePath)) {
    failCopied(sourceName);
    return;
  }
  PendingTable table;
  if (!table.create()) {
    failCopied(sourceName);
    return;
  }
  frame::KernelFile& ttp = table.file();
  int copied = 0;
  // Lines copied before a failure are dropped with the temporary file, so a partial blank part
  // never reaches the final table.
  if (copyBlankLines(sourcePath, ttp, copied) == CopyResult::Failed) {
    failCopied(sourceName);
    return;
  }
  // An empty source, or one whose first line already belongs to a later operation, copies nothing
  // without being a failure. The blank part is then generated into the same open file, which still
  // holds no lines.
  if (copied == 0) {
    ERROUT("WP11");
    if (!blankPart(ttp, 0, "Copy_ZAG_and_make_VORTENA_TTP")) return;
  }
  if (!stageLines(ttp, "Copy_ZAG_and_make_VORTENA_TTP")) return;
  if (!table.commit()) failCopied(sourceName);
}

}  // namespace vz::kernel::plan
