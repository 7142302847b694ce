/*
 * Decides whether the exchange window may open and keeps the state behind its controls.
 * Start_CAD_Exchange picks a road by mode, fills the operation list and hands over to
 * Refresh_CADexec_Form; it returns 0 when the window can be shown and -1 when it can't. The
 * handlers work on the one TCADexecForm in cadState(), and the template choices are also stored in
 * the options table. The window counts entries from 0 but CAD_OPER_LIST from 1, so an index is
 * shifted by one on the way. Files are sent through Export_Model_To_CAD, which uses the window's
 * selection when it gets an empty name.
 */
#include "workbench/cad/cad_exchange.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_startup.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/runs_state.h"

#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

constexpr std::string_view NO_CAD_TEXT =
    "CAD-система не задана. Используйте меню:\nКонфигурация->Конфигурация CAD-системы.";
constexpr std::string_view NO_MODEL_FILES_TEXT =
    "Выходные файлы описания контура и/или размеров отсутствуют. Для генерации\n"
    "модели Детали или Технологии выполните расчет с генерацией Чертежа или \n"
    "Эскизов. В режиме размерного технологического расчета снимите запрет на \n"
    "использование координат поверхностей из таблицы \"Поверхности\" (панель\n"
    "настройки модели интеграции размерного каркаса) для формирования эскизов.";

void codedMessage(const std::string& text) { vz::os::ShowErrCodeMsg_and_LOG_2(text, true); }
int ask(const std::string& text) { return vz::os::AskQuestionDlg_and_LOG(CAD_DialogCaption, text); }

std::string option(std::int32_t index) { return vz::model::Option_Value(index); }

const TCADdef& currentDef() { return cadState().CAD_DEFS[cadState().CURRENT_CAD]; }

// Turns the window's index, counted from 0, into the list's entry, counted from 1; with nothing
// selected (-1) it gives 0, which is no entry of the list.
int selectedEntry() { return cadState().CADexec.OperIndex + 1; }

/// The 3-D rule: a main axis, and not the entry of all operations.
bool threeDPossible() {
  // The last of several items counts as the entry of all operations: with 4 items index 3 is
  // refused, while a single item at index 0 is accepted. The result is also written to
  // ModeEnabled, so calling this changes the form as well as answering.
  const int n = static_cast<int>(cadState().CADexec.OperItems.size());
  const bool ok = vz::model::Is_MainAxe_Defined() && !(n > 1 && cadState().CADexec.OperIndex == n - 1);
  cadState().CADexec.ModeEnabled[CADexec_3DMode] = ok;
  return ok;
}

/// The entry of a root CAD file when no model files exist (board road).
void openRootFileWithoutModel() {
  // The root file sits beside the project file under the same name, with the extension of the
  // current CAD program.
  const std::string root =
      fs::path(modelState().CURRENT_VORz_Files.ProjectFile).replace_extension(cadState().CAD_FILE_EXT).string();
  const bool have = os::pathExists(root);
  const std::string question =
      std::string(NO_MODEL_FILES_TEXT) +
      (have ? "\nДля открытия корневого файла проекта (Чертежа) выберите \"Да\". Имя файла:\n"
            : "\nДля создания корневого файла проекта (Чертежа) выберите \"Да\". Имя файла:\n") +
      root;
  if (ask(question) != vz::os::mrYes) return;
  // A missing file is first made from the template, and a failed copy stops the export. The
  // non-empty name makes Export_Model_To_CAD skip the window's mode and selection, which have no
  // meaning here.
  if (have || copyCadTemplate(ownCadTemplate(), root)) Export_Model_To_CAD(root);
}

}  // namespace

CadOpenSCADSeams& openSCADSeams() { return cadState().OpenSCAD_Seams; }

// Both services forward the dimension file's name unchanged, so the calculation code reaches the
// CAD readers through its hooks without calling them directly.
void Install_CAD_Exchange_Routines() {
  vz::runs::calculationServices().replaceTTRFromDIM = [](const std::string& dimFile) {
    return Replace_GTTR_From_expCAD_File(dimFile);
  };
  vz::runs::calculationServices().importTTRResults = [](const std::string& dimFile) {
    return Load_Kernel_Results_Into_GTTR(dimFile);
  };
}

void Set_CADexec_Caption_and_Image() {
  // The picture of the CAD program is never loaded; only the caption follows the selection.
  cadState().CADexec.BExportToCADCaption = "Загрузка в " + currentDef().CADBRANDNAME;
}

