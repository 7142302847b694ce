#pragma once
// What the harnesses of the kernel's table readers share: a kernel run in the
// process's scratch folder as the program's start-up leaves it (the seams of
// the libraries wired as in the program, every table empty, the shipped
// format catalogue, message texts and reference tables, the options of a
// small project) with the report and the message file going nowhere.

#include <functional>
#include <string>
#include <string_view>

namespace vz::fuzz {

/// The options of the runs: those of the example shaft, with errors that are
/// not "E" codes going on (as a project may ask), so that a reader goes past
/// a bad row to the rows after it.
inline constexpr std::string_view kFuzzRunOptions =
    "[OPTIONS]\nPRINWARN=1\nPRINDAN=1\nOPTIMIZATION=0\nNOMDIR=-1\nERROROFF=1\n[NOVARIL-TM]\nNOVARIL-TM_cmd=0\n";

/// Starts a run in the scratch folder: tables cleared, the options above read.
void beginKernelRun();
/// Writes a work file of the run (the scratch folder is the work folder).
void writeWorkFile(const std::string& name, std::string_view text);
/// The example shaft's drawing table as the run's "VORTENA.TKR", for the
/// readers that need a drawing to read against.
void writeExampleDrawing();
/// Runs the step; a kernel stop (HALT) is a normal end of the input.
void untilKernelStop(const std::function<void()>& step);

}  // namespace vz::fuzz
