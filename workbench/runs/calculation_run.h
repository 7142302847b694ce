#pragma once
// One calculation is one run of the kernel program "kernodLIN.exe" as a
// separate process on the input files the workbench prepares in the
// project's work directory. This unit starts the kernel (always with an
// argument vector, never through a shell), turns its exit status into a
// message, takes its report and its error file back, and writes the small
// CAD error file of the work directory that a CAD program reads to mark
// the faulty dimension.
//
// The report is kept as plain text lines here (TRezultMemo); the coloured
// results pane of the main window shows the same lines.

#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/os/state_slot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::runs {

inline constexpr std::string_view KERNEL_EXE_NAME = "kernodLIN.exe";
inline constexpr int KERNOD_NOT_STARTED = -13;  ///< SILENCE_EXEC_KERNOD: the process did not start
inline constexpr int KERNOD_EXECUTE_FAILED = -65535;
/// The marker that starts a text GET_EXEC_ERRMSG(-1, ...) built from a message.
inline constexpr char EXEC_MSG_MARK = '\xFF';

// ---- the report ------------------------------------------------------------------

/// The kernel's report as text lines (UTF-8), the plain holder of the
/// results pane.
struct TRezultMemo {
  std::vector<std::string> Lines;
  bool Visible = true;
  void Clear() { Lines.clear(); }
  std::string Text() const;  ///< the lines, each ended by a line feed
};

/// Code of a report line's keyword at character position 1 or 2 ("W" 100,
/// "G" 1001, "E" 1002, "K" 1003, "R" 1004, "T" 1005, character 26 -10026,
/// "@" -10064, "$" -20064, "~" -10000); -1 when none. `rest` is the text
/// behind the key, trimmed.
int Get_RezKeyWord_Code(std::string_view line, std::string* rest = nullptr);

/// Loads the report (code page 866) into the memo: trailing blanks and
/// control characters go, the block end "~" and the font-size lines "@n",
/// "$n" are not shown, and the last line gets the product line appended.
/// 0 when loaded, -1 when the file cannot be opened (the memo is then left
/// as it was). With keepVisible 0 the memo is hidden while it fills.
int Load_REZ_File_To_RichMemo(TRezultMemo& memo, const std::string& reportFile, int keepVisible);

// ---- the kernel's error file and the CAD error file -----------------------------------

/// LAST_Kernod_Error back to its reset state: texts empty, class 0, table 1,
/// row 1, column 1.
void Clear_LAST_Kernod_Error();
/// Reads "VORTENA.ERR": -1 when the file is missing, 0 when it holds no
/// machine record, 1 when LAST_Kernod_Error was filled (message, code, and
/// the table cell the kernel's record and item numbers map to).
int Read_VORTENA_ERR_File(const std::string& file);

/// The message with which the kernel stopped, as its error file holds it
/// before the machine record (UTF-8, its lines joined by line feeds); empty
/// when the file is missing or names no stopping message.
std::string Get_Kernel_Stop_Message(const std::string& file);

/// The table column of an item of a kernel table record (0 outside 0..15).
int kernelItemToColumn(int table, int item);

/// The three lines of the CAD error file, each in code page 1251.
namespace detail {
std::string get_CAD_FILE_str(std::string_view CAD_fname);
std::string get_CAD_ID_str(std::string_view CAD_ID);
/// "ERR-MSG=" + the text on one line: every line break (CR LF, CR, LF)
/// turned into one blank.
std::string get_ERR_MSG_str(std::string_view ERR_MSG);
}  // namespace detail

/// Writes the CAD error file: its three lines for one dimension (CAD file,
/// CAD identifier, message), whatever the message holds; false when it
/// cannot be written (the service-file routine has reported it).
bool Write_CAD_Err_Record(const std::string& fileName, std::string_view cadFile, std::string_view cadId,
                          std::string_view message);
/// Writes the CAD error file from LAST_Kernod_Error; false when it cannot
/// be created (the service-file routine has reported it).
bool Write_CAD_Err_File(const std::string& fileName);
/// Writes the CAD error file of the open project (CADErrFile of the
/// project's names, the name the work-directory clean-up removes too);
/// false when it could not be written (lastServiceWriteFailure says why).
bool postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File(const std::string& errText);

// ---- running the kernel -------------------------------------------------------------

/// The arguments of a kernel run for the mode: the work directory without
/// one trailing "/", the report path, and "/INFO" for mode -1.
std::vector<std::string> kernelArguments(int mode);
/// The kernel program: the program directory + "kernodLIN.exe".
std::string kernelExecutable();

