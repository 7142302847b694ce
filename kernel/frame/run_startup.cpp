#include "kernel/frame/run_startup.h"

#include "kernel/frame/build_info.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"

#include <cstdio>
#include <string>

namespace vz::kernel::frame {

Array<std::string, kCommandArgCount> CommandArgCache;
std::string WorkDir;
std::string TmpDir;
std::string DataDir;

namespace {

// The three outputs. While no report argument is given the report (and the
// debug output) is standard output and the message file standard error.
struct RunOutputs {
  KernelFile report = KernelFile::borrow(stdout, "");
  KernelFile message = KernelFile::borrow(stderr, "");
  KernelFile debugFile;  ///< VORTENA.DBG when DEBUG_PRN is above 1
  std::string reportPath;
  std::string messagePath;
};

RunOutputs& outputs() {
  static RunOutputs o;
  return o;
}

void connectSinks() {
  PrintSinks sinks;
  sinks.log = [](std::string_view line) { outputs().report.writeLine(line); };
  sinks.message = [](std::string_view line) { outputs().message.writeLine(line); };
  setPrintSinks(std::move(sinks));
}

// A line of our own to standard output, the report may not be open yet.
// Standard output carries the report when no report file is named, so its
// lines are in the report's code page 866, whoever writes them.
void consoleLine(std::string_view line866) {
  std::fprintf(stdout, "%.*s\n", static_cast<int>(line866.size()), line866.data());
  std::fflush(stdout);
}

bool isInfoArg(std::string_view arg) {
  const std::string_view first20 = arg.substr(0, 20);
  return trimRight(first20) == "/INFO";
}

// A kernel file whose lines did not reach the disk: the run cannot be
// trusted any more. The failure is told on standard error first, which
// needs no disk, so that the workbench can say it whatever else fails; a
// cut result file is removed, so that nothing half-written is read as a
// whole result (and its room takes the message); then the message EFS4
// goes to the report and the error file; every file still being written
// is unfinished and goes (the report and the error file too, unless they
// hold all that was written to them, the message last), and the run ends
// with the error number as its status, as a failed open does.
void stopOnWriteFailure(const WriteFailure& f) {
  const std::string reason = writeFailureReason(f.error);
  std::fprintf(stderr, "%s\n", writeFailureLine(f).c_str());
  std::fflush(stderr);
  markWriteFailureTold();
  const RunOutputs& o = outputs();
  const bool runOutput = f.path == o.reportPath || f.path == o.messagePath || f.path == "stdout" ||
                         FileNamePart(f.path) == "VORTENA.ERR" || FileNamePart(f.path) == "VOR_NVX.ERR";
  if (!runOutput && !f.path.empty()) DeleteFile(f.path);
  try {
    ERROUT("EFS4", {ErrC(1, f.path), ErrC(2, utf8To866(reason))});
  } catch (const KernelStop&) {}
  flushRunOutputs();
  discardUnfinishedFiles();
  // The run's results written and closed before the failure are a stage of
  // an unfinished run (the closing passes add to them): none of them is
  // left to be read as this run's result; its error files say why.
  for (const char* name : kRunResultFiles)
    if (std::string_view(name) != "VORTENA.ERR" && std::string_view(name) != "VOR_NVX.ERR") DeleteFile(WorkDir + name);
  throw KernelStop{f.error};
}

}  // namespace

std::string writeFailureLine(const WriteFailure& f) {
  return utf8To866(" kernodLIN: файл ") + f.path + utf8To866(" не записан: " + writeFailureReason(f.error) + ".");
}

void LoadCommandArgs() {
  for (int i = 1; i <= kCommandArgCount; ++i) {
    // One byte more than taken, so that an over-long argument shows itself.
    std::string a = GetArgText(i, static_cast<int>(kCommandArgMaxLength + 1));
    CommandArgCache(i) = isBlank(a) ? std::string() : std::string(trimRight(a));
  }
}

std::string CommandArg(int i) {
  if (i < 1 || i > kCommandArgCount) return {};
  return CommandArgCache(i);
}

void openRunOutputs(std::string_view reportArg) {
  RunOutputs& o = outputs();
  const std::string r(trimRight(reportArg));
  if (r.empty()) {
    o.report = KernelFile::borrow(stdout, "");
    o.message = KernelFile::borrow(stderr, "");
    o.reportPath.clear();
    o.messagePath.clear();
  } else {
    o.reportPath = DirPart(r).empty() ? WorkDir + r : r;
    o.messagePath = o.reportPath + ".err";
    markRunOutputFile(o.reportPath);
    markRunOutputFile(o.messagePath);
    OpenReadWriteFile(o.report, o.reportPath);
    OpenWriteFile(o.message, o.messagePath);
  }
  connectSinks();
}

void stopOnShippedFileFault(std::string_view path, std::string_view why866) {
  std::string line = utf8To866(" kernodLIN: файл программы ") + std::string(path) + utf8To866(" поврежден");
  if (!why866.empty()) line += " (" + std::string(why866) + ")";
  line += utf8To866(
      ". Это файл поставки программы, а не проекта: восстановите папку EXT программы (установите ее заново). "
      "Расчет не выполнен.");
  consoleLine(line);
  if (!reportIsStandardOutput()) printS(line);
  HALT(kStopStatus);
}

void InitDataDir(std::string_view dir, const StartupHooks& hooks) {
  const std::string d = AddSlashToDir(dir);
  std::string catalogue = d + kFormatCatalogueName;
  if (catalogue.size() > kPathWidth) catalogue.resize(kPathWidth);
  if (LoadFOUTFormats(catalogue) != 0) {
    std::string reason(trimRight(FOUTErrorText()));
    if (reason.size() > 255) reason.resize(255);
    const std::string line = "LOAD FORMATS ERR:" + reason;
    consoleLine(" " + line);
    if (!reportIsStandardOutput()) printS(line);
    // A run without its formats has done nothing: that is a failure, not the
    // normal end the workbench would take for a finished calculation.
    stopOnShippedFileFault(catalogue, reason);
  }
  if (std::string why = missingFOUTFormats(); !why.empty()) stopOnShippedFileFault(catalogue, why);
  SetERROUTFile(dir, kMessageTextFileName);
  std::string why;
  if (!checkMessageTextFile(&why)) {
    const std::string line = utf8To866(" Сбой при загрузке файла описания ошибок: ") + ERROUTFilePath() +
                             (why.empty() ? std::string() : " (" + why + ")");
    consoleLine(line);
    if (!reportIsStandardOutput()) printS(line);
    stopOnShippedFileFault(ERROUTFilePath(), why);
  }
  if (hooks.setReferenceDir) hooks.setReferenceDir(std::string(trimRight(dir)));
}

bool runStartup(const StartupHooks& hooks) {
  // The clock first, so that the run time covers the whole start-up.
  takeRunClockStart();
  LoadCommandArgs();
  for (int i = 1; i <= kCommandArgCount; ++i) {
    const std::string& a = CommandArgCache(i);
    if (a.size() > kCommandArgMaxLength) {
      // The argument's own bytes follow as given.
      consoleLine(utf8To866(" kernodLIN: аргумент " + std::to_string(i) + " командной строки длиннее " +
                            std::to_string(kCommandArgMaxLength) + " символов, расчет не выполняется: ") +
                  a.substr(0, 60) + "...");
      stopRun(kStopStatus);
    }
  }
  WorkDir = AddSlashToDir(CommandArg(1));
  openRunOutputs(CommandArg(2));
  setWriteFailureStop(stopOnWriteFailure);
  // Results of an earlier run must not be taken for this run's.
  DeleteOldResults(WorkDir);
  // The frame's tables, then those of the libraries above it.
  clearRunTables();
  if (hooks.clearRunTables) hooks.clearRunTables();
  DataDir = ProgramDir() + "EXT";
  InitDataDir(DataDir, hooks);
  TmpDir = GetTmpDir();
  RunStep = 0;
  read_project_options();
  setPrintMsgMode(Opt.PRINTMSGMODE);
  // The debug file is written from debug level 2 on.
  RunOutputs& o = outputs();
  if (Opt.DEBUG_PRN > 1) OpenWriteFile(o.debugFile, WorkDir + kDebugFileName);
  if (DebugSwitch && Opt.ERROUT_TEST != 0) ClearErroutTest();
  // "/INFO" is looked for as argument 1, then as argument 3; a later
  // argument is taken too, so that "/INFO" after other words still works.
  bool info = isInfoArg(CommandArg(1)) || isInfoArg(CommandArg(3));
  for (int i = 4; i <= kCommandArgCount && !info; ++i) info = isInfoArg(CommandArg(i));
  if (info) {
    print_build_info();
    return true;
  }
  return false;
}

bool reportIsStandardOutput() { return outputs().report.isBorrowed(); }
const std::string& reportFilePath() { return outputs().reportPath; }
const std::string& messageFilePath() { return outputs().messagePath; }

void backspaceReport() { outputs().report.backspace(); }

void writeDebugLine(std::string_view line) {
  RunOutputs& o = outputs();
  if (o.debugFile.isOpen()) o.debugFile.writeLine(line);
  else o.report.writeLine(line);
}

void flushRunOutputs() {
  RunOutputs& o = outputs();
  o.message.flush();
  o.report.flush();
  o.debugFile.flush();
}

void closeRunOutputs() {
  RunOutputs& o = outputs();
  o.message.close();
  o.report.close();
  o.debugFile.close();
  o.report = KernelFile::borrow(stdout, "");
  o.message = KernelFile::borrow(stderr, "");
  connectSinks();
}

void resetRunStartup() {
  closeRunOutputs();
  RunOutputs& o = outputs();
  o.reportPath.clear();
  o.messagePath.clear();
  setPrintSinks({});
  for (auto& a : CommandArgCache) a.clear();
  WorkDir.clear();
  TmpDir.clear();
  DataDir.clear();
}

}  // namespace vz::kernel::frame
