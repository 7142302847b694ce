#pragma once
// The calculation-mode window without its widgets: which parameters the
// next project calculation ignores (nominal values, deviations, minimal
// allowances, grades) for which operations of the technology, with a
// replacement minimal allowance and grade per operation. Confirming writes
// the options ERROROFF, CALCMODEOPERS and CALCMODEINFO and the technology
// rows' marks; cancelling changes neither. The per-operation values are kept
// in the project file (section "SG.CALCMODE", key "Z-IT").

#include "workbench/model/grid_model.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vz::runs {

inline constexpr const char* CALCMODE_SECTION = "SG.CALCMODE";
inline constexpr const char* CALCMODE_KEY = "Z-IT";
/// A project name that never exists: the grid is rebuilt from the window alone.
inline constexpr const char* CALCMODE_NO_FILE = "*";
inline constexpr std::int32_t CALCMODE_NOM = 1, CALCMODE_TOL = 2, CALCMODE_ZMIN = 4, CALCMODE_IT = 8;
inline constexpr vz::model::TColor CALCMODE_EDITABLE_TITLE = 0xC0DCC0;
inline constexpr vz::model::TColor CALCMODE_TICKED_ROW = 0xFFFFFF;
inline constexpr vz::model::TColor CALCMODE_UNTICKED_ROW = 0xC0C0C0;

class Tfrm_calcmodeselect {
 public:
  Tfrm_calcmodeselect();

  // Controls.
  bool cbNomFree = true, cbTolFree = false, cbZminFree = false, cbITfree = false, cbErrorOff = false;
  vz::model::TCheckGroupItems cgSelectOpers;
  vz::model::GridModel sgSelectOpers{"sgSelectOpers", 3, 1, 1, 1};
  /// Read-only state of the two value columns (object 0: "Zmin", 1: "Квалитет") and of the grid.
  bool ColumnReadOnly[2] = {true, true};
  vz::model::TColor ColumnTitleColor[2] = {vz::model::clBtnFace, vz::model::clBtnFace};
  bool GridEnabled = false;

  /// Runs the window: `showModal` shows it and returns the modal result.
  void Execute_calcmodeselect(const std::function<int(Tfrm_calcmodeselect&)>& showModal);
  void Reset_calcmodeselect_ForProject(const std::string& projectFile);
  bool Save_calcmodeselect_Grid_To_Project(const std::filesystem::path& projectFile) const;
  /// The same into a project file object, saved with the project.
  void Save_calcmodeselect_Grid_To_Ini(vz::os::IniFile& ini) const;
  /// The allowance and the grade the window gives an operation, as typed
  /// (UTF-8: the technology file's writer converts each line once).
  std::string Get_ZminFree_calcmodeselect(const std::string& sOper) const;
  std::string Get_ITfree_calcmodeselect(const std::string& sOper) const;
  bool Load_calcmodeselect_OpersGrid(const std::filesystem::path& file);
  void Set_calcmodeselect_AllChecks(bool value);

  void FormShow();
  void FormClose();
  /// tag 0: cbZminFree, 1: cbITfree.
  void cbZmin_or_IT_FreeClick(int tag);
  /// Background of a data row: white when its operation is ticked, silver otherwise.
  vz::model::TColor SG_PrepareCanvas(int row) const;
  /// Edit masks: "9.99" in the Zmin column, "99" in the grade column.
  static std::string sgSelectOpersGetEditMask(int col);

  const std::string& CalcModeInfo() const { return m_calcModeInfo; }
  const std::string& CalcModeOpers() const { return m_calcModeOpers; }

 private:
  bool m_reloadOpers = false;
  std::string m_projectFileName;
  std::string m_calcModeInfo;
  std::string m_calcModeOpers;
};

/// The one window of the run.
Tfrm_calcmodeselect& frm_calcmodeselect();

}  // namespace vz::runs
