/*
 * Writes the blocks of the contour files and reads them back. A block begins with a header whose
 * line count covers the chain records and the surfaces outside the contours, which the append
 * routines add after it. CountTechoNOTContourSurfs applies the same filter as its append routine
 * and has to run first, because the header needs its result. The reader scans forward for a block
 * of the wanted operation and keeps its file open in g_open between calls, so what it returns
 * depends on the calls before it.
 */
#include "kernel/contour/contour_file_lines.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/item_file.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace vz::kernel::contour {

using frame::EQreal;
using frame::ErrI;
using frame::FreeLine;
using frame::ItemLine;

namespace {

constexpr float kNoCross = -1.0e9f;

void writeLine(frame::KernelFile& f, const ItemLine& line) {
  if (!f.writeLine(line.str())) raiseContourStop("ошибка записи файла контуров " + f.path(), 0);
}

// The eleven items stand in the order in which scanBlocks picks them up. CoordDir goes out less 1
// and the reader adds 1 again: direction 2 is written as 1 and comes back as 2. attr is passed
// apart from r so that the file can carry another value than the record.
void writeSurfaceLine(frame::KernelFile& f, const surfItem& r, int attr) {
  writeLine(f, ItemLine()
                   .i16(r.sID)
                   .i32(r.CoordDir - 1)
                   .i16(r.sContour_ID)
                   .i16(r.sType)
                   .i16(attr)
                   .i16(r.sOwner)
                   .i16(r.sExtAxe)
                   .r32(r.x1)
                   .r32(r.y1)
                   .r32(r.x2)
                   .r32(r.y2));
}

// Position (1-based) of the first record of the list with surface s, 0 when none.
int firstOccurrence(frame::Span<const surfItem> seq, int n, int s) {
  for (int i = 1; i <= n; ++i)
    if (seq(i).sID == s) return i;
  return 0;
}

bool inMainContour(int s) {
  const int n = std::min({mainContourSize, surfSeqDETAILSize, kChainCapacity});
  for (int i = 1; i <= n; ++i)
    if (surfSeqDETAIL(i).sID == s) return true;
  return false;
}

// Stretches the axis (or flat bottom) segment to the lines of the surfaces
// beside it in the chain.
void glueMainAxis(frame::Span<surfItem> seq, int n, std::int16_t ITEM_PREF) {
  const int i = firstOccurrence(seq, n, mainAXE_or_FLATBOTTOM);
  if (i == 0) return;
  auto rec = [&](int k) -> surfItem& { return seq(k); };
  const int p = i;  // the axis's position in the list of surfaces
  int after = i + 1 <= n ? rec(i + 1).sID : 0;
  int before = 0;
  // The search starts two records past the axis. With fewer than two records behind the axis,
  // before stays 0 and the routine ends at the log message with the segment unchanged.
  for (int j = i + 2; j <= n; ++j) {
    if (rec(j).sContour_ID == kNotSet) continue;
    if (rec(j).sContour_ID > p) {
      before = rec(j - 1).sID;
      break;
    }
    before = rec(j).sID;
  }
  const int ia = after != 0 ? firstOccurrence(seq, n, after) : 0;
  const int ib = before != 0 ? firstOccurrence(seq, n, before) : 0;
  surfItem& axis = rec(i);
  if (ia == 0 || ib == 0) {
    frame::writeLogLine(FreeLine()
                            .text("Glue Main AXE-BOTTOM surf ERROR!!!")
                            .text(" OPER=")
                            .int2(ITEM_PREF)
                            .text(" axebot_surfID:")
                            .int2(axis.sID)
                            .text(" after_surfID:")
                            .int2(after)
                            .text(" before_surfID:")
                            .int2(before)
                            .line());
    return;
  }
  const surfItem& a = rec(ia);
  const surfItem& b = rec(ib);
  PointF Pa, Pb;
  LinesCrossPoint({a.x1, a.y1}, {a.x2, a.y2}, {axis.x1, axis.y1}, {axis.x2, axis.y2}, Pa);
  LinesCrossPoint({b.x1, b.y1}, {b.x2, b.y2}, {axis.x1, axis.y1}, {axis.x2, axis.y2}, Pb);
  if (EQreal(Pa.x, kNoCross) || EQreal(Pb.x, kNoCross)) {
    raiseMessage("WG03", {ErrI(1, axis.sID)});
    return;
  }
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine()
                              .text("Glue axis:")
                              .int2(axis.sID)
                              .int2(after)
                              .int2(before)
                              .real(Pb.x)
                              .real(Pb.y)
                              .real(Pa.x)
                              .real(Pa.y)
                              .line());
  // The segment runs from the before neighbour to the after neighbour. With the axis on y = 0,
  // before on the line x = 0 and after on x = 50, Pb is (0, 0) and Pa is (50, 0), so the axis
  // becomes (0, 0)-(50, 0).
  axis.x2 = Pa.x;
  axis.y2 = Pa.y;
  axis.x1 = Pb.x;
  axis.y1 = Pb.y;
}

