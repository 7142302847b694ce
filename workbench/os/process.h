#pragma once
// Starting other programs (the kernel, the DOT converter, outside tools).
// A program is always started directly with an argument vector, never through
// a shell, so an argument with blanks, quotes or ";" reaches the child as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz::os {

/// Process options, a bit set by the platform's bit numbers.
using TProcessOptions = std::uint32_t;
inline constexpr TProcessOptions poRunSuspended = 1u << 0;
inline constexpr TProcessOptions poWaitOnExit = 1u << 1;
inline constexpr TProcessOptions poUsePipes = 1u << 2;
inline constexpr TProcessOptions poStderrToOutPut = 1u << 3;
inline constexpr TProcessOptions poNoConsole = 1u << 4;
inline constexpr TProcessOptions poNewConsole = 1u << 5;
inline constexpr TProcessOptions poDefaultErrorMode = 1u << 6;
inline constexpr TProcessOptions poNewProcessGroup = 1u << 7;
inline constexpr TProcessOptions poDebugProcess = 1u << 8;
inline constexpr TProcessOptions poDebugOnlyThisProcess = 1u << 9;
inline constexpr TProcessOptions poDetached = 1u << 10;
inline constexpr TProcessOptions poPassInput = 1u << 11;
inline constexpr TProcessOptions poRunIdle = 1u << 12;

/// Show-window modes (kept for the callers; a Linux child has no window mode).
enum TShowWindowOptions : int {
  swoNone = 0,
  swoHIDE,
  swoMaximize,
  swoMinimize,
  swoRestore,
  swoShow,
  swoShowDefault,
  swoShowMaximized,
  swoShowMinimized,
  swoshowMinNOActive,
  swoShowNA,
  swoShowNoActivate,
  swoShowNormal
};

/// What one run of a program gave.
struct ProcessResult {
  bool started = false;   ///< false: the program could not be started (see error)
  int exitStatus = -1;    ///< the child's exit status; 128 + signal when killed
  bool signaled = false;  ///< ended by a signal
  std::string output;     ///< standard output (and error) when captured
  std::string error;      ///< why the start failed, in Russian
};

/// What binds a child to the workbench that starts it. A program whose files
/// belong to one run of the workbench (the kernel) must not go on writing
/// them once that workbench has gone, killed or not.
struct ChildTies {
  /// The child is ended (SIGKILL) when the thread that started it ends,
  /// the end of the whole workbench included; a child whose parent is gone
  /// before it could ask for that does not run at all. The system ties the
  /// request to the starting thread, not to the process: a child is started
  /// this way only from a thread that waits for it or outlives it (the
  /// calculation starts and waits for the kernel in one thread).
  bool endWithParent = false;
  /// Descriptors of this process that stay open in the child (all others
  /// are closed there): a lock held through one of them is held until the
  /// child has ended too.
  std::vector<int> keepOpen;
};

struct RunOptions {
  bool wait = true;             ///< wait for the end (otherwise the child runs on)
  bool captureOutput = false;   ///< collect standard output into ProcessResult::output (waits for the end)
  bool stderrToOutput = false;  ///< with captureOutput: standard error too
  std::string workDir;          ///< empty: the current directory
  bool newProcessGroup = false;
  ChildTies ties;
};

/// Starts `executable` with `args` (argv[1..]) and, when asked, waits.
/// A name without "/" is looked up in PATH.
ProcessResult runProcess(const std::string& executable, const std::vector<std::string>& args,
                         const RunOptions& options = {});

/// A started program: what Exec_ProcessUTF8 and its twin hand back.
class TProcessUTF8 {
 public:
  ~TProcessUTF8();
  TProcessUTF8(const TProcessUTF8&) = delete;
  TProcessUTF8& operator=(const TProcessUTF8&) = delete;

  long pid() const { return m_pid; }
  bool running();
  /// Waits for the end (reading any piped output) and returns the exit status.
  int waitFor();
  int ExitStatus() const { return m_exitStatus; }
  bool finished() const { return m_finished; }
  /// The collected output (with poUsePipes; complete after waitFor()).
  const std::string& output() const { return m_output; }
  /// Ends the program (SIGTERM) and waits for it.
  void terminate();
  /// Looks once without blocking: takes the output written so far and, when
  /// the program has ended, its status. True once it has ended.
  bool poll();
  /// Sends a signal to the program, or to its whole process group when it
  /// was started with poNewProcessGroup (so that programs it started go
  /// too). Nothing once it has ended.
  void signal(int sig);

 private:
  friend std::unique_ptr<TProcessUTF8> startProcess(const std::string&, const std::vector<std::string>&,
                                                    TProcessOptions, std::string*, const ChildTies&);
  TProcessUTF8() = default;
  long m_pid = -1;
  int m_outFd = -1;
  int m_exitStatus = -1;
  bool m_finished = false;
  bool m_ownGroup = false;
  std::string m_output;
};

/// Starts a program; nullptr when the start fails (`error` says why).
std::unique_ptr<TProcessUTF8> startProcess(const std::string& executable, const std::vector<std::string>& args,
                                           TProcessOptions options, std::string* error = nullptr,
                                           const ChildTies& ties = {});

/// The program with all parameters, the caller's options plus standard error
/// into output; returns after the end with poWaitOnExit. nullptr: not started.
std::unique_ptr<TProcessUTF8> Exec_ProcessUTF8(const std::string& executable, const std::vector<std::string>& params,
                                               TProcessOptions options, const ChildTies& ties = {});
/// The same with the options unchanged and a show-window mode.
std::unique_ptr<TProcessUTF8> Exec_ProcessUTF8_With_Args(const std::string& executable,
                                                         const std::vector<std::string>& args, TProcessOptions options,
                                                         TShowWindowOptions showWindow);

/// Sleeps the given milliseconds (0 or more). Event processing belongs to
/// the GUI, which installs its hook with setProcessMessagesHook.
void ProcessMessages_and_Sleep(int milliseconds);
using ProcessMessagesHook = void (*)();
void setProcessMessagesHook(ProcessMessagesHook hook);

}  // namespace vz::os
