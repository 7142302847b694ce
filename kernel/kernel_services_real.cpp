#include "kernel/kernel_services_real.h"

#include "kernel/contour/detail_dims.h"
#include "kernel/contour/operation_contours.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_list_file.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/graphs/dimension_graphs.h"
#include "kernel/graphs/edge_weights.h"
#include "kernel/graphs/optimal_tree.h"
#include "kernel/graphs/runout_bases.h"
#include "kernel/graphs/runout_ring_pairs.h"
#include "kernel/graphs/scheme_drawing.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_completion.h"
#include "kernel/input/technology_line.h"
#include "kernel/input/technology_preread.h"
#include "kernel/input/technology_reader.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/vertex_order.h"
#include "kernel/plan/blank_part.h"
#include "kernel/plan/contour_checks.h"
#include "kernel/plan/plan_environment.h"
#include "kernel/plan/plan_file.h"
#include "kernel/plan/plan_report.h"
#include "kernel/plan/plan_synthesis.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/profile_operations.h"
#include "kernel/plan/stage_technology_table.h"
#include "kernel/tolerance/chain_matrix.h"
#include "kernel/tolerance/closing_surfaces.h"
#include "kernel/tolerance/control_chains.h"
#include "kernel/tolerance/control_runout_chains.h"
#include "kernel/tolerance/dimension_scheme.h"
#include "kernel/tolerance/nominal_normalisation.h"
#include "kernel/tolerance/result_printout.h"
#include "kernel/tolerance/runout_printouts.h"
#include "kernel/tolerance/runout_results.h"
#include "kernel/tolerance/techdim_tolerances.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vz::kernel {

using namespace vz::kernel::frame;

namespace {

static_assert(vz::kernel::input::kDrawingDirCapacity == kDirectionListSize, "one direction list size");

template <typename List>
DirectionArray directionsOf(const List& list) {
  DirectionArray dirs{};
  for (int i = 0; i < kDirectionListSize; ++i) dirs[frame::toSize(i)] = list(i + 1);
  return dirs;
}

void connectRunoutBaseChoice() {
  namespace in = vz::kernel::input;
  namespace gr = vz::kernel::graphs;
  in::runoutBaseChoice.MakeIKR = [] { gr::MakeIKR(); };
  in::runoutBaseChoice.FFBien = [](int table) {
    in::TkrDims& t = in::TKR_DIMS;
    gr::RunoutPairLists lists;
    lists.IIK = &t.Ik;
    lists.BBKH = t.KH.fromOne();
    lists.BBKK = t.KK.fromOne();
    lists.KP = t.P.fromOne();
    lists.BBKV = in::BIEN_TABLES.KV.fromOne();
    lists.KTKR = t.TKR.fromOne();
    lists.LHH = in::BIEN_TABLES.LH.fromOne();
    lists.kinds = t.MZLS.fromOne();
    lists.nums = in::nums.fromOne();
    return gr::FFBien(table, lists);
  };
  in::blankBaseChoice = [](in::TechDimsView& t, int& nz) {
    gr::RunoutPairLists lists;
    lists.IIK = &nz;
    lists.BBKH = t.TH.subspan(1);
    lists.BBKK = t.TK.subspan(1);
    lists.KP = t.BOZ.subspan(1);
    lists.BBKV = t.KT.subspan(1);
    lists.KTKR = t.TTR.subspan(1);
    lists.LHH = t.NRBIEN.subspan(1);  // the start surfaces of the blank's lines
    gr::FFBien(gr::kTableBlank, lists);
  };
}

}  // namespace