// Rebuilds the window's items from the operation list and returns the list's count; 0 tells the
// caller that no list could be made. The selection is dropped to -1, so a handler that wants to
// keep it must save it before the call and put it back after.
unsigned Fill_CADexec_Operations(bool fromModel) {
  cadState().CADexec.OperItems.clear();
  cadState().CADexec.OperItemEnabled.clear();
  cadState().CADexec.OperIndex = -1;
  if (!Make_CAD_Oper_List(fromModel)) return 0;
  // Item 0 of the window comes from Items[1]. The second bound keeps the loop inside the list's
  // fixed capacity.
  for (int i = 1; i <= cadState().CAD_OPER_LIST.Count && i <= CAD_OPER_LIST_Capacity; ++i) {
    cadState().CADexec.OperItems.push_back(cadState().CAD_OPER_LIST.Items[i].AliasName);
    cadState().CADexec.OperItemEnabled.push_back(true);
  }
  return static_cast<unsigned>(cadState().CAD_OPER_LIST.Count);
}

// The modes differ in what happens without model files: 1 offers to open or create the root CAD
// file, 2 only reports the lack, and -1 is the road to OpenSCAD alone. Any other mode refreshes
// the form without refilling the operations.
int Start_CAD_Exchange(int mode, int operIndex) {
  if (cadState().CURRENT_CAD == emptyCAD) {
    // The hook stays empty until the OpenSCAD export installs it, so it is tested before the call;
    // an empty hook counts as "not possible".
    const auto& check = openSCADSeams().Check_OpenSCAD_Model_Possible;
    const bool possible = check && check();
    if (!possible) {
      codedMessage(std::string(NO_CAD_TEXT));
      return -1;
    }
    codedMessage(std::string(NO_CAD_TEXT) + "\nБудет доступно только 3D-моделирование в openSCAD");
    // Replaces whatever mode the caller asked for, since without a CAD program the other roads
    // lead nowhere.
    mode = -1;
  }
  switch (mode) {
    case -1:
      if (Fill_CADexec_Operations(true) > 0) {
        const int last = vz::runs::runsState().LAST_Kernod_Calc_Number;
        if (last == 1 || last == 2) {
          // The file check must come before the window is used:
          // CADexec_RGOperationsSelectionChanged reads this flag to allow or forbid the contour
          // and 3-D modes.
          cadState().CTR_MODEL_EXISTS = Is_CTR_Model_File_Exists();
          Refresh_CADexec_Form(-1);
          return 0;
        }
        codedMessage(
            "Не сформирована модель для 3D-визуализации в системе openSCAD.\nИспользуйте расчет 2 или 3 или меню "
            "\"Визуализация моделей - openSCAD");
        return -1;
      }
      Refresh_CADexec_Form(operIndex);
      return 0;
    case 1:
      if (Fill_CADexec_Operations(true) > 0) {
        Refresh_CADexec_Form(operIndex);
        return 0;
      }
      openRootFileWithoutModel();
      // Returns -1 even when the root file was opened, because the exchange window is not needed
      // on this road.
      return -1;
    case 2:
      if (Fill_CADexec_Operations(false) > 0) {
        Refresh_CADexec_Form(operIndex);
        return 0;
      }
      codedMessage(std::string(NO_MODEL_FILES_TEXT));
      return -1;
    default:
      Refresh_CADexec_Form(operIndex);
      return 0;
  }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void Refresh_CADexec_Form(int operIndex) {
  TCADexecForm& w = cadState().CADexec;
  // Set before the branches because the test further down uses it to tell whether a CAD program is
  // configured.
  w.BExportToCAD.Enabled = cadState().CURRENT_CAD != emptyCAD;
  // Here -1 does not mean "nothing selected" but "OpenSCAD only": the file fields are emptied, the
  // template buttons hidden, the mode fixed to 3-D and the export button switched off.
  if (operIndex == -1) {
    for (auto* c : {&w.lbDWGnameState, &w.lbDWGfileInfoState, &w.lbDWTfileState}) c->Enabled = false;
    w.lbDWGname.clear();
    w.lbDWGfileInfo.clear();
    w.lbDWTfile.clear();
    w.sbDWTselect = {false, false};
    w.spDWTcopyToOper = {false, false};
    w.ModeIndex = CADexec_3DMode;
    w.RGExportMode.Enabled = false;
    w.bb3DopenSCADload.Enabled = true;
    w.BExportToCAD.Enabled = false;
    // The last of several items stands for all operations, which threeDPossible refuses too, so it
    // can't be picked on this road.
    if (w.OperItems.size() > 1) w.OperItemEnabled.back() = false;
    w.OperIndex = w.OperItems.empty() ? -1 : 0;
    return;
  }
  // Without a CAD program there is no file to describe, so the remaining fields keep their former
  // state.
  if (operIndex < -1 || !w.BExportToCAD.Enabled) return;
  // An index past the end of the items becomes -1, so OperIndex never points outside the list.
  w.OperIndex = operIndex < static_cast<int>(w.OperItems.size()) ? operIndex : -1;
  const int entry = operIndex + 1;
  const bool exists = Get_CADfile_Exists(entry);
  w.lbDWGnameState.Enabled = exists;
  w.lbDWGfileInfoState.Enabled = exists;
  w.lbDWTfileState.Enabled = w.UseProjectDWT;
  // The name is read back from the options table at each refresh, so a new template must be stored
  // there or it would vanish from the field.
  w.lbDWTfile = option(vz::model::modelState().OPT_IND_PROJECTDWTFILE);
  w.sbDWTselect = {w.UseProjectDWT, w.UseProjectDWT};
  // The pair is Enabled, then Visible: the copy button shows when the project template is in use
  // and can be pressed when a template is named. With the use switched on and a blank name it is
  // visible but disabled.
  w.spDWTcopyToOper = {!vz::model::trimBlanks(w.lbDWTfile).empty(), w.sbDWTselect.Enabled};
  const std::string file = getCADfileName(entry);
  // The leading blank is part of the field's text; CADexec_lbDWGnameDblClick trims it before
  // building a path.
  w.lbDWGname = " " + fs::path(file).filename().string();
  w.lbDWGfileInfo = GetFileDateTimeSizeStr(file) + " ";
  w.bb3DopenSCADload.Enabled = true;
}
#pragma GCC diagnostic pop

// Works out the allowed modes in three passes, where a later one overrides an earlier one: by the
// CAD file, by the contour model, by the dimension model. Modes 2 and 3 send dimensions alone and
// need an existing CAD file; mode 6 is switched off in all cases. With neither model present just
// mode 4, loading without export, is left.
void CADexec_RGOperationsSelectionChanged() {
  TCADexecForm& w = cadState().CADexec;
  const bool exists = Get_CADfile_Exists(selectedEntry());
  for (int i = 0; i < CADexec_ModeCount; ++i)
    w.ModeEnabled[i] = exists ? i <= 5 : (i == 0 || i == 1 || i == 4 || i == 5);
  // Must follow the loop, because threeDPossible overwrites the 3-D mode's flag that the loop has
  // just set.
  w.bb3DopenSCADload.Enabled = threeDPossible();
  if (!cadState().CTR_MODEL_EXISTS) {
    w.ModeEnabled[0] = w.ModeEnabled[1] = w.ModeEnabled[5] = false;
    w.bb3DopenSCADload.Enabled = false;
  }
  if (cadState().DIM_MODEL_EXISTS) {
    w.CbUseProjectDWT.Enabled = true;
  } else {
    // With an existing file and a contour model but no dimensions, modes 1 and 4 remain, and 5
    // where the 3-D rule allows it.
    w.ModeEnabled[0] = w.ModeEnabled[2] = w.ModeEnabled[3] = false;
    w.ModeEnabled[4] = true;
    w.CbUseProjectDWT.Enabled = false;
  }
}

void CADexec_RGOperationsClick() { Refresh_CADexec_Form(cadState().CADexec.OperIndex); }

void CADexec_RGExportModeClick() { cadState().CADexec.bb3DopenSCADload.Enabled = threeDPossible(); }

void CADexec_FormShow() {
  const std::string name = fs::path(modelState().CURRENT_VORz_Files.ProjectFile).stem().string();
  if (name.size() >= CADexec_LongProjectName)
    codedMessage(
        "Длина имени файла VORx-проекта превышает 45 символов.\nЭто может исказить передачу модели между "
        "CAD-системой и Новарил ТМ:\n" +
        name);
  Set_CADexec_Caption_and_Image();
  const std::string stored = option(vz::model::modelState().OPT_IND_MAXDWGBACKUP);
  const std::string def =
      vz::model::GetOptionDefValue("NOVARIL-TM", "MAXDWGBACKUP", vz::model::modelState().vnvxOPTIONS);
  // The default from the options description is passed as the fallback for the stored number, and
  // 0 as the fallback for the default itself.
  cadState().CADexec.MaxDWGbak = vz::model::GetIntFromStr(stored, vz::model::GetIntFromStr(def, 0));
}

void CADexec_CbUseProjectDWTClick(bool checked) {
  // Must be set before the refresh, which derives the state of the template controls from it. The
  // option is stored as "1" or "0", and AskUserMakeBackUpAndCopyDWT compares it with "1".
  cadState().CADexec.UseProjectDWT = checked;
  Refresh_CADexec_Form(cadState().CADexec.OperIndex);
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_USEPROJECTDWT, checked ? "1" : "0");
}

