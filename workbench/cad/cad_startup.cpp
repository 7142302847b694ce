/*
 * Writes the start-up files for a CAD program and starts it as a separate process. MakeACTstring
 * gives an action text that CopyLISPstartupFile can place after the shipped loader, and
 * MakeStartUpSCRfile writes a script that loads the result by its fixed name. Exec_CAD_System has
 * Make_CAD_Command_Line check the names and build the arguments, then hands them to startDetached.
 * A refusal comes back as an empty text, an empty program or -1. The selected row and the project
 * folders are read from shared state, so both have to be set first.
 */
#include "workbench/cad/cad_startup.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/service_files.h"
#include "workbench/os/desktop_link.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vz::cad {

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

constexpr std::string_view LISP_COPY_ERROR = "Ошибка копирования стартового ЛИСП-файла:\n";
constexpr std::string_view LISP_BAD_TEXT =
    "Путь или имя содержит управляющий символ и не может быть передан в CAD-систему:\n";
constexpr std::string_view CAD_START_ERROR =
    "Ошибка запуска CAD-системы. Проверьте \"Конфигурацию CAD-системы\"\n"
    "и права текущего пользователя. При необходимости создайте ярлык запуска\n"
    "CAD-системы и установите в его разделе \"Дополнительные свойства\"\n"
    "\"Запускать с другими учетными данными\" или \"Запуск от имени Администратора\":\n";

/// A path as the inside of a LISP string; nothing, after a message, when it cannot be one.
std::optional<std::string> lispPath(const std::string& path) {
  auto text = lispStringText(cadSidePath(path));
  if (!text) vz::os::ShowErrCodeMsg_and_LOG_2(std::string(LISP_BAD_TEXT) + path, true);
  return text;
}

constexpr std::string_view QUOTED_NAME_ERROR =
    "Имя файла или папки содержит двойную кавычку или перевод строки и не может быть передано "
    "CAD-системе в кавычках:\n";

// The quotes become characters of the argument, as no shell stands between to remove them. Nothing
// is escaped, which is why names go through quotableName beforehand.
std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

/// A name that goes between literal quotes of an argument: a quote in it
/// would close the quoted part early on the CAD side and start an argument
/// of the name's making, and a line break would split the command the CAD
/// program reads. Such a name is refused, after a message.
bool quotableName(const std::string& name) {
  if (name.find_first_of("\"\r\n") == std::string::npos) return true;
  vz::os::ShowErrCodeMsg_and_LOG_2(std::string(QUOTED_NAME_ERROR) + name, true);
  return false;
}

/// A caller's parameter: the inside of one given in quotes is a name.
bool quotableParam(const std::string& p) {
  // The length test keeps a lone quote from counting as both opening and closing; it is then
  // checked as a whole and refused.
  const bool quoted = p.size() >= 2 && p.front() == '"' && p.back() == '"';
  return quotableName(quoted ? p.substr(1, p.size() - 2) : p);
}

std::string projectFolder() { return modelState().CURRENT_VORz_Files.ProjectDir; }

}  // namespace

std::string cadSidePath(std::string path) {
  // Only where a backslash separates folders does it name the same place as
  // "/"; here it is a character of a folder's name, and turning it into "/"
  // would name a folder that does not exist.
  if constexpr (fs::path::preferred_separator == '\\') {
    for (char& c : path)
      if (c == '\\') c = '/';
  }
  return path;
}

std::optional<std::string> lispStringText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: the bytes of UTF-8 letters, such as 0xD0, would
        // be negative there and be taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        out += c;
    }
  }
  return out;
}

std::string MakeStartUpSCRfile() {
  const std::string target = projectFolder() + std::string(CAD_ScriptFileName);
  // The path is checked before the script is opened, so a refused path leaves an earlier script as
  // it was.
  const auto lsp = lispPath(projectFolder() + std::string(CAD_LispFileName));
  if (!lsp) return "";
  std::ofstream f;
  if (!vz::model::Rewrite_ServiceFile(f, target)) return "";
  f << "(load \"" << *lsp << "\")\n";
  // Closing writes out what is still buffered, so the test after it also catches a full disk.
  f.close();
  return f ? target : "";
}

