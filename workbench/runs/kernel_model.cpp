#include "workbench/runs/kernel_model.h"

#include <algorithm>

namespace vz::runs {

model::TCTRlinesArr SURFS_Model;
TMainDETALUnicSurfList MainDETALUnicSurfList;
TTKR_DimRoots TKR_DimRoots;
model::TIntArr TKR_Grid_Rows;
model::TIntArr TTR_Grid_Rows;

namespace {
const model::TCTRline* findSurf(std::int32_t surfID) {
  const int i = Find_MainDETALUnicSurf_Index(surfID);
  if (i < 0 || static_cast<std::size_t>(i) >= SURFS_Model.size()) return nullptr;
  return &SURFS_Model[static_cast<std::size_t>(i)];
}

bool isRunoutBody(std::int32_t type) {
  return type == model::SURF_HOLE || type == model::SURF_AXIS || type == model::SURF_SHAFT;
}
}  // namespace

int Find_MainDETALUnicSurf_Index(std::int32_t surfID) {
  const auto it = std::find(MainDETALUnicSurfList.begin(), MainDETALUnicSurfList.end(), surfID);
  return it == MainDETALUnicSurfList.end() ? -1 : static_cast<int>(it - MainDETALUnicSurfList.begin());
}

std::int32_t Get_Surf_Dir(std::int32_t surfID) {
  const auto* s = findSurf(surfID);
  return s ? s->coordDir : model::NOT_SET_INT;
}

std::int32_t Get_Surf_Type(std::int32_t surfID) {
  const auto* s = findSurf(surfID);
  return s ? s->sType : model::NOT_SET_INT;
}

bool Is_Axis_Surf(std::int32_t surfID) { return Get_Surf_Type(surfID) == model::SURF_AXIS; }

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
  MainDETALUnicSurfList.clear();
  TKR_DimRoots.clear();
  TKR_Grid_Rows.clear();
  TTR_Grid_Rows.clear();
  model::TKR_Dims_Model.clear();
  model::TTR_Dims_Model.clear();
}

}  // namespace vz::runs
