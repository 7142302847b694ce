/*
 * Builds the part sketch from the contour sequences in the options and writes it, with its
 * dimensions, to the work files. MakeAllContoursOnDetail sends each sequence through buildContour,
 * which parses the text, has it chained into surfSeq and appends the records to surfSeqDETAIL.
 * Once all contours are in, the surfaces that stand in none of them are collected, the scale and
 * frame are computed, and the results are written and, if asked for, drawn. The plan's lists are
 * filled along the way by the same steps, so their order follows the order of the calls.
 */
#include "kernel/contour/part_sketch.h"

#include "kernel/contour/contour_chain.h"
#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/contour/dim_record_file.h"
#include "kernel/contour/sketch_canvas.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/surface_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::contour {

using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::FreeLine;

// Record count of the first contour that yielded records; 0 means not set yet, a state
// clearPartSketchTables restores.
int mainContourSize = 0;
// Position in surfSeqForPLAN of the first contour's last surface, with kFreeEntry standing for not
// set.
std::int16_t mainContourEndForPLAN = kFreeEntry;

frame::CheckedList<std::int16_t, 1, kContourSeqSlots> contour_SEQ_Attr("contour_SEQ_Attr", contourListOutOfRange);
// Holds the contours one after another, each closed by a 0, then the surfaces outside them.
// Contours (3, 5) and (7) with 9 outside give 3 5 0 7 0 9; surfDirForPLAN has the direction at the
// same position.
frame::CheckedList<std::int16_t, 1, kChainCapacity> surfSeqForPLAN("surfSeqForPLAN", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kChainCapacity> surfDirForPLAN("surfDirForPLAN", contourListOutOfRange);
int surfSeqForPLANsize = 0;
frame::CheckedList<std::int16_t, 1, kChainCapacity> operSubStepForPLAN("operSubStepForPLAN", contourListOutOfRange);
// Position, counted from 1, where the outside surfaces begin in surfSeqForPLAN; 0 means there are
// none, and MakeAllContoursOnDetail tests for that.
int iNONctrPartBegin = 0;
int iNONctrPartSize = 0;

std::array<float, 2> MINpointXY{0.0f, 0.0f};
float coeff1 = 0.0f, coeff2 = 0.0f, coeffXY = 0.0f;
// These lengths are in part units: the option values are divided by coeffXY, so scaling them up
// again gives the intended size on the canvas.
float dimFrameStep = 0.0f, extDIM = 0.0f, extDIMmargin = 0.0f;
std::array<FrameSegment, 4> drawFrame{};
float xDimMinL = 0.0f, xDimMaxR = 0.0f, yDimMinDn = 0.0f, yDimMaxUp = 0.0f;
float WPaper = 0.0f, HPaper = 0.0f;

std::function<int(int)> layerSurfSource;

namespace {

constexpr std::size_t kSeqTextWidth = frame::kContourSeqWidth;  // 600
constexpr int kAddListChunk = 81;
constexpr int kNotContourColumns = 132;
constexpr int kDimPlacementProgressLine = 61;

// Appends one entry to the plan's surface sequence; a full list is stopped.
bool appendForPlan(int s, int dir) {
  if (surfSeqForPLANsize >= kChainCapacity) {
    raiseContourStop("переполнена последовательность поверхностей для плана", kChainCapacity);
    return false;
  }
  ++surfSeqForPLANsize;
  surfSeqForPLAN(surfSeqForPLANsize) = static_cast<std::int16_t>(s);
  // The closing zero of a contour has no direction and is passed with kFreeEntry, which leaves
  // this slot as it was.
  if (dir != kFreeEntry) surfDirForPLAN(surfSeqForPLANsize) = static_cast<std::int16_t>(dir);
  return true;
}

// The surfaces marked "+" as cone sides. False when a mark cannot be read.
bool collectConeSides(const std::string& w) {
  // The added comma ends the last item like the others. "1,+12,3,+14" yields 12 and then 14, the
  // text being cut behind each item read so that the next search starts at the front.
  std::string t = std::string(frame::trimRight(w)) + ",";
  for (std::size_t k = t.find('+'); k != std::string::npos; k = t.find('+')) {
    const std::size_t m = t.find(',', k + 1);
    if (m == std::string::npos) {
      t.erase(0, k + 1);
      continue;
    }
    const std::string number = t.substr(k + 1, m - k - 1);
    int status = 0;
    const std::int16_t v = frame::isBlank(number) ? 0 : frame::ReadInt2(number, status);
    // A plus sign with nothing before the comma counts as unreadable, not as surface 0.
    if (frame::isBlank(number) || status != 0) return false;
    if (ConeSideSurfSize >= kChainCapacity) {
      raiseContourStop("переполнен список конических сторон", kChainCapacity);
      return false;
    }
    // The count runs on from contour to contour, so the check for pairs in buildContour sees the
    // total so far.
    ConeSideSurf(++ConeSideSurfSize) = v;
    t.erase(0, m + 1);
  }
  return true;
}

// The list of surfaces. False when an item is not a number or the
// list does not end within its capacity.
bool readSurfaceList(const std::string& w, frame::Vector<std::int16_t>& ids) {
  frame::FreeReader reader(w);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int st = reader.read(ids[i]);
    // Either the end of the text or a slash closes the list; items already read stay in ids.
    if (st == frame::kReadEnd || reader.slashSeen()) return true;
    if (st != frame::kReadOk) return false;
  }
  return false;  // every place filled
}

// The contour text in lines of 81 characters for the next message.
void loadTextToAddList(const std::string& w) {
  std::string padded = w;
  // Padding to the full width keeps the substr calls below inside the string, also for the last,
  // partly filled line.
  padded.resize(kSeqTextWidth, ' ');
  const int n = static_cast<int>(frame::trimRight(w).size()) / 80;
  for (int i = 0; i <= n; ++i) {
    std::string line = padded.substr(frame::toSize(kAddListChunk * i), frame::toSize(kAddListChunk));
    line.resize(kAddListChunk, ' ');
    frame::AddListForERROUT[i] = frame::fitWidth(line, frame::kAddListWidth);
  }
  frame::AddListForERROUT[n + 1] = frame::fitWidth("@@@", frame::kAddListWidth);
}

// Contour icont: its sequence read and checked, its surfaces listed for the
// plan, chained into records and added to the part sketch.
void buildContour(int icont, frame::Vector<std::int16_t>& ids) {
  // The buffer is shared by all contours, and the first zero marks the end of a sequence, so
  // leftovers of a longer one would be taken as surfaces of this one.
  std::fill(ids.begin(), ids.end(), std::int16_t{0});
  std::string w = frame::Opt.CONTOUR_MAKE > 0 ? frame::ContourSeqList(icont) : "";
  if (w.size() > kSeqTextWidth) w.resize(kSeqTextWidth);
  // Whatever follows the first '@' is not part of the sequence.
  if (const auto at = w.find('@'); at != std::string::npos) w.resize(at);
  w = frame::DeleteChar(w, ' ');

  bool readable = collectConeSides(w);
  // With unreadable cone marks the surface list is not read at all; ids stays zero and the contour
  // counts as empty.
  if (readable) {
    if (ConeSideSurfSize % 2 != 0) raiseMessage("WGR7", {ErrC(1, frame::fitWidth(w, kSeqTextWidth))});
    readable = readSurfaceList(w, ids);
  }
  loadTextToAddList(w);
  if (!readable) raiseMessage("GR00");

  // The sign is dropped here, whereas contour_SEQ_Attr below keeps the first item as written.
  if (icont == 1) mainAXE_or_FLATBOTTOM = static_cast<std::int16_t>(std::abs(ids[0]));
  int size = 0;
  while (size < kChainCapacity && ids[size] != 0) ++size;

  for (int i = 0; i < size; ++i) {
    const int s = ids[i];
    if (!appendForPlan(s, find_sysCoord(s))) break;
  }
  // Must be taken before the closing zero is appended: for a first contour (3, 5) it is 2, not 3.
  if (mainContourEndForPLAN == kFreeEntry) mainContourEndForPLAN = static_cast<std::int16_t>(surfSeqForPLANsize);
  appendForPlan(0, kFreeEntry);

  frame::LoadSurfSeqToAddListForERROUT(ids, size);
  contour_SEQ_Attr(icont) = ids[0];
  if (frame::DebugSwitch) {
    FreeLine l;
    l.text("Contour").int2(icont).text(" surfSeqIDs:");
    for (int i = 0; i < size; ++i) l.int2(ids[i]);
    frame::writeDebugLine(l.line());
  }
  // The chain for this contour is picked up from surfSeq and surfSeqSize right after this call,
  // before the next contour replaces it.
  MakeCoord_Mirror_extAXE(static_cast<std::int16_t>(icont), ids, kPartDrawingOper);

  const int n = std::clamp(surfSeqSize, 0, kChainCapacity);
  // A contour that does not fit is left out as a whole, so surfSeqDETAIL does not end in a partly
  // copied chain.
  if (surfSeqDETAILSize + n > kChainCapacity) {
    raiseContourStop("эскиз детали: контурам нужно больше записей, чем вмещает цепочка", kChainCapacity);
    return;
  }
  for (int i = 1; i <= n; ++i) surfSeqDETAIL(surfSeqDETAILSize + i) = surfSeq(i);
  surfSeqDETAILSize += n;
  if (mainContourSize == 0) mainContourSize = n;
}

// The surfaces of the direction lists that stand in no contour.
void collectNotContourSurfaces() {
  // Surface numbers already on the sketch, gathered once so that each candidate below is compared
  // with all contours.
  std::vector<std::int16_t> inContours;
  inContours.reserve(frame::toSize(surfSeqDETAILSize));
  for (int i = 1; i <= surfSeqDETAILSize; ++i) inContours.push_back(surfSeqDETAIL(i).sID);

  for (auto& line : frame::AddListForERROUT) line.assign(frame::kAddListWidth, ' ');
  int line = 0;
  int column = 1;
  bool any = false;
  for (int d = 1; d <= kDirSlotCount; ++d) {
    auto& list = surfListXY[dirSlot(d)];
    const int count = std::clamp<int>(surfListIKXY(d), 0, kDirSurfCapacity);
    for (int j = 1; j <= count; ++j) {
      const int s = list(j);
      if (std::find(inContours.begin(), inContours.end(), s) != inContours.end()) continue;
      // Coating surfaces are passed over unless their number is above 4001.
      if (!(s > 4001 || Is_surf_XTO_COATING(s) == 0)) continue;
      // Fields start at columns 1, 6, 11 and so on up to 131, which makes 27 numbers on a line.
      if (column > kNotContourColumns) {
        ++line;
        column = 1;
      }
      // The last line is reserved for the end mark. Surfaces that no longer fit are missing from
      // the message but still go to the plan.
      if (line < frame::kAddListLines - 1) {
        const std::string field = frame::editInteger(s, 4);
        frame::AddListForERROUT[line].replace(frame::toSize(column - 1), 4, field);
      }
      column += 5;
      any = true;
      if (!appendForPlan(s, d)) return;
      surfOutsideXY[dirSlot(d)](j) = 1;
    }
  }
  if (any) {
    const int end = std::min(line + 1, frame::kAddListLines - 1);
    frame::AddListForERROUT[end] = frame::fitWidth("@@@", frame::kAddListWidth);
    raiseMessage("WGR2");
    // The outside surfaces follow the last closing zero. In 3 5 0 7 0 9 that zero is at position
    // 5, so the part begins at 6 and has size 1.
    iNONctrPartBegin = 1 + frame::IsInSetFromEnd(0, surfSeqForPLAN.span(), surfSeqForPLANsize);
    iNONctrPartSize = surfSeqForPLANsize - iNONctrPartBegin + 1;
  } else {
    iNONctrPartBegin = 0;
    iNONctrPartSize = 0;
  }
  // The outside surfaces also get lists of their own, counted from 1, which are handed to the
  // contour file writer; a size of 0 leaves them empty.
  surfListNOTctrSize = iNONctrPartSize;
  for (int i = 1; i <= iNONctrPartSize; ++i) {
    surfListNOTctr(i) = surfSeqForPLAN(iNONctrPartBegin + i - 1);
    surfDirNOTctr(i) = surfDirForPLAN(iNONctrPartBegin + i - 1);
  }
}

// A dimension step of zero (or one that is no number) would make the
// placement loops of the sketch stand still: such options fall back to
// their defaults with a warning.
void settleDimensionStep() {
  frame::KernelOptions& o = frame::Opt;
  // The finite test is needed besides the sign test, because an infinite value would pass a
  // comparison with zero.
  const bool good = std::isfinite(o.DIM_TXT) && std::isfinite(o.DIM_DIST) && o.DIM_TXT > 0.0f && o.DIM_DIST > 0.0f;
  if (good) return;
  // Raised before the options are overwritten, so the message shows the rejected values. One bad
  // value resets both.
  raiseMessage("WGRJ", {ErrR(1, o.DIM_TXT), ErrR(2, o.DIM_DIST)});
  o.DIM_TXT = kDefaultDimTxt;
  o.DIM_DIST = kDefaultDimDist;
}

// A canvas side of no length gives the sketch no scale (and the dimension
// search no step): such sides fall back to their defaults with a warning.
void settleCanvasSides() {
  frame::KernelOptions& o = frame::Opt;
  // The sides are replaced as a pair, even when one of them is usable, so the canvas keeps
  // matching proportions.
  if (o.LONGCANVASSIDE > 0 && o.SHORTCANVASSIDE > 0) return;
  raiseMessage("WGRK", {ErrI(1, o.LONGCANVASSIDE), ErrI(2, o.SHORTCANVASSIDE)});
  o.LONGCANVASSIDE = kDefaultLongCanvasSide;
  o.SHORTCANVASSIDE = kDefaultShortCanvasSide;
}

// The drawing dimensions placed on the part sketch and written as the first
// block of the dimension record file.
void makePartDimensions() {
  frame::printProgressLine(kDimPlacementProgressLine);
  // Placement comes first, since the writer below stores the dimensions from the same DETdims
  // entries.
  MakeDimsOnContour(surfSeqDETAIL.head(surfSeqDETAILSize), surfSeqDETAILSize, DETdims.head(DETdimsSize), DETdimsSize,
                    kPartDrawingOper);
  frame::KernelFile dim;
  frame::OpenWriteFile(dim, frame::WorkDir + kDimRecordFileName);
  WriteItemPartDimsToFile(DETdims.head(DETdimsSize), DETdimsSize, kPartDrawingOper, dim);
  finishSketchFile(dim);
}

// The sketch's extent, scale, frame and dimension margins.
void layOutSketch() {
  // Starting values for the search; they are replaced as long as the coordinates lie between -9999
  // and 9999.
  float maxX = -9999.0f, maxY = -9999.0f, minX = 9999.0f, minY = 9999.0f;
  for (int i = 1; i <= surfSeqDETAILSize; ++i) {
    const surfItem& r = surfSeqDETAIL(i);
    maxX = std::max(maxX, r.x1);
    maxY = std::max(maxY, r.y1);
    minX = std::min(minX, r.x1);
    minY = std::min(minY, r.y1);
  }
  // A sketch without records (no contour sequence) has no extent: 0 by 0,
  // not the difference of the search's starting values.
  if (surfSeqDETAILSize == 0) maxX = minX = maxY = minY = 0.0f;
  MAXpointXY(1) = maxX - minX;
  MAXpointXY(2) = maxY - minY;
  // From here on the sketch is described by its size alone, with its lower corner taken as 0, 0;
  // the frame below is built around that.
  MINpointXY = {0.0f, 0.0f};
  const float width = MAXpointXY(1);
  const float height = MAXpointXY(2);
  const frame::KernelOptions& o = frame::Opt;
  // The larger extent is fitted to the long side and the smaller to the short one, and the lesser
  // scale satisfies both. Sides of 800 and 600 with a part of 200 by 100 give 4 and 6, so 4. A
  // line of 200 by 0 gives 4 and infinity, so again 4; 0 by 0 gives infinity twice and falls back
  // to 1 below.
  coeff1 = static_cast<float>(o.LONGCANVASSIDE) / std::max(width, height);
  coeff2 = static_cast<float>(o.SHORTCANVASSIDE) / std::min(width, height);
  coeffXY = std::min(coeff1, coeff2);
  // A sketch without extent (no contour, a single line) has no scale of its
  // own: drawn one to one rather than with an infinite or undefined scale.
  if (!std::isfinite(coeffXY) || coeffXY <= 0.0f) coeffXY = 1.0f;
  const float dimDist = o.DIM_DIST;
  dimFrameStep = dimDist;
  // Room for all dimension layers: a distance of 7.5 with 3 layers is 22.5, cut to 22, and at
  // scale 4 becomes 5.5 part units. Without dimensions one distance is kept.
  if (o.DIM_MAKE != 0) dimFrameStep = std::trunc(dimDist * static_cast<float>(o.DIM_LAY));
  dimFrameStep /= coeffXY;
  extDIM = dimDist / coeffXY;
  extDIMmargin = 0.33f * extDIM;
  const float s = dimFrameStep;
  const float X0 = -s, Y0 = -s, X1 = width + s, Y1 = height + s;
  // The four segments form a closed outline, each starting where the one before it ends.
  drawFrame[0] = {X0, Y0, X0, Y1};
  drawFrame[1] = {X0, Y1, X1, Y1};
  drawFrame[2] = {X1, Y1, X1, Y0};
  drawFrame[3] = {X1, Y0, X0, Y0};
  // The limits for dimensions lie one extDIM outside the frame on every side.
  xDimMinL = X0 - extDIM;
  xDimMaxR = X1 + extDIM;
  yDimMinDn = Y0 - extDIM;
  yDimMaxUp = Y1 + extDIM;
  // The paper is the extent plus the frame step on both sides: 200 wide with a step of 5.5 gives
  // 211.
  WPaper = X1 - X0;
  HPaper = Y1 - Y0;
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine()
                              .text("Sketch MAXpointXY:")
                              .real(width)
                              .real(height)
                              .text(" coeffXY:")
                              .real(coeffXY)
                              .text(" dimFrameStep:")
                              .real(dimFrameStep)
                              .text(" extDIM:")
                              .real(extDIM)
                              .line());
}

}  // namespace

