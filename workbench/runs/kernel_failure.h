#pragma once
// The one sentence a failed run of the kernel is told by, wherever the user
// looks: the batch line's standard error, the results page, and the CAD
// error file's record, which the CAD side shows its user (a bare code there
// would leave them nothing to act on).

#include <string>
#include <vector>

namespace vz::runs {

/// Why the run with exit status `status` and arguments `args` failed: the
/// refusal before its start, the program that could not be started, the
/// kernel's own message with the cell it names (`errFileRead` is the result
/// of Read_VORTENA_ERR_File for this run: 1 when it named one), what ended
/// it (a signal, a file not written and why), or its stopping message; the
/// run's code beside it ("(err_EXEC_KERNOD code: N)"), and a word on the
/// report when it left none of its own (`haveReport`: the report was loaded).
/// One line.
std::string kernelFailureSentence(int status, int errFileRead, const std::vector<std::string>& args, bool haveReport);

/// Writes the CAD error file of the open project with an unaddressed record
/// of `sentence` (CAD file and identifier "NUL", row and column 0). Empty
/// when it was written, else the sentence that says it was not and why.
std::string writeUnaddressedCadError(const std::string& sentence);

}  // namespace vz::runs
