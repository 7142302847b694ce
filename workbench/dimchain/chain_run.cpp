/*
 * Takes a loaded dimension chain through link building, the calculation method, the sketch files
 * and the result text, and wraps that run in the main window's command. Both Run_ functions differ
 * only in the loader they call; after it they share Calc_DimsChain_and_Make_Rezult_Text. Apart
 * from the text, results and messages pass through dimchainState(), so the steps must keep their
 * order: the sketch and the text read the links that the earlier steps stored there. A code other
 * than DC_OK ends the run at once, while warnings are recorded and let it go on.
 */
#include "workbench/dimchain/chain_run.h"

#include "workbench/dimchain/assembly_layout.h"
#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/service_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/process.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace vz::dimchain {

// Needs no input and has no failing path, so a run that asks through it goes to the first case of
// runMethod.
std::int32_t askCalcKindWithoutWindow() {
  os::logLine("Выбор режима расчета размерной цепи без окна: способ предельных значений");
  return static_cast<std::int32_t>(ReverseTask_LimValues_MINMAX);
}

namespace {

// The slash is kept so that a file name can be appended directly: "work/a.prj" gives "work/". A
// name without a slash gives an empty string, which makes the appended name relative to the
// current directory.
std::string folderOf(const std::string& file) {
  const auto p = file.find_last_of('/');
  return p == std::string::npos ? std::string() : file.substr(0, p + 1);
}

// Splits the number into part and surface. Part 0 adds no prefix; part 2 with surface 15 gives the
// 2 padded to three places, a dot, and the 15 padded to width.
std::string surfaceLabel(std::int32_t s, std::int32_t width) {
  const std::int32_t part = Get_AliasID_Part(s);
  std::string label = model::LeftPad(std::to_string(Get_AliasID_Surf(s)), width);
  if (part != 0) label = model::LeftPad(std::to_string(part), 3) + "." + label;
  return label;
}

// The probability method takes two settings, read at the moment of the call. Both direct-task
// methods get DC_NOT_SET_INT twice, so neither argument carries a choice from here.
std::int32_t runMethod(std::int32_t kind) {
  switch (kind) {
    case ReverseTask_LimValues_MINMAX:
      return DimChainCalc_ReverseTask_LimValues_MINMAX();
    case ReverseTask_MidValues_MINMAX:
      return DimChainCalc_ReverseTask_MidValues_MINMAX();
    case ReverseTask_DeviationValuesMINMAX:
      return DimChainCalc_ReverseTask_DeviationValuesMINMAX();
    case ReverseTask_DeviationValuesprobability:
      return DimChainCalc_ReverseTask_DeviationValuesprobability(DimChain_LaplasRisk(), DimChain_LambdaType());
    case DirectTask_MINMAX_Tolerance_EQ:
      return DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(DC_NOT_SET_INT, DC_NOT_SET_INT);
    case DirectTask_MINMAX_Qualitet_EQ:
      return DimChainCalc_DirectTask_MINMAX_Qualitet_EQ(DC_NOT_SET_INT, DC_NOT_SET_INT);
    default:
      return DC_OK;  // no method: the closing link stays as loaded
  }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string rezultText(std::int32_t width) {
  // Reads the model as the method left it, so it must run last. The closing link comes first, then
  // the links in path order.
  const auto& m = dimchainState().DimsChain_Model;
  std::string text = " Набор данных из системы \"VORTENA-Новарил ТМ\". " + get_DIMCHAIN_CALC_NAME() + "\n";
  text += " Z-замыкающее звено, A-обычное, F-фиксированное, C-компенсирующее\n";
  text += " " + GetDimChain() + "\n";
  text += GetDimChainRezultString(m.zam, width);
  for (const auto& link : m.chain) text += "\n" + GetDimChainRezultString(link, width);
  // The last recorded message closes the text of a successful run too; this is how a warning that
  // did not stop the run can reach the reader.
  return text + "\n" + TErr::getLAST_ERR_MSG(false);
}
#pragma GCC diagnostic pop

}  // namespace

// The text is cleared before loading, so a failed load cannot hand back the result of an earlier
// run. The file name is also passed on because its folder receives the sketch files.
std::int32_t Run_DimsChain_Calc_From_Project_File(const std::string& fileName, std::string& rezult,
                                                  std::int32_t calcKind) {
  model::Restore_Program_FormatSettings();
  rezult.clear();
  const std::int32_t code = Load_DimsChain_From_Project_File(fileName);
  if (code != DC_OK) return code;
  return Calc_DimsChain_and_Make_Rezult_Text(fileName, rezult, calcKind);
}

// The base is a path without extension; with "d/x" the run writes its own sketch pair into "d/".
std::int32_t Run_DimsChain_Calc_From_Sketch_Files(const std::string& base, std::string& rezult, std::int32_t calcKind) {
  model::Restore_Program_FormatSettings();
  rezult.clear();
  const std::int32_t code = Load_DimsChain_From_Sketch_Files(base);
  if (code != DC_OK) return code;
  return Calc_DimsChain_and_Make_Rezult_Text(base, rezult, calcKind);
}

// Expects minPath, dims and the closing link in the model. On failure rezult is left as it was, so
// the callers clear it beforehand.
std::int32_t Calc_DimsChain_and_Make_Rezult_Text(const std::string& fileName, std::string& rezult,
                                                 std::int32_t calcKind) {
  auto& m = dimchainState().DimsChain_Model;
  std::int32_t code = Make_DimsChain_From_MinPath(m.minPath);
  if (code != DC_OK) return code;
  // An empty path has already failed above, so front and back exist here. The values compared are
  // drawing positions: a path ending at 0 after starting at 1000 records the warning, and the
  // calculation still goes on.
  if (!m.pathCoords.empty() && m.pathCoords.back() < m.pathCoords.front())
    dimchainState().DimsChain_Err.SetLastError(warnDimCnainZAM_NRcoord_bigger_KRcoord,
                                               {m.minPath.front(), m.minPath.back()});
  if (calcKind == NeedUserAskAbout_DimCalc) {
    const auto& ask = dimchainState().DimsChain_Ask_CalcKind;
    // With no asker installed the kind becomes 0 and runMethod decides what that selects.
    calcKind = ask ? ask() : 0;
  }
  code = runMethod(calcKind);
  if (code != DC_OK) return code;
  // Checked after the method so that it judges the closing link as the method left it. The finding
  // is a warning and does not change the returned code.
  if (const std::int32_t w = Check_ZamChain_ZeroNom_SurfTypes(); w != DC_OK)
    dimchainState().DimsChain_Err.SetLastError(w, {m.zam.NR, m.zam.KR});
  // The names are fixed, so runs in one folder replace each other's sketch. The text is made after
  // both writes succeed, hence a failed write returns without one.
  const std::string dir = folderOf(fileName);
  code = Write_DimsChain_CTR_and_DIM_Files(dir + "VORTENA.CTR", dir + "VORTENA.DIM");
  if (code != DC_OK) return code;
  rezult = rezultText(Get_SurfNumbers_Width());
  return DC_OK;
}

// Text stays UTF-8 until this point. The line feed is the same byte in code page 866, so it can
// follow the conversion.
void Write_DimsChain_Rezult_File(const std::string& fileName, const std::string& rezult) {
  // Written beside and renamed into place: a failed write leaves the last result whole.
  model::writeContourFileWhole(fileName, os::utf8ToCp866(rezult) + "\n");
}

// Only the sign of a coefficient shows, not its size: A1 with 1 and A2 with -1 give "Z0=+A1-A2"
// for a closing link named Z0. A coefficient of 0 prints as a minus.
std::string GetDimChain() {
  const auto& m = dimchainState().DimsChain_Model;
  std::string s = m.zam.name + "=";
  for (const auto& link : m.chain) s += (link.coef > 0 ? "+" : "-") + link.name;
  return s;
}

// ES is printed as BO and EI as HO. The tag has no fixed width and stands last, so its length
// cannot shift the columns before it.
std::string GetDimChainRezultString(const T_DimensionChain& DimChain, std::int32_t fmtSize) {
  return model::LeftPad(DimChain.name, 4) + " " + "HOM= " + model::FloatToFixedStr(DimChain.nom, 10, 3) +
         " BO= " + model::FloatToFixedStr(DimChain.ES, 7, 3, true) +
         " HO= " + model::FloatToFixedStr(DimChain.EI, 7, 3, true) + "    (" + surfaceLabel(DimChain.NR, fmtSize) +
         " -" + surfaceLabel(DimChain.KR, fmtSize) + ")" + " TAG:" + DimChain.tag;
}

std::int32_t Get_SurfNumbers_Width() {
  // Starts below the usual numbers, so a model without dimensions gives width 1. Surfaces 7 and
  // 120 give 3; anything from 10000 up gives 5.
  std::int32_t largest = -std::numeric_limits<std::int32_t>::max();
  for (const auto& d : dimchainState().DimsChain_Model.dims) largest = std::max({largest, d.NR, d.KR});
  if (largest < 10) return 1;
  if (largest < 100) return 2;
  if (largest < 1000) return 3;
  if (largest < 10000) return 4;
  return 5;
}

std::int32_t Exec_DimsChain_External_Program(const std::string& program, const std::string& p1, const std::string& p2,
                                             const std::string& p3) {
  os::RunOptions options;
  options.captureOutput = true;
  options.stderrToOutput = true;
  const os::ProcessResult r = os::runProcess(program, {p1, p2, p3}, options);
  // Stored before the start is checked, so a failed start also replaces the output of the previous
  // program.
  dimchainState().DimsChain_External_Output = r.output;
  if (!r.started) {
    os::logLine("{ERR}" + r.error + ": " + program);
    return -1;
  }
  return r.exitStatus;
}

std::int32_t acCalcDimChainExecute(const DimChainCommandServices& services) {
  model::Restore_Program_FormatSettings();
  if (services.setLastCalculation) services.setLastCalculation(DIMCHAIN_CALC_MODE);
  const std::string work = model::modelState().CURRENT_VORz_Files.WorkDir;
  std::error_code ec;
  // The error_code form does not throw, and an existing folder is no error. What decides whether
  // the command goes on is the write of the project copy below.
  std::filesystem::create_directories(work, ec);
  const std::string copy = work + std::string(DIMCHAIN_PROJECT_COPY);
  const std::string report = work + std::string(DIMCHAIN_REZULT_FILE);
  std::string text;
  // Only a negative code counts as failure here; otherwise the run's own code replaces it.
  std::int32_t code = model::Write_SURF_and_TKR_Grids_To_VORz_File(copy);
  if (code < 0) os::logLine("{ERR}Копия проекта для расчета размерной цепи не записана: " + copy);
  else code = Run_DimsChain_Calc_From_Project_File(copy, text, NeedUserAskAbout_DimCalc);
  if (code != DC_OK) {
    // The routine's name is for the log; the user reads what failed in words.
    const std::string said = TErr::getLAST_ERR_MSG(false);
    os::logLine("!!!Tfrm_vorMain.acCalcDimChainExecute: " + said);
    os::ShowMessage_and_LOG("Расчет конструкторской размерной цепи не выполнен.\n" + said);
  }
  // After a failure text is still empty, so the result file then holds just the project line. It
  // is written and shown in that case too, instead of leaving an earlier chain's numbers on view.
  text = "  файл проекта: " + model::modelState().CURRENT_VORz_Files.ProjectFile + "\n" + text;
  Write_DimsChain_Rezult_File(report, text);
  if (services.showRezult) services.showRezult(report);
  // A failed run leaves the sketch files of an earlier one in the work
  // folder: a board built from them would show a chain this run did not find.
  if (code == DC_OK && services.buildBoard && services.buildBoard() && services.showBoard) services.showBoard();
  return code;
}

}  // namespace vz::dimchain
