#include "kernel/input/drawing_preread.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"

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

std::string dirListText(const char* head, const KList<int, 1, kDrawingDirCapacity>& list) {
  FreeLine l;
  l.text(head);
  for (int i = 1; i <= kDrawingDirCapacity; ++i) l.int2(list(i));
  return l.line();
}

std::string dirListText(const char* head, const std::array<int, frame::kDirectionListSize>& list) {
  FreeLine l;
  l.text(head);
  for (int v : list) l.int2(v);
  return l.line();
}

std::vector<frame::ReadTarget> targetsOf(DrawingRecord& rec, int fields) {
  std::vector<frame::ReadTarget> t = {&rec.NR,    &rec.KR,    &rec.kind,      &rec.dir, &rec.designation,
                                      &rec.upper, &rec.lower, &rec.placement, &rec.aux, &rec.drawingRef};
  t.resize(static_cast<std::size_t>(std::clamp(fields, 1, 10)));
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
  do {
    if (!file.readLine(line)) return RecordRead::End;
  } while (frame::isBlank(line));
  rec = DrawingRecord{};
  const frame::EditFormat format = frame::EditFormat::parse(frame::FOUT(group, number));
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
  ++row;
  if (st == RecordRead::Bad) reportDrawingReadError(row, badColumn);
  return st;
}

void reportDrawingReadError(int row, int col) {
  frame::printS(frame::utf8To866(" ACADTKR_M: Ошибка чтения файла VORTENA.TKR"));
  raiseDrawingMessage("E101", {ErrC(1, kDrawingTableName)}, row, col);
}

int GetDirBySurf(int s) {
  for (int i = 1; i <= SurfDirPairCount; ++i)
    if (SurfDirPairs(i).surface == s) return SurfDirPairs(i).direction;
  return NO_VALUE;
}

