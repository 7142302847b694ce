#pragma once
// The workbench driven from the command line, without windows: convert an
// old project, create a project from the template, prepare the kernel's
// input of a project, run the kernel in a calculation mode, and the board
// and document steps of later builds. The options always run in one fixed
// order, whatever their order on the command line; the first failing step
// decides the exit status and stops the rest.

#include "workbench/model/grid_model.h"
#include "workbench/model/part_records.h"
#include "workbench/os/state_slot.h"
#include "workbench/runs/calculation_run.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::shell {

// Batch result codes; the exit status is the absolute value.
inline constexpr std::int32_t BATCH_CREATE_VORZ = -10;    ///< "create-vorz" or the start project
inline constexpr std::int32_t BATCH_LOAD_PREPARE = -20;   ///< "load-prepare-tkr-ttr"
inline constexpr std::int32_t BATCH_COVERT_VORK = -30;    ///< "covert-vork"
inline constexpr std::int32_t BATCH_EXEC_KERNOD = -40;    ///< "exec-kernod-silence"
inline constexpr std::int32_t BATCH_MAKE_KTM = -50;       ///< "make-ktm-silence"
inline constexpr std::int32_t BATCH_WRITE_KTM_PNG = -60;  ///< "write-ktm-png-silence"
inline constexpr std::int32_t BATCH_WRITE_ODT_REZ = -70;  ///< "write-odt-rez-png-silence"
/// A command line refused before any step runs: an option this program does
/// not know, an option of a batch run written in a form it does not take, or
/// a parameter of a batch run that is none of its options' values (the usage
/// error of sysexits).
inline constexpr std::int32_t BATCH_COMMAND_LINE = -64;

inline constexpr std::string_view OPT_COVERT_VORK = "covert-vork";
inline constexpr std::string_view OPT_CREATE_VORZ = "create-vorz";
inline constexpr std::string_view OPT_LOAD_PREPARE = "load-prepare-tkr-ttr";
inline constexpr std::string_view OPT_EXEC_KERNOD = "exec-kernod-silence";
inline constexpr std::string_view OPT_MAKE_KTM = "make-ktm-silence";
inline constexpr std::string_view OPT_WRITE_KTM_PNG = "write-ktm-png-silence";
inline constexpr std::string_view OPT_WRITE_ODT_REZ = "write-odt-rez-png-silence";

/// The steps of other units that the batch options call. They start as the
/// real routines; tests put fakes in their place to watch the order.
struct BatchServices {
  /// Converts an old project into a new one (Convert_VORk_To_VORz_File).
  os::Hook<bool(const std::string& oldFile, const std::string& newFile)> convertVORk;
  /// Reads a project into the model and writes the kernel's input files; 0 good.
  os::Hook<int(const std::string& projectFile, bool drawingOnly)> loadAndPrepare;
  /// Runs the kernel in a mode; its exit status, -13 when it did not start.
  os::Hook<int(int mode)> execKernel;
  /// Builds the technology board from the kernel's work files; false, with
  /// the reason in words, when no board was built or its contour could not
  /// be prepared. Empty while the board is not in the build.
  os::Hook<bool(std::string& reason)> makeBoard;
  /// Writes every frame of the board as a PNG file named from the stem; the
  /// entries "alias=file"; none without a board.
  os::Hook<std::unique_ptr<std::vector<std::string>>(const std::string& stem)> writeBoardPictures;

  bool operator==(const BatchServices&) const = default;
};
/// The real routines (a fresh shell state starts with them).
BatchServices defaultBatchServices();
/// The services of the shell state.
BatchServices& batchServices();
/// Puts the real routines back (tests).
void resetBatchServices();

/// The batch-mode application object: the command line and the results of
/// the batch steps of one run.
class TMain_Application {
 public:
  /// `params` are the command-line parameters without the program name.
  explicit TMain_Application(std::vector<std::string> params, std::string exeName = "vortena-z");
  ~TMain_Application();
  TMain_Application(const TMain_Application&) = delete;
  TMain_Application& operator=(const TMain_Application&) = delete;

  std::int32_t BatchExitCode = 0;
  /// The option of the step that set BatchExitCode ("--load-prepare-tkr-ttr",
  /// …) and why it failed, in the words of its log line; empty while none failed.
  std::string BatchErrorStep;
  std::string BatchErrorReason;
  /// The other reasons the failed step gave (its error and warning lines of
  /// the log, the messages a window would have shown), each once.
  std::vector<std::string> BatchErrorDetails;
  /// The warnings of the steps that went through: the step's option and the text.
  std::vector<std::pair<std::string, std::string>> BatchWarnings;
  std::unique_ptr<std::vector<std::string>> PNGFileList;  ///< pictures of "write-ktm-png-silence"
  std::unique_ptr<vz::runs::TRezultMemo> RezultMemo;      ///< the kernel's report of this run

  /// 0: dialog mode; negative: batch mode, the failure code is in BatchExitCode.
  std::int32_t Process_Command_Line_Options();

