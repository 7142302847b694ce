/*
 * Checks a calculated part against its tables: surface order per direction, crossing contour
 * segments and the signs of drawing dimensions. MakeCalc_6_Execute drives it: it loads the
 * surfaces table, runs the calculation, then calls Check_Detail_Topology and, when the load
 * returned more than 1, Check_Detail_Topology_Files. Both go through readPartBlock, which puts the
 * part block into the shared model state, where the loops read it. Results travel as return codes,
 * with the details in Topology_Error or Topology_Sign_Fault, so read those before another check
 * runs. Check_Drawing_Nominal_Signs instead works on records handed in by its caller.
 */
#include "workbench/dimchain/topology_check.h"

#include "workbench/dimchain/chain_markers.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/dimchain/segment_geometry.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/table_models.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <exception>
#include <filesystem>

namespace vz::dimchain {

using model::TIntArr;
using model::TSingleArr;

namespace {

// Ten directions are walked although just 0 (x1) and 1 (y1) are accepted: a part line with
// direction 2 to 9 is then found and reported as TOPOLOGY_BAD_DIRECTION.
constexpr int kDirections = 10;
// With the contour check on, each pass takes one contour, so orders are compared within a contour
// and not across contours. A line whose sContour lies outside 1 to 5 enters no pass.
constexpr int kContourPasses = 5;
// Lies just above the -11111.0 that stands for an absent coordinate, so a <= test catches it
// without an exact float comparison.
constexpr float kElevationUnset = -11110.999f;
constexpr float kShortenTested = 0.1f;
constexpr float kShortenOther = 0.9f;
constexpr std::int8_t kNominalCellCode = 1;
constexpr int kNominalColumn = 3;

std::string internalFailure() {
  dimchainState().Topology_Error.text = "Внутренняя ошибка системы";
  dimchainState().Topology_Error.code = TOPOLOGY_INTERNAL;
  return dimchainState().Topology_Error.text;
}

// The part block of the file into model::SurfsCTR_ONE_oper_Data; false with the error text.
bool readPartBlock(const std::string& file) {
  model::TCTRheader header;
  std::string why;
  // The reader's own reason goes to the log only; the caller finds the file name in
  // Topology_Error.text.
  if (model::readCtrBlock(file, model::DRAWING_OPER, header, &why) == model::CTR_BLOCK_FOUND) return true;
  if (!why.empty()) os::logLine("{ERR}" + why);
  dimchainState().Topology_Error.text = "err_Check_Detail_Topology_Files: " + file;
  return false;
}

// The one filter for both direction and Count_Detail_Contour_Lines, so the count and the checks
// cover lines of the same kind.
bool isPartLine(const model::TCTRline& l) { return l.sAttr < 2; }

// Moves both ends of a segment towards each other by d.
TTopologySegment shortened(const TTopologySegment& s, float d) {
  const TPointF a{s.x1, s.y1}, b{s.x2, s.y2};
  const float angle = GetLineAngle(a, b);
  const TPointF a2 = GetPolarPointF(false, a, angle, d);
  const TPointF b2 = GetPolarPointF(false, b, angle, -d);
  return {a2.x, a2.y, b2.x, b2.y};
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string numbersText(const TIntArr& list) {
  std::string s;
  for (const auto v : list) s += " " + std::to_string(v);
  return s;
}
#pragma GCC diagnostic pop

// Prints both complete orders, so the user can see each displaced surface although the check stops
// at the first mismatch.
std::string orderFaultText(std::int32_t surf, int dir, const TIntArr& coordList, const TIntArr& calcList) {
  return "Ошибка в топологии облика детали. Поверхность: " + std::to_string(surf) + "\n" +
         "\"Координатная\" очередность поверхностей по направлению " + std::to_string(dir) +
         " заданная в таблице \"Поверхности\":" + "\n" + numbersText(coordList) + "\n" +
         "Полученная при размерном анализе \"Расчетная\" очередность поверхностей:" + "\n" + numbersText(calcList);
}

std::string crossingText(std::int32_t a, std::int32_t b) {
  return "Ошибка в топологии облика детали. Самопересечение поверхностей " + std::to_string(a) + " и " +
         std::to_string(b) + " контура." + "\n" +
         "Выполните расчет №2 - \"Генерация эскиза ДЕТАЛИ\" с запретом использования" + "\n" +
         "координат (таблица \"Поверхности\") в модели интеграции размерного каркаса.";
}

// The checks of Check_Detail_Topology once the part block is read.
class TopologyPasses {
 public:
  TopologyPasses(bool contourCheck, bool orderCheck) : m_contour(contourCheck), m_order(orderCheck) {}

  // The first failing direction ends the run. Without the contour check a single pass is enough,
  // because direction then ignores sContour and takes the lines of all contours together.
  std::int32_t run() {
    const int passes = m_contour ? kContourPasses : 1;
    for (int l = 1; l <= passes; ++l)
      for (int i = 0; i < kDirections; ++i) {
        const std::int32_t r = direction(l, i);
        if (r != TOPOLOGY_OK) return r;
      }
    // Reached after every direction has passed, when m_segments is complete, so crossings between
    // different contours and directions are found too. With the order check on the search is
    // skipped; MakeCalc_6_Execute therefore gets it only when its table load returned 1 or less.
    if (m_contour && !m_order) {
      const auto [a, b] = Find_Contour_Self_Intersection(m_segments, -1);
      if (a != DC_NOT_SET_INT) {
        dimchainState().Topology_Error.text = crossingText(item(m_segmentSurfs, a), item(m_segmentSurfs, b));
        return TOPOLOGY_CROSSING;
      }
    }
    return TOPOLOGY_OK;
  }

 private:
  // Builds two orders of the same surfaces, one from the contour file and one from the surfaces
  // table, and compares them position by position. On the way it collects the segments that run
  // later searches for crossings.
  std::int32_t direction(int pass, int dir) {
    TIntArr calcList;
    TSingleArr keys;
    for (const auto& line : model::modelState().SurfsCTR_ONE_oper_Data) {
      if (!isPartLine(line) || line.coordDir != dir || (m_contour && line.sContour != pass)) continue;
      if (dir > 1) {
        dimchainState().Topology_Error.text =
            "ERROR in LTR DIR: " + std::to_string(dir) + " " + "Check_Detail_Topology";
        dimchainState().Topology_Error.code = dir;
        return TOPOLOGY_BAD_DIRECTION;
      }
      // m_segments and m_segmentSurfs must grow together: run uses the index of a crossing segment
      // to look up its surface id.
      m_segmentSurfs.push_back(line.sID);
      m_segments.push_back({line.x1, line.y1, line.x2, line.y2});
      calcList.push_back(line.sID);
      keys.push_back(dir == 0 ? line.x1 : line.y1);
    }
    // A direction without lines in this pass is normal and passes. Beyond this point dir is 0 or
    // 1, as GetSURF_ELEVATION requires.
    if (calcList.empty()) return TOPOLOGY_OK;
    const int n = static_cast<int>(calcList.size());
    model::SortFloatArrWithIntArr(keys, calcList, n);

    // Starting from the same ids keeps the two lists equal in length and content, so only their
    // order can differ.
    TIntArr coordList = calcList;
    TSingleArr elevations;
    // The coordinates are looked up even when the order check is off, so a surface without one
    // also fails a run that checks contours only.
    for (const auto surf : coordList) {
      const float e = GetSURF_ELEVATION(surf, dir);
      if (e <= kElevationUnset) {
        dimchainState().Topology_Error.text =
            "ERROR in coords of surf: " + std::to_string(surf) + " " + "Check_Detail_Topology";
        dimchainState().Topology_Error.code = dir;
        return TOPOLOGY_NO_COORDS;
      }
      elevations.push_back(e);
    }
    model::SortFloatArrWithIntArr(elevations, coordList, n);

    // If the contour gives 5 9 7 and the table 5 7 9, position 1 is the first to differ and the
    // text names surface 9, the one from the calculated order.
    if (m_order)
      for (int k = 0; k < n; ++k)
        if (item(coordList, k) != item(calcList, k)) {
          dimchainState().Topology_Error.text = orderFaultText(item(calcList, k), dir, coordList, calcList);
          dimchainState().Topology_Error.code = dir;
          return TOPOLOGY_ORDER_FAULT;
        }
    return TOPOLOGY_OK;
  }

  bool m_contour, m_order;
  std::vector<TTopologySegment> m_segments;  // every part line taken, over all passes and directions
  TIntArr m_segmentSurfs;
};

}  // namespace

float GetSURF_ELEVATION(std::int32_t surf, std::int32_t dir) {
  if (dir != 0 && dir != 1) {
    dimchainState().Topology_Error.text = "ERROR in Table DIR: " + std::to_string(dir) + " " + "GetSURF_ELEVATION";
    dimchainState().Topology_Error.code = dir;
    return DC_NOT_SET_REAL;
  }
  if (model::Get_SurfIndex_Via_SurfID(surf) == model::NOT_SET_INT) return DC_NOT_SET_REAL;
  const model::TSegment seg = model::Get_SurfLine_Via_SurfID(surf);
  // An unset x1 marks the whole segment as absent, for direction 1 as well, where y1 would be
  // returned.
  if (!model::isSetReal(seg.x1)) return DC_NOT_SET_REAL;
  return dir == 0 ? seg.x1 : seg.y1;
}

std::pair<std::int32_t, std::int32_t> Find_Contour_Self_Intersection(const std::vector<TTopologySegment>& segs,
                                                                     std::int32_t count) {
  // A negative count means all segments, and a count beyond the list is cut to its size.
  const std::size_t n = count < 0 ? segs.size() : std::min(segs.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < n; ++i) {
    const TTopologySegment a = shortened(segs[i], kShortenTested);
    // Each pair is tried both ways round, since the two segments are shortened by different
    // amounts and the result may depend on which one is tested.
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const TTopologySegment b = shortened(segs[j], kShortenOther);
      // Parallel pairs do not count as crossing, so two segments lying along the same line pass.
      if (SegmentsIntersect({a.x1, a.y1}, {a.x2, a.y2}, {b.x1, b.y1}, {b.x2, b.y2}) &&
          !LinesAreParallel_xy(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2))
        return {static_cast<std::int32_t>(j), static_cast<std::int32_t>(i)};
    }
  }
  return {DC_NOT_SET_INT, DC_NOT_SET_INT};
}

std::int32_t Check_Detail_Topology(const std::string& contourFile, bool contourCheck, bool orderCheck) {
  // With both checks off the file is not read and Topology_Error stays as it was.
  if (!contourCheck && !orderCheck) return TOPOLOGY_OK;
  try {
    dimchainState().Topology_Error.text.clear();
    if (!readPartBlock(contourFile)) return TOPOLOGY_NO_PART_BLOCK;
    return TopologyPasses(contourCheck, orderCheck).run();
  } catch (const std::exception& e) {
    os::logLine(std::string("{ERR}Check_Detail_Topology: ") + e.what());
    internalFailure();
    return TOPOLOGY_INTERNAL;
  }
}

std::int32_t Count_Detail_Contour_Lines(const std::string& contourFile) {
  try {
    dimchainState().Topology_Error.text.clear();
    if (!readPartBlock(contourFile)) return TOPOLOGY_NO_PART_BLOCK;
    std::int32_t count = 0;
    for (const auto& line : model::modelState().SurfsCTR_ONE_oper_Data)
      if (isPartLine(line)) ++count;
    // One less than the number of part lines: five lines give 4, one gives 0 and none gives -1.
    // Check_Detail_Topology_Files relies on 0 and -1 both meaning too few lines.
    return count - 1;
  } catch (const std::exception& e) {
    os::logLine(std::string("{ERR}Count_Detail_Contour_Lines: ") + e.what());
    internalFailure();
    return TOPOLOGY_INTERNAL;
  }
}

std::int32_t Check_DIM_Nominal_Signs(std::int32_t count) {
  // The negative case is cut off before the cast, which would turn -1 into a huge size. A count of
  // 12 with 8 loaded records checks 8.
  const auto n =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, count)), model::modelState().DETAIL_DIM_Items.size());
  return Check_DIM_Nominal_Signs_Of(model::modelState().DETAIL_DIM_Items, n, GetSURF_ELEVATION);
}

