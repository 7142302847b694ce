#include "kernel/frame/kernel_services_real.h"

#include "kernel/contour/detail_dims.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/control_card.h"
#include "kernel/input/technology_line.h"
#include "kernel/input/technology_preread.h"
#include "kernel/input/technology_reader.h"
#include "kernel/input/technology_tables.h"

namespace vz::kernel::frame {

namespace {

static_assert(vz::kernel::input::kDrawingDirCapacity == kDirectionListSize, "one direction list size");

template <typename List>
DirectionArray directionsOf(const List& list) {
  DirectionArray dirs{};
  for (int i = 0; i < kDirectionListSize; ++i) dirs[static_cast<std::size_t>(i)] = list(i + 1);
  return dirs;
}

}  // namespace

KernelServices realKernelServices() {
  KernelServices s = defaultKernelServices();
  // The drawing table: its pre-read and the run-wide values it settles.
  s.PreRead_TKR = [] { vz::kernel::input::PreRead_TKR(); };
  s.DIRlist = [] { return directionsOf(vz::kernel::input::DIRlist); };
  s.DirectionListSaved = [] { return directionsOf(vz::kernel::input::DirectionListSaved); };
  s.TableDirection = []() -> int& { return vz::kernel::input::TableDirection; };
  s.ACADTKR = [](bool print) { vz::kernel::input::ACADTKR(print); };
  // The dimension record file the drawing readers keep open: the closing
  // passes put its lines on the disk and close it before they read it whole.
  closingPassSeams.dimensionRecordFile = []() -> KernelFile* { return &vz::kernel::input::dimensionRecordFile(); };
  // The technology table: its pre-read, the reader of a direction and the
  // counts the dispatch asks for.
  s.PreRead_TTR = [] { vz::kernel::input::PreRead_TTR(); };
  s.ACADTTR = [] { vz::kernel::input::ACADTTR(); };
  s.IKKK = [] { return vz::kernel::input::IKKK; };
  s.ZAG_ONLY_FLAG = [] { return vz::kernel::input::ZAG_ONLY_FLAG; };
  s.IKK = []() -> int& { return vz::kernel::input::KK_TABLES.IKK; };
  s.GetNomRoundStep = [](int surface) { return vz::kernel::input::GetNomRoundStep(surface); };
  // The part-surface table of the contour library.
  s.DETAILsurfITsize = []() -> int& { return vz::kernel::contour::DETAILsurfITsize; };
  // The operation sequence of the sketches.
  s.AddOperationSeq = [] { vz::kernel::contour::AddOperationSeq(); };
  // The part's surfaces and coordinates, and the part sketch: the drawing
  // reader fills the contour library's tables.
  vz::kernel::contour::connectDrawingTables();
  s.KoordDet0 = [] { vz::kernel::graphs::KoordDet0(); };
  s.SaveDETAILCoord = [] { return vz::kernel::contour::SaveDETAILCoord(); };
  s.MakeAllContoursOnDetail = [](int& draw, int& dimDraw) {
    vz::kernel::contour::MakeAllContoursOnDetail(draw, dimDraw);
  };
  return s;
}

}  // namespace vz::kernel::frame
