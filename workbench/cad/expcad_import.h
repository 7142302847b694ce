#pragma once
// The import window of the exchange file "VORTENA.expCAD" ("Загрузка
// технологии из CAD-системы"): the operations found in the file and the
// parameter groups as check groups, and the actions that bring the chosen
// operations (or only chosen parameters of their dimensions) into the
// technology table. The check groups are plain state; the Qt window shows them.

#include "workbench/model/grid_model.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/state_slot.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::cad {

inline constexpr std::string_view EXPCAD_AllOpersItem = "Все операции";
inline constexpr std::string_view EXPCAD_ImportCaption = "Загрузка технологии из CAD-системы";
inline constexpr std::string_view EXPCAD_ParamsHint = "ОЧЕРЕДНОСТЬ ВАЖНА";

/// The parameter groups: caption and technology columns.
struct TDimParamGroup {
  std::string_view Caption;
  std::array<int, 6> Columns;
  int Count;
};
inline constexpr std::array<TDimParamGroup, 6> EXPCAD_ParamGroups = {{
    {"Все параметры", {6, 7, 8, 9, 10, 11}, 6},
    {"Номинал размера", {6}, 1},
    {"Верхнее и нижнее отклонения", {7, 8}, 2},
    {"Расчетный квалитет", {9}, 1},
    {"Минимальный припуск", {10}, 1},
    {"Метрика размера", {11}, 1},
}};

struct TexpCADImportForm {
  model::TCheckGroupItems Opers;   ///< item 0 "Все операции", then the operations
  model::TCheckGroupItems Params;  ///< the parameter groups
  std::string FileName;
  model::GridModel* Grid = nullptr;
  bool operator==(const TexpCADImportForm&) const = default;
};

/// Shows the window modally; the modal result (6 "Загрузить"). Installed by
/// the Qt window; without it the window answers 2 (closed).
using ImportWindowShow = os::Hook<int()>;

/// The start state of the window: the parameter groups, only the "all
/// operations" item.
TexpCADImportForm freshExpCadImportForm();

int Fill_expCAD_Opers_CheckGroup(TexpCADImportForm& w, model::GridModel* grid, const std::string& file);
std::vector<std::string> Get_expCAD_Opers_List(TexpCADImportForm& w, model::GridModel* grid, const std::string& file);
void expCAD_FormShow(TexpCADImportForm& w);
void cgLoad_expCAD_ItemsClick(model::TCheckGroupItems& group, int item);
std::vector<std::string> Get_Ticked_expCAD_Opers(TexpCADImportForm& w);
std::vector<int> Get_DimParam_Columns(int item);
std::vector<int> Get_Ticked_DimParam_Columns(const TexpCADImportForm& w);

void Load_expCADfile_And_Replace_Opers_in_GTTR_via_OperNamesList(TexpCADImportForm& w,
                                                                 const std::vector<std::string>& names);
void After_Kernod_Load_expCADfile_DimParams_And_Rewrite_Opers_in_GTTR_via_OperNameList(
    TexpCADImportForm& w, const std::vector<std::string>& names, const std::vector<int>& columns);
void Apply_expCAD_Opers_To_GTTR(TexpCADImportForm& w, const std::vector<std::string>& names);
void Remove_Opers_From_expCAD_File(TexpCADImportForm& w, const std::vector<std::string>& names);

// ---- the actions (exchange file: "VORTENA.expCAD" in the work folder) ----
void acImport_AllDimsVia_expCADfile_and_OperSelectDialog_to_GTTR_Execute();
void acLoad_DimParamsVia_expCADfile_and_OperSelectDialog_Execute();
void acLoad_DimMetrixFrom_expCADfile_to_Grid_Execute();
void acLoad_AllDims_DirectFrom_expCADfile_to_GTTR_Execute();
void acLoad_AllDims_Via_OperList_To_Grid_Execute();
void ac_HARDload_from_expCAD_to_TKRExecute();
void ac_HARDload_from_expCAD_to_TTRExecute();
void acLoad_AllDims_DirectFrom_kernodDIMfile_to_GTTR_Execute();

}  // namespace vz::cad