void finishSketchFile(frame::KernelFile& f) {
  // Buffered output may fail as late as the flush, so it is forced while the handle is still open;
  // ferror also reports failures of earlier writes.
  if (f.isOpen() && (std::fflush(f.handle()) != 0 || std::ferror(f.handle()) != 0)) raiseMessage("EFS2");
  f.close();
}

int Is_surf_XTO_COATING(int s) { return layerSurfSource ? layerSurfSource(s) : input::Is_surf_XTO_COATING(s); }

void clearPartSketchTables() {
  mainContourSize = 0;
  mainContourEndForPLAN = kFreeEntry;
  contour_SEQ_Attr.fill(0);
  surfSeqForPLAN.fill(0);
  surfDirForPLAN.fill(0);
  surfSeqForPLANsize = 0;
  operSubStepForPLAN.fill(0);
  iNONctrPartBegin = 0;
  iNONctrPartSize = 0;
  MINpointXY = {0.0f, 0.0f};
  coeff1 = coeff2 = coeffXY = 0.0f;
  dimFrameStep = extDIM = extDIMmargin = 0.0f;
  drawFrame = {};
  xDimMinL = xDimMaxR = yDimMinDn = yDimMaxUp = 0.0f;
  WPaper = HPaper = 0.0f;
  // Besides the tables, the reader of the contour file is closed, so the next run starts without
  // an open one.
  closeContourFileReader();
}

