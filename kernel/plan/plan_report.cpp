/*
 * Prints the stage plan as a table to the log and reports the warnings gathered about bases. Each
 * table cell is first formatted as text of its own, so that an empty cell can use another layout
 * than a filled one, and the texts are then passed to the row format. The warnings work on shared
 * counters and on AddListForERROUT, which must be filled before ReportPLANwarnings is called.
 */
#include "kernel/plan/plan_report.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>
#include <string>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

constexpr int kTableGroup = 13;
constexpr int kHeading = 110;
constexpr int kClosing = 111;
constexpr int kRow = 112;
constexpr int kAllowanceCell = 113;
constexpr int kEmptyAllowanceCell = 114;
constexpr int kGradeCell = 115;
constexpr int kEmptyCell = 116;
constexpr int kSurfaceCell = 117;
constexpr std::size_t kCellFormatWidth = 20;
constexpr std::size_t kCellWidth = 132;
constexpr int kBaseRowRoom = 100;
constexpr std::size_t kDimBasesShown = 131;
constexpr std::size_t kAddListShift = 5;

// Only the first 20 characters of the catalogue entry count as the format; a longer cell format
// would be cut.
std::string cellFormat(int number) { return frame::FOUT(kTableGroup, number).substr(0, kCellFormatWidth); }

std::string cell(int number, const frame::FmtValues& values) {
  return frame::fitWidth(frame::formatLine(cellFormat(number), values), kCellWidth);
}

std::string intCell(int number, int v) {
  return v == EMPTY_CELL ? cell(kEmptyCell, {}) : cell(number, {frame::FmtValue::I(v)});
}

std::string allowanceCell(float z) {
  // The allowance is a float, so the empty mark is recognised by EQreal and not by an exact
  // comparison.
  return frame::EQreal(z, kEmptyAllowance) ? cell(kEmptyAllowanceCell, {})
                                           : cell(kAllowanceCell, {frame::FmtValue::R(z)});
}

void writeRecords(int number, const frame::FmtValues& values) {
  for (const std::string& l : frame::FOUT_Records(kTableGroup, number, values))
    frame::writeLogLine(frame::trimRight(l));
}

// The grade and allowance of a stage whose cell holds no surface are not
// read: they show as empty.
frame::FmtValues rowValues(int r) {
  frame::FmtValues v;
  const bool blank = arrPLAN(etZAG).sID(r) != EMPTY_CELL;
  v.push_back(frame::FmtValue::A(intCell(kSurfaceCell, arrPLAN(etZAG).sID(r))));
  v.push_back(frame::FmtValue::A(intCell(kGradeCell, blank ? arrPLAN(etZAG).IT(r) : EMPTY_CELL)));
  // The order of the values must match the row format: surface and grade of the blank, then grade
  // and allowance for each stage, and last the finished grade and surface, which are passed as
  // integers and not as cell texts.
  for (int k = etM1; k <= etFin; ++k) {
    const bool held = arrPLAN(k).sID(r) != EMPTY_CELL;
    v.push_back(frame::FmtValue::A(intCell(kGradeCell, held ? arrPLAN(k).IT(r) : EMPTY_CELL)));
    v.push_back(frame::FmtValue::A(allowanceCell(held ? arrPLAN(k).Zmin(r) : kEmptyAllowance)));
  }
  v.push_back(frame::FmtValue::I(arrPLAN(etDET).IT(r)));
  v.push_back(frame::FmtValue::I(arrPLAN(etDET).sID(r)));
  return v;
}

}  // namespace

void PrintPLANtable() {
  frame::PrintTextDrawMark(-1);
  writeRecords(kHeading, {});
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  for (int r = 1; r <= rows; ++r) writeRecords(kRow, rowValues(r));
  writeRecords(kClosing, {});
  frame::PrintTextDrawMark(0);
}

void ReportPLANwarnings() {
  if (manyBasesCount != 0) {
    const std::string& d = frame::Opt.dimBASES;
    ERROUT("WP06", {frame::ErrC(1, manyBasesSurfText), frame::ErrC(2, d.substr(0, std::min(d.size(), kDimBasesShown))),
                    frame::ErrI(3, kBaseRowRoom), frame::ErrC(4, manyBasesLastList)});
  }
  if (fullBasesCount != 0) {
    std::string& first = frame::AddListForERROUT[0];
    // The line is shifted right by five blanks and then fitted back to its fixed width, so text in
    // the last five places is cut off.
    first = std::string(kAddListShift, ' ') + first;
    first = frame::fitWidth(first, frame::kAddListWidth);
    frame::AddListForERROUT[1] = frame::fitWidth("@@@", frame::kAddListWidth);
    ERROUT("WP07", {frame::ErrI(1, kBaseRowRoom), frame::ErrC(2, frame::AddListForERROUT[2])});
    // Resetting the count and blanking the first line keeps a later call from reporting the same
    // list again.
    fullBasesCount = 0;
    first.assign(frame::kAddListWidth, ' ');
  }
}

}  // namespace vz::kernel::plan
