/*
 * Decodes technology-table lines and runs two separate passes over the file: one numbers the lines
 * within their operation, the other keeps the raw text. Each pass opens the file itself, so
 * neither depends on the other's reading position. The record decoder works on a file its caller
 * has opened, and tells the end of the file from a line it cannot read.
 */
#include "kernel/input/technology_preread.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/technology_tables.h"

#include <vector>

namespace vz::kernel::input {

namespace {

// Table column of each of the fourteen record fields, for marking the cell
// of a field that cannot be read.
constexpr int kFieldColumn[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// The targets point into r, so r must outlive the list. Cutting the list to its first entries
// limits a read to the leading fields; the order must match kFieldColumn.
std::vector<frame::ReadTarget> targetsOf(TechnologyRecord& r, int fields) {
  std::vector<frame::ReadTarget> t = {&r.RNOP, &r.BR,  &r.SBnom, &r.NR, &r.KR,      &r.DIR,     &r.SNom,
                                      &r.RBO,  &r.RHO, &r.CKT4,  &r.RZ, &r.Field12, &r.Field13, &r.DrawingName};
  t.resize(frame::toSize(fields));
  return t;
}

}  // namespace

TechRead readTechnologyRecord(frame::KernelFile& file, TechnologyRecord& rec, int& badColumn) {
  badColumn = 0;
  std::string line;
  if (!file.readLine(line)) return TechRead::End;
  rec = TechnologyRecord{};
  const frame::EditFormat format = frame::EditFormat::parse(frame::FOUT(13, 45));
  if (!format.ok()) return TechRead::Bad;
  if (frame::readFormatted(format, {line}, targetsOf(rec, 14)) == frame::kReadOk) return TechRead::Ok;
  // Reads the same line again with one more field each time. If fields 1 to 4 can be read but 1 to
  // 5 cannot, column 5 is reported.
  for (int k = 1; k <= 14; ++k) {
    TechnologyRecord probe;
    if (frame::readFormatted(format, {line}, targetsOf(probe, k)) != frame::kReadOk) {
      badColumn = kFieldColumn[k - 1];
      break;
    }
  }
  return TechRead::Bad;
}

std::string technologyFilePath() {
  const std::string name = frame::TechnologyFileName.empty() ? std::string(frame::kTechnologyFileName)
                                                             : std::string(frame::trimRight(frame::TechnologyFileName));
  return frame::WorkDir + name;
}

bool IsHeatTreatStage(std::string_view text) {
  const std::string up = frame::UpperCase(text);
  // The Latin and Cyrillic spellings look alike but differ in their bytes, so both must be
  // searched for.
  static const std::string names[] = {"TO1", "TO2", frame::utf8To866("ТО1"), frame::utf8To866("ТО2")};
  for (const std::string& n : names)
    if (up.find(n) != std::string::npos) return true;
  return false;
}

void PreRead_TTR() {
  frame::KernelFile file;
  if (frame::OpenOldRead(file, technologyFilePath()) != 0) return;
  int c = 0;  // current operation
  int q = 0;  // ordinal within it
  for (int i = 1; i <= kTtrColumnCapacity; ++i) {
    TechnologyRecord rec;
    int badColumn = 0;
    if (readTechnologyRecord(file, rec, badColumn) != TechRead::Ok) break;
    int kk = 0, o = 0, sub = 0;
    if (DeCodNop(rec.RNOP, kk, o, sub) != 1) break;
    if (IsHeatTreatStage(rec.RNOP)) break;
    // A line without an operation number continues the current one: numbers 10, 0, 0, 20 give the
    // ordinals 1, 2, 3, 1.
    if (o == 0) o = c;
    if (o != c) {
      q = 0;
      c = o;
    }
    KKOPERNUM(i) = ++q;
  }
}

void ReadTTRLines() {
  frame::KernelFile file;
  if (frame::OpenOldRead(file, technologyFilePath()) != 0) {
    // -1 tells a file that cannot be opened from an empty one, which gives 0.
    TTRFileLineCount = -1;
    return;
  }
  int n = 0;
  std::string line;
  // Lines beyond the table's room are not kept: the rewrite at the end of the
  // run then writes back only what the table holds, and says so.
  bool said = false;
  while (file.readLine(line)) {
    if (n >= kTtrFileLineCapacity) {
      if (!said) {
        said = true;
        raiseDrawingMessage("W163", {frame::ErrI(1, kTtrFileLineCapacity)});
      }
      continue;
    }
    ++n;
    TTRFileLines(n) = frame::fitWidth(line, kTtrFileLineWidth);
  }
  TTRFileLineCount = n;
}

}  // namespace vz::kernel::input
