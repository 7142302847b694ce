#include "kernel/frame/run_clock.h"

namespace vz::kernel::frame {

RunClock RunClockStart;

void setKernelClock(std::shared_ptr<KernelClock>) {}
ClockReading readKernelClock() { return {}; }
void takeRunClockStart() {}
void GetTimeOfDay(std::int16_t& h, std::int16_t& m, std::int16_t& s, std::int16_t& c) { h = m = s = c = 0; }
void GetDateYMD(std::int16_t& y, std::int16_t& m, std::int16_t& d) { y = m = d = 0; }
void setCommandLine(int, const char* const*) {}
std::string GetArgText(int, int width) { return std::string(width > 0 ? width : 0, ' '); }
std::string GetEnvText(std::string_view) { return std::string(1024, ' '); }
void ScaleNomBOHO(float& n, float& u, float& l, float k) {
  const float a = k < 0 ? -k : k;
  n *= a; u *= a; l *= a;
}
std::string BuildTimeText() { return __TIME__; }
std::string BuildDateText() { return buildDateFromCompilerDate(__DATE__); }
std::string buildDateFromCompilerDate(std::string_view) { return "01.01.2000 "; }
void PrintRunEnd() {}
std::string runTimeLine(float) { return {}; }

}  // namespace vz::kernel::frame