void MakeAllContoursOnDetail(int& CONTOUR_DRAW, int& DIM_DRAW) {
  const frame::KernelOptions& o = frame::Opt;
  // Resetting the sizes is enough to empty these lists, because their entries are read up to the
  // size.
  surfSeqDETAILSize = 0;
  surfSeqForPLANsize = 0;
  operSubStepForPLAN.fill(0);
  mainAXE_or_FLATBOTTOM = kNotSet;
  // Both checks have to come before layOutSketch, which computes the scale and the dimension
  // margins from these options.
  settleDimensionStep();
  settleCanvasSides();

  frame::KernelFile ctr;
  frame::OpenWriteFile(ctr, frame::WorkDir + kPartContourFileName);

  frame::Vector<std::int16_t> ids(kChainCapacity, 0);
  const int contours = std::clamp(o.CONTOUR_MAKE, 0, kContourSeqSlots);
  for (int icont = 1; icont <= contours; ++icont) buildContour(icont, ids);

  // Has to wait for the last contour, or surfaces of later contours would be reported as standing
  // outside.
  collectNotContourSurfaces();
  // Needs the complete surfSeqDETAIL, since the extent and the scale come from all its records.
  layOutSketch();

  WriteItemPartContourToFile(surfSeqDETAIL.head(surfSeqDETAILSize), surfSeqDETAILSize, iNONctrPartSize, ctr,
                             kPartDrawingOper);
  if (iNONctrPartBegin != 0)
    AppendItemPartNOTContourSurfsToFile(surfListNOTctr.head(surfListNOTctrSize), surfDirNOTctr.head(surfListNOTctrSize),
                                        surfListNOTctrSize, ctr, kPartDrawingOper);

  if (o.DIM_MAKE != 0) makePartDimensions();
  if (o.PSEUDOGRAPHICS == 1 && CONTOUR_DRAW != 0) {
    frame::writeLogLine(FreeLine().line());
    frame::writeLogLine(FreeLine().text(frame::utf8To866("Эскиз ДЕТАЛИ")).line());
    frame::PrintCanvasDrawMark(-1);
    DrawDETAILonCanvas(surfSeqDETAIL.head(surfSeqDETAILSize), surfSeqDETAILSize, DIM_DRAW, attr_BOLD);
    frame::PrintCanvasDrawMark(0);
  }

  // The contour file stays open through the dimension and drawing steps; the dimension file is
  // finished separately in makePartDimensions.
  finishSketchFile(ctr);
}

}  // namespace vz::kernel::contour
