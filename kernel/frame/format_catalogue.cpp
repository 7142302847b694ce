#include "kernel/frame/format_catalogue.h"

namespace vz::kernel::frame {

namespace { std::string g_error; int g_mode = 0; }

std::int16_t LoadFOUTFormats(std::string_view) { return -1; }
const std::string& FOUTErrorText() { return g_error; }
void clearFOUTFormats() {}
int FOUTFormatCount() { return 0; }
std::string FOUT(std::int32_t, std::int32_t) { return {}; }
bool hasFOUT(std::int32_t, std::int32_t) { return false; }
std::string FOUT_Line(std::int32_t, std::int32_t) { return std::string(kFOUTLineWidth, ' '); }
std::string FOUT_Line(std::int32_t, std::int32_t, std::string_view) { return std::string(kFOUTLineWidth, ' '); }
std::string FOUT_Line(std::int32_t, std::int32_t, std::int32_t) { return std::string(kFOUTLineWidth, ' '); }
std::string FOUT_Line(std::int32_t, std::int32_t, float) { return std::string(kFOUTLineWidth, ' '); }
std::string FOUT_Line(std::int32_t, std::int32_t, const std::string*, const std::int32_t*, const float*) {
  return std::string(kFOUTLineWidth, ' ');
}
std::vector<std::string> FOUT_Records(std::int32_t, std::int32_t, const FmtValues&) { return {}; }
void setPrintSinks(PrintSinks) {}
void setPrintMsgMode(int m) { g_mode = m; }
int printMsgMode() { return g_mode; }
void writeLogLine(std::string_view) {}
void writeMessageLine(std::string_view) {}
void printS(std::string_view) {}
void printS2(std::string_view, std::string_view) {}
void printS3(std::string_view, std::string_view, std::string_view) {}
void printS_MSG(std::string_view) {}
void printS_MSG2(std::string_view, std::string_view) {}
void printS_MSG3(std::string_view, std::string_view, std::string_view) {}
void PrintTextDrawMark(std::int32_t) {}
void PrintCanvasDrawMark(std::int32_t) {}
void printProgressLine(std::int32_t) {}
void printProgressLine(std::int32_t, std::int32_t) {}
void printProgressLine(std::int32_t, std::string_view) {}

}  // namespace vz::kernel::frame