std::int32_t Check_DIM_Nominal_Signs_Of(const model::TDimensionAndBienItemsSetArr& dims, std::size_t count,
                                        const SurfaceElevation& elevation) {
  // Cleared first, so after a pass no earlier fault is left behind for the caller to mark.
  dimchainState().Topology_Sign_Fault = {};
  const std::size_t n = std::min(count, dims.size());
  for (std::size_t k = 0; k < n; ++k) {
    const auto& d = dims[k];
    const float e1 = elevation(d.NR, d.DIR), e2 = elevation(d.KR, d.DIR);
    // With NR at 50 and KR at 20 a positive ZNAK is a fault and a negative one passes. Equal
    // coordinates pass too, which also lets through a record whose two ends are both absent.
    if (e1 > e2 && d.ZNAK > 0) {
      os::AppMessageBox_and_LOG("Ошибка в знаке номинала размера: " + std::to_string(d.NR) + " - " +
                                std::to_string(d.KR) + " Номинал=" + d.NOM.str());
      dimchainState().Topology_Sign_Fault = {d.IDTTRRAW, d.NR, d.KR};
      return TOPOLOGY_SIGN_FAULT;
    }
  }
  return TOPOLOGY_OK;
}

std::int32_t Check_Drawing_Nominal_Signs(const model::TDimensionAndBienItemsSetArr& dims,
                                         const model::TCTRlinesArr& surfaces) {
  // Returns the first surface with the id as a pointer into the caller's array, or null when there
  // is none.
  auto surface = [&](std::int32_t id) -> const model::TCTRline* {
    for (const auto& s : surfaces)
      if (s.sID == id) return &s;
    return nullptr;
  };
  model::TDimensionAndBienItemsSetArr checked;
  for (const auto& d : dims) {
    // Commented rows and runouts reach no chain; a dimension between
    // surfaces of two directions is refused by the preparation itself.
    if (d.DNAME.str().find('*') != std::string::npos || model::Is_BIEN_Nom(d.NOM.str())) continue;
    const model::TCTRline* a = surface(d.NR);
    const model::TCTRline* b = surface(d.KR);
    // Past this line both surfaces exist and share direction 0 or 1, so one coordinate axis serves
    // for both.
    if (!a || !b || a->coordDir != b->coordDir || (a->coordDir != 0 && a->coordDir != 1)) continue;
    // A surface without a coordinate gives nothing to compare.
    const float ea = a->coordDir == 0 ? a->x1 : a->y1, eb = a->coordDir == 0 ? b->x1 : b->y1;
    if (!model::isSetReal(ea) || !model::isSetReal(eb)) continue;
    // The copy keeps the row and surface ids for the fault report, while DIR and ZNAK are replaced
    // without touching the caller's records.
    checked.push_back(d);
    checked.back().DIR = a->coordDir;
    // The sign as the table writes it: a minus in the nominal.
    checked.back().ZNAK = d.NOM.str().find('-') != std::string::npos ? -1 : 1;
  }
  // The pointer needs no null test here, because checked holds only dimensions whose two surfaces
  // were found above.
  return Check_DIM_Nominal_Signs_Of(checked, checked.size(), [&](std::int32_t id, std::int32_t dir) {
    const model::TCTRline* s = surface(id);
    return dir == 0 ? s->x1 : s->y1;
  });
}

