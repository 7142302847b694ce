/*
 * Copies what the drawing reader finds into the part tables: the dimensions into DETdims, the
 * surfaces with grade, kind and coordinate into DETAILsurfIT, and the lists per direction into the
 * XY tables. connectDrawingTables installs the callbacks through which the reader fills these
 * tables, so it has to run before the drawing is read. SaveDETAILCoord then works on one direction
 * at a time, taking the dimensions from TKR_DIMS and the coordinates from graphs::X, which must
 * both belong to that direction when it is called.
 */
#include "kernel/contour/detail_dims.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_record_file.h"
#include "kernel/contour/metrix.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/saved_dims.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tolerance_lookup.h"

#include <algorithm>
#include <string>

namespace vz::kernel::contour {

using frame::FreeLine;

namespace {

// Kind of the surface where the first drawing dimension ending at it says;
// the root's kind for a surface no dimension ends at.
int kindOfEndSurface(int s) {
  const input::TkrDims& t = input::TKR_DIMS;
  const int IK = std::clamp(t.Ik, 0, input::kDesignDimCapacity);
  for (int i = 1; i <= IK; ++i)
    if (t.KK(i) == s) return t.MZLS(i);
  // Entry IK + 1 of MZLS, one past the last dimension, holds the root's kind.
  return t.MZLS(IK + 1);
}

int gradeOf(int i) {
  const input::TkrDims& t = input::TKR_DIMS;
  const int system = frame::Opt.ISO_OCT == 2 ? 2 : 1;
  int status = 0;
  int grade = 0;
  input::FindIT_by_DOP(status, system, t.P(i) * t.Tcoff(i), t.BO(i) * t.Tcoff(i), t.HO(i) * t.Tcoff(i), grade);
  return grade;
}

}  // namespace

bool SaveDETAILCoord() {
  const input::TkrDims& t = input::TKR_DIMS;
  const int IK = std::clamp(t.Ik, 0, input::kDesignDimCapacity);
  // IK records and the slot reserved for the next direction must fit. With the size at 1 and IK =
  // 3 the root takes slot 1, the end surfaces slots 2 to 4, and the size ends at 5.
  if (DETAILsurfITsize + IK + 1 > kDetailSurfCapacity) {
    raiseContourStop("переполнена таблица поверхностей детали", kDetailSurfCapacity);
    return false;
  }
  if (frame::DebugSwitch)
    frame::writeDebugLine(
        FreeLine().text("SaveDETAILCoord: IK=").int2(IK).text(" Dir=").int2(frame::CurrentDirection).line());
  // The size points at the reserved slot, which becomes the root; the loop raises the size before
  // it writes and so leaves that slot free.
  DETAILsurfITstart = DETAILsurfITsize;
  for (int i = 1; i <= IK; ++i) {
    ++DETAILsurfITsize;
    DetailSurfRecord& r = DETAILsurfIT(DETAILsurfITsize);
    r.sID = static_cast<std::int16_t>(t.KK(i));
    r.IT = static_cast<std::int16_t>(gradeOf(i));
    r.sType = static_cast<std::int16_t>(t.MZLS(i));
  }
  DetailSurfRecord& root = DETAILsurfIT(DETAILsurfITstart);
  root.sID = static_cast<std::int16_t>(graphs::NPOV(1));  // the first dimension's base
  root.coordinate = graphs::X(1);
  root.IT = IK >= 1 ? DETAILsurfIT(DETAILsurfITstart + 1).IT : 0;
  const int dir = frame::CurrentDirection;
  // The root kind kept per direction code; a direction coded outside 1..10
  // (the workbench numbers from 0) has it only in the reader's root entry.
  int rootKind = dir >= 1 && dir <= input::kDrawingDirCapacity ? input::RootKindByDir(dir) : -1;
  if (rootKind < 1) rootKind = t.MZLS(IK + 1);
  root.sType = static_cast<std::int16_t>(rootKind);
  // X(1) belongs to the root and X(i + 1) to the end surface of dimension i, so the coordinates
  // must follow the order in which the records were stored.
  for (int j = 1; j <= IK + 1; ++j) DETAILsurfIT(DETAILsurfITstart + j - 1).coordinate = graphs::X(j);
  if (frame::DebugSwitch)
    for (int j = DETAILsurfITstart; j <= DETAILsurfITsize; ++j) {
      const DetailSurfRecord& r = DETAILsurfIT(j);
      frame::writeDebugLine(
          FreeLine().text("DETAILsurfIT:").int2(j).int2(r.sID).int2(r.IT).int2(r.sType).real(r.coordinate).line());
    }
  ++DETAILsurfITsize;
  ++savedDirCount;
  // With too many directions the count is taken back and the lists per direction stay as they
  // were, but the records already put into DETAILsurfIT remain.
  if (savedDirCount > kDirSlotCount) {
    --savedDirCount;
    if (frame::DebugSwitch)
      frame::writeDebugLine(FreeLine().text("SaveDETAILCoord: WARN CONTOUR!!! Dirs > ").int2(kDirSlotCount).line());
    return false;
  }
  if (IK + 1 > kDirSurfCapacity) {
    raiseContourStop("в направлении больше поверхностей, чем вмещает его список", kDirSurfCapacity);
    return false;
  }
  // The slot follows the order in which directions are saved, not the code in CurrentDirection.
  const std::size_t d = dirSlot(savedDirCount);
  for (int j = 1; j <= IK + 1; ++j) {
    surfListXY[d](j) = graphs::NPOV(j);
    surfOutsideXY[d](j) = 0;
    surfCoordXY[d](j) = graphs::X(j);
    surfTypeXY[d](j) = kindOfEndSurface(graphs::NPOV(j));
    MAXpointXY(savedDirCount) = std::max(MAXpointXY(savedDirCount), graphs::X(j));
  }
  surfListIKXY(savedDirCount) = static_cast<std::int16_t>(IK + 1);
  // Starts at 2 to keep the base surface out: for X = 0, 20, 50 the candidates are 20 and 50, so
  // the base at 0 does not become the minimum.
  for (int j = 2; j <= IK + 1; ++j) {
    MINsurfaceLength = std::min(MINsurfaceLength, graphs::X(j));
    MAXsurfaceLength = std::max(MAXsurfaceLength, graphs::X(j));
  }
  return true;
}

void SAVEdetDIM(std::string_view typeLetter, std::int16_t coordDir, std::string_view name, std::int16_t NR,
                std::int16_t KR, std::int16_t MZLS, float rdNOM, std::string_view NOMtext, std::string_view BOtext,
                std::string_view HOtext, std::string_view fnCAD, std::string_view METRIXtext, std::int16_t IDTTRRAW) {
  // The reader has already reported a layer dimension of the wrong kind.
  const int layer = input::layerOffset(NR, KR, MZLS);
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine()
                              .text("SAVEdetDIM  Is_dim_XTO_COATING(NR, KR, ils:")
                              .int2(NR)
                              .int2(KR)
                              .int2(MZLS)
                              .text("DP:")
                              .int2(layer)
                              .line());
  // Layers of 200 and -200 both give type 200. Any other value of layer leaves the choice to the
  // first letter, or to a blank when the text is empty.
  const int dType = (layer == 200 || layer == -200 || layer == 400 || layer == -400)
                        ? std::abs(layer)
                        : DimTypeByLetter(typeLetter.empty() ? ' ' : typeLetter.front());
  // On a full table the dimension is dropped after the message, which keeps DETdimsSize within the
  // capacity.
  if (DETdimsSize >= kDetDimsCapacity) {
    raiseContourStop("переполнена таблица чертежных размеров детали", kDetDimsCapacity);
    return;
  }
  dimItem& d = DETdims(++DETdimsSize);
  d.dKTOper = kPartDrawingOper;
  d.dType = static_cast<std::int16_t>(dType);
  d.coordDir = coordDir;
  d.dName = frame::fitWidth(name, 6);
  // The sign comes from the text, not from rdNOM: "-12.5" gives -1, and an empty text gives 1.
  d.Znak = frame::trimLeft(NOMtext).substr(0, 1) == "-" ? -1 : 1;
  d.NR = NR;
  d.KR = KR;
  d.rdNOM = rdNOM;
  d.dNOM = frame::fitWidth(NOMtext, 12);
  d.dBO = frame::fitWidth(BOtext, 10);
  d.dHO = frame::fitWidth(HOtext, 10);
  d.dIT = frame::fitWidth("", 2);
  d.ZMIN = frame::fitWidth("", 12);
  // Positions are not known from the drawing's dimension, so they get kNotSetReal, which can be
  // told from a real coordinate of 0.
  d.dX = d.dy = kNotSetReal;
  d.line1x1 = d.line1y1 = d.line1x2 = d.line1y2 = kNotSetReal;
  d.line2x1 = d.line2y1 = d.line2x2 = d.line2y2 = kNotSetReal;
  d.mx1 = d.my1 = d.mx2 = d.my2 = kNotSetReal;
  d.fn_CAD = frame::fitWidth(fnCAD, 100);
  d.METRIX = GetMETRIXFromText(METRIXtext);
  d.ABSMETRIX = kNotSetReal;
  d.IDTTRRAW = IDTTRRAW;
}

