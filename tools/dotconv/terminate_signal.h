#pragma once
// SIGTERM in the converter. Whatever state the program is in, a SIGTERM ends
// it: before anything is shown the program ends at once (a half-written
// output file removed) with the failure status; once the GUI runs, the
// signal is handed to the event loop through a socket, which closes every
// box and the window, so that a message box waiting for a click ends the
// program with that box's status and the window ends it with 0.

#include <string>

namespace vz::tools::dotconv {

/// Installs the handler; from then on a SIGTERM ends the program at once
/// until setEndAtOnce(false).
void installTerminateSignal();

/// A SIGTERM has come (and was not taken by an immediate end).
bool terminateRequested();

/// The end of a socket that becomes readable at each SIGTERM (-1 without
/// the handler); the event loop watches it.
int terminateSignalFd();
/// Takes one pending byte off the socket.
void drainTerminateSignal();

/// While on, a SIGTERM ends the program at once with the failure status.
void setEndAtOnce(bool on);

/// From now on until setEndAtOnce, a SIGTERM ends the program at once with
/// status 0: the asked-for file is in place and nothing is shown yet.
void setEndAtOnceWithFileInPlace();

/// The file an immediate end removes (the output being drawn); empty: none.
void setPartialOutput(const std::string& file);

}  // namespace vz::tools::dotconv