void clearLoopTablesOfRun() {
  namespace in = vz::kernel::input;
  in::TTR_DIMS.NL.fill(0);
  in::TTR_DIMS.KT.fill(0);
  vz::kernel::contour::savedDirCount = 0;
}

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
  s.closeDimensionFile = [] { vz::kernel::input::dimensionRecordFile().close(); };
  // The closing passes: the layer offset of a drawing surface and the
  // blank's runout records of the technology tables.
  closingPassSeams.realSurfLayerOffset = [](int surf) { return vz::kernel::input::Is_RealSurfFor_XTO_COATING(surf); };
  closingPassSeams.NOPZAG = []() -> int& { return vz::kernel::input::NOPZAG; };
  closingPassSeams.blankRunoutRecords = [] {
    std::vector<std::string> lines;
    const int n = std::min(vz::kernel::input::NBIEN_DIM_LINES, vz::kernel::input::kBienDimLineCapacity);
    for (int i = 1; i <= n; ++i) lines.push_back(vz::kernel::input::BIEN_DIM_LINES(i));
    return lines;
  };
  s.rewriteTTP = [] { rewriteTTP(); };
  s.guaranteePass = [] { guaranteePass(); };
  s.clearResultStores = [] { clearClosingStores(); };
  // Before the directions: the runout pre-pass has read its own technology
  // lines into the technology tables and may have counted part-surface
  // lists; no direction may start from them.
  s.clearLoopTables = [] { clearLoopTablesOfRun(); };
  s.closeDotGraphFile = [] { vz::kernel::tolerance::closeSchemeGraphFile(); };
  // The runout table of the drawing (runout pre-pass); its entries
  // stay in the design-dimension table until the first direction is read.
  s.ROZUBien = [] { vz::kernel::input::ROZUBien(); };
  // The runout base choice: the part's ring pairs and bases after the runout
  // table is read, the blank's bases when the technology table is sorted.
  connectRunoutBaseChoice();
  s.runoutCount = [] { return vz::kernel::input::TKR_DIMS.Ik; };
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
  // The stage plan: the blank part of each direction, the plan file read
  // back, its environment, the operation steps of its rows, the
  // technological table by stages, its table in the report and its warnings.
  s.ZAGOTsurfITsize = []() -> int& { return vz::kernel::plan::ZAGOTsurfITsize; };
  s.SaveZAGOT_IT = [] { vz::kernel::plan::SaveZAGOT_IT(); };
  s.make_PLAN_and_write_PLN = [](bool tkrOnly) { vz::kernel::plan::make_PLAN_and_write_PLN(tkrOnly); };
  s.CheckPLANviaContour = [](bool numberingOnly) { vz::kernel::plan::CheckPLANviaContour(numberingOnly); };
  s.readPLAN = [] { vz::kernel::plan::readPLAN(); };
  s.initPLANenvironment = [](bool tkrOnly, std::string_view title) {
    vz::kernel::plan::initPLANenvironment(tkrOnly, title);
  };
  s.ProfileOperationList = [] { vz::kernel::plan::ProfileOperationList(); };
  s.WriteZAGOT_part_and_make_VORTENA_TTP = [] { vz::kernel::plan::WriteZAGOT_part_and_make_VORTENA_TTP(); };
  s.Copy_ZAG_and_make_VORTENA_TTP = [](std::string_view source) {
    vz::kernel::plan::Copy_ZAG_and_make_VORTENA_TTP(source);
  };
  s.PrintPLANtable = [] { vz::kernel::plan::PrintPLANtable(); };
  s.ReportPLANwarnings = [] { vz::kernel::plan::ReportPLANwarnings(); };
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
  // The contours, dimensions and sketches of the operations, after the part's.
  s.MakeAllTechnologicalContours = [](int& draw, int& dimDraw) {
    vz::kernel::contour::MakeAllTechnologicalContours(draw, dimDraw);
  };
  // The surface list file of a full calculation, after the direction loop.
  s.NOTcontourGenerate_CTR_NO_COORD = [](bool tkrOnly) {
    vz::kernel::contour::NOTcontourGenerate_CTR_NO_COORD(tkrOnly);
  };
  s.WriteNOTContourSurfsToFile = [](bool tkrOnly) { vz::kernel::contour::WriteNOTContourSurfsToFile(tkrOnly); };
  // The dimension graphs: the technology reader weighs the edges when the
  // table offers alternative lines; the optimal tree follows in the dispatch.
  vz::kernel::input::optimisationEdgeWeights = [] { vz::kernel::graphs::OPTGK(); };
  s.GRAFCEP2 = [] { vz::kernel::graphs::GRAFCEP2(); };
  s.EDMOND = [] { vz::kernel::graphs::EDMOND(); };
  // The technological dimension scheme and its graph file.
  s.PRCHEM = [] { vz::kernel::tolerance::PRCHEM(); };
  // The text drawing of the scheme (option PRINCHEM).
  s.DRCHEMA = [](int& width, int& blockLength) { vz::kernel::graphs::DRCHEMA(width, blockLength); };
  // The chain equations: written to the scratch file, then read back; the
  // dispatch warns between the two of drawing surfaces no machining reaches.
  s.make_TMR_and_write_TMP = [] { vz::kernel::tolerance::make_TMR_and_write_TMP(); };
  s.ListUnlinkedSurfs = [] { return vz::kernel::tolerance::ListUnlinkedSurfs(); };
  s.read_TMR_TMP = [] { vz::kernel::tolerance::read_TMR_TMP(); };
  // The tolerances of the technological dimensions, their nominals and the
  // result printout of the direction.
  s.PRDOP = [] { vz::kernel::tolerance::PRDOP(); };
  s.NORMEND = [] { vz::kernel::tolerance::NORMEND(); };
  s.PRINTREZ = [] { vz::kernel::tolerance::PRINTREZ(); };
  // The runout pass's printouts and results, the control-card runout chains
  // it leaves, and the control-card chains of every pass; the dispatch rounds
  // the values the chains give the items at the end of the run.
  vz::kernel::tolerance::runoutPassSteps.printRunoutTable = [] { vz::kernel::tolerance::PrintTexBienTable(); };
  vz::kernel::tolerance::runoutPassSteps.printEquations = [] { vz::kernel::tolerance::PrintCepEquations(); };
  vz::kernel::tolerance::runoutPassSteps.runoutResults = [] { vz::kernel::tolerance::BienResults(); };
  s.ColRazmK = [] { vz::kernel::tolerance::ColRazmK(); };
  s.CntrlCalc_DIM_and_BIEN_KK = [] { vz::kernel::tolerance::CntrlCalc_DIM_and_BIEN_KK(); };
  s.controlCardItem = [](int k) {
    auto& kk = vz::kernel::input::KK_TABLES;
    return ControlCardValues{&kk.PK(k), &kk.BOK(k), &kk.HOK(k)};
  };
  return s;
}

}  // namespace vz::kernel