/// Runs the kernel and waits for it; its exit status (0 good, 243 for the
/// kernel's stop), -13 when it cannot be started.
std::int32_t SILENCE_EXEC_KERNOD(std::int32_t mode);
/// The non-empty lines the last run's kernel wrote to its standard output
/// and error, UTF-8.
std::vector<std::string> kernelOutputLines();
/// What the exit status and the kernel's lines say about a run that did not
/// end well: the signal that killed it, or the files it could not write
/// with their reasons ("… не записан: нет места на диске."), and with
/// `damagedProgramFiles` the program's data file it found damaged; empty
/// otherwise.
std::string kernelEndNotice(int status, bool damagedProgramFiles = true);
/// After a run: empty when it left a report of its own; otherwise what the
/// user sees instead (the previous report kept, or none at all).
std::string kernelReportNotice();
/// What the user is told of a run they stopped (KERNOD_STOPPED): that it
/// gave nothing, and which report the results page keeps.
std::string kernelStoppedNotice();
/// Why the report of a run is cut (the kernel killed, or a write failure the
/// kernel said); empty when it is whole, missing or empty.
std::string reportCutReason(int status, const std::string& report);

/// The text of a run result, also kept in LAST_Kernod_ExecMsg.
std::string GET_EXEC_ERRMSG(std::int32_t exec_err, std::string_view ErrMsg = "");

/// A human-readable line naming the table cell of LAST_Kernod_Error
/// ("таблица чертежных размеров, строка 3, колонка 4").
std::string describeKernelErrorAddress();

// ---- the result files of the last calculation -------------------------------------------

/// The contour-file extension of a calculation context (-65535: the last calculation).
std::string get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(std::int32_t iCalc = vz::model::NOT_FOUND);
/// The contour file of the last calculation in the work directory; empty when the context has none.
std::string getCTRorLTRmodelFileName(bool ETAPS_mode = false);
/// The ".DIM" work file, or the ".KDM" file when DIM_mode_only is false.
std::string getDIMmodelFileName(bool DIM_mode_only = true);

// ---- the calculation command ----------------------------------------------------------

/// The two steps of a calculation that live in other units: the project
/// copy and the model preparation. They start as the real routines; tests
/// put fakes in their place.
struct CalculationServices {
  /// Writes the four tables and both option sections into a project file;
  /// negative on failure.
  os::Hook<int(const std::string& file)> writeProjectCopy;
  /// Reads a project file into the model and writes the kernel's input files; 0 good.
  os::Hook<int(const std::string& file, bool drawingOnly)> prepareModel;
  // The imports after a run, owned by the CAD exchange and the stage-plan
  // table; empty while those are not in the build.
  os::Hook<int(const std::string& dimFile)> replaceTTRFromDIM;  ///< rows loaded, -1 when none
  /// The computed values of a run into the technology table's rows: rows changed, -1 when none.
  os::Hook<int(const std::string& dimFile)> importTTRResults;
  os::Hook<int()> loadKernelPLN;  ///< 0 or the stage-plan load's code
  os::Hook<int()> loadKernelTTP;  ///< 0 or the technology load's code

  bool operator==(const CalculationServices&) const = default;
};
/// The services of a fresh start: this library's own routines, no imports.
CalculationServices defaultCalculationServices();
/// The services in force (kept in the runs' state object).
CalculationServices& calculationServices();

/// Stores the mode as decimal text in option "NOVARIL-TM_cmd".
void Write_Calc_Mode_To_Options(std::int32_t mode);
/// Empty when the options allow the mode, else the error text.
std::string Check_Calc_Base_Options_From_vnvxOpt(std::int32_t iCalc);
/// Writes the tables into the project copy (work directory + "$VORTENA.TMP"
/// when the name is empty); the file written, empty on failure.
std::string UnLoad_GRIDS_and_Options_and_Make_Temp_VORz_File(std::string VORz_File);
/// Prepares the kernel's input from the project copy (made first when the
/// name is empty); the preparation's result, -1 when no copy was written.
std::int32_t Prepare_Kernod_Model_From_Temp_Project(const std::string& projectFile);
/// Option check, preparation, kernel run, report; empty on success, else the error text.
std::string DIM_FRAME_CALC_EXECUTE(TRezultMemo& rmRezults, std::int32_t iCalc = 0);
/// The calculation command: 0 good, -65535 when an error was reported.
std::int32_t Kernod_Execute(std::int32_t mode, TRezultMemo& rmRezults);
/// After a good run whose question was answered yes: loads the computed
/// technology (mode 0), the part's coordinates (1, 2), the stage plan (3) or
/// the technology by stages (4) into the tables; 0 on success.
std::int32_t After_Kernod_Execute_PostQuestion(std::int32_t mode);
/// Tells the user that the load after a run failed with code `code`: the
/// stage-plan load's text (mode 3) or the technology load's (mode 4) as an
/// error message without its code line, the stored last error otherwise.
void Show_After_Kernod_Import_Error(std::int32_t mode, std::int32_t code);

}  // namespace vz::runs
