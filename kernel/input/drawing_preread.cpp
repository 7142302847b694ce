/*
 * Scans the drawing table once into shared lists that later stages look up, then turns the
 * directions found there into the run's final direction list. Each line passes through
 * readDrawingRecord and nextDrawingRow to preReadRow, whose filters work in stages: a row turned
 * away at one stage keeps what the earlier stages stored. The rows append to the lists, so
 * clearing comes first, and the directions can be settled only after the last row.
 */
#include "kernel/input/drawing_preread.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;
using frame::FreeLine;
using frame::NO_VALUE;
using frame::Opt;

namespace {

void debugLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(line);
}

std::string dirListText(const char* head, const frame::CheckedList<int, 1, kDrawingDirCapacity>& list) {
  FreeLine l;
  l.text(head);
  for (int i = 1; i <= kDrawingDirCapacity; ++i) l.int2(list(i));
  return l.line();
}

std::string dirListText(const char* head, const frame::Array<int, frame::kDirectionListSize>& list) {
  FreeLine l;
  l.text(head);
  for (int v : list) l.int2(v);
  return l.line();
}

std::vector<frame::ReadTarget> targetsOf(DrawingRecord& rec, int fields) {
  // The targets point into `rec`, in the column order of the table, so the record must outlive the
  // vector. Cutting the vector to `fields` makes the reader stop after that many columns.
  std::vector<frame::ReadTarget> t = {&rec.NR,    &rec.KR,    &rec.kind,      &rec.dir, &rec.designation,
                                      &rec.upper, &rec.lower, &rec.placement, &rec.aux, &rec.drawingRef};
  t.resize(frame::toSize(std::clamp(fields, 1, 10)));
  return t;
}

// A row beyond a table's room is refused with a message (once per table and
// pre-read), never stored past the table.
void refuseRow(bool& said, int capacity, int row) {
  if (said) return;
  said = true;
  raiseDrawingMessage("K161", {ErrI(1, capacity), ErrI(2, row)}, row, 0);
}

}  // namespace

RecordRead readDrawingRecord(frame::KernelFile& file, int group, int number, int fields, DrawingRecord& rec,
                             int& badColumn, std::string* why) {
  badColumn = 0;
  std::string line;
  if (!file.readLine(line)) return RecordRead::End;
  // Cleared only once a line is there: at End the caller's record keeps the previous row, while a
  // blank line leaves it empty.
  rec = DrawingRecord{};
  if (frame::isBlank(line)) return RecordRead::Blank;
  // The row format is parsed once for as long as the catalogue gives the same text.
  static std::string lastText;
  static frame::EditFormat format = frame::EditFormat::parse("");
  // Only one parsed format is kept, so a caller that alternated between two catalogue formats
  // would have it parsed anew on each change.
  if (const std::string text = frame::FOUT(group, number); text != lastText) {
    format = frame::EditFormat::parse(text);
    lastText = text;
  }
  if (!format.ok()) {
    if (why) *why = format.error();
    return RecordRead::Bad;
  }
  auto targets = targetsOf(rec, fields);
  std::string error;
  if (frame::readFormatted(format, {line}, targets, &error) == frame::kReadOk) return RecordRead::Ok;
  if (why) *why = error;
  // The first field that cannot be read is the cell to mark.
  for (int k = 1; k <= static_cast<int>(targets.size()); ++k) {
    // Reads the line again with one field more each time, into a scratch record so that `rec` is
    // not touched. If columns 1 to 5 read well and the sixth does not, k = 6 is the first failure
    // and becomes badColumn.
    DrawingRecord probe;
    if (frame::readFormatted(format, {line}, targetsOf(probe, k)) != frame::kReadOk) {
      badColumn = k;
      break;
    }
  }
  return RecordRead::Bad;
}

RecordRead nextDrawingRow(frame::KernelFile& file, DrawingRecord& rec, int& row) {
  int badColumn = 0;
  const RecordRead st = readDrawingRecord(file, 13, 7, 10, rec, badColumn);
  if (st == RecordRead::End) return st;
  // Counted before the report, so the message names the failing line itself; End adds no row.
  ++row;
  if (st == RecordRead::Bad) reportDrawingReadError(row, badColumn);
  return st;
}