void PrintDETdims() {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(" DET: i dKTOper dType coordDir dName Znak NR KR rdNOM dNOM dBO dHO METRIX IDTTRRAW");
  for (int i = 1; i <= DETdimsSize; ++i) {
    const dimItem& d = DETdims(i);
    frame::writeDebugLine(dimTraceLine(" DET:", i, d, DimTraceKind::Drawing));
  }
}

void connectDrawingTables() {
  input::drawingReaderHooks.beginDirection = [] { DETdimsStart = DETdimsSize + 1; };
  input::drawingReaderHooks.saveDim = [](const input::SavedDrawingDim& s) {
    // The name is passed twice: its first letter can select the type in SAVEdetDIM, and the name
    // itself is stored in dName.
    SAVEdetDIM(s.name, static_cast<std::int16_t>(s.direction), s.name, static_cast<std::int16_t>(s.startSurface),
               static_cast<std::int16_t>(s.endSurface), static_cast<std::int16_t>(s.kind), s.nominal, s.nominalText,
               s.upperText, s.lowerText, s.drawingRef, s.placement, static_cast<std::int16_t>(s.row));
  };
  input::drawingReaderHooks.printDims = [] { PrintDETdims(); };

  input::partSurfaceTable.restart = [] {
    DETAILsurfIT.fill(DetailSurfRecord{});
    // Size 1 stands for an empty table here: slot 1 is the next to be filled.
    DETAILsurfITsize = 1;
  };
  input::partSurfaceTable.append = [](int surface, int kind) {
    // Refuses once the size equals the capacity, so that after an append the size still points at
    // an existing slot.
    if (DETAILsurfITsize >= kDetailSurfCapacity) {
      raiseContourStop("переполнена таблица поверхностей детали", kDetailSurfCapacity);
      return;
    }
    DetailSurfRecord& r = DETAILsurfIT(DETAILsurfITsize);
    r.sID = static_cast<std::int16_t>(surface);
    r.sType = static_cast<std::int16_t>(kind);
    ++DETAILsurfITsize;
  };
  input::partSurfaceTable.kindOf = [](int surface) -> std::optional<int> {
    const int n = std::min(DETAILsurfITsize, kDetailSurfCapacity);
    // The first record with the surface decides when the table lists it more than once.
    for (int i = 1; i <= n; ++i)
      if (DETAILsurfIT(i).sID == surface) return DETAILsurfIT(i).sType;
    return std::nullopt;
  };
  // While the directions are read the size points at the slot reserved for
  // the next direction; the stage commands lower it to the count. The slot
  // itself is a free entry, so reading up to the size serves both.
  input::partSurfaceTable.surfaces = [] {
    std::vector<int> out;
    const int n = std::min(DETAILsurfITsize, kDetailSurfCapacity);
    for (int i = 1; i <= n; ++i)
      if (DETAILsurfIT(i).sID != kFreeEntry) out.push_back(DETAILsurfIT(i).sID);
    return out;
  };

  dirBySurfSource = [](int s) { return input::GetDirBySurf(s); };
  layerSurfSource = [](int s) { return input::Is_surf_XTO_COATING(s); };
}

}  // namespace vz::kernel::contour
