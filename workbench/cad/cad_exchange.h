#pragma once
// The road from the workbench to a CAD program: the entry that checks a CAD
// program is configured and the model files exist, and the exchange window
// "Передача модели в CAD-систему" in which the user picks a part of the
// project, an export mode and a template and sends the model. The window's
// controls are kept here as plain state and its handlers run here; the Qt
// window only shows the state and passes the user's clicks on.

#include "workbench/os/state_slot.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::cad {

struct TControlState {
  bool Enabled = true;
  bool Visible = true;
  bool operator==(const TControlState&) const = default;
};

inline constexpr int CADexec_ModeCount = 7;
inline constexpr std::array<std::string_view, CADexec_ModeCount> CADexec_ModeCaptions = {
    "КОНТУР и РАЗМЕРЫ",       "Только КОНТУР",      "Только РАЗМЕРЫ",  "Только параметры РАЗМЕРОВ",
    "Загрузить без экспорта", "Загрузить 3D-облик", "Использовать API"};
inline constexpr int CADexec_DefaultMode = 4;
inline constexpr int CADexec_3DMode = 5;
inline constexpr std::string_view CADexec_Caption = "Передача модели в CAD-систему";
inline constexpr std::size_t CADexec_LongProjectName = 45;

/// The controls of the exchange window.
struct TCADexecForm {
  std::string Caption{CADexec_Caption};
  // RGOperations: one item per operation-list entry.
  std::vector<std::string> OperItems;
  std::vector<bool> OperItemEnabled;
  int OperIndex = -1;
  // RGExportMode
  TControlState RGExportMode;
  std::array<bool, CADexec_ModeCount> ModeEnabled{true, true, true, true, true, true, true};
  int ModeIndex = CADexec_DefaultMode;
  TControlState CbUseProjectDWT;
  bool UseProjectDWT = false;
  TControlState sbDWTselect, spDWTcopyToOper;
  TControlState lbDWGnameState, lbDWGfileInfoState, lbDWTfileState;
  std::string lbDWGname, lbDWGfileInfo, lbDWTfile;
  TControlState SE_maxDWGbak, Lb_maxDWGbak;
  int MaxDWGbak = 0;
  TControlState BExportToCAD;
  std::string BExportToCADCaption = "Загрузить в CAD";
  TControlState BClearModel, bb3DopenSCADload;
  bool operator==(const TCADexecForm&) const = default;
};

/// What the OpenSCAD model of the part supplies to the window (installed by
/// the OpenSCAD export; without it no 3-D model is possible).
struct CadOpenSCADSeams {
  os::Hook<bool()> Check_OpenSCAD_Model_Possible;
  os::Hook<void()> Load_CONTOUR_SEQs_From_OPT_File;
  os::Hook<void(int index, const std::string& sketchName)> Export_OpenSCAD_Model_and_Open;

  bool operator==(const CadOpenSCADSeams&) const = default;
};
CadOpenSCADSeams& openSCADSeams();

/// The template file dialog of the window: the chosen file, empty when cancelled.
using TemplateDialog = os::Hook<std::string(const std::string& filter)>;

/// Makes the load of a computed technology read the kernel's dimension file
/// through the CAD exchange's reader (called once at start-up).
void Install_CAD_Exchange_Routines();

int Start_CAD_Exchange(int mode, int operIndex);
void Set_CADexec_Caption_and_Image();
unsigned Fill_CADexec_Operations(bool fromModel);
void Refresh_CADexec_Form(int operIndex);
std::string AskUserMakeBackUpAndCopyDWT(int exportMode, const std::string& oper);
void Export_Model_To_CAD(const std::string& fileName);

// ---- handlers of the window ----
void CADexec_FormShow();
void CADexec_RGOperationsClick();
void CADexec_RGOperationsSelectionChanged();
void CADexec_RGExportModeClick();
void CADexec_CbUseProjectDWTClick(bool checked);
void CADexec_sbDWTselectClick();
void CADexec_spDWTcopyToOperClick();
void CADexec_lbDWGnameDblClick();
void CADexec_lbDWTfileDblClick();
void CADexec_BExportToCADClick();
void CADexec_BClearModelClick();
void CADexec_bb3DopenSCADloadClick();

/// The main window's "Загрузка CAD-системы для формирования модели": true
/// when the window is to be shown (caption set, backup controls hidden).
bool Prepare_CAD_Exchange_From_Main_Menu();

}  // namespace vz::cad
