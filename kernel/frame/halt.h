#pragma once
// The kernel's one way to stop a run: HALT throws KernelStop, which only the
// kernel's entry catches and turns into the exit status. Library code never
// calls exit.

namespace vz::kernel::frame {

/// Exit status of a run stopped by a stopping message (the parent sees 243).
inline constexpr int kStopStatus = -13;

struct KernelStop {
  int status;  ///< exit status of the process (-13 for a stopping message)
};

/// Writes "  Ошибка. Расчет прекращен.  " to the report, flushes the message
/// file and the report and ends the run with the status.
[[noreturn]] void HALT(int status = kStopStatus);

/// Ends the run with the status without the stop line (the file layer's end
/// on a failed open, the normal early ends): the outputs are flushed first.
[[noreturn]] void stopRun(int status);

}  // namespace vz::kernel::frame
