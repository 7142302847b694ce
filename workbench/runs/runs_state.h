#pragma once
// The process-wide state of the calculation runs in one object (see
// os/state_slot.h): the kernel's model of the part, the operation marks and
// values of the calculation-mode window, the mode and message of the last
// calculation, the first activation of the results comparison, the page
// layout of the results document and the services a calculation calls.

#include "workbench/os/state_slot.h"
#include "workbench/runs/calc_mode_select.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/kernel_model.h"
#include "workbench/runs/kernel_wait.h"
#include "workbench/runs/rezults_diff.h"
#include "workbench/runs/rezults_page_layout.h"

namespace vz::runs {

/// What the technology board was built from.
inline constexpr std::int32_t KTM_BUILT_NONE = 0;
inline constexpr std::int32_t KTM_BUILT_FROM_TABLES = 1;
inline constexpr std::int32_t KTM_BUILT_BY_CALCULATION = 2;

struct RunsState {
  /// The marks of the technology table's rows (ROWMARK_* bits) the technology file's writer reads.
  std::array<std::int32_t, GTTR_RowMarksCount> GTTR_RowMarks{};
  TCalcModeOperValues CalcModeOperValues;
  /// The mode bits of the last closing of the window.
  std::int32_t CALCMODE_Flags = 0;
  /// The mode of the last calculation: 0..4 the five calculation commands,
  /// 6 the topology check, 7 the design dimension chains; -65535 before any.
  std::int32_t LAST_Kernod_Calc_Number = vz::model::NOT_FOUND;
  /// The text GET_EXEC_ERRMSG built last.
  std::string LAST_Kernod_ExecMsg;
  /// One more at the start of every calculation whose report comes into the
  /// results pane (the five kernel modes, the topology check, the design
  /// dimension chains), and once more when a calculation's import replaces
  /// the technology table: what tells which calculation a board belongs to.
  std::uint64_t Calculation_Serial = 0;
  /// Calculation_Serial when the technology board was last built or emptied.
  std::uint64_t KTM_Built_Serial = 0;
  /// What that build took: KTM_BUILT_NONE (an empty board or none), the
  /// project's tables, or the kernel's files of the calculation then current.
  std::int32_t KTM_Built_From = 0;
  /// Calculation_Serial when a calculation last put a technology of its own
  /// into the technology table; 0 before any.
  std::uint64_t TTR_Replaced_Serial = 0;
  /// The calculation begun last: Calculation_Serial at its start; 0 before any.
  std::uint64_t Current_Calculation = 0;
  /// The calculation that built the board (KTM_BUILT_BY_CALCULATION); 0 otherwise.
  std::uint64_t KTM_Built_Calculation = 0;
  /// The calculation whose kernel wrote the report file Report_File_Written
  /// (its path made absolute); a report the run did not write (the previous
  /// one put back, an information run) changes neither.
  std::uint64_t Report_File_Calculation = 0;
  std::string Report_File_Written;
  /// True until the current result has been taken as the saved one when the
  /// window was activated.
  bool RezultsDiff_FirstActivation = true;
  /// The surfaces of the part in section order (the look-ups by number go
  /// through model::MainDETALUnicSurfList, which the surfaces reader fills with
  /// the same records; model::Get_Surf_Dir and model::Get_Surf_Type read it).
  model::TCTRlinesArr SURFS_Model;
  /// One root surface per direction that has drawing dimensions, ascending.
  TTKR_DimRoots TKR_DimRoots;
  /// The paper, orientation and picture grid of the results document.
  TPageAndPicturesLayout PageAndPicturesLayout;
  /// What a calculation calls to write the project copy, prepare the model and
  /// load the kernel's results (tests and the CAD exchange replace some).
  CalculationServices CalcServices = defaultCalculationServices();

  /// The last kernel run left no complete report and the previous one was put
  /// back (the batch's report log line says so).
  bool KernelRun_KeptPreviousReport = false;
  /// What the kernel of the last run wrote to its standard output and error
  /// (UTF-8): where it says a file it could not write.
  std::string KernelRun_Output;
  /// Why the last run's report is cut (the kernel was killed, could not
  /// write, or stopped before its end line); empty for a whole report.
  std::string KernelRun_ReportCut;
  /// The user stopped the last kernel run.
  bool KernelRun_Stopped = false;
  /// How a kernel run is waited for (the window's waiter); empty: blocking.
  os::Hook<void(KernelProcess&)> KernelWait;

  bool operator==(const RunsState&) const = default;
};

RunsState& runsState();
/// Back to a freshly constructed object.
void resetRunsState();
/// The program hands its own object; nullptr goes back to the library's own.
void installRunsState(RunsState* s);

}  // namespace vz::runs