std::int32_t Check_Detail_Topology_Files(const std::string& contourFile, const std::string& dimFile) {
  // Each step that cannot compare anything answers with a code of its own, so
  // that 0 always means "compared, and no fault".
  const std::int32_t lines = Count_Detail_Contour_Lines(contourFile);
  // A result of -1 is an empty count here and not an error; the real failures, -2 and -65535, are
  // passed on by the next line.
  if (lines == 0 || lines == -1) return TOPOLOGY_NOTHING_TO_CHECK;
  if (lines < 0) return lines;
  // A calculation that wrote no dimension file leaves nothing to compare;
  // that is no failure worth the critical box of the file reader.
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined is handled like
  // a missing file.
  if (!std::filesystem::is_regular_file(dimFile, ec)) {
    os::logLine("Check_Detail_Topology_Files: нет файла размеров " + dimFile);
    return -1;
  }
  std::int32_t n = 0;
  model::Load_DETAIL_TKR_Dims_From_DIM_File(dimFile, n);
  if (n == 0) return TOPOLOGY_NOTHING_TO_CHECK;
  if (n < 0) return n;
  return Check_DIM_Nominal_Signs(n);
}

TopologyCheckOutcome MakeCalc_6_Execute(const TopologyCheckServices& services) {
  TopologyCheckOutcome out;
  // Fills the surface model that GetSURF_ELEVATION reads, so it has to come before the checks. Its
  // result also decides below whether the order and dimension checks run.
  const int n = model::Load_GSURF_To_DETAIL_SURF_GRID_Model();
  const std::int32_t opt = model::Get_Option_Index("NOVARIL-TM", "CONTOUR_MAKE", model::modelState().vnvxOPTIONS);
  const bool contour = opt >= 0 && model::Option_Value(opt) == "1";

  const std::string err =
      services.runCalculation ? services.runCalculation(TOPOLOGY_CALC_MODE) : std::string("no calculation service");
  // On failure the outcome keeps its defaults, where topology is 0 just as after a passed check,
  // so callers have to look at calculated first.
  if (!err.empty()) {
    os::AppMessageBox_and_LOG("BAD CALC!!! in 6");
    os::logLine(err);
    return out;
  }
  os::AppMessageBox_and_LOG("!");
  out.calculated = true;
  // Asked for only after the run, since the service names the contour file of the last
  // calculation.
  const std::string ctr = services.contourFile ? services.contourFile() : std::string();
  out.topology = Check_Detail_Topology(ctr, contour, n > 1);
  const bool bad = out.topology != TOPOLOGY_OK;
  if (bad) os::ShowWarningMsg_PopUp(dimchainState().Topology_Error.text, os::DEFAULT_PopUpSeconds);
  else out.summary = "Ошибок общей связности и расположения нет.\n";

  if (n > 1) {
    out.files = Check_Detail_Topology_Files(ctr, services.dimFile ? services.dimFile() : std::string());
    // Added only when both checks passed, so it always follows the first sentence of the summary.
    // The dimension check itself runs even after a topology fault.
    if (out.files == TOPOLOGY_OK && !bad)
      out.summary += std::string("Ошибок сопоставления поверхностей размерного каркаса") + "\n" +
                     "по Табличным и Расчетным координатам нет.";
    if (out.files == TOPOLOGY_SIGN_FAULT) {
      // Without a table row of at least 1 there is no cell to mark, so the dimension goes to the
      // log instead.
      if (dimchainState().Topology_Sign_Fault.row >= 1)
        model::SetCheckGRIDsCellErrCode(kNominalCellCode, kNominalColumn, dimchainState().Topology_Sign_Fault.row,
                                        model::GRID_TKR);
      else
        os::logLine("{ERR}Размер " + std::to_string(dimchainState().Topology_Sign_Fault.NR) + " - " +
                    std::to_string(dimchainState().Topology_Sign_Fault.KR) + " без строки таблицы: ячейка не отмечена");
    }
  }
  if (!out.summary.empty()) os::ShowWarningMsg_PopUp("Итоги проверки:\n" + out.summary, os::DEFAULT_PopUpSeconds);
  return out;
}

}  // namespace vz::dimchain
