/*
 * Gives the run its date, time of day, run time, command line, environment values and build stamp.
 * The clock functions all read through readKernelClock, which asks the installed clock or else the
 * system clock, so one fake clock steers them together. takeRunClockStart must run before
 * PrintRunEnd, because the run time is the distance from the count kept in RunClockStart. The
 * installed clock and the arguments are process-wide state.
 */
#include "kernel/frame/run_clock.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace vz::kernel::frame {

RunClock RunClockStart;

namespace {

class SystemClock : public KernelClock {
 public:
  ClockReading now() override {
    ClockReading r;
    const auto wall = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec;
    // Taken from the same wall reading as the seconds above, so both belong to one instant.
    r.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() % 1000);
    // The steady clock does not jump when the system time is set, so a run time built from it
    // stays right.
    r.count = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    r.rate = 1000;
    return r;
  }
};

// The function-local static is built on first use, so the slot does not depend on the
// initialization order of other sources.
std::shared_ptr<KernelClock>& clockSlot() {
  static std::shared_ptr<KernelClock> c;
  return c;
}

Vector<std::string>& commandLine() {
  static Vector<std::string> args;
  return args;
}

// The 32-bit count of the clock, as the run-time arithmetic keeps it.
std::int32_t count32(std::int64_t count) { return static_cast<std::int32_t>(count & 0x7FFFFFFF); }

std::string twoDigits(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

void setKernelClock(std::shared_ptr<KernelClock> clock) { clockSlot() = std::move(clock); }

ClockReading readKernelClock() {
  if (clockSlot()) return clockSlot()->now();
  SystemClock system;
  return system.now();
}

void takeRunClockStart() {
  const ClockReading r = readKernelClock();
  RunClockStart.count = count32(r.count);
  // A rate of zero, below zero or beyond 32 bits becomes 1000, which keeps the later division
  // valid.
  RunClockStart.rate = r.rate > 0 && r.rate <= 0x7FFFFFFF ? static_cast<std::int32_t>(r.rate) : 1000;
}

void GetTimeOfDay(std::int16_t& hours, std::int16_t& minutes, std::int16_t& seconds, std::int16_t& hundredths) {
  // The local time is read as the text "hhmmss.sss" with "(I2,I2,I2,1x,I3)".
  const ClockReading r = readKernelClock();
  // The remainders hold each field to its column width: 9:05:07 and 42 ms give "090507.042", and
  // 1x skips the point.
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d.%03d", r.hour % 100, r.minute % 100, r.second % 100,
                r.millisecond % 1000);
  std::int16_t ms = 0;
  hours = minutes = seconds = 0;
  readFormatted("(I2,I2,I2,1x,I3)", text, {&hours, &minutes, &seconds, &ms});
  // Integer division drops the last digit: 987 ms give 98 hundredths, never 100.
  hundredths = static_cast<std::int16_t>(ms / 10);
}

void GetDateYMD(std::int16_t& year, std::int16_t& month, std::int16_t& day) {
  const ClockReading r = readKernelClock();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", r.year % 10000, r.month % 100, r.day % 100);
  year = month = day = 0;
  readFormatted("(I4,I2,I2)", text, {&year, &month, &day});
}

void setCommandLine(int argc, const char* const* argv) {
  auto& args = commandLine();
  args.clear();
  // A null entry is kept as an empty text so that the later arguments keep their numbers; a null
  // argv leaves the list empty.
  for (int i = 0; i < argc && argv; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

std::string GetArgText(int i, int width) {
  const auto& args = commandLine();
  const std::size_t w = width > 0 ? toSize(width) : 0;
  // The sign is tested before the conversion to an unsigned size.
  if (i < 0 || toSize(i) >= args.size()) return std::string(w, ' ');
  return fitWidth(args[i], w);
}

std::string GetEnvText(std::string_view name) {
  // A string_view need not end in a zero byte, which getenv requires, hence the copy.
  const char* v = std::getenv(std::string(name).c_str());
  return fitWidth(v ? v : "", 1024);
}

void ScaleNomBOHO(float& nominal, float& upper, float& lower, float k) {
  // Only the magnitude scales, so the signs of the deviations survive: k = -2 turns 10, 0.1, -0.2
  // into 20, 0.2, -0.4.
  const float a = std::fabs(k);
  nominal *= a;
  upper *= a;
  lower *= a;
}

std::string BuildTimeText() { return fitWidth(__TIME__, 8); }
std::string BuildDateText() { return buildDateFromCompilerDate(__DATE__); }

std::string buildDateFromCompilerDate(std::string_view compilerDate) {
  // "Mmm dd yyyy": the month name becomes its number, a blank before a single
  // day digit becomes "0".
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Eleven characters guarantee that each substr below starts inside the text. "Mar  5 2024"
  // becomes "05.03.2024 ".
  const std::string d = fitWidth(compilerDate, 11);
  const std::string name = d.substr(0, 3);
  // An unknown month name leaves its first two letters here.
  std::string month = name.substr(0, 2);
  for (int m = 0; m < 12; ++m)
    if (name == kMonths[m]) month = twoDigits(m + 1);
  std::string day = d.substr(4, 2);
  if (day[0] == ' ') day[0] = '0';
  return day + "." + month + "." + d.substr(7, 4) + " ";
}

std::string runTimeLine(float seconds) {
  return FreeLine().text(utf8To866("Время расчета:")).text(RealToStrFmt10("F5.2", seconds)).text("linux").line();
}

void PrintRunEnd() {
  std::int16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0, secs = 0, hundredths = 0;
  GetDateYMD(year, month, day);
  GetTimeOfDay(hours, minutes, secs, hundredths);
  for (const std::string& line : FOUT_Records(
           1, 5, {FmtValue::I(day), FmtValue::I(month), FmtValue::I(year), FmtValue::I(hours), FmtValue::I(minutes)}))
    writeLogLine(line);
  const ClockReading end = readKernelClock();
  const std::int32_t endCount = count32(end.count);
  const float rate = static_cast<float>(RunClockStart.rate > 0 ? RunClockStart.rate : 1000);
  // The 32-bit count may have wrapped once during the run.
  std::int64_t diff = static_cast<std::int64_t>(endCount) - RunClockStart.count;
  // count32 keeps 31 bits, so one wrap is worth 0x80000000. Start 2147483000 and end 500 give 1148
  // counts, or 1.148 s at rate 1000.
  if (diff < 0) diff += 0x80000000LL;
  const float runTime = static_cast<float>(diff) / rate;
  writeMessageLine(runTimeLine(runTime));
}

}  // namespace vz::kernel::frame
