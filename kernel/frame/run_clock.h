#pragma once
// Clock, date, command line and run time of the kernel. The clock is a seam:
// tests install a fake with setKernelClock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// The local date and time and a monotonic count, as the clock gives them.
struct ClockReading {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  std::int64_t count = 0;    ///< monotonic counts
  std::int64_t rate = 1000;  ///< counts per second
};

class KernelClock {
 public:
  virtual ~KernelClock() = default;
  virtual ClockReading now() = 0;
};
/// Installs a clock (nullptr: the system clock again).
void setKernelClock(std::shared_ptr<KernelClock> clock);
ClockReading readKernelClock();

/// The count and the rate taken at the start of the run.
struct RunClock {
  std::int32_t count = 0;
  std::int32_t rate = 1000;
};
extern RunClock RunClockStart;
/// Takes RunClockStart from the clock.
void takeRunClockStart();

void GetTimeOfDay(std::int16_t& hours, std::int16_t& minutes, std::int16_t& seconds, std::int16_t& hundredths);
void GetDateYMD(std::int16_t& year, std::int16_t& month, std::int16_t& day);

/// Keeps the command line for GetArgText (the entry calls it once).
void setCommandLine(int argc, const char* const* argv);
/// Argument i (0 = program path) blank-padded or cut to width; blank when missing.
std::string GetArgText(int i, int width);
/// Value of an environment variable as 1024 bytes, blank when unset or empty.
std::string GetEnvText(std::string_view name);

/// Each of the three becomes itself times |k|.
void ScaleNomBOHO(float& nominal, float& upper, float& lower, float k);

/// "hh:mm:ss" of the build.
std::string BuildTimeText();
/// "dd.mm.yyyy " of the build.
std::string BuildDateText();
/// The same from a compiler date text "Mmm dd yyyy" (for tests).
std::string buildDateFromCompilerDate(std::string_view compilerDate);

/// Catalogue line (1, 5) with day, month, year, hours, minutes to the log;
/// " Время расчета:" + run time "F5.2" in 10 bytes + "linux" to the message file.
void PrintRunEnd();
/// The message-file line of PrintRunEnd for a run time in seconds.
std::string runTimeLine(float seconds);

}  // namespace vz::kernel::frame