  /// Copies the project template to the file (a new temporary name when
  /// empty) and sets the project names. An existing file is overwritten
  /// only with `mayReplace` (the batch option never replaces a project).
  bool Create_And_Load_VORz(std::string fileName, bool mayReplace = true);
  bool Batch_Convert_VORk_To_VORz(const std::string& oldFile);
  bool Batch_Load_And_Prepare_Model(const std::string& projectFile);
  bool Exec_Kernod_Silence_Mode(std::int32_t mode);
  bool Make_KTM_Silence_Mode();
  bool Write_ODT_Rezult_Silence_Mode();
  /// Writes the CAD error file of the faulty drawing and technology cells;
  /// false when it could not be written (lastServiceWriteFailure says why).
  bool Write_CAD_Error_File();
  /// The usage line and one line for every option on standard output.
  void WriteHelp() const;
  /// What WriteHelp writes.
  std::string HelpText() const;
  /// Why the command line cannot be run as given, in Russian, naming the
  /// option and what is missing or wrong; empty when it can. Checked before
  /// any step, so a refused run writes nothing. `code` gets the exit code.
  std::string Command_Line_Refusal(std::int32_t* code = nullptr) const;
  /// The line a failed batch run leaves on standard error: the step, the
  /// exit status, the reason and the log file. Empty while no step failed.
  std::string BatchErrorLine(const std::string& logFile) const;
  /// Everything a batch run leaves on standard error, line by line: one
  /// "предупреждение шага" line per warning of a step that went through,
  /// then the error line, then each further reason of the failed step on a
  /// line of its own, indented. UTF-8.
  std::vector<std::string> BatchStderrLines(const std::string& logFile) const;
  /// True when the command line holds an option that selects batch mode
  /// ("covert-vork", "load-prepare-tkr-ttr", "exec-kernod-silence",
  /// "write-ktm-png-silence", "write-odt-rez-png-silence") in any of the forms
  /// "--name", "--name=value", "-name", "-name=value": such a line never
  /// opens a window.
  bool IsBatchLine() const;

  // ---- the option look-up of a console application ----------------------------
  const std::vector<std::string>& Params() const { return m_params; }
  /// "--name", "--name=value" or "-name"; the last one given counts.
  bool HasOption(std::string_view name) const;
  /// The text after the first "=" of "--name=value", the next parameter
  /// (when it does not begin with "-") of "-name"; empty otherwise.
  std::string GetOptionValue(std::string_view name) const;

 private:
  /// True when a parameter that is no option names an existing project.
  /// The parameters that name a project: neither options nor their values.
  std::vector<std::string> projectParameters() const;
  bool namesExistingProject() const;
  /// The index of the last parameter naming the option, -1 when none; `longForm` tells which form.
  int findOption(std::string_view name, bool* longForm) const;
  /// The calculation mode an "exec-kernod-silence" value names (value − 1; 0 when it is no number).
  std::int32_t calcModeFromOption() const;
  /// Records the first failure: its code, its option, and its reason (the
  /// given one, else the last error line the step logged, else `stepLine`).
  void failStep(std::int32_t code, std::string_view option, const std::vector<std::string>& stepLog,
                std::string_view stepLine, std::string reason = {});
  /// The warnings a step that went through left (its "{ERR}"/"{WARN}" lines
  /// and the messages shown while it ran) into BatchWarnings.
  void noteWarnings(std::string_view option, const std::vector<std::string>& stepLog);
  /// Why a batch line cannot be placed parameter by parameter: a value given
  /// after a blank to an option of the "--name" form, an option of the
  /// "-name=value" form, an unknown option of either form; `strays` also a
  /// parameter that is no option's value. Empty when all are placed.
  std::string batchLineRefusal(bool strays) const;
  /// The kernel's work files the board is built from that are missing; empty when all are there.
  std::vector<std::string> missingBoardFiles() const;
  /// The surfaces table of the project for the board's contour pass, when no window holds one.
  void loadSurfaceTableForBoard();
  std::vector<std::string> m_params;
  std::string m_exeName;
  std::string m_copyError;   ///< the log line of the last failed template copy
  std::string m_boardFault;  ///< why the last board step failed, in words
  std::string m_kernelFault; ///< why the last kernel step failed, in words
  /// The texts of the messages shown (to no one: there is no window) while the steps ran.
  std::vector<std::string> m_shownTexts;
  /// The surfaces table read for the board in a run without windows.
  std::unique_ptr<vz::model::GridModel> m_surfaceTable;
};

/// True when the parameters ask for the help text ("-h" or "--help").
bool IsHelpRequest(const std::vector<std::string>& params);

/// The number of "exec-kernod-silence": as given, 1 when missing or not a
/// number; a number beyond the 32-bit range gives 0 (refused like any other
/// outside 1..5).
std::int32_t calcNumberFromText(std::string_view value);
/// True for an option of the widget library ("platform", "display", "style",
/// "geometry" …), which the windows take from the command line themselves;
/// `takesValue` tells whether the next parameter is its value.
bool IsToolkitOption(std::string_view name, bool* takesValue = nullptr);
/// A text for a terminal: valid UTF-8 stays as it is; a text in the kernel's
/// code page 866 is converted.
std::string terminalText(const std::string& text);

namespace detail {
/// One dimension record as a text of the error report: the operation,
/// the two surfaces and the nominal, with the reader's fall-back numbers
/// shown as words.
std::string Make_DIM_str(const vz::model::TDimensionAndBienItemSet& rec);
}  // namespace detail

}  // namespace vz::shell
