/*
 * Finds the grid row a board dimension came from by comparing the dimension's stored record with
 * the cells. The operation number in the record selects the candidate rows, each candidate is
 * tested on its surfaces and step, and rows claimed by earlier dimensions of the same frame are
 * passed over. Nothing is cached, so the answer follows the grid as it reads at the moment of the
 * call. Row 0 stands for no match.
 */
#include "workbench/board/table_rows.h"

#include "workbench/board/dim_entity.h"
#include "workbench/board/model_frame.h"
#include "workbench/cad/record_nominals.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/ttr_operations.h"

namespace vz::board {

namespace {

constexpr int kNrCol = 4, kKrCol = 5;

bool rowBlank(const model::GridModel& g, int r) {
  for (int c = 0; c < g.colCount(); ++c)
    if (!model::trimBlanks(g.cell(c, r)).empty()) return false;
  return true;
}

}  // namespace

std::optional<std::int32_t> OperationStepOf(const std::string& text) {
  const std::string t = model::trimBlanks(text);
  const std::size_t dot = t.find('.');
  if (dot == std::string::npos) return std::nullopt;
  return model::parseInt32(t.substr(dot + 1));
}

bool RecordFitsTechnologyRow(const cad::ExpCADRecord& rec, const model::GridModel& g, int r) {
  const std::int32_t krRaw = cad::expCADint(rec, "KR", model::NOT_SET_INT);
  const std::int32_t nr = cad::expCADint(rec, "NR", model::NOT_SET_INT);
  const std::int32_t type = cad::expCADint(rec, "DTYPE", 0);
  const std::int32_t kr = cad::KR_Of_Exchanged_Record(krRaw, type);
  // An end surface cell that does not parse yields an empty optional, which is unequal to every
  // number, so such a row is refused here.
  if (model::parseInt32(model::trimBlanks(g.cell(kKrCol, r))) != kr) return false;
  // A record without a step of its own (the kernel's for a single row of an
  // operation) fits the row whatever step the table gives.
  const std::int32_t seq = cad::expCADint(rec, "SEQNO", model::NOT_SET_INT);
  if (const auto step = OperationStepOf(g.cell(1, r)); step && seq > 0 && *step != seq) return false;
  const auto tableNr = model::parseInt32(model::trimBlanks(g.cell(kNrCol, r)));
  // The raw KR is compared, not the one exchanged by type. When it equals NR, the table's start
  // surface is not consulted at all.
  return nr == krRaw || (tableNr && *tableNr == nr);
}

std::vector<int> OperationRowsOf(const model::GridModel& g, std::int32_t nop) {
  // The rows by their operation as the table reads (an empty cell continues
  // the row above), not through the scan index, which may be stale.
  std::vector<int> rows;
  // The last operation read is carried down the table, so a row with an empty first cell belongs
  // to the operation above it. A wholly blank row is left out but does not end the operation.
  std::int32_t current = 0;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const std::string op = model::trimBlanks(model::Get_OPER_only(model::trimBlanks(g.cell(1, r))));
    if (!op.empty()) current = model::Get_Signed_NOP_From_OperStr(model::GetClearFromCtrl_K_NOP(op));
    if (current == nop && !rowBlank(g, r)) rows.push_back(r);
  }
  return rows;
}

int TechnologyRowOfDimension(const TvnvxEntDim& d, const model::GridModel& g) {
  cad::ExpCADRecord rec;
  if (d.BuiltRecord.empty() || !cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), rec).empty()) return 0;
  const std::int32_t nop = model::parseInt32(model::trimBlanks(rec.value("NOP"))).value_or(model::NOT_SET_INT);
  if (nop == model::NOT_SET_INT || nop == DRAWING_OPER_NUM) return 0;
  // The first fitting row that no earlier dimension of the operation takes:
  // the same pairing as the save's.
  std::vector<int> taken;
  const TvnvxSurfs_and_DimsOperFrame* frame = dynamic_cast<const TvnvxSurfs_and_DimsOperFrame*>(d.OwnerFrame);
  const std::vector<int> rows = OperationRowsOf(g, nop);
  // Reads the taken list afresh at each call, so one search serves the earlier dimensions first
  // and then d itself.
  auto fitOf = [&](const cad::ExpCADRecord& r) {
    for (int row : rows)
      if (!model::IsGridRowCommented(g, row) && RecordFitsTechnologyRow(r, g, row) &&
          std::find(taken.begin(), taken.end(), row) == taken.end())
        return row;
    return 0;
  };
  if (frame)
    for (const auto& e : frame->Entities) {
      // Stopping at d keeps it from claiming its own row. If two equal records both fit rows 4 and
      // 5, the earlier dimension takes 4 and d gets 5.
      if (e.get() == &d) break;
      if (e->EntityClassRef != &TvnvxEntDim::ClassInfo) continue;
      cad::ExpCADRecord other;
      const auto& od = static_cast<const TvnvxEntDim&>(*e);
      if (od.BuiltRecord.empty() || !cad::readExpCADRecord(model::trimBlanks(od.BuiltRecord), other).empty()) continue;
      if (const int row = fitOf(other); row > 0) taken.push_back(row);
    }
  return fitOf(rec);
}

int SurfaceRowOf(const model::GridModel& surfaces, std::int32_t surfId) {
  for (int r = surfaces.fixedRows(); r < surfaces.rowCount(); ++r)
    if (!model::IsGridRowCommented(surfaces, r) && model::parseInt32(model::trimBlanks(surfaces.cell(1, r))) == surfId)
      return r;
  return 0;
}

}  // namespace vz::board