void reportDrawingReadError(int row, int col) {
  frame::printS(frame::utf8To866(" ACADTKR_M: Ошибка чтения файла VORTENA.TKR"));
  raiseDrawingMessage("E101", {ErrC(1, kDrawingTableName)}, row, col);
}

int GetDirBySurf(int s) {
  // Pairs are appended in table order, so a surface named in several rows gives the direction of
  // the earliest one stored.
  for (int i = 1; i <= SurfDirPairCount; ++i)
    if (SurfDirPairs(i).surface == s) return SurfDirPairs(i).direction;
  return NO_VALUE;
}

namespace {

// What the pre-read counts over the rows, and the refusals it said once.
struct PreReadCounts {
  int directions = 0;  ///< distinct directions met
  // Position of the last LK and VL entry written; it can run ahead of LKCount.
  int surfaces = 0;    ///< LK position
  bool saidRows = false, saidLK = false, saidCone = false, saidPairs = false;
};

void resetPreReadLists() {
  SurfDirPairs.fill({});
  SurfDirPairCount = 0;
  COATlist.fill(0);
  COATCount = 0;
  XTOlist.fill(0);
  XTOCount = 0;
  partSurfacesRestart();
}

void keepRowReference(const DrawingRecord& rec, int row) {
  // Indexed by row without a check here: preReadRow has already turned away rows beyond the
  // table's room.
  DrawingRowRef& ref = DrawingRowRefs(row);
  ref.drawingRef = std::string(frame::trimRight(rec.drawingRef));
  ref.startSurface = rec.NR;
  ref.endSurface = rec.KR;
}

// An end surface of 3001..4000 (either sign) names a cone entry.
void keepConeEntry(int KR, int row, PreReadCounts& c) {
  if (std::abs(KR) <= 3000 || std::abs(KR) > 4000) return;
  debugLine(FreeLine().text("CONE_SPEC: ").int2(KR - 3000).line());
  if (ConeSpecCount < kConeSpecCapacity) {
    // The entry is stored 1000 below the end surface: KR = 3105 gives 2105. The range leaves out
    // 3000 itself and takes in 4000.
    CONE_SPEC(++ConeSpecCount) = KR - 1000;
  } else if (!c.saidCone) {
    c.saidCone = true;
    raiseDrawingMessage("K162", {ErrI(1, kConeSpecCapacity), ErrI(2, row)}, row, kColEnd);
  }
}

// A row that passed the runout direction filter: its surface, the direction
// it names and the layer surfaces it shows.
void acceptPreReadRow(const DrawingRecord& rec, int k, int row, PreReadCounts& c) {
  const int NR = rec.NR;
  const int KR = rec.KR;
  if (Opt.PRINBIEN == 1) partSurfacesAppend(KR, k);
  if (frame::CommandCode != 0 && DrawingDimPairCount < kDrawingDimPairCapacity) {
    DimPair& p = DrawingDimPairs(++DrawingDimPairCount);
    p.NR = NR;
    p.KR = KR;
  }
  if (SurfDirPairCount < kSurfDirPairCapacity) {
    SurfDirPairs(++SurfDirPairCount) = {KR, rec.dir};
  } else {
    refuseRow(c.saidPairs, kSurfDirPairCapacity, row);
  }
  if (frame::IsInSet(rec.dir, DrawingDirs.fromOne(), kDrawingDirCapacity) == 0) {
    ++c.directions;
    // The counter goes on past the list's room while DrawingDirs and DrawingDirCount stop there,
    // which is why settleDirectionList limits it before using it as a list length.
    if (c.directions > kDrawingDirCapacity) {
      raiseDrawingMessage("K009");
    } else {
      DrawingDirs(c.directions) = rec.dir;
      ++DrawingDirCount;
    }
  }
  // Both layer lists hold at most one entry per accepted row.
  if (std::abs(KR - 400) == NR && COATCount < kLayerListCapacity) COATlist(++COATCount) = NR;
  if (std::abs(NR - KR) == 200 && XTOCount < kLayerListCapacity) {
    // Start surfaces 401 to 1000 are listed 400 lower. A row from 610 to 410 is listed as 210, and
    // so is a row from 210 to 410, which needs no shift; the same surface may therefore appear
    // more than once.
    int v = NR;
    if (NR > 400 && NR <= 1000) v = NR - 400;
    XTOlist(++XTOCount) = v;
  }
}

// One row of the table: its reference, a cone entry, and, unless it is a
// runout row or a location, its surface with the side flag.
void preReadRow(const DrawingRecord& rec, int row, PreReadCounts& c) {
  if (row > kDrawingRowCapacity) {
    refuseRow(c.saidRows, kDrawingRowCapacity, row);
    return;
  }
  // Done ahead of the filters below, so runout and location rows also have their reference and can
  // add a cone entry.
  keepRowReference(rec, row);
  keepConeEntry(rec.KR, row, c);
  // Runout rows belong to the runout reader.
  std::string plain, runoutKind;
  if (FindRunoutMark(rec.designation, plain, runoutKind)) return;
  int k = 0;
  ffzls(rec.kind, rec.KR, row, k, kColKind);
  if (k >= kFirstLocationKind && k <= kLastLocationKind) return;
  // A row refused here adds no direction and no surface/direction pair either, because those are
  // collected further down.
  if (c.surfaces >= kDrawingSurfCapacity) {
    refuseRow(c.saidLK, kDrawingSurfCapacity, row);
    return;
  }
  ++c.surfaces;
  // LK and VL share one index and must be written together.
  LK(c.surfaces) = rec.KR;
  VL(c.surfaces) = GetVLFlag(k);
  if (RunoutDirFilter(rec.dir)) return;
  acceptPreReadRow(rec, k, row, c);
  // Set only by accepted rows, yet to the full position. With rows accepted, filtered, accepted it
  // ends at 3 and covers the filtered one; with accepted, filtered, filtered it stays at 1.
  LKCount = c.surfaces;
}

void preReadRows(PreReadCounts& c) {
  frame::KernelFile file;
  if (frame::OpenOldRead(file, frame::WorkDir + kDrawingTableName) != 0) {
    // The lists stay as the reset left them, and PreRead_TKR still goes on to settle the
    // directions.
    reportDrawingReadError(0, 0);
    return;
  }
  int row = 0;
  while (true) {
    DrawingRecord rec;
    const RecordRead st = nextDrawingRow(file, rec, row);
    if (st == RecordRead::Blank) continue;
    // An unreadable record ends the reading just as the end of the table does; nextDrawingRow has
    // reported it, and the rows before it stay in the lists.
    if (st != RecordRead::Ok) break;
    preReadRow(rec, row, c);
  }
  file.close();
}

void debugDrawingDirections(int found) {
  if (!frame::DebugSwitch) return;
  FreeLine l;
  l.text("Dirs:");
  for (int i = 1; i <= found; ++i) l.int2(DrawingDirs(i));
  debugLine(l.line());
  debugLine(dirListText("PreRead Dir:", frame::DirectionList));
  debugLine(FreeLine().int2(DrawingDirCount).text("allPreREADdirs:").line() + dirListText("", DrawingDirs));
}

// Directions asked for that the drawing does not have leave the list, named
// together in one warning.
void dropUnknownDirections(frame::Array<int, frame::kDirectionListSize>& list) {
  std::string missingText;
  int missing = 0;
  // `i` moves on only past a direction that is kept. After a removal the next entry has slid into
  // place i and must be tested itself: asked for 1, 7, 3 with 7 not in the drawing, the list
  // becomes 1, 3 and the test goes on at 3.
  for (int i = 0; i < kDrawingDirCapacity && list[i] != NO_VALUE;) {
    const int d = list[i];
    if (frame::IsInSet(d, DrawingDirs.fromOne(), kDrawingDirCapacity) > 0) {
      ++i;
      continue;
    }
    if (++missing > kDrawingDirCapacity) break;
    const std::string d3 = frame::formatLine("(I3)", {frame::FmtValue::I(d)});
    missingText = std::string(frame::trimRight(missingText)) + "," + std::string(frame::trimRight(d3));
    for (int j = i; j + 1 < kDrawingDirCapacity; ++j) list[j] = list[j + 1];
    // Refills the freed last place, so the loop's end mark is there even when the list was full.
    list[kDrawingDirCapacity - 1] = NO_VALUE;
    if (frame::DebugSwitch)
      debugLine(FreeLine().int2(missing).text("cErrDir(ierr)" + d3 + "corrDir:").int2(list[i]).line());
  }
  if (missing > 0) {
    // Each number was added with a comma before it, so the first character is a surplus comma:
    // directions 7 and 12 give ",  7, 12", shown as "   7, 12".
    missingText[0] = ' ';
    raiseDrawingMessage("W002", {ErrC(1, frame::fitWidth(missingText, 40))});
  }
}

void sortDirections(frame::Array<int, frame::kDirectionListSize>& list, int count) {
  // Sorts in place and only the first `count` entries, so the NO_VALUE entries stay behind the
  // directions whatever their numeric value; a count of 0 or 1 changes nothing.
  for (int top = count - 1; top > 0; --top)
    for (int j = 0; j < top; ++j)
      if (list[j + 1] < list[j]) std::swap(list[j], list[j + 1]);
}

void debugFinalLists(const frame::Array<int, frame::kDirectionListSize>& list) {
  if (!frame::DebugSwitch) return;
  debugLine(dirListText("FINAL Dir:", list));
  debugLine(dirListText("DIRlist  :", DIRlist));
  FreeLine coat, xto;
  coat.text("PRER COAT:");
  xto.text("PRER  XTO:");
  for (int i = 1; i <= kLayerListCapacity; ++i) {
    coat.int2(COATlist(i));
    xto.int2(XTOlist(i));
  }
  debugLine(coat.line());
  debugLine(xto.line());
}

// The directions to calculate: those asked for (all of the drawing's when
// none is), less those the drawing lacks, in ascending order.
void settleDirectionList(int directionsMet) {
  const bool graphCommand = frame::CommandCode == 1 || frame::CommandCode == 2;
  if (graphCommand && directionsMet == 1) raiseDrawingMessage("GR11", {ErrI(1, DrawingDirs(1))});
  debugDrawingDirections(std::min(directionsMet, kDrawingDirCapacity));
  auto& list = frame::DirectionList;
  // Either mark in the first place means that no direction was asked for.
  if (list[0] == -1 || list[0] == NO_VALUE)
    for (int i = 0; i < kDrawingDirCapacity; ++i) list[i] = DrawingDirs(i + 1);
  // Must come before the count and the sort, which both rely on the directions standing together
  // at the front of the list.
  dropUnknownDirections(list);
  int count = 0;
  while (count < kDrawingDirCapacity && list[count] != NO_VALUE) ++count;
  if (graphCommand && count == 1) raiseDrawingMessage("GR10", {ErrI(1, DrawingDirs(1))});
  if (frame::DebugSwitch) {
    debugLine(FreeLine().text("jDir:").int2(count).line());
    debugLine(dirListText("preSort FINAL Dir:", list));
  }
  sortDirections(list, count);
  for (int i = 1; i <= kDrawingDirCapacity; ++i) {
    // The run's list counts from 0 and these two from 1, hence the shift; both receive the sorted
    // list with its unused places.
    DIRlist(i) = list[i - 1];
    DirectionListSaved(i) = list[i - 1];
  }
  debugFinalLists(list);
}

}  // namespace

void PreRead_TKR() {
  resetPreReadLists();
  PreReadCounts counts;
  preReadRows(counts);
  // Copies the whole capacity, so places without an entry carry over the zeros of the reset.
  for (int i = 1; i <= kLayerListCapacity; ++i) COATlistSaved(i) = COATlist(i);
  settleDirectionList(counts.directions);
}

}  // namespace vz::kernel::input
