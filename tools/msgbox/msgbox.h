#pragma once
// The message box program: caption, text ("#" breaks the line), dialog kind
// and auto-close seconds from the command line; the button pressed is the
// exit status.

#include <string>
#include <vector>

namespace vz::tools {

/// The parameters as the program reads them.
struct MsgBoxParams {
  std::string text;  ///< what the dialog shows
  int kind = 0;      ///< 0 warning, 1 error, anything else confirmation
  int seconds = 0;   ///< auto-close time; 0 none
};

/// Steps 1 to 4: parameters 1 to 4 (a missing one counts as empty) made
/// into the text, the kind and the time.
MsgBoxParams readMsgBoxParams(const std::vector<std::string>& params);

/// Shows the dialog for the parameters and returns the result the program
/// ends with (the routine's result, or the last stored one when that is 0).
int showMsgBox(const MsgBoxParams& p);

/// The whole program; creates the application object when none exists.
int msgboxMain(int argc, char** argv);

}  // namespace vz::tools
