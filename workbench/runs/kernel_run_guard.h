#pragma once
// What stands around one start of the kernel: the arguments checked against
// the kernel's own limit before it is started (it would only stop with its
// status), the work folder's lock taken (see model/work_folder_lock.h), and
// the previous report kept, because the kernel empties its report first and
// a run that is killed or ends without writing it would otherwise leave
// nothing where a good report was.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::runs {

/// The longest command-line argument the kernel takes, in bytes.
inline constexpr std::size_t KERNEL_ARG_MAX_BYTES = 259;
inline constexpr int KERNOD_ARG_TOO_LONG = -14;  ///< a kernel argument beyond its limit: not started
inline constexpr int KERNOD_FOLDER_BUSY = -15;   ///< another run holds the work folder: not started

/// Empty, or the Russian reason why the kernel would refuse these arguments.
std::string kernelArgumentsRefusal(const std::vector<std::string>& args);
/// Why the last run was refused before its start (its box has said it);
/// empty when it was started.
std::string& lastKernelRefusal();

/// True when an exit status is that of a process ended by a signal (the
/// process runner gives 128 + the signal's number).
bool isKilledStatus(int status);

/// One start of the kernel with the arguments of kernelArguments: the work
/// folder (argument 1) and the report (argument 2).
class KernelRunGuard {
 public:
  explicit KernelRunGuard(const std::vector<std::string>& args);
  ~KernelRunGuard();
  KernelRunGuard(const KernelRunGuard&) = delete;
  KernelRunGuard& operator=(const KernelRunGuard&) = delete;

  /// 0 when the kernel may start; otherwise the status to return without
  /// starting it (its reason already shown and logged).
  int refusal() const { return m_refusal; }
  /// After the run: puts the kept report back when the run left no complete
  /// new one of its own (ended by a signal or stopped by the user, an empty
  /// or missing report, or the very report that was there before). True
  /// when it did.
  bool finish(int status, bool stopped = false);

  /// What identifies one version of a file on disk; a file written anew has
  /// another (missing: all zero).
  struct Stamp {
    std::uintmax_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::string& file);

 private:
  std::vector<std::string> m_files;  // the report and its message file
  std::vector<std::string> m_kept;   // where each was moved aside, "" where nothing was kept
  std::vector<Stamp> m_before;       // each file as the run found it after the move
  int m_refusal = 0;
  bool m_finished = false;
  bool m_infoRun = false;  // "/INFO": the kernel writes no report, only its build information
};

/// True when the last run put the previous report back.
bool lastRunKeptPreviousReport();

/// The batch log's line about the report of the last run: what was found,
/// not only the name ("_EXEC_KERNOD_SILENCE_MODE_ REPORT: " + file for a
/// report with content).
std::string kernelReportLogLine(const std::string& report);

}  // namespace vz::runs