void CADexec_sbDWTselectClick() {
  if (!cadState().CADexec_TemplateDialog) return;
  const std::string file = vz::model::trimBlanks(cadState().CADexec_TemplateDialog(currentDef().CADDWTEXT));
  // An empty name means the dialog was cancelled; the former template then stays in the field and
  // in the options.
  if (file.empty()) return;
  cadState().CADexec.lbDWTfile = file;
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PROJECTDWTFILE, file);
  // No refresh follows, so the copy button is enabled by hand now that a template is named.
  cadState().CADexec.spDWTcopyToOper.Enabled = true;
}

void CADexec_spDWTcopyToOperClick() {
  const int entry = selectedEntry();
  const std::string file = getCADfileName(entry);
  // The alias serves the question's text alone, so an entry outside the list gives an empty one
  // instead of reading past the items.
  const std::string alias =
      entry >= 1 && entry <= cadState().CAD_OPER_LIST.Count ? cadState().CAD_OPER_LIST.Items[entry].AliasName : "";
  const std::string head =
      Get_CADfile_Exists(entry)
          ? "Будет проведено копирование шаблона проекта с перезаписью существующего CAD-файл проекта:\n"
          : "Будет проведено копирование шаблона проекта с созданием нового CAD-файл проекта:\n";
  if (ask(head + alias + "->" + file) == vz::os::mrYes && !file.empty())
    copyCadTemplate(option(vz::model::modelState().OPT_IND_PROJECTDWTFILE), file);
  // Fill_CADexec_Operations resets the selection, so it is saved here and restored if the rebuilt
  // list is still long enough.
  const int keep = cadState().CADexec.OperIndex;
  Fill_CADexec_Operations(true);
  cadState().CADexec.OperIndex = keep < static_cast<int>(cadState().CADexec.OperItems.size()) ? keep : -1;
}

