/*
 * Builds the contour of every operation in two phases and appends it to the part's files. First,
 * contour by contour, the part's own segments are loaded into surfSeq, saved, and reworked for
 * each operation into a block of that contour's temporary file. Then, operation by operation, the
 * blocks of the contours are read back and merged into one, and the operation's dimensions are
 * placed on it and recorded. surfSeq and surfListByOp are shared working tables that the steps
 * change in place, so the order of the calls matters.
 */
#include "kernel/contour/operation_contours.h"

#include "kernel/contour/contour_chain.h"
#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/contour/dim_record_file.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/sketch_canvas.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vz::kernel::contour {

using frame::ErrI;
using frame::FreeLine;

// Holds the part's segments of the current contour, from which each operation starts afresh.
frame::CheckedList<surfItem, 1, kChainCapacity> surfSeqSaved("surfSeqSaved", contourListOutOfRange);
int surfSeqSavedSize = 0;
// Surface numbers of the operation being built; MakeOperSeq and the steps after it work on this
// one list and its size.
frame::CheckedList<std::int16_t, 1, kChainCapacity> surfListByOp("surfListByOp", contourListOutOfRange);
int surfListByOpSize = 0;

namespace {

// Progress lines of the catalogue (group 7).
constexpr int kContourProgressLine = 62;
constexpr int kBlankProgressLine = 63;
constexpr int kOperationProgressLine = 163;
constexpr int kControlProgressLine = 263;

constexpr int kShortestContour = 4;

void traceList(const char* title, std::int16_t oper, int icont, frame::Span<const std::int16_t> list, int n) {
  if (!frame::DebugSwitch) return;
  FreeLine l;
  l.text(title).int2(oper).text(" contour:").int2(icont).text(" list:");
  for (int i = 0; i < std::min(n, static_cast<int>(list.size())); ++i) l.int2(list[i]);
  frame::writeDebugLine(l.line());
}

void traceTopology() {
  if (!frame::DebugSwitch) return;
  for (const MainContourTopologyRecord& r : mainContourTopology) {
    FreeLine l;
    l.text("mainContourTopology OPER:").int2(r.oper).text(" surfs:");
    for (std::int16_t s : r.surfaces) l.int2(s);
    frame::writeDebugLine(l.line());
  }
}

void traceDims(const char* title, const std::vector<dimItem>& dims) {
  if (!frame::DebugSwitch) return;
  for (const dimItem& d : dims)
    frame::writeDebugLine(FreeLine()
                              .text(title)
                              .int2(d.dKTOper)
                              .int2(d.NR)
                              .int2(d.KR)
                              .real(d.rdNOM)
                              .real(d.mx1)
                              .real(d.my1)
                              .real(d.mx2)
                              .real(d.my2)
                              .real(d.METRIX)
                              .real(d.ABSMETRIX)
                              .line());
}

// The part's own segments of contour icont: no extensions, mirrored copies
// or machining marks.
void loadContourOfPart(int icont) {
  // Only the count is reset; slots past surfSeqSize keep the records of the contour before.
  surfSeqSize = 0;
  for (int i = 1; i <= std::min(surfSeqDETAILSize, kChainCapacity); ++i) {
    const surfItem& r = surfSeqDETAIL(i);
    if (r.sContour_ID != icont) continue;
    // The attribute is compared as a whole, so a segment that carries any mark besides the cone
    // side is left out.
    if (r.sAttr != attr_REAL && r.sAttr != attr_REAL + attr_CONESIDE) continue;
    surfSeq(++surfSeqSize) = r;
  }
}

// The block of one operation for contour icont in its temporary file; no
// block when the contour has fewer than four surfaces at the operation.
void writeOperationOfContour(int icont, std::int16_t oper, frame::KernelFile& tmp) {
  // Discards what the previous operation left in surfSeq. Without this, its changes would carry
  // over into the next operation of the same contour.
  RestoreSurfSeq();
  // A view of surfListByOp, counted from 0: list[0] is surfListByOp(1). Together with the
  // reference n it lets the steps below change the shared list directly.
  const frame::Span<std::int16_t> list = surfListByOp.span();
  int& n = surfListByOpSize;
  MakeOperSeq(oper, list, n);
  frame::LoadSurfSeqToAddListForERROUT(list, n);
  traceList("MakeOperSeq OPER:", oper, icont, list, n);
  if (n < kShortestContour) {
    // The main contour's own record must stand before its membership test:
    // without it the test has nothing to compare with.
    if (icont == 1) addMainContourTopology(oper, list, n);
    // A short list passes silently when the main contour's set covers it; otherwise GR30 names the
    // operation. Contour 1 goes through all operations before contour 2 starts, so the later
    // contours find its records complete.
    if (!IsItInMainCONTOURSet(oper, list, n)) raiseMessage("GR30", {ErrI(1, oper)});
    return;
  }
  // The contour's head surface may be stored with a minus sign, while the list has the plain
  // number. With a head of -12, a leading 12 becomes -12, and the steps below receive the signed
  // number.
  const std::int16_t head = contour_SEQ_Attr(icont);
  if (list[0] == std::abs(head)) list[0] = head;
  MakeCoord_Mirror_extAXE(static_cast<std::int16_t>(icont), list, oper);
  CompleteOperSeq(oper, list, n);
  traceList("CompleteOperSeq OPER:", oper, icont, list, n);
  SetMachiningSurfBold(oper, list, n);
  // Surfaces and their directions are parallel lists with one common size, so both views are cut
  // to the same length.
  const auto notCtr = surfListNOTctr.head(surfListNOTctrSize);
  const auto notCtrDir = surfDirNOTctr.head(surfListNOTctrSize);
  // The count goes into the block that is written next, while the surfaces themselves are appended
  // after it. Counting therefore has to come first.
  const int a = CountTechoNOTContourSurfs(notCtr, notCtrDir, surfListNOTctrSize, oper);
  WriteItemPartContourToFile(surfSeq.head(std::clamp(surfSeqSize, 0, kChainCapacity)), surfSeqSize, a, tmp, oper);
  if (iNONctrPartBegin != 0) AppendTechoItemPartNOTContourSurfsToFile(notCtr, notCtrDir, surfListNOTctrSize, tmp, oper);
  // Here the main contour is recorded with its completed list; the short case above records it as
  // MakeOperSeq left it.
  if (icont == 1) addMainContourTopology(oper, list, n);
}

// Phase 1 for one contour: its block of every operation.
void writeContourOperations(int icont) {
  frame::printProgressLine(kContourProgressLine, icont);
  loadContourOfPart(icont);
  // Saved once per contour, before any operation has touched surfSeq.
  SaveSurfSeq();
  frame::KernelFile tmp;
  frame::OpenWriteFile(tmp, frame::WorkDir + temporaryContourFileName(icont));
  for (int k = 1; k <= operationSeqSize; ++k) writeOperationOfContour(icont, operationSeq(k), tmp);
  finishSketchFile(tmp);
}

// The technological dimensions of the operation, in table order.
std::vector<dimItem> dimensionsOfOperation(std::int16_t oper) {
  std::vector<dimItem> work;
  // The records are copied, so the placement values and the changes made by the record writer stay
  // out of TEXdims.
  for (int i = 1; i <= std::min(TEXdimsSize, kTexDimsCapacity); ++i)
    if (TEXdims(i).dKTOper == oper) work.push_back(TEXdims(i));
  return work;
}

void printOperationProgress(std::int16_t oper) {
  const std::string label = operationLabel(oper);
  // Operation 0 is the blank, and negative numbers are control operations, the ones operationLabel
  // prefixes with K.
  const int key = oper == 0 ? kBlankProgressLine : oper > 0 ? kOperationProgressLine : kControlProgressLine;
  frame::printProgressLine(key, label);
}

void drawOperationSketch(std::int16_t oper, frame::Span<const surfItem> merged, int total, int dimDraw) {
  const std::string title =
      frame::utf8To866("Операционный эскиз:(оп.") + std::string(frame::trimBoth(operationLabel(oper))) + ")";
  frame::writeLogLine(FreeLine().text(title).line());
  frame::PrintCanvasDrawMark(-1);
  // The blank is drawn as the part is, every contour line bold.
  DrawDETAILonCanvas(merged, total, dimDraw, oper == 0 ? attr_BOLD : 0);
  frame::PrintCanvasDrawMark(0);
}

// Phase 2 for one operation: the merged blocks of all contours.
void writeOperation(std::int16_t oper, int contours, frame::KernelFile& ctr, frame::KernelFile& dim, int& CONTOUR_DRAW,
                    int& DIM_DRAW) {
  frame::Vector<surfItem> merged(kContourReadBackCapacity);
  int total = 0;
  // Each contour is read in behind the ones before it. If contour 1 gives 12 records and contour 2
  // gives 8, the second starts at index 12 and total ends at 20.
  for (int icont = 1; icont <= contours; ++icont) {
    int count = 0;
    ReadItemPartContourFile(frame::WorkDir + temporaryContourFileName(icont), oper,
                            frame::Span<surfItem>(merged).subspan(frame::toSize(total)), count);
    total += count;
  }
  // With no block in any contour the operation is passed over entirely: no contour, no dimension
  // records, no progress line and no sketch.
  if (total == 0) return;
  WriteItemPartContourToFile(merged, total, 0, ctr, oper);

  std::vector<dimItem> work = dimensionsOfOperation(oper);
  const int nWork = static_cast<int>(work.size());
  // The file can be closed here although dimensions are requested, namely when opening it failed
  // and the run went on.
  if (frame::Opt.DIM_MAKE != 0 && dim.isOpen()) {
    traceDims("Oper dim before:", work);
    // Placement must precede writing: the records contain METRIX and ABSMETRIX, and the writer
    // strips the layer offsets from NR and KR in these same copies.
    MakeDimsOnContour(merged, total, work, nWork, oper);
    traceDims("Oper dim after:", work);
    WriteItemPartDimsToFile(work, nWork, oper, dim);
  }
  printOperationProgress(oper);
  if (frame::Opt.PSEUDOGRAPHICS == 1 && CONTOUR_DRAW != 0) drawOperationSketch(oper, merged, total, DIM_DRAW);
}

}  // namespace