std::string MakeACTstring(int iOper, int exportMode) {
  std::string oper(OPER_Drawing);
  if (iOper >= 1) {
    // An index past the list gives an empty text instead of reading beyond Items, and ends in the
    // refusal below.
    oper = iOper <= cadState().CAD_OPER_LIST.Count ? vz::model::trimBlanks(cadState().CAD_OPER_LIST.Items[iOper].Oper)
                                                   : "";
    // The operation is pasted into LISP code: only a number may stand there.
    const auto n = vz::model::parseInt32(oper);
    if (!n) {
      vz::os::ShowErrCodeMsg_and_LOG_2(
          "Операция не является целым числом и не может быть передана в CAD-систему: " + oper, true);
      return "";
    }
    oper = std::to_string(*n);
  }
  // Mode 2 and operation 5 give "(nvxSCR_MODE 2 5)", with $nvxUnderScript set to T just around
  // that call.
  return "(setvar \"CMDECHO\" 0)(setq $nvxUnderScript T)(nvxSCR_MODE " + std::to_string(exportMode) + " " + oper +
         ")(setq $nvxUnderScript NIL)(princ \"\\nend of NVX-script\")(prin1)";
}

int Compose_File_From_Texts_and_File(const std::string& head, const std::string& tail, const std::string& sourceFile,
                                     const std::string& targetFile) {
  std::error_code ec;
  // A folder can be opened as a stream on Linux and would read as empty, so the kind of file is
  // tested first.
  if (!fs::is_regular_file(sourceFile, ec)) return -1;
  std::ifstream in(sourceFile, std::ios::binary);
  if (!in) return -1;
  // The whole source is in memory before the target is truncated. The inner parentheses keep this
  // from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(targetFile, std::ios::binary | std::ios::trunc);
  if (!out) return -1;
  out << head << '\n' << text << '\n' << tail << '\n';
  out.close();
  return out ? 0 : -1;
}

std::string CopyLISPstartupFile(const std::string& LoadMode, const std::string& actstr,
                                const std::string& CADfileName) {
  if (cadState().CURRENT_CAD == emptyCAD) return "";
  const auto& f = modelState().CURRENT_VORz_Files;
  // Each value goes through lispPath, and one refusal ends the function before the target file is
  // touched.
  const std::pair<std::string_view, std::string> vars[] = {{"VOR_TARGET", f.ProjectFile},
                                                           {"VOR_ROOTNAME", f.ProjectBase},
                                                           {"VOR_tmp", f.WorkDir},
                                                           {"VOR_DWGNAME", CADfileName},
                                                           {"VOR_OS", vz::os::GetTargetOSname_and_bits()}};
  const auto program = lispPath(f.ProgramDir);
  if (!program) return "";
  std::string block;
  for (const auto& [name, value] : vars) {
    const auto text = lispPath(value);
    if (!text) return "";
    block += "(setenv \"" + std::string(name) + "\" \"" + *text + "\")\n";
  }
  block += "(setenv \"VOR_INTEGRATIONMODE\" \"1\")";
  // The system code page of this platform is UTF-8: the block goes as it is.
  const std::string head = LoadMode + "(setenv \"VORTENA\" \"" + *program + "\")\n" + block;
  const std::string loader =
      modelState().CURRENT_VORz_Files.CADFilesDir + cadState().CAD_DEFS[cadState().CURRENT_CAD].CADNVXLOADER;
  std::string target = projectFolder() + std::string(CAD_LispFileName);
  if (Compose_File_From_Texts_and_File(head, actstr, loader, target) != 0) {
    vz::os::ShowErrCodeMsg_and_LOG_2(std::string(LISP_COPY_ERROR) + loader, true);
    return "";
  }
  return target;
}