void CADexec_lbDWTfileDblClick() {
  const std::string file = vz::model::trimBlanks(cadState().CADexec.lbDWTfile);
  // Passing the name opens the template itself: no backup is made and nothing is copied over it.
  if (ask("Будет проведена загрузка шаблона проекта в CAD-систему:\n" + file) == vz::os::mrYes)
    Export_Model_To_CAD(file);
}

void CADexec_lbDWGnameDblClick() {
  const std::string file =
      modelState().CURRENT_VORz_Files.ProjectDir + vz::model::trimBlanks(cadState().CADexec.lbDWGname);
  if (ask("Будет проведено удаление существующего CAD-файл проекта:\n" + file) != vz::os::mrYes) return;
  std::error_code ec;
  // remove returns false without an error code when the file does not exist, so a file that has
  // already gone is reported as a failure too.
  if (!fs::remove(file, ec) || ec) {
    vz::os::MessageBox_Caption_and_LOG(
        CAD_DialogCaption,
        "Не удалось удалить существующий CAD-файл проекта. Возможно он удерживается сторонним приложением:\n" + file);
    return;
  }
  const int keep = cadState().CADexec.OperIndex;
  Fill_CADexec_Operations(true);
  cadState().CADexec.OperIndex = keep < static_cast<int>(cadState().CADexec.OperItems.size()) ? keep : -1;
}

void CADexec_BExportToCADClick() { Export_Model_To_CAD(""); }

void CADexec_BClearModelClick() { vz::model::Clear_VORz_TMP_WorkFiles(); }

void CADexec_bb3DopenSCADloadClick() {
  const CadOpenSCADSeams& seams = openSCADSeams();
  // The contour sequences are reloaded before the index is checked, so this happens even when no
  // operation is selected.
  if (seams.Load_CONTOUR_SEQs_From_OPT_File) seams.Load_CONTOUR_SEQs_From_OPT_File();
  const int i = cadState().CADexec.OperIndex;
  if (i < 0 || i >= static_cast<int>(cadState().CADexec.OperItems.size())) return;
  if (seams.Export_OpenSCAD_Model_and_Open) seams.Export_OpenSCAD_Model_and_Open(i, cadState().CADexec.OperItems[i]);
  else vz::os::ShowMessage_and_LOG("{ERR} Модель OpenSCAD в этой сборке не строится.");
}

bool Prepare_CAD_Exchange_From_Main_Menu() {
  // The index 0 preselects the first entry. The caption and the hidden controls are set after a
  // successful start only, so a refused start leaves them as they were.
  if (Start_CAD_Exchange(2, 0) != 0) {
    vz::os::AppMessageBox_and_LOG("{ERR} mcad_importClick");
    return false;
  }
  cadState().CADexec.Caption = "Вызов CAD-системы " + currentDef().CADBRANDNAME + " с " + "Новарил ТМ";
  cadState().CADexec.BClearModel.Visible = false;
  cadState().CADexec.SE_maxDWGbak.Visible = false;
  cadState().CADexec.Lb_maxDWGbak.Visible = false;
  return true;
}

}  // namespace vz::cad