void PreRead_TKR() {
  // 1. Preparation.
  SurfDirPairs.fill({});
  SurfDirPairCount = 0;
  COATlist.fill(0);
  COATCount = 0;
  XTOlist.fill(0);
  XTOCount = 0;
  partSurfacesRestart();
  int n = 0;  // distinct directions met
  int m = 0;  // LK position
  bool saidRows = false, saidLK = false, saidCone = false, saidPairs = false;

  frame::KernelFile file;
  int row = 0;
  if (frame::OpenOldRead(file, frame::WorkDir + kDrawingTableName) != 0) {
    reportDrawingReadError(0, 0);
  } else {
    // 2. The rows.
    while (true) {
      DrawingRecord rec;
      const RecordRead st = nextDrawingRow(file, rec, row);
      if (st != RecordRead::Ok) break;
      if (row > kDrawingRowCapacity) {
        refuseRow(saidRows, kDrawingRowCapacity, row);
        continue;
      }
      DrawingRowRef& ref = DrawingRowRefs(row);
      ref.drawingRef = std::string(frame::trimRight(rec.drawingRef));
      ref.startSurface = rec.NR;
      ref.endSurface = rec.KR;
      const int NR = rec.NR;
      const int KR = rec.KR;
      // 2.2 cone entry
      if (std::abs(KR) > 3000 && std::abs(KR) <= 4000) {
        debugLine(FreeLine().text("CONE_SPEC: ").int2(KR - 3000).line());
        if (ConeSpecCount >= kConeSpecCapacity) {
          if (!saidCone) {
            saidCone = true;
            raiseDrawingMessage("K162", {ErrI(1, kConeSpecCapacity), ErrI(2, row)}, row, kColEnd);
          }
        } else {
          CONE_SPEC(++ConeSpecCount) = KR - 1000;
        }
      }
      // 2.3 runout rows belong to the runout reader
      std::string plain, runoutKind;
      if (FindRunoutMark(rec.designation, plain, runoutKind)) continue;
      // 2.4 kind
      int k = 0;
      ffzls(rec.kind, KR, row, k, kColKind);
      if (k >= kFirstLocationKind && k <= kLastLocationKind) continue;
      // 2.5 drawing surfaces with their side flags
      if (m >= kDrawingSurfCapacity) {
        refuseRow(saidLK, kDrawingSurfCapacity, row);
        continue;
      }
      ++m;
      LK(m) = KR;
      VL(m) = GetVLFlag(k);
      // 2.6 runout direction filter
      if (RunoutDirFilter(rec.dir)) continue;
      // 2.7 accepted row
      if (Opt.PRINBIEN == 1) partSurfacesAppend(KR, k);
      if (frame::CommandCode != 0 && DrawingDimPairCount < kDrawingDimPairCapacity) {
        DimPair& p = DrawingDimPairs(++DrawingDimPairCount);
        p.NR = NR;
        p.KR = KR;
      }
      if (SurfDirPairCount < kSurfDirPairCapacity) {
        SurfDirPairs(++SurfDirPairCount) = {KR, rec.dir};
      } else {
        refuseRow(saidPairs, kSurfDirPairCapacity, row);
      }
      if (frame::IsInSet(rec.dir, DrawingDirs.fromOne(), kDrawingDirCapacity) == 0) {
        ++n;
        if (n > kDrawingDirCapacity) {
          raiseDrawingMessage("K009");
        } else {
          DrawingDirs(n) = rec.dir;
          ++DrawingDirCount;
        }
      }
      // 2.11, 2.12 layer rows (both lists hold at most one entry per accepted row)
      if (std::abs(KR - 400) == NR && COATCount < kLayerListCapacity) COATlist(++COATCount) = NR;
      if (std::abs(NR - KR) == 200 && XTOCount < kLayerListCapacity) {
        int v = NR;
        if (NR > 400 && NR <= 1000) v = NR - 400;
        XTOlist(++XTOCount) = v;
      }
      LKCount = m;
    }
    file.close();
  }

  // 4. After the rows.
  for (int i = 1; i <= kLayerListCapacity; ++i) COATlistSaved(i) = COATlist(i);
  const int found = std::min(n, kDrawingDirCapacity);
  if ((frame::CommandCode == 1 || frame::CommandCode == 2) && n == 1)
    raiseDrawingMessage("GR11", {ErrI(1, DrawingDirs(1))});
  if (frame::DebugSwitch) {
    FreeLine l;
    l.text("Dirs:");
    for (int i = 1; i <= found; ++i) l.int2(DrawingDirs(i));
    debugLine(l.line());
    debugLine(dirListText("PreRead Dir:", frame::DirectionList));
    debugLine(FreeLine().int2(DrawingDirCount).text("allPreREADdirs:").line() + dirListText("", DrawingDirs));
  }
  auto& list = frame::DirectionList;
  if (list[0] == -1 || list[0] == NO_VALUE)
    for (int i = 0; i < kDrawingDirCapacity; ++i) list[static_cast<std::size_t>(i)] = DrawingDirs(i + 1);

  std::string missingText;
  int missing = 0;
  for (int i = 0; i < kDrawingDirCapacity && list[static_cast<std::size_t>(i)] != NO_VALUE;) {
    const int d = list[static_cast<std::size_t>(i)];
    if (frame::IsInSet(d, DrawingDirs.fromOne(), kDrawingDirCapacity) > 0) {
      ++i;
      continue;
    }
    if (++missing > kDrawingDirCapacity) break;
    const std::string d3 = frame::formatLine("(I3)", {frame::FmtValue::I(d)});
    missingText = std::string(frame::trimRight(missingText)) + "," + std::string(frame::trimRight(d3));
    for (int j = i; j + 1 < kDrawingDirCapacity; ++j)
      list[static_cast<std::size_t>(j)] = list[static_cast<std::size_t>(j + 1)];
    list[kDrawingDirCapacity - 1] = NO_VALUE;
    if (frame::DebugSwitch)
      debugLine(FreeLine().int2(missing).text("cErrDir(ierr)" + d3 + "corrDir:").int2(list[static_cast<std::size_t>(i)]).line());
  }
  if (missing > 0) {
    missingText[0] = ' ';
    raiseDrawingMessage("W002", {ErrC(1, frame::fitWidth(missingText, 40))});
  }
  int count = 0;
  while (count < kDrawingDirCapacity && list[static_cast<std::size_t>(count)] != NO_VALUE) ++count;
  if ((frame::CommandCode == 1 || frame::CommandCode == 2) && count == 1)
    raiseDrawingMessage("GR10", {ErrI(1, DrawingDirs(1))});
  if (frame::DebugSwitch) {
    debugLine(FreeLine().text("jDir:").int2(count).line());
    debugLine(dirListText("preSort FINAL Dir:", list));
  }
  for (int top = count - 1; top > 0; --top)
    for (int j = 0; j < top; ++j)
      if (list[static_cast<std::size_t>(j + 1)] < list[static_cast<std::size_t>(j)])
        std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(j + 1)]);
  for (int i = 1; i <= kDrawingDirCapacity; ++i) {
    DIRlist(i) = list[static_cast<std::size_t>(i - 1)];
    DirectionListSaved(i) = list[static_cast<std::size_t>(i - 1)];
  }
  if (frame::DebugSwitch) {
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
}

}  // namespace vz::kernel::input
