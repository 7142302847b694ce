#pragma once
// Start-up of a kernel run: the command line, the work directory, the three
// outputs every part of the kernel may write (the report, the message file of
// the run and the debug output), the deletion of the previous run's results,
// the kernel's outside data in the folder EXT beside the program, the
// temporary directory, the options and the "/INFO" request.
//
// The workbench starts the kernel with the work directory (without a trailing
// "/") and the report path; the messages go to the report path + ".err".

#include "kernel/frame/file_layer.h"
#include "kernel/frame/int_indexed.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

inline constexpr int kCommandArgCount = 10;
/// Longest command-line argument taken. A longer one is refused with a clear
/// line instead of being cut: a cut path would name another directory.
inline constexpr std::size_t kCommandArgMaxLength = 259;

/// Arguments 1..10 (entry 0 is argument 1), empty when missing or blank.
extern Array<std::string, kCommandArgCount> CommandArgCache;
/// Argument 1 with a "/" added (empty when argument 1 is blank). Every kernel
/// file of the work directory is WorkDir + its name.
extern std::string WorkDir;
/// The temporary directory, ending in "/".
extern std::string TmpDir;
/// The data directory: the program directory followed by "EXT".
extern std::string DataDir;

inline constexpr const char* kMessageTextFileName = "ERRORS13.CNT";
inline constexpr const char* kDebugFileName = "VORTENA.DBG";

/// Fills CommandArgCache from the command line kept by setCommandLine.
void LoadCommandArgs();
/// Entry i (1..10) of the cache; empty for any other i.
std::string CommandArg(int i);

/// What the start-up cannot reach from the frame: the libraries above it
/// hand in their table clearing and the reference-table directory.
struct StartupHooks {
  std::function<void()> clearRunTables;                     ///< the run tables of the other libraries
  std::function<void(const std::string&)> setReferenceDir;  ///< the DBF reference tables' directory
};

/// Runs the start-up steps in their order. Returns true when "/INFO" was
/// asked for: the build information has been written and the run ends with
/// status 0. Failures end the run through KernelStop.
bool runStartup(const StartupHooks& hooks = {});

/// Loads the outside data of the directory: the format catalogue (a catalogue
/// that cannot be loaded stops the run with "LOAD FORMATS ERR:" and its
/// reason), the message-text file (one that cannot be read stops the run with
/// a clear line) and the reference-table directory.
void InitDataDir(std::string_view dir, const StartupHooks& hooks = {});

/// Ends the run on a damaged or missing data file of the program (the
/// catalogue, the message texts, a reference table): the line names the file
/// and `why866` (code page 866, may be empty), and says that it is the
/// program's file, not the project's, on standard output and in the report.
[[noreturn]] void stopOnShippedFileFault(std::string_view path, std::string_view why866);

// --- the run's outputs ---------------------------------------------------
/// True while the report is standard output (no report argument).
bool reportIsStandardOutput();
/// The report and the message file paths (empty for the standard streams).
const std::string& reportFilePath();
const std::string& messageFilePath();
/// Moves the report back by one line (the next line replaces the last one);
/// nothing happens while the report is standard output.
void backspaceReport();
/// One line to the debug output (the report, VORTENA.DBG or standard output).
void writeDebugLine(std::string_view line);
/// Flushes the message file and the report.
void flushRunOutputs();
/// The standard-error line of a write failure (code page 866): the file and
/// the Russian reason, e.g. "... не записан: нет места на диске.".
std::string writeFailureLine(const WriteFailure& f);
/// Closes the message file and the report at the end of the run.
void closeRunOutputs();
/// Back to the state before any start-up: no arguments, the standard streams
/// as outputs. Test fixtures call it.
void resetRunStartup();

/// Opens the report and the message file for the report argument r (empty:
/// the standard streams), as the start-up does right after the command line.
void openRunOutputs(std::string_view reportArg);

}  // namespace vz::kernel::frame
