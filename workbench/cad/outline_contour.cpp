/*
 * Draws the outline of the part from the surface grid and turns it into a 3-D model. The contour
 * sequences from the calculation options say which surfaces follow each other; OutlineWriter cuts
 * each surface's line at its neighbours and writes it as a contour line. The text goes to a
 * contour file, which is read back to fill the OpenSCAD lists, and the first list is exported. The
 * surface grid must be loaded before the sequences are made, since their signs come from its
 * lines.
 */
#include "workbench/cad/outline_contour.h"

#include "workbench/cad/contour_axis.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/cad/openscad_export.h"
#include "workbench/dimchain/segment_geometry.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/contour_geometry.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/int_index.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::cad {

using namespace vz::model;

namespace {

constexpr std::string_view kTitle = "openSCAD_3D_Selta_TKR";
constexpr std::string_view kNoContour =
    "3D-деталь в OpenSCAD не построена: в параметрах расчета не задана ни одна последовательность поверхностей "
    "контура детали.";
constexpr std::string_view kNoAxis =
    "3D-деталь в OpenSCAD не построена: первая последовательность контура в параметрах расчета должна начинаться "
    "с оси детали (поверхность типа ОСЬ).";
/// How far above the first surface's end the helper point lies.
constexpr float kUpDistance = 100;

// To one decimal, halves to even, as the board rounds its points.
TPointF roundToTenth(TPointF p) {
  // A point that is not set keeps its exact mark, which rounding could alter. For the others 0.25
  // becomes 0.2 and 0.75 becomes 0.8.
  if (p.x == NOT_SET_REAL && p.y == NOT_SET_REAL) return p;
  return {static_cast<float>(std::nearbyint(static_cast<double>(p.x) * 10) / 10),
          static_cast<float>(std::nearbyint(static_cast<double>(p.y) * 10) / 10)};
}

TPointF startOf(const TSegment& s) { return {s.x1, s.y1}; }
TPointF endOf(const TSegment& s) { return {s.x2, s.y2}; }
// An exact comparison is right here, since NONE_POINT is a mark and not a computed value.
bool isNone(TPointF p) { return p.x == NONE_POINT.x && p.y == NONE_POINT.y; }

TPointF crossing(const TSegment& a, const TSegment& b) {
  return GetLinesIntersectionPointF(startOf(a), endOf(a), startOf(b), endOf(b));
}

// The outline under construction: the lines written and the surfaces met.
class OutlineWriter {
 public:
  // Writes sequence seq as contour k, counted from 1. The sequence must not be empty.
  void contour(int k, const TIntArr& seq, bool horizontal);
  std::vector<std::string>& lines() { return m_lines; }

 private:
  void write(int k, std::int32_t id, const TSegment& seg);
  // Covers the earlier contours as well, because one writer serves the whole outline.
  bool written(std::int32_t id) const { return std::find(m_written.begin(), m_written.end(), id) != m_written.end(); }
  TSegment further(std::int32_t prevID, const TSegment& prev, std::int32_t id, std::int32_t next);

