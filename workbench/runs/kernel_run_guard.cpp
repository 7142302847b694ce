#include "workbench/runs/kernel_run_guard.h"

#include "workbench/model/work_folder_lock.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/runs_state.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace vz::runs {

namespace {

constexpr const char* kKeptSuffix = ".BAK";
constexpr int kHighestSignal = 64;

std::uintmax_t sizeOr0(const std::string& file) {
  std::error_code ec;
  const auto n = fs::file_size(file, ec);
  return ec ? 0 : n;
}

bool exists(const std::string& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

}  // namespace

std::string& lastKernelRefusal() {
  static std::string why;
  return why;
}

bool isKilledStatus(int status) { return status > 128 && status <= 128 + kHighestSignal; }

std::string kernelArgumentsRefusal(const std::vector<std::string>& args) {
  static constexpr const char* roles[] = {"рабочая папка", "файл отчета"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].size() <= KERNEL_ARG_MAX_BYTES) continue;
    const std::string role = i < std::size(roles) ? std::string(roles[i]) : "аргумент";
    return "Ядро расчета не принимает аргумент длиннее " + std::to_string(KERNEL_ARG_MAX_BYTES) + " байт, а путь (" +
           role + ", аргумент " + std::to_string(i + 1) + ") имеет длину " + std::to_string(args[i].size()) + ": " +
           args[i] + "\nРасчет не выполняется. Перенесите проект в папку с более коротким путем.";
  }
  return {};
}

KernelRunGuard::KernelRunGuard(const std::vector<std::string>& args) {
  runsState().KernelRun_KeptPreviousReport = false;
  lastKernelRefusal().clear();
  // A refusal is the run's one box: its sentence, without the log's tag.
  if (const std::string why = kernelArgumentsRefusal(args); !why.empty()) {
    os::logLine("{ERR} " + why);
    lastKernelRefusal() = why;
    os::ShowErrorMsg(why);
    m_refusal = KERNOD_ARG_TOO_LONG;
    return;
  }
  if (!args.empty()) {
    std::string busy;
    if (!model::acquireWorkFolderLock(args[0], model::workFolderLockWaitMs(), &busy)) {
      os::logLine("{ERR} " + busy);
      lastKernelRefusal() = busy;
      os::ShowErrorMsg(busy);
      m_refusal = KERNOD_FOLDER_BUSY;
      return;
    }
  }
  if (args.size() < 2 || args[1].empty()) return;
  // The information run writes its text into the message file, which is its
  // result; the report is only kept from it.
  m_infoRun = args.size() > 2 && args[2] == "/INFO";
  m_files = {args[1]};
  if (!m_infoRun) m_files.push_back(args[1] + ".err");
  for (const auto& f : m_files) {
    const std::string aside = f + kKeptSuffix;
    std::error_code ec;
    // A run the workbench did not see to its end left the previous report
    // aside: it is the previous one still.
    if (!exists(f) && sizeOr0(aside) > 0) fs::rename(aside, f, ec);
    std::string kept;
    // Only a report with content is worth keeping; an empty one is no loss.
    if (sizeOr0(f) > 0) {
      ec.clear();
      fs::rename(f, aside, ec);
      if (ec) os::logLine("{ERR} Прежний отчет не отложен на время расчета: " + f + " " + ec.message());
      else kept = aside;
    }
    m_kept.push_back(kept);
    // Whatever stands here after the run was written by it when it differs.
    m_before.push_back(stampOf(f));
  }
}

KernelRunGuard::Stamp KernelRunGuard::stampOf(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  Stamp s;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

bool KernelRunGuard::finish(int status, bool stopped) {
  if (m_finished || m_refusal != 0) return false;
  m_finished = true;
  if (m_files.empty()) return false;
  // The run's own report: written during the run (the one found before it
  // does not count, moved aside or not), with content, by a kernel that ran
  // to its end.
  const bool written = stampOf(m_files[0]) != m_before[0];
  const bool complete = !m_infoRun && !stopped && !isKilledStatus(status) && written && sizeOr0(m_files[0]) > 0;
  bool restored = false;
  std::vector<bool> putBack(m_files.size(), false);
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    const std::string& copy = m_kept[i];
    if (copy.empty()) continue;
    std::error_code ec;
    if (complete) {
      fs::remove(copy, ec);
      continue;
    }
    // The report lies aside in its own folder: the rename puts it back whole.
    fs::rename(copy, m_files[i], ec);
    if (ec) os::logLine("{ERR} Прежний отчет не восстановлен: " + m_files[i] + " " + ec.message());
    else putBack[i] = true;
  }
  restored = putBack[0];
  // A report that could not be moved aside and that the run did not touch
  // is the previous one, where it was.
  if (!complete && !restored && m_kept[0].empty() && !written && sizeOr0(m_files[0]) > 0) restored = true;
  // A report or message file the run left empty, with none to put back,
  // says nothing of the run: it goes, as the run left none.
  for (std::size_t i = 0; i < m_files.size() && !complete; ++i)
    if (!putBack[i] && exists(m_files[i]) && sizeOr0(m_files[i]) == 0) {
      std::error_code ec;
      fs::remove(m_files[i], ec);
    }
  if (m_infoRun) return false;
  // What stands in the report file now is this run's report, whole or cut:
  // the pane that shows it shows this calculation.
  if (written && !restored && sizeOr0(m_files[0]) > 0) Note_Report_Written(m_files[0]);
  if (restored) {
    runsState().KernelRun_KeptPreviousReport = true;
    os::logLine("{ERR} Расчет не дал полного отчета (" +
                (stopped ? std::string("остановлен пользователем") : "код завершения ядра " + std::to_string(status)) +
                "): восстановлен отчет прежнего расчета: " + m_files[0]);
  }
  return restored;
}

KernelRunGuard::~KernelRunGuard() { finish(-1); }

bool lastRunKeptPreviousReport() { return runsState().KernelRun_KeptPreviousReport; }

std::string kernelReportLogLine(const std::string& report) {
  const std::string head = "_EXEC_KERNOD_SILENCE_MODE_ REPORT";
  if (!exists(report)) return head + " MISSING: " + report + " (ядро не оставило отчета)";
  if (sizeOr0(report) == 0) return head + " EMPTY: " + report + " (0 байт: расчет прерван или диск переполнен)";
  if (runsState().KernelRun_KeptPreviousReport)
    return head + " PREVIOUS: " + report + " (новый расчет не дал полного отчета, оставлен прежний)";
  if (!runsState().KernelRun_ReportCut.empty())
    return "{ERR}" + head + " CUT: " + report + " (отчет неполон: " + runsState().KernelRun_ReportCut + ")";
  return head + ": " + report;
}

}  // namespace vz::runs
