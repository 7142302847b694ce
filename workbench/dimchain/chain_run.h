#pragma once
// One design dimension chain of the part drawing solved by the workbench
// itself, without the kernel: from the project copy through the chain model,
// the minimal chain and the calculation method to the result text, the chain
// sketch files and the result file that the results pane shows; and the
// main window's command "Расчет конструкторской размерной цепи" around it.

#include "workbench/dimchain/chain_model.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vz::dimchain {

/// The method asked for without the method dialog: logs the choice and takes
/// the dialog's default item, the limit-value method.
std::int32_t askCalcKindWithoutWindow();

/// 0 with the result text, else the code that stopped the run (the text empty).
std::int32_t Run_DimsChain_Calc_From_Project_File(const std::string& fileName, std::string& rezult,
                                                  std::int32_t calcKind);
/// The same run from a pair of sketch files (base + ".CTR", base + ".DIM");
/// no command starts it.
std::int32_t Run_DimsChain_Calc_From_Sketch_Files(const std::string& base, std::string& rezult, std::int32_t calcKind);
/// The run after loading: chain, method, sketch files, result text.
std::int32_t Calc_DimsChain_and_Make_Rezult_Text(const std::string& fileName, std::string& rezult,
                                                 std::int32_t calcKind);
/// The text in code page 866 and one line end; nothing when the file cannot be written.
void Write_DimsChain_Rezult_File(const std::string& fileName, const std::string& rezult);

/// " Z0=+A1-F2+C3" without the leading blank.
std::string GetDimChain();
/// One result line of a link or of the closing link.
std::string GetDimChainRezultString(const T_DimensionChain& DimChain, std::int32_t fmtSize = 4);
/// Digits of the largest surface number the drawing dimensions name (1 to 5).
std::int32_t Get_SurfNumbers_Width();

/// Starts an outside program with three parameters, waits for it and keeps
/// its output in DimsChain_External_Output; its exit status, -1 when it
/// could not be started. The parameters go to the program as they are, never
/// through a shell.
std::int32_t Exec_DimsChain_External_Program(const std::string& program, const std::string& p1, const std::string& p2,
                                             const std::string& p3);

// ---- the main window's command -------------------------------------------------------

inline constexpr std::int32_t DIMCHAIN_CALC_MODE = 7;
inline constexpr std::string_view DIMCHAIN_PROJECT_COPY = "#VORTENA.TMP";
inline constexpr std::string_view DIMCHAIN_REZULT_FILE = "VORTENA.REZ";

/// What the command needs of the calculation runs and of the technology
/// board; the main window fills it (the board steps stay empty until the
/// board exists).
struct DimChainCommandServices {
  std::function<void(std::int32_t mode)> setLastCalculation;
  /// Loads the result file into the results pane and hands it to the comparison.
  std::function<void(const std::string& rezultFile)> showRezult;
  /// Builds the board from the work folder's files; true when it was built.
  std::function<bool()> buildBoard;
  std::function<void()> showBoard;
};

/// The command: the surfaces and drawing tables into the work folder's
/// project copy, the run with the method asked of the user, the result file
/// "VORTENA.REZ" and the board. Returns the run's code.
std::int32_t acCalcDimChainExecute(const DimChainCommandServices& services);

}  // namespace vz::dimchain
