// The export itself: which CAD file the selected entry opens (backups and
// template copies on the way), the start-up files and the program start.

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_startup.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"

#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

// Keeps a path with blanks together as one argument on the CAD program's command line.
std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

/// The export of every entry at once: missing files made from the template,
/// then one question.
std::string askBatchExport(int entry) {
  std::string list;
  // The entry of all operations follows the single ones, so the loop covers what stands before it:
  // for entry 4 it visits items 1 to 3 and names 2 and 3 in the question.
  for (int i = 1; i < entry; ++i) {
    const TnvxOperationInfo& e = cadState().CAD_OPER_LIST.Items[i];
    // Kompas files are not made from the template here. For other programs the first failed copy
    // ends the batch with an empty name, and files already created stay.
    if (cadState().CURRENT_CAD != KompasCAD && !e.CADfileExists && !copyCadTemplate(ownCadTemplate(), e.CADfile))
      return "";
    if (i >= 2) list += "\n" + e.CADfile;
  }
  const int answer = vz::os::AskQuestionDlg_and_LOG(
      CAD_DialogCaption,
      "Будет проведена пакетная загрузка укзанных файлов в CAD-систему.\nЭто может занять время, связанное с "
      "обработкой пакета CAD-системой." +
          list);
  return answer == vz::os::mrYes ? getCADfileName(entry) : "";
}

}  // namespace

// Returns the file to open, or an empty string when the export must not go on, which
// Export_Model_To_CAD takes as a quiet stop.
std::string AskUserMakeBackUpAndCopyDWT(int exportMode, const std::string& oper) {
  const int entry = cadState().CADexec.OperIndex + 1;
  std::string file = getCADfileName(entry);
  // All operations together take their own road before Prepare_Existing_CAD_File, which deals with
  // one entry's file.
  if (oper == OPER_AllOpers) return askBatchExport(entry);
  switch (Prepare_Existing_CAD_File(entry, exportMode)) {
    case DWGisAbsent:
    case DWGisDWT: {
      std::string templ = ownCadTemplate();
      const std::string project = vz::model::Option_Value(vz::model::modelState().OPT_IND_PROJECTDWTFILE);
      // The project's template wins only when its use is switched on and a name is stored;
      // otherwise the program's own template is copied.
      if (vz::model::Option_Value(vz::model::modelState().OPT_IND_USEPROJECTDWT) == "1" && !project.empty())
        templ = project;
      return copyCadTemplate(templ, file) ? file : "";
    }
    case DWGisOriginal:
      return file;
    default:
      return "";
  }
}

void Export_Model_To_CAD(const std::string& fileName) {
  // These values hold for a file named by the caller: load without export, and no operation.
  int mode = 4;
  int oper = -1;
  std::string file = fileName;
  if (file.empty()) {
    mode = cadState().CADexec.ModeIndex;
    if (mode < 0 || mode >= CADexec_ModeCount || !cadState().CADexec.ModeEnabled[mode]) return;
    oper = cadState().CADexec.OperIndex + 1;
    if (oper >= 1 && oper <= cadState().CAD_OPER_LIST.Count) {
      // The backup limit must reach cadState() before AskUserMakeBackUpAndCopyDWT runs, since that
      // call prepares the existing file. The option keeps the number for the next showing of the
      // window.
      cadState().CAD_MAX_BACKUPS = cadState().CADexec.MaxDWGbak;
      vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_MAXDWGBACKUP,
                                  std::to_string(cadState().CADexec.MaxDWGbak));
      file = AskUserMakeBackUpAndCopyDWT(mode, cadState().CAD_OPER_LIST.Items[oper].Oper);
    } else {
      file = modelState().CURRENT_VORz_Files.ProjectFile;
    }
    if (file.empty()) return;
  }
  const TCADdef& d = cadState().CAD_DEFS[cadState().CURRENT_CAD];
  if (cadState().CURRENT_CAD != KompasCAD) {
    // The start-up files are made in order, since the LISP file takes the action string and the
    // final path; an empty result at any step ends the export before the program starts.
    if (MakeStartUpSCRfile().empty()) return;
    const std::string act = MakeACTstring(oper, mode);
    if (act.empty()) return;
    // The extension is added before cadSidePath converts the name, so the start-up file and the
    // command line carry the same full path.
    if (!fs::path(file).has_extension()) file += ".dwg";
    file = cadSidePath(file);
    if (CopyLISPstartupFile(std::string(CAD_LoadModeText), act, file).empty()) return;
  }
  std::vector<std::string> params;
  // Kompas gets the project directory alone; the others get their load key followed by the quoted
  // path of the start-up script.
  if (cadState().CURRENT_CAD == KompasCAD) {
    params.push_back(inQuotes(modelState().CURRENT_VORz_Files.ProjectDir));
  } else {
    params.push_back(d.CADLOADKEY);
    params.push_back(inQuotes(modelState().CURRENT_VORz_Files.ProjectDir + d.CADSCRIPTFILE));
  }
  // Here 0 means the program was started; for another result this method shows no message.
  if (Exec_CAD_System(file, params) == 0)
    vz::os::MessageBox_Caption_and_LOG(CAD_DialogCaption, "Выполняется загрузка CAD-системы " + d.CADBRANDNAME);
}

}  // namespace vz::cad
