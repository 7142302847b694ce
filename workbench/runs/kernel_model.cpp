#include "workbench/runs/kernel_model.h"

#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/runs_state.h"

namespace vz::runs {

namespace {
// The pointer leads into MainDETALUnicSurfList itself, so it must not be kept across a change or
// clearing of that list.
const model::TCTRline* findSurf(std::int32_t surfID) {
  const auto i = model::Find_MainDETALUnicSurf_Index(surfID);
  const model::TCTRlinesArr& surfs = model::modelState().MainDETALUnicSurfList;
  if (!model::inRange(surfs, i)) return nullptr;
  return &model::at(surfs, i);
}

bool isRunoutBody(std::int32_t type) {
  return type == model::SURF_HOLE || type == model::SURF_AXIS || type == model::SURF_SHAFT;
}
}  // namespace

bool Is_Axis_Surf(std::int32_t surfID) { return model::Get_Surf_Type(surfID) == model::SURF_AXIS; }

std::string Get_MainDETALUnicSurfList_SurfLiteralType(std::int32_t surfID) {
  const auto* s = findSurf(surfID);
  return s ? model::GetSURFliteralType(s->sType) : "???";
}

std::string Get_MainDETALUnicSurfList_BienLiteralType(std::int32_t surfNR, std::int32_t surfKR) {
  const auto* a = findSurf(surfNR);
  const auto* b = findSurf(surfKR);
  if (!a || !b) return "???";
  // A hole with a shaft gives "РБ"; one surface of another type is enough for "ТБ".
  return isRunoutBody(a->sType) && isRunoutBody(b->sType) ? "РБ" : "ТБ";
}

void Clear_Kernod_Model() {
  runsState().SURFS_Model.clear();
  model::modelState().MainDETALUnicSurfList.clear();
  runsState().TKR_DimRoots.clear();
  model::modelState().TKR_Grid_Rows.clear();
  model::modelState().TTR_Grid_Rows.clear();
  model::modelState().TKR_Dims_Model.clear();
  model::modelState().TTR_Dims_Model.clear();
}

}  // namespace vz::runs
