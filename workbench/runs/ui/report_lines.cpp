/*
 * Turns the kernel's report file into styled lines for the results pane. The file is read line by
 * line, and a keyword code found in the line steers two running values, colour and font size,
 * which hold for the lines after it until another code changes them. Lines that end a block or set
 * a size act on these values and are not shown themselves. A second entry point takes the size
 * steps from the options, and a third wraps ready-made text without reading any codes.
 */
#include "workbench/runs/ui/report_lines.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/os/codepage.h"
#include "workbench/runs/calculation_run.h"

#include <charconv>
#include <fstream>

namespace vz::runs::ui {

namespace {

constexpr int kWarning = 100;
constexpr int kBlockEnd = -10000;
constexpr int kCanvasSize = -10064;
constexpr int kSchemeSize = -20064;

// The cast matters: where char is signed, the Cyrillic bytes above 127 would be negative and would
// be trimmed as blanks.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimRight(std::string s) {
  while (!s.empty() && isBlankOrControl(s.back())) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = trimRight(std::move(s));
  std::size_t b = 0;
  while (b < s.size() && isBlankOrControl(s[b])) ++b;
  return s.substr(b);
}

// The whole text must be a number: "-2" gives -2, while "", "+2", "2x" and an overflowing value
// give 0.
int integerOrZero(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// A negative index or a value that is not entirely an integer gives the fallback, even where the
// parse has already written a leading part.
int optionInteger(std::int32_t index, int fallback) {
  if (index < 0) return fallback;
  const std::string v = vz::model::Option_Value(index);
  int out = fallback;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out, 10);
  return ec == std::errc() && p == v.data() + v.size() ? out : fallback;
}

}  // namespace

std::vector<ReportLine> Load_REZ_File_To_ReportLines(const std::string& reportFile, int baseSize, int canvasStep,
                                                     int schemeStep, bool* ok) {
  std::vector<ReportLine> out;
  std::ifstream in(reportFile, std::ios::binary);
  // A missing file is told from an empty one by this flag alone; both give no lines.
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return out;
  vz::model::TColor color = clDefault;
  int size = baseSize;
  for (std::string raw; std::getline(in, raw);) {
    std::string line = trimRight(raw);
    // Fixed widths are byte widths of the kernel's single-byte text.
    if (line.size() < REPORT_LINE_WIDTH) line.resize(REPORT_LINE_WIDTH, ' ');
    line = vz::os::cp866ToUtf8(line);
    std::string rest;
    const int code = vz::runs::Get_RezKeyWord_Code(line, &rest);
    // Codes not tested here leave the colour alone, which is how a block keeps its colour over the
    // lines that follow.
    if (code == kWarning) color = vz::model::IsRezLine_With_Marked_WarnCode(line) ? vz::model::clRed : clGreen;
    else if (code >= 1001 && code <= 1005) color = vz::model::clRed;
    // Resets the colour but not the font size, which lasts until the next size line.
    if (code == kBlockEnd) {
      color = clDefault;
      continue;
    }
    if (code == kCanvasSize || code == kSchemeSize) {
      const int n = integerOrZero(rest);
      const int step = code == kCanvasSize ? canvasStep : schemeStep;
      // With a base of 10 and a step of 2, n = -1 gives 8. Zero, positive and unreadable numbers
      // return to the base size. There is no lower bound here; the pane uses its own base size for
      // a result of zero or less.
      size = n < 0 ? baseSize + n * step : baseSize;
      continue;
    }
    out.push_back({line, color, color == clDefault ? clNone : vz::model::clYellow, size});
  }
  // The last shown line loses its padding and indent before the name and version text is joined
  // on; a report without shown lines gets none.
  if (!out.empty())
    out.back().text = trim(out.back().text) + " " + vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8();
  return out;
}

// Without usable options the steps are 0 and 1: a canvas size line then keeps the base size.
std::vector<ReportLine> Load_REZ_File_To_ReportLines(const std::string& reportFile, int baseSize, bool* ok) {
  return Load_REZ_File_To_ReportLines(reportFile, baseSize,
                                      optionInteger(vz::model::modelState().OPT_IND_CANVASDECVALUE, 0),
                                      optionInteger(vz::model::modelState().OPT_IND_GRCHEMEDECVALUE, 1), ok);
}

std::vector<ReportLine> plainReportLines(const std::vector<std::string>& lines, int baseSize) {
  std::vector<ReportLine> out;
  out.reserve(lines.size());
  for (const auto& l : lines) out.push_back({l, clDefault, clNone, baseSize});
  return out;
}

}  // namespace vz::runs::ui
