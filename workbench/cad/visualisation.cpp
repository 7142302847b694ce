/*
 * Shows the kernel's results after a calculation and can improve the contour's proportions with an
 * external program. After_Kernod_Calc_Visualization remakes the contour sequences and picks a road
 * by mode; each road builds the board, through an installed hook or a plain load of the contour
 * file, and opens the views its option switches ask for. The kernel's contour file is shared
 * state: the outline road may replace it with the board's file, and the GeomScale road replaces it
 * with the program's result.
 */
#include "workbench/cad/visualisation.h"

#include "workbench/cad/cad_state.h"
#include "workbench/cad/contour_axis.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/cad/openscad_export.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/contour_passes.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/process.h"

#include <filesystem>

namespace vz::cad {

using namespace vz::model;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGeomScaleQuestion = "msgDoYouWantLoad_\"Vortena_GeomScale\"";
constexpr std::string_view kGeomScaleError = "ERROR Kernod_Vizualization_Vortena_GeomScale";

enum CalcMode : std::int32_t { calcDimensions = 0, calcOutline = 1, calcSketches = 2 };

// An option is on for the exact text 1; other text, empty included, is off.
bool switchOn(std::int32_t index) { return Option_Value(index) == "1"; }

void showError(const std::string& text) { os::ShowErrCodeMsg_and_LOG(text, true); }

// Compares the files themselves and not the path texts. An error such as a missing file gives
// false, so the caller goes on to copy and reports the failure there.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// The board's steps, or what stands in for them while no board is installed.
bool buildBoard(bool preprocessed, bool with3D) {
  auto& b = visualisationBoard();
  // An installed hook takes over the whole step. Without one the contour file is loaded directly
  // and preprocessed has no effect.
  if (b.Make_KTM_From_Kernel_WorkFiles) return b.Make_KTM_From_Kernel_WorkFiles(preprocessed, with3D);
  return Load_CTR_Contours_Model(modelState().KERNEL_WORK_FILES[kwfCTR], modelState().CONTOUR_SEQ_Texts,
                                 CTR_FILTER_REAL_ONLY, with3D) != CTR_MODEL_LOAD_ERROR;
}

std::string boardContourFile() {
  auto& b = visualisationBoard();
  return b.KTM_ContourFileName ? b.KTM_ContourFileName() : modelState().KERNEL_WORK_FILES[kwfCTR];
}

void showBoard() {
  if (auto& show = visualisationBoard().Show_KTM_Form) show();
}

void outlineVisualisation() {
  const bool coords = switchOn(modelState().OPT_IND_GS_USESURFCOORDS);
  const std::string& ctr = modelState().KERNEL_WORK_FILES[kwfCTR];
  // False means no rotation body to show: the board is still built, but without 3D, and the
  // OpenSCAD export is skipped. With coordinates in use, a missing or flat main axis leads there;
  // a flat one is reported as an error when a main axis was defined.
  bool body = true;
  if (coords) {
    const std::int32_t axis = Load_MainAxe_From_CTR_File(ctr);
    if (axis == MAIN_AXE_NOT_FOUND) {
      body = false;
      showError("{ERR} BAD ROTATE or FLAT DETAIL CTR-Model !!!");
    } else if (axis == MAIN_AXE_FLAT) {
      body = false;
      if (Is_MainAxe_Defined()) showError("{ERR} BAD ROTATE DETAIL_3D_openSCAD_Model !!!");
    }
  } else if (PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(ctr, ctr)) {
    os::ShowMessage_and_LOG("Kernod_Vizualization_Vortena_GeomScale();// Графическая Визуализация Vortena_GeomScale");
  } else {
    showError("{ERR} PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY: " + ctr);
    return;
  }
  if (!buildBoard(coords, body)) {
    showError("{ERR} BAD DETAIL-KTM Error!!!");
    return;
  }
  if (coords) {
    // The kernel's file takes the linked coordinates the board used.
    const std::string used = boardContourFile();
    // When the board worked on the kernel's file itself there is nothing to copy.
    if (!sameFile(used, ctr) && !copyFileOver(used, ctr)) {
      showError("{ERR} CopyFile(LAST_KTM_PREPROC_file_CTRxy): " + used);
      return;
    }
  }
  if (body && switchOn(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC))
    Export_OpenSCAD_Model_and_Open(0, OpenSCAD_DrawingSketch);
  if (switchOn(modelState().OPT_IND_KTM_SHOWAFTERCALC)) showBoard();
}

void sketchesVisualisation() {
  if (!buildBoard(switchOn(modelState().OPT_IND_GS_USESURFCOORDS), true)) showError("{ERR} BAD TECH-KTM Error!!!");
  // The sequences are read when OpenSCAD is switched on, and a failed read ends the road before
  // the board is shown.
  if (switchOn(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC) && !Load_CONTOUR_SEQs_From_OPT_File()) {
    showError("{ERR} FileOPT Open Error: " + modelState().KERNEL_WORK_FILES[kwfOPT]);
    return;
  }
  if (switchOn(modelState().OPT_IND_KTM_SHOWAFTERCALC)) showBoard();
}

// Nobody answering must not start the program over the kernel's contour:
// a question that closes itself answers Cancel.
bool askGeomScale() {
  const int previous = os::Get_DefaultDialogResult();
  os::Set_DefaultDialogResult(os::mrCancel);
  const int r = os::AskYesCancelMsg_PopUp(kGeomScaleQuestion, os::DEFAULT_PopUpSeconds);
  // The default result is a shared setting, so the earlier one is put back for later questions.
  os::Set_DefaultDialogResult(previous);
  return r == os::mrYes;
}

}  // namespace