  std::vector<std::string> m_lines;
  TIntArr m_written;
};

void OutlineWriter::write(int k, std::int32_t id, const TSegment& seg) {
  // A surface gets its real attribute only the first time it is written; each later line of the
  // same surface carries 0.
  const std::int32_t attr = written(id) ? 0 : (IsSurfID_1000_or_2000(id) ? CTR_ATTR_REAL_CONE : CTR_ATTR_REAL);
  if (attr != 0) m_written.push_back(id);
  // The index counts from 1. For an ID that is not in the grid, type and direction are written as
  // not set.
  const int p = Get_SurfIndex_Via_SurfID(id);
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  const std::int32_t type = p == NOT_SET_INT ? NOT_SET_INT : model::nth(m.SurfTypes, p);
  const std::int32_t dir = p == NOT_SET_INT ? NOT_SET_INT : model::nth(m.SurfDirs, p);
  TCTRline line;
  Make_CTRline(line, id, dir, k, type, attr, seg.x1, seg.y1, seg.x2, seg.y2);
  m_lines.push_back(make_CTR_LTR_ETR_SurfLine(line));
}

// A surface after the second: from its crossing with the previous line to
// its crossing with the next one. A 3000-range surface may have no length:
// it then takes its neighbours' points.
TSegment OutlineWriter::further(std::int32_t prevID, const TSegment& prev, std::int32_t id, std::int32_t next) {
  // The surface's own line comes from the grid, whereas prev is the line as it was already cut and
  // written.
  const TSegment own = Get_SurfLine_Via_SurfID(id);
  const TSegment nextSeg = Get_SurfLine_Via_SurfID(next);
  TPointF a = crossing(prev, own);
  if (isNone(a)) {
    // Lines that do not cross are accepted only next to a 3000-range surface, where the point is
    // borrowed from the neighbour. Any other gap is reported, and the outline goes on.
    if ((IsSurfID_3000(id) && IsSurfID_1000_or_2000(prevID)) || IsSurfID_3000(prevID)) a = endOf(prev);
    else
      os::ShowMessage_and_LOG("pLink prev-curr = _NONE_POINT_: " + std::to_string(prevID) + " - " + std::to_string(id));
  }
  TPointF b = crossing(own, nextSeg);
  if (isNone(b)) {
    if ((IsSurfID_3000(next) && IsSurfID_1000_or_2000(id)) || IsSurfID_3000(id)) b = startOf(nextSeg);
    else
      os::ShowMessage_and_LOG("pLink curr-next = _NONE_POINT_: " + std::to_string(id) + " - " + std::to_string(next));
  }
  a = roundToTenth(a);
  b = roundToTenth(b);
  return TSegment{a.x, a.y, b.x, b.y};
}

void OutlineWriter::contour(int k, const TIntArr& seq, bool horizontal) {
  // The sign of the first entry only tells how the contour closes; the surface itself is the
  // absolute value.
  const std::int32_t first = std::abs(seq[0]);
  TSegment seg = Get_SurfLine_Via_SurfID(first);
  Orient_Segment(seg.x1, seg.y1, seg.x2, seg.y2, horizontal);
  write(k, first, seg);
  if (seq.size() < 2) return;  // a sequence of one surface closes nothing
  // The second surface must run away from the first one, upwards.
  const TPointF a = endOf(seg);
  // A quarter turn from the X axis, so b lies straight above the end of the first surface and a to
  // b is the wanted direction.
  const TPointF b = roundToTenth(dimchain::GetPolarPointF(false, a, 0.5f * std::numbers::pi_v<float>, kUpDistance));
  const std::int32_t second = seq[1];
  TSegment s1 = Get_SurfLine_Via_SurfID(second);
  if (!SameLinesDirection(s1.x1, s1.y1, s1.x2, s1.y2, a.x, a.y, b.x, b.y)) {
    std::swap(s1.x1, s1.x2);
    std::swap(s1.y1, s1.y2);
    // The turned line goes back into the grid model, so that later lookups of this surface see the
    // same direction.
    Set_SurfLine_Via_SurfID(second, s1);
  }
  // An earlier contour already holds this surface, so only the stretch belonging to this one is
  // written: from the end of the first surface to the crossing with the third.
  if (written(second)) {
    TPointF e = NONE_POINT;
    if (seq.size() > 2) e = roundToTenth(crossing(s1, Get_SurfLine_Via_SurfID(seq[2])));
    if (isNone(e))
      os::ShowMessage_and_LOG("pLink currMAIN-next = _NONE_POINT_: " + std::to_string(seq[0]) + " - " +
                              (seq.size() > 2 ? std::to_string(seq[2]) : std::string("?")));
    s1 = TSegment{a.x, a.y, e.x, e.y};
  }
  write(k, second, s1);
  // Not parallel first and last lines: the contour closes on its first surface.
  const std::int32_t closing = seq[0] < 0 ? first : second;
  std::int32_t prevID = second;
  TSegment prev = s1;
  for (std::size_t p = 2; p < seq.size(); ++p) {
    const std::int32_t next = p + 1 < seq.size() ? seq[p + 1] : closing;
    // Each cut line becomes the previous one of the next step, so the sequence has to be walked in
    // order.
    prev = further(prevID, prev, seq[p], next);
    write(k, seq[p], prev);
    prevID = seq[p];
  }
}

}  // namespace