// Coordinate of a surface outside the contours from the part surface table.
bool detailCoordinate(int s, float& c) {
  const int n = std::min(DETAILsurfITsize, kDetailSurfCapacity);
  for (int i = 1; i <= n; ++i)
    if (DETAILsurfIT(i).sID == s) {
      c = DETAILsurfIT(i).coordinate;
      return true;
    }
  c = kNotSetReal;
  return false;
}

void writeNotContourLine(frame::KernelFile& f, int s, int d, int attr, const char* routine) {
  float c = kNotSetReal;
  // A surface without a table entry is logged, but its line is still written: the header counts
  // it, and the reader would otherwise take the next header for a surface line.
  if (!detailCoordinate(s, c))
    frame::writeLogLine(FreeLine().text("NON CTR SURF ERROR!!!").int2(s).text(routine).line());
  surfItem r = MakeNOTContourSegment(static_cast<std::int16_t>(s), static_cast<std::int16_t>(d), c);
  if (c == kNotSetReal) r.x1 = r.y1 = r.x2 = r.y2 = kNotSetReal;  // no coordinate is known
  r.sContour_ID = kNotSet;
  r.sType = static_cast<std::int16_t>(GetSurfType(s));
  r.sOwner = 0;
  r.sExtAxe = 0;
  writeSurfaceLine(f, r, attr);
}

void reportMissingNamedSurface() {
  frame::printS(frame::utf8To866(" CONTOUR: Ошибка обработки внеконтурной поверхности: "));
}

bool machinedAt(std::int16_t oper, int s) {
  // The two lists are parallel: entry k of one gives the operation, entry k of the other the
  // surface machined in it.
  for (int k = 1; k <= nopMachinigListSize; ++k)
    if (nopMachinigList(k) == oper && SurfMachinigList(k) == s) return true;
  return false;
}

// ---- the reader's open file
struct OpenContourFile {
  std::string path;
  std::ifstream in;
  std::unique_ptr<frame::ItemReader> reader;
  bool atStart = true;
};
std::unique_ptr<OpenContourFile> g_open;

enum class BlockRead { Found, End, Bad };

// Reads blocks up to the first of operation oper (left in out) or the end.
BlockRead scanBlocks(OpenContourFile& f, std::int16_t oper, frame::Span<surfItem> out, int& count) {
  std::vector<double> v;
  for (;;) {
    const auto st = f.reader->readRecord(4, v);
    if (st == frame::ItemReadStatus::End) return BlockRead::End;
    if (st == frame::ItemReadStatus::Bad) return BlockRead::Bad;
    const auto op = frame::itemAsInt(v[2], -32768, 32767);
    const auto size = frame::itemAsInt(v[3], 0, 32767);
    if (!op || !size) return BlockRead::Bad;
    const bool wanted = *op == oper;
    // Tested before the first record is stored, so a block too long for out leaves it untouched; a
    // block of exactly out.size() lines still fits.
    if (wanted && *size > static_cast<long>(out.size())) {
      raiseContourStop("блок контура операции " + std::to_string(oper) + " (" + std::to_string(*size) +
                           " строк) больше буфера чтения",
                       static_cast<long>(out.size()));
      return BlockRead::Bad;
    }
    // The lines of an unwanted block are read as well, because reading through them is the way to
    // the next header. Their values are not converted or checked here.
    for (long k = 0; k < *size; ++k) {
      const auto s = f.reader->readRecord(11, v);
      // A file that ends inside a block counts as End, not Bad, so a continued search still gets
      // its second pass from the start of the file.
      if (s != frame::ItemReadStatus::Ok) return s == frame::ItemReadStatus::End ? BlockRead::End : BlockRead::Bad;
      if (!wanted) continue;
      long ints[7];
      for (int q = 0; q < 7; ++q) {
        const auto iv = frame::itemAsInt(v[q], -32768, 32767);
        if (!iv) return BlockRead::Bad;
        ints[q] = *iv;
      }
      for (int q = 7; q < 11; ++q)
        if (!std::isfinite(v[q])) return BlockRead::Bad;
      surfItem& r = out[k];
      r.sID = static_cast<std::int16_t>(ints[0]);
      r.CoordDir = static_cast<std::int16_t>(ints[1] + 1);
      r.sContour_ID = static_cast<std::int16_t>(ints[2]);
      r.sType = static_cast<std::int16_t>(ints[3]);
      r.sAttr = static_cast<std::int16_t>(ints[4]);
      r.sOwner = static_cast<std::int16_t>(ints[5]);
      r.sExtAxe = static_cast<std::int16_t>(ints[6]);
      r.x1 = static_cast<float>(v[7]);
      r.y1 = static_cast<float>(v[8]);
      r.x2 = static_cast<float>(v[9]);
      r.y2 = static_cast<float>(v[10]);
    }
    if (wanted) {
      count = static_cast<int>(*size);
      return BlockRead::Found;
    }
  }
}

