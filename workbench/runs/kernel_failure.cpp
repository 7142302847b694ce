#include "workbench/runs/kernel_failure.h"

#include "workbench/model/model_state.h"
#include "workbench/model/service_files.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/os/utf8_check.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/kernel_run_guard.h"

namespace vz::runs {

namespace {

using vz::model::modelState;

/// The kernel's texts are code page 866; what is valid UTF-8 already stays.
std::string asUtf8(const std::string& text) {
  if (!vz::os::firstInvalidUtf8(text)) return text;
  return vz::os::cp866ToUtf8(text);
}

}  // namespace

std::string kernelFailureSentence(int status, int errFileRead, const std::vector<std::string>& args, bool haveReport) {
  const auto& err = modelState().LAST_Kernod_Error;
  const std::string codeText = " (err_EXEC_KERNOD code: " + std::to_string(status) + ")";
  std::string s;
  if (status == KERNOD_ARG_TOO_LONG) {
    s = kernelArgumentsRefusal(args);
  } else if (status == KERNOD_FOLDER_BUSY) {
    s = vz::model::workFolderBusyMessage(args.empty() ? std::string() : args[0], vz::model::workFolderLockWaitMs());
  } else if (status == KERNOD_NOT_STARTED) {
    s = "Не удалось запустить ядро расчета: " + kernelExecutable();
  } else if (errFileRead == 1) {
    std::string msg = asUtf8(err.MsgCopy);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    s = "Ошибка ядра " + err.TableTag + ": " + msg + " [" + describeKernelErrorAddress() + "]" + codeText;
  } else if (const std::string notice = kernelEndNotice(status); !notice.empty()) {
    s = notice + codeText;
  } else if (const std::string stop = Get_Kernel_Stop_Message(modelState().CURRENT_VORz_Files.KernelErrFile);
             !stop.empty()) {
    s = "ядро расчета остановлено: " + stop + codeText;
  } else {
    s = "ядро расчета завершилось с ошибкой" + codeText;
  }
  for (char& c : s)
    if (c == '\n') c = ' ';
  // A kernel that leaves no report says so as well.
  if (status != KERNOD_ARG_TOO_LONG && status != KERNOD_FOLDER_BUSY && status != KERNOD_NOT_STARTED) {
    const std::string report = args.size() > 1 ? args[1] : std::string();
    if (lastRunKeptPreviousReport())
      s += "; новый расчет не оставил отчета, оставлен отчет прежнего расчета: " + report;
    else if (!haveReport) s += "; отчет расчета не записан: " + report;
  }
  return s;
}

std::string writeUnaddressedCadError(const std::string& sentence) {
  auto& err = modelState().LAST_Kernod_Error;
  // The record is one line of the file: a sentence of several lines goes on one.
  err.MsgCopy = sentence;
  for (char& c : err.MsgCopy)
    if (c == '\n') c = ' ';
  err.CADFile = "NUL";
  err.CADId = "NUL";
  err.Row = 0;
  err.Col = 0;
  const std::string& file = modelState().CURRENT_VORz_Files.CADErrFile;
  if (Write_CAD_Err_File(file)) return {};
  // The write names the file and the cause ("файл … не записан: нет места на диске").
  std::string why = vz::model::lastServiceWriteFailure();
  if (why.empty()) why = "файл " + file + " не записан";
  return "файл ошибок для CAD: " + why;
}

}  // namespace vz::runs