void Make_DETAIL_CONTOUR_SEQs_From_Options(TIntArr& defined) {
  // The whole list is replaced by a single record for the drawing; records of other operations are
  // gone after this call.
  modelState().CONTOUR_SEQs.assign(1, TONE_OPER_CONTOUR_SEQs{DRAWING_OPER, {}, {}});
  defined.clear();
  Read_CONTOUR_SEQs_From_Options();
  auto& rec = modelState().CONTOUR_SEQs.front();
  for (int i = 0; i < CONTOUR_SEQ_Count; ++i) {
    const TIntArr& s = model::at(modelState().CONTOUR_SEQ_Surfs, i);
    if (s.empty()) continue;
    const TSegment f = Get_SurfLine_Via_SurfID(std::abs(s.front()));
    const TSegment l = Get_SurfLine_Via_SurfID(std::abs(s.back()));
    // Only the end points matter for the parallel test, so the other fields stay 0.
    TCTRline fl, ll;
    Make_CTRline(fl, 0, 0, 0, 0, 0, f.x1, f.y1, f.x2, f.y2);
    Make_CTRline(ll, 0, 0, 0, 0, 0, l.x1, l.y1, l.x2, l.y2);
    TIntArr seq = s;
    // The sign comes from the geometry alone: a sign written in the options
    // text must not turn it round.
    seq.front() = std::abs(seq.front()) * Lines_Parallel_Sign(fl, ll);
    model::at(rec.Seq, i) = std::move(seq);
    model::at(rec.Horizontal, i) = Is_Segment_Mostly_Horizontal(f.x1, f.y1, f.x2, f.y2);
    // Indices from 0 of the sequences that are not empty.
    defined.push_back(i);
  }
}

// Returns the number of lines written, heading included, or 0 when no file was made.
std::int32_t openSCAD_3D_Selta_TKR(const std::string& fileName) {
  if (Load_GSURF_To_DETAIL_SURF_GRID_Model() < 0) return 0;
  TIntArr defined;
  Make_DETAIL_CONTOUR_SEQs_From_Options(defined);
  const auto& rec = modelState().CONTOUR_SEQs.front();
  const TIntArr& main = rec.Seq[0];
  if (main.empty()) return 0;
  const int p = Get_SurfIndex_Via_SurfID(std::abs(main.front()));
  // The body is spun about its first surface, so the main sequence has to start with an axis that
  // the grid knows.
  if (p == NOT_SET_INT || !Is_Axis_Surf_Type(model::nth(modelState().DETAIL_SURF_GRID_Model.SurfTypes, p))) return 0;
  OutlineWriter out;
  // Contours go in ascending order, so the main contour is the first to claim the surfaces it
  // shares with others.
  for (int k = 1; k <= CONTOUR_SEQ_Count; ++k)
    if (const TIntArr& s = model::nth(rec.Seq, k); !s.empty()) out.contour(k, s, model::nth(rec.Horizontal, k));
  auto& lines = out.lines();
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  // Inserted last because the heading carries the number of lines; the count is taken before the
  // insertion and leaves the heading out.
  lines.insert(lines.begin(),
               make_CTR_LTR_ETR_file_operHeader(m.MaxX, m.MaxY, DRAWING_OPER, static_cast<std::int32_t>(lines.size())));
  // The outline's lines are for the log only: the user sees the model itself.
  os::logLine(std::string(kTitle) + ": " + fileName);
  for (const auto& l : lines) os::logLine(l);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  if (!writeContourFileWhole(fileName, text)) return 0;
  return static_cast<std::int32_t>(lines.size());
}

void Make_OpenSCAD_Model_From_SURF_Grid() {
  Remake_CONTOUR_SEQs_List();
  if (!Any_CONTOUR_SEQ_Defined()) {
    os::ShowMessage_and_LOG(kNoContour);
    return;
  }
  // The added ending keeps this outline apart from the kernel's own contour file.
  const std::string file = modelState().KERNEL_WORK_FILES[kwfCTR] + ".GridEXP";
  if (openSCAD_3D_Selta_TKR(file) < 1) {
    os::ShowMessage_and_LOG(kNoAxis);
    return;
  }
  // The outline begins with the part's axis: take it from there, so that the
  // model is built without an earlier calculation having found the axis.
  Load_MainAxe_From_CTR_File(file);
  // Reading the file back fills the OpenSCAD lists. The outline has one block, the drawing, so its
  // model is at index 0.
  if (Load_CTR_Contours_Model(file, modelState().CONTOUR_SEQ_Texts, CTR_FILTER_REAL_ONLY, true) > 2)
    Export_OpenSCAD_Model_and_Open(0, OpenSCAD_DrawingSketch);
}

}  // namespace vz::cad