bool openForReading(std::string_view name) {
  g_open = std::make_unique<OpenContourFile>();
  g_open->path = std::string(name);
  g_open->in.open(g_open->path);
  if (!g_open->in) {
    g_open.reset();
    return false;
  }
  g_open->reader = std::make_unique<frame::ItemReader>(g_open->in);
  return true;
}

}  // namespace

std::string temporaryContourFileName(int contour) {
  // One character for the contour: the tenth has no digit of its own.
  const std::string digit = contour >= 1 && contour <= 9 ? std::to_string(contour) : std::string("*");
  return "VORTENA-" + digit + ".TMP";
}

// Works on the endless lines, so P may lie outside both segments. A vertical line paired with a
// horizontal one is handled first and gives its coordinates unchanged, without the rounding of a
// slope.
int LinesCrossPoint(PointF A, PointF B, PointF C, PointF D, PointF& P) {
  P = {kNoCross, kNoCross};
  if (EQreal(A.x, B.x) && EQreal(C.y, D.y)) {
    P = {A.x, C.y};
    return 1;
  }
  if (EQreal(A.y, B.y) && EQreal(C.x, D.x)) {
    P = {C.x, A.y};
    return 1;
  }
  // General lines y = k x + b; a vertical line is x = its abscissa.
  struct Line {
    bool vertical;
    float k, b, x;
  };
  const auto lineOf = [](PointF a, PointF b) {
    const float dx = a.x - b.x;
    if (EQreal(dx, 0.0f)) return Line{true, 0.0f, 0.0f, a.x};
    const float k = (a.y - b.y) / dx;
    return Line{false, k, a.y - a.x * k, 0.0f};
  };
  const Line l1 = lineOf(A, B);
  const Line l2 = lineOf(C, D);
  if (l1.vertical != l2.vertical) {
    const Line& v = l1.vertical ? l1 : l2;
    const Line& s = l1.vertical ? l2 : l1;
    P = {v.x, s.b + s.k * v.x};
    return 1;
  }
  // Example with y = x and y = -x + 4: x = (4 - 0) / (1 - (-1)) = 2 and y = 0 + 1 * 2 = 2. Two
  // verticals or two equal slopes fall through to the message and 0, with P still at kNoCross.
  if (!l1.vertical && !EQreal(l1.k - l2.k, 0.0f)) {
    const float x = (l2.b - l1.b) / (l1.k - l2.k);
    P = {x, l1.b + l1.k * x};
    return 1;
  }
  std::fputs(" lines are not intersecting!!! da<=0.000001\n", stdout);
  return 0;
}

surfItem MakeNOTContourSegment(std::int16_t s, std::int16_t d, float c) {
  surfItem r;
  r.sID = s;
  r.CoordDir = d;
  // Any d other than 1 is treated as the y direction. Both ends get the same values, so the record
  // marks a position and has no length.
  if (d == 1) {
    r.x1 = r.x2 = c;
    r.y1 = r.y2 = kNotSetReal;
  } else {
    r.y1 = r.y2 = c;
    r.x1 = r.x2 = kNotSetReal;
  }
  r.sAttr = attr_REAL;
  r.sContour_ID = kNotSet;
  return r;
}

void WriteItemPartContourToFile(frame::Span<surfItem> seq, int surfSeqSize, int extraCount, frame::KernelFile& uCntr,
                                std::int16_t ITEM_PREF) {
  const int n = std::clamp(surfSeqSize, 0, static_cast<int>(seq.size()));
  glueMainAxis(seq, n, ITEM_PREF);
  // The header promises n + extraCount lines. If the caller appends another number, the reader
  // loses step with the blocks that follow.
  writeLine(uCntr, ItemLine().r32(MAXpointXY(1)).r32(MAXpointXY(2)).i16(ITEM_PREF).i16(n + extraCount));
  const int cones = std::min(ConeSideSurfSize, kChainCapacity);
  for (int i = 1; i <= n; ++i) {
    surfItem& r = seq(i);
    if (cones > 0 && frame::IsInSet(r.sID, ConeSideSurf.span(), cones) > 0) {
      // At least 1, because r itself lies within the first n records. The bit is given when the
      // surface's first record belongs to the same contour as r and r is real; a later record of
      // that surface in another contour goes without it.
      const int j = firstOccurrence(seq, n, r.sID);
      if (seq(j).sContour_ID == r.sContour_ID && HasBits(r.sAttr, attr_REAL))
        r.sAttr = static_cast<std::int16_t>(r.sAttr | attr_CONESIDE);
    }
    // The zero goes to the file alone. If surface 12 stands in a record of contour 2 and also in
    // the main contour, its line carries 0 while r.sAttr keeps its bits.
    const int attr = (r.sContour_ID != 1 && inMainContour(r.sID)) ? 0 : r.sAttr;
    if (frame::DebugSwitch)
      frame::writeDebugLine(FreeLine()
                                .text("CTR:")
                                .int2(i)
                                .int2(r.sID)
                                .text(" ")
                                .text(GetSurfTypeText(r.sType))
                                .text(" ")
                                .text(GetSurfAttrText(r.sAttr))
                                .int2(attr)
                                .line());
    writeSurfaceLine(uCntr, r, attr);
  }
}

