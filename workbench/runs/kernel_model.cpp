#include "workbench/runs/kernel_model.h"

namespace vz::runs {

model::TCTRlinesArr SURFS_Model;
TTKR_DimRoots TKR_DimRoots;

namespace {
const model::TCTRline* findSurf(std::int32_t surfID) {
  const auto i = model::Find_MainDETALUnicSurf_Index(surfID);
  if (i < 0 || static_cast<std::size_t>(i) >= model::MainDETALUnicSurfList.size()) return nullptr;
  return &model::MainDETALUnicSurfList[static_cast<std::size_t>(i)];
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
  return isRunoutBody(a->sType) && isRunoutBody(b->sType) ? "РБ" : "ТБ";
}

void Clear_Kernod_Model() {
  SURFS_Model.clear();
  model::MainDETALUnicSurfList.clear();
  TKR_DimRoots.clear();
  model::TKR_Grid_Rows.clear();
  model::TTR_Grid_Rows.clear();
  model::TKR_Dims_Model.clear();
  model::TTR_Dims_Model.clear();
}

}  // namespace vz::runs
