#include "kernel/plan/plan_file.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/plan_trace.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

constexpr int kPlanFormatGroup = 13;
constexpr int kPlanFormatNumber = 1;

/// One line of the file as read, before it is taken into the plan.
struct PlanLine {
  std::int32_t surface = 0;
  frame::Array<std::int32_t, kFileStageCount> sID{};
  frame::Array<std::int32_t, kFileStageCount> IT{};
  frame::Array<float, kFileStageCount> Zmin{};
  std::int32_t detIT = 0;
  std::int32_t detSID = 0;
};

// The stop of the writer: the line names the file on standard output, as the
// kernel's other file failures do (in the code page 866 of the report that
// standard output may carry), and the run ends with the kernel's stop
// status, which the workbench reads as a failed calculation.
[[noreturn]] void failWrite(const std::string& path) {
  std::string line(" ");
  line += frame::utf8To866("Ошибка открытия или записи внутреннего файла системы: ");
  line += path;
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  frame::HALT(frame::kStopStatus);
}

frame::FmtValues rowValues(int r) {
  frame::FmtValues v;
  v.push_back(frame::FmtValue::I(arrPLAN(etDET).sID(r)));
  for (int k = 1; k <= kFileStageCount; ++k) {
    v.push_back(frame::FmtValue::I(arrPLAN(k).sID(r)));
    v.push_back(frame::FmtValue::I(arrPLAN(k).IT(r)));
    v.push_back(frame::FmtValue::R(arrPLAN(k).Zmin(r)));
  }
  v.push_back(frame::FmtValue::I(arrPLAN(etDET).IT(r)));
  v.push_back(frame::FmtValue::I(arrPLAN(etDET).sID(r)));
  return v;
}

bool fits16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Reads one line through the plan format. A line shorter than the layout, a
// field that is no number or an integer beyond 16 bits is unreadable.
bool readLine(const frame::EditFormat& format, const std::string& text, PlanLine& out) {
  if (static_cast<int>(text.size()) < kPlanLineWidth) return false;
  std::vector<frame::ReadTarget> targets{&out.surface};
  for (int k = 0; k < kFileStageCount; ++k) {
    targets.insert(targets.end(), {&out.sID[k], &out.IT[k], &out.Zmin[k]});
  }
  targets.push_back(&out.detIT);
  targets.push_back(&out.detSID);
  if (frame::readFormatted(format, {text}, targets) != frame::kReadOk) return false;
  if (!fits16(out.surface) || !fits16(out.detIT) || !fits16(out.detSID)) return false;
  for (int k = 0; k < kFileStageCount; ++k)
    if (!fits16(out.sID[k]) || !fits16(out.IT[k])) return false;
  return true;
}

void storeRow(int r, const PlanLine& l) {
  for (int k = 1; k <= kFileStageCount; ++k) {
    arrPLAN(k).sID(r) = static_cast<std::int16_t>(l.sID(k));
    arrPLAN(k).IT(r) = static_cast<std::int16_t>(l.IT(k));
    arrPLAN(k).Zmin(r) = l.Zmin(k);
  }
  arrPLAN(etDET).IT(r) = static_cast<std::int16_t>(l.detIT);
  arrPLAN(etDET).sID(r) = static_cast<std::int16_t>(l.detSID);
}

// Rows 1..n-1 are kept; returns n - 1.
int readRows(frame::KernelFile& f) {
  const frame::EditFormat format = frame::EditFormat::parse(frame::FOUT(kPlanFormatGroup, kPlanFormatNumber));
  int n = 1;
  int lines = 0;
  std::string text;
  while (f.readLine(text)) {
    if (frame::isBlank(text)) continue;  // a blank line holds no row
    if (lines == kPlanFileRows) {
      ERROUT("WPLR", {frame::ErrI(1, kPlanFileRows)});
      break;
    }
    ++lines;
    PlanLine l;
    if (!format.ok() || !readLine(format, text, l)) {
      ERROUT("EPLN");
      break;
    }
    if (l.surface == EMPTY_CELL) continue;  // a commented row: the next line takes its place
    storeRow(n, l);
    ++n;
  }
  return n - 1;
}

bool planHoldsSurface(int s, int rows) {
  for (int r = 1; r <= rows; ++r)
    if (arrPLAN(etDET).sID(r) == s) return true;
  return false;
}

bool partHoldsSurface(int s, int count) {
  for (int i = 1; i <= count; ++i)
    if (contour::DETAILsurfIT(i).sID == s) return true;
  return false;
}

// Only the part's own entries count: entries beyond its surface count are free.
void checkRowsAgainstPart() {
  const int partCount = std::clamp(DETAILsurfITsizeSaved, 0, contour::kDetailSurfCapacity);
  const int rows = contour::DETAILsurfITsize;
  for (int i = 1; i <= partCount; ++i) {
    const int s = contour::DETAILsurfIT(i).sID;
    if (s == 0 || s == EMPTY_CELL) continue;
    if (!planHoldsSurface(s, rows)) ERROUT("TPLK", {frame::ErrI(1, s)});
  }
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etDET).sID(r);
    if (s != EMPTY_CELL && !partHoldsSurface(s, partCount)) ERROUT("TPLP", {frame::ErrI(1, s)});
  }
}

}  // namespace

std::string planFilePath() { return std::string(frame::trimRight(frame::WorkDir)) + kPlanFileName; }

void writePLAN() {
  const std::string path = planFilePath();
  const std::string formatText = frame::FOUT(kPlanFormatGroup, kPlanFormatNumber);
  const frame::EditFormat format = frame::EditFormat::parse(formatText);
  frame::KernelFile f;
  if (!frame::hasFOUT(kPlanFormatGroup, kPlanFormatNumber) || !format.ok() || frame::openKernelFile(f, path, "w") != 0)
    failWrite(path);
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  for (int r = 1; r <= rows; ++r) {
    const frame::WriteResult w = frame::writeFormatted(format, rowValues(r));
    if (!w.ok() || !f.writeLine(w.lines.front())) failWrite(path);
  }
  f.flush();
  const bool failed = std::ferror(f.handle()) != 0;
  f.close();
  if (failed) failWrite(path);
}

void readPLAN() {
  DETAILsurfITsizeSaved = contour::DETAILsurfITsize;
  for (int k = 1; k <= kStageCount; ++k) arrPLAN(k).sID.fill(EMPTY_CELL);
  frame::KernelFile f;
  if (frame::OpenOldRead(f, planFilePath()) != 0) {
    ERROUT("EPLN");
    return;
  }
  const int rows = readRows(f);
  f.close();
  contour::DETAILsurfITsize = rows;
  if (rows <= 1) ERROUT("TPL0");
  if (rows != DETAILsurfITsizeSaved) ERROUT("WETK");
  checkRowsAgainstPart();
  if (frame::Opt.DEBUG_PRN == 1) TracePLAN("readPLAN");
}

}  // namespace vz::kernel::plan