void AppendItemPartNOTContourSurfsToFile(frame::Span<const std::int16_t> surfList,
                                         frame::Span<const std::int16_t> surfDir, int size, frame::KernelFile& uCntr,
                                         std::int16_t /*ITEM_PREF*/) {
  const int n = std::min({size, static_cast<int>(surfList.size()), static_cast<int>(surfDir.size())});
  for (int i = 0; i < n; ++i)
    writeNotContourLine(uCntr, surfList[i], surfDir[i], attr_REAL, "AppendItemPartNOTContourSurfsToFile");
}

int CountTechoNOTContourSurfs(frame::Span<const std::int16_t> surfList, frame::Span<const std::int16_t> surfDir,
                              int size, std::int16_t oper) {
  const int n = std::min({size, static_cast<int>(surfList.size()), static_cast<int>(surfDir.size())});
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int pos = PosInSurfListT(surfList[i]);
    if (pos == 0) {
      reportMissingNamedSurface();
      continue;
    }
    // Must stay the same condition as in AppendTechoItemPartNOTContourSurfsToFile, or the header
    // count and the lines would differ. The sign of oper is dropped: with oper -20 a surface whose
    // nopListT entry is 15 counts, one with 25 does not.
    if (nopListT(pos) <= std::abs(oper)) ++count;
  }
  return count;
}

void AppendTechoItemPartNOTContourSurfsToFile(frame::Span<const std::int16_t> surfList,
                                              frame::Span<const std::int16_t> surfDir, int size,
                                              frame::KernelFile& uCntr, std::int16_t oper) {
  const int n = std::min({size, static_cast<int>(surfList.size()), static_cast<int>(surfDir.size())});
  for (int i = 0; i < n; ++i) {
    const int s = surfList[i];
    const int pos = PosInSurfListT(s);
    if (pos == 0) {
      reportMissingNamedSurface();
      continue;
    }
    int a = attr_REAL;
    // The sum equals a union of bits only as long as the three constants share none. The next line
    // takes attr_BOLD back for type 4, so a machined surface of that type keeps attr_REAL and
    // attr_TECH.
    if (machinedAt(oper, s)) a = attr_REAL + attr_TECH + attr_BOLD;
    if (GetSurfType(s) == 4 && HasBits(a, attr_BOLD)) a &= ~attr_BOLD;
    if (nopListT(pos) <= std::abs(oper))
      writeNotContourLine(uCntr, s, surfDir[i], a, "AppendTechoItemPartNOTContourSurfsToFile");
  }
}

// For a file with blocks of operations 5, 10 and 5, the first call for 5 returns the first block,
// the second skips 10 and returns the third block, and the third call reaches the end, reopens the
// file and returns the first block again. A caller that loops over the blocks therefore cannot
// wait for count 0.
void ReadItemPartContourFile(std::string_view FileName, std::int16_t oper, frame::Span<surfItem> out, int& count) {
  count = 0;
  const bool continuing = g_open && g_open->path == FileName;
  if (!continuing && !openForReading(FileName)) return;
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine().text("ReadItemPartContourFile:").text(std::string(FileName)).int2(oper).line());
  BlockRead r = scanBlocks(*g_open, oper, out, count);
  // A second pass makes sense just for a continued search; one that began at the first line has
  // already seen the whole file. Bad is not retried.
  if (r == BlockRead::End && continuing) {
    // The rest of the file holds no such block: look from its start again.
    if (!openForReading(FileName)) return;
    r = scanBlocks(*g_open, oper, out, count);
  }
  if (r != BlockRead::Found) {
    count = 0;
    g_open.reset();
  }
}

// To be called before the file is written anew, since a read under the same name would otherwise
// go on in the stream already open.
void closeContourFileReader() { g_open.reset(); }

}  // namespace vz::kernel::contour
