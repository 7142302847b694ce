#pragma once
// What the workbench hands a CAD program: the script "$NVX.SCR", which only
// loads "$NVX.LSP"; the LISP start-up file, which tells the CAD side where
// the project, the work folder and the CAD file are, carries the shipped
// LISP loader and ends with one action line; and the program's start with
// an argument list (Windows programs through wine).
//
// Every path pasted into a LISP string is escaped by the LISP string rules,
// so a quote in a folder name stays a character of the string and can never
// close it and run code in the CAD program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::cad {

inline constexpr std::string_view CAD_ScriptFileName = "$NVX.SCR";
inline constexpr std::string_view CAD_LispFileName = "$NVX.LSP";
inline constexpr std::string_view CAD_LoadModeText = "(setq $VORx-LoadMode T)";

/// The text as the inside of a LISP string: backslash, double quote, line
/// feed, carriage return and tab escaped. Other control characters cannot
/// be written into the files: nothing then.
std::optional<std::string> lispStringText(std::string_view text);
/// A path as the CAD side is handed it: where a backslash is the platform's
/// separator every one becomes "/"; elsewhere the path stays as it is, so
/// it names the real folder (a backslash there belongs to a name).
std::string cadSidePath(std::string path);

std::string MakeStartUpSCRfile();
/// The action line for the 1-based entry of the operation list (below 1:
/// the part drawing). Empty, after a message, when the entry's operation is
/// no integer.
std::string MakeACTstring(int iOper, int exportMode);
std::string CopyLISPstartupFile(const std::string& LoadMode, const std::string& actstr, const std::string& CADfileName);
int Compose_File_From_Texts_and_File(const std::string& head, const std::string& tail, const std::string& sourceFile,
                                     const std::string& targetFile);

/// The program and the argument list the selected CAD program is started with.
struct CadCommandLine {
  std::string program;
  std::vector<std::string> args;
};
/// Empty program (after a message) when a Windows program cannot be run
/// here, or when a name that goes between literal quotes (the CAD file, a
/// quoted parameter, the project file for KOMPAS) holds a double quote or a
/// line break.
CadCommandLine Make_CAD_Command_Line(const std::string& CADfileName, const std::vector<std::string>& params);
/// Starts the selected CAD program and lets it run on; 0 started, -1 not.
int Exec_CAD_System(const std::string& CADfileName, const std::vector<std::string>& params);

/// Starts a program in a session of its own, with its standard streams on
/// /dev/null, and does not wait for it (it is reaped when it ends). False
/// with the reason in `error` when it cannot be started.
bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr);

}  // namespace vz::cad