TVisualisationBoard& visualisationBoard() { return cadState().Visualisation_Board; }

void After_Kernod_Calc_Visualization(std::int32_t mode) {
  // Done before the switch because the plain load in buildBoard is given these texts. An unknown
  // mode stops after this step.
  modelState().CONTOUR_SEQ_Texts = Remake_CONTOUR_SEQs_List();
  switch (mode) {
    case calcDimensions:
      // Both switches are tested before the build, so nothing is loaded when either is off. The
      // first argument can be plain true, as the coordinates switch is known to be on by then.
      if (switchOn(modelState().OPT_IND_KTM_CALC0_DRAW) && switchOn(modelState().OPT_IND_GS_USESURFCOORDS) &&
          buildBoard(true, false))
        showBoard();
      break;
    case calcOutline:
      outlineVisualisation();
      break;
    case calcSketches:
      sketchesVisualisation();
      break;
    default:
      break;
  }
}

// Returns the path of the result, or an empty string after logging why the run failed. The suffix
// is added to the full name, so part.ctr gives part.ctr.CTR and the input keeps its own name.
std::string Run_GeomScale_Program(const std::string& contourFile) {
  const std::string program = modelState().CURRENT_VORz_Files.ProgramDir + GeomScale_ProgramName;
  std::string result = contourFile + ".CTR";
  std::error_code ec;
  if (!fs::is_regular_file(program, ec)) {
    os::ShowMessage_and_LOG("{WARN} Внешняя программа улучшения пропорций контура не установлена: " + program +
                            "\nКонтур детали оставлен без изменений.");
    return {};
  }
  // A result left by an earlier run must never pass for this run's.
  fs::remove(result, ec);
  // Removing a file that does not exist sets no error, so a first run passes; the run stops when
  // the old result is still there.
  if (ec && fs::exists(result)) {
    os::ShowMessage_and_LOG(std::string(kGeomScaleError) + ": не удаляется прежний результат " + result);
    return {};
  }
  // Waiting for the exit is needed because the status is read next and the caller then copies the
  // finished result.
  auto p = os::Exec_ProcessUTF8_With_Args(program, {contourFile, "--SHOW"}, os::poWaitOnExit, os::swoHIDE);
  if (!p) {
    os::ShowMessage_and_LOG(std::string(kGeomScaleError) + ": программа не запускается: " + program);
    return {};
  }
  const int status = p->ExitStatus();
  if (status != 0) {
    os::ShowMessage_and_LOG(std::string(kGeomScaleError) + ": программа завершилась с кодом " + std::to_string(status));
    return {};
  }
  return result;
}

void Kernod_Vizualization_Vortena_GeomScale() {
  if (!askGeomScale()) return;
  const std::string& ctr = modelState().KERNEL_WORK_FILES[kwfCTR];
  const std::string result = Run_GeomScale_Program(ctr);
  if (result.empty()) return;
  // The kernel's contour is replaced last, so a declined question or a failed run leaves it as it
  // was.
  if (!copyFileOver(result, ctr)) os::ShowMessage_and_LOG(kGeomScaleError);
}

// A negative return from the GSURF step ends the work before the user is asked anything.
void Improve_Contour_Proportions() {
  if (Make_CTR_File_via_GSURF(modelState().KERNEL_WORK_FILES[kwfCTR]) < 0) return;
  Kernod_Vizualization_Vortena_GeomScale();
}

}  // namespace vz::cad