CadCommandLine Make_CAD_Command_Line(const std::string& CADfileName, const std::vector<std::string>& params) {
  const TCADdef& d = cadState().CAD_DEFS[cadState().CURRENT_CAD];
  const std::string projectName = fs::path(modelState().CURRENT_VORz_Files.ProjectFile).filename().string();
  // The checks come before cmd.program is set: an empty program is the sign of refusal that
  // Exec_CAD_System looks for.
  if (!CADfileName.empty() && !quotableName(CADfileName)) return {};
  for (const auto& p : params)
    if (!quotableParam(p)) return {};
  if (cadState().CURRENT_CAD == KompasCAD && !quotableName(projectName)) return {};
  CadCommandLine cmd;
  cmd.program = d.CADFULLEXEFILE;
  if (vz::os::Get_winEXE_linELF_winLNK_linDESKTOP_Kind(d.CADFULLEXEFILE) ==
      vz::os::TwinEXE_linEXP_winLNK_linLNK::winEXE_) {
    std::error_code ec;
    if (!fs::exists(cadState().WINE_Program, ec)) {
      vz::os::ShowErrCodeMsg_and_LOG_2("CAD-система " + d.CADBRANDNAME +
                                           " - программа Windows, а программа запуска программ Windows не найдена: " +
                                           cadState().WINE_Program + "\nУстановите wine. Файл: " + d.CADFULLEXEFILE,
                                       true);
      return {};
    }
    // Wine becomes the program and the Windows executable its first argument. For the AutoCAD row
    // with "/p/a.dwg" and no link parameters, the list is the executable, "/nologo", the quoted
    // file name and then the caller's parameters.
    cmd.program = cadState().WINE_Program;
    cmd.args.push_back(d.CADFULLEXEFILE);
  }
  // The link parameters stay one argument, whatever blanks they hold inside. Empty parts are left
  // out, since an empty argument would still count as one.
  const std::string linkParams = vz::model::trimBlanks(d.CADLNKPARAMS);
  if (!linkParams.empty()) cmd.args.push_back(linkParams);
  if (!d.CADPARAM.empty()) cmd.args.push_back(d.CADPARAM);
  if (!CADfileName.empty()) cmd.args.push_back(inQuotes(CADfileName));
  cmd.args.insert(cmd.args.end(), params.begin(), params.end());
  if (cadState().CURRENT_CAD == KompasCAD) {
    cmd.args.push_back(inQuotes(projectName));
    cmd.args.push_back(inQuotes(getOperFromVORxProjectName(CADfileName)));
  }
  return cmd;
}

int Exec_CAD_System(const std::string& CADfileName, const std::vector<std::string>& params) {
  const TCADdef& d = cadState().CAD_DEFS[cadState().CURRENT_CAD];
  if (!d.CADLNK.empty()) vz::os::ShowCriticalErrorMsg("ERR USING OPENSCAD-LNK!!!");
  const CadCommandLine cmd = Make_CAD_Command_Line(CADfileName, params);
  if (cmd.program.empty()) return -1;
  std::string why;
  if (!startDetached(cmd.program, cmd.args, &why)) {
    vz::os::ShowErrCodeMsg_and_LOG_2(std::string(CAD_START_ERROR) + d.CADBRANDNAME + ": " + d.CADFULLEXEFILE, true);
    if (!why.empty()) vz::os::logError(why);
    return -1;
  }
  return 0;
}

bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  std::error_code ec;
  // A bare name is looked up in PATH, as a desktop link's "Exec" may give it.
  const bool search = program.find('/') == std::string::npos;
  // An empty name has no slash and would pass for one to look up in PATH, so it is refused first.
  if (program.empty() || (!search && !fs::is_regular_file(program, ec))) {
    if (error) *error = "Программа не найдена: " + program;
    return false;
  }
  // The array points into program and args, which outlive the call, and ends with the null pointer
  // that posix_spawn requires.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Nobody reads the program's output: a pipe would fill up and stop it.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The actions run in the order they were added: standard output has to be open before standard
  // error can copy it, and descriptors from 3 up are closed last so that the program inherits none
  // of the workbench's files.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own keeps terminal signals meant for the workbench, such as Ctrl+C, away from
  // the program.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int rc = search ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                        : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
  if (rc != 0) {
    if (error) *error = "Не удалось запустить программу \"" + program + "\": " + std::strerror(rc);
    return false;
  }
  // Without this wait the ended program would stay a zombie while the workbench runs. The thread
  // copies pid because it outlives the function; a wait broken off by a signal is repeated, and
  // the exit status is dropped.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace vz::cad