void clearOperationContourTables() {
  surfSeqSaved.fill(surfItem{});
  surfSeqSavedSize = 0;
  surfListByOp.fill(0);
  surfListByOpSize = 0;
}

void SaveSurfSeq() {
  // Copies the full capacity and not just the used part, so a restore brings back every slot as it
  // was.
  for (int i = 1; i <= kChainCapacity; ++i) surfSeqSaved(i) = surfSeq(i);
  surfSeqSavedSize = surfSeqSize;
}

void RestoreSurfSeq() {
  for (int i = 1; i <= kChainCapacity; ++i) surfSeq(i) = surfSeqSaved(i);
  surfSeqSize = surfSeqSavedSize;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string operationLabel(std::int16_t oper) {
  // Both forms are five characters wide: -12 gives K and 12 in a field of four, 12 gives a field
  // of five.
  if (oper < 0) return "K" + frame::editInteger(-static_cast<int>(oper), 4);
  return frame::editInteger(oper, 5);
}
#pragma GCC diagnostic pop

void MakeAllTechnologicalContours(int& CONTOUR_DRAW, int& DIM_DRAW) {
  const frame::KernelOptions& o = frame::Opt;
  // A reader left open on an older temporary file would go on in its old text.
  closeContourFileReader();
  frame::KernelFile ctr, dim;
  if (frame::OpenOldAppend(ctr, frame::WorkDir + kPartContourFileName) != 0) {
    raiseMessage("EFS2");
    return;  // when the run goes on: there is no part sketch to append to
  }
  // Unlike the contour file, a dimension file that fails to open does not end the call; contours
  // are still written and the dimensions are skipped.
  if (o.DIM_MAKE != 0 && frame::OpenOldAppend(dim, frame::WorkDir + kDimRecordFileName) != 0) raiseMessage("EFS2");
  clearMainContourTopology();

  // With 0 contours both phases find nothing to do, and no operation block is appended.
  const int contours = std::clamp(o.CONTOUR_MAKE, 0, kContourSeqSlots);
  // All temporary files must be finished before the second loop, because they are grouped by
  // contour and the output is grouped by operation.
  for (int icont = 1; icont <= contours; ++icont) writeContourOperations(icont);
  traceTopology();
  for (int k = 1; k <= operationSeqSize; ++k)
    writeOperation(operationSeq(k), contours, ctr, dim, CONTOUR_DRAW, DIM_DRAW);

  closeContourFileReader();
  finishSketchFile(ctr);
  if (dim.isOpen()) finishSketchFile(dim);
}

}  // namespace vz::kernel::contour
