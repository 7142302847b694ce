#include "workbench/runs/calculation_run.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/save_failure.h"
#include "workbench/model/service_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttp_file.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"
#include "workbench/os/process.h"
#include "workbench/runs/kernel_failure.h"
#include "workbench/runs/kernel_run_guard.h"
#include "workbench/runs/kernel_wait.h"
#include "workbench/runs/model_preparation.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/runs_state.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace vz::runs {

namespace {

using vz::model::modelState;

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string trimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(0, e));
}

/// The decimal integer of a whole text (blanks around allowed), else `fallback`.
int intOf(std::string_view s, int fallback) {
  const std::string t = trim(s);
  if (t.empty()) return fallback;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (end == nullptr || *end != '\0') return fallback;
  return static_cast<int>(v);
}

std::vector<std::string> readLines(const std::string& file, bool* ok) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  *ok = in.is_open();
  std::string line;
  while (*ok && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct RezKeyWord {
  std::string_view Key;
  int Code;
};
constexpr RezKeyWord REZ_KEYWORDS[] = {
    {"W", 100},  {"G", 1001},      {"E", 1002},   {"K", 1003},   {"R", 1004},
    {"T", 1005}, {"\x1A", -10026}, {"@", -10064}, {"$", -20064}, {"~", -10000},
};

// Kernel table item -> table column, for the drawing and the technology table.
constexpr std::array<int, 16> TKR_ITEM_COLUMNS = {0, 1, 2, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr std::array<int, 16> TTR_ITEM_COLUMNS = {0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14};

std::string tableName(int table) {
  switch (table) {
    case vz::model::GRID_SURF:
      return "таблица поверхностей";
    case vz::model::GRID_TKR:
      return "таблица чертежных размеров";
    case vz::model::GRID_TTR:
      return "таблица технологических размеров";
    case vz::model::GRID_PLN:
      return "таблица этапов обработки";
    default:
      return "таблица " + std::to_string(table);
  }
}

std::string optionValue(std::string_view section, std::string_view key) {
  const std::int32_t i = vz::model::Get_Option_Index(section, key, vz::model::modelState().vnvxOPTIONS);
  return i < 0 ? std::string() : vz::model::Option_Value(i);
}

}  // namespace

// ---- the report ------------------------------------------------------------------

std::string TRezultMemo::Text() const {
  std::string t;
  for (const std::string& l : Lines) t += l + "\n";
  return t;
}

int Get_RezKeyWord_Code(std::string_view line, std::string* rest) {
  for (const RezKeyWord& k : REZ_KEYWORDS) {
    for (size_t pos = 0; pos < 2; ++pos) {
      if (line.size() >= pos + k.Key.size() && line.substr(pos, k.Key.size()) == k.Key) {
        if (rest) {
          std::string_view r = line.substr(pos + k.Key.size());
          if (r.size() > 4095) r = r.substr(0, 4095);
          *rest = trim(r);
        }
        return k.Code;
      }
    }
  }
  if (rest) rest->clear();
  return -1;
}

int Load_REZ_File_To_RichMemo(TRezultMemo& memo, const std::string& reportFile, int keepVisible) {
  bool ok = false;
  const std::vector<std::string> lines = readLines(reportFile, &ok);
  if (!ok) return -1;
  memo.Clear();
  if (keepVisible == 0) memo.Visible = false;
  for (const std::string& raw : lines) {
    const std::string line = vz::os::cp866ToUtf8(trimRight(raw));
    const int code = Get_RezKeyWord_Code(line);
    // Block ends and font-size switches steer the coloured pane; the plain
    // holder only leaves them out.
    if (code == -10000 || code == -10064 || code == -20064) continue;
    memo.Lines.push_back(line);
  }
  if (!memo.Lines.empty())
    memo.Lines.back() =
        trim(memo.Lines.back()) + " " + vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8();
  memo.Visible = true;
  return 0;
}

// ---- the kernel's error file ----------------------------------------------------------

void Clear_LAST_Kernod_Error() {
  modelState().LAST_Kernod_Error = vz::model::TVORz_Error{};
  modelState().LAST_Kernod_Error.Table = vz::model::GRID_TKR;
  modelState().LAST_Kernod_Error.Row = 1;
  modelState().LAST_Kernod_Error.Col = 1;
}

int kernelItemToColumn(int table, int item) {
  if (item < 0 || item > 15) return 0;
  return table == vz::model::GRID_TTR ? TTR_ITEM_COLUMNS[item] : TKR_ITEM_COLUMNS[item];
}

namespace {
// A message about a record as a whole (or about an item the table does not
// show) maps to column 0, the row-number column, which nobody can edit: the
// row's first cell the user can edit is marked and selected instead.
int editableColumn(int column) { return column < 1 ? 1 : column; }
}  // namespace

namespace {

/// The machine record of a kernel error file and the message it closes.
struct ErrFileRecord {
  std::string Code;
  std::string Block;  ///< the message's lines (UTF-8), each ended by a line feed
  size_t CodeLine = 0;
};

/// Finds the record: the line "\x1A", the code on the next line, the code's
/// own line, and the message from its last line before the marker on.
bool findErrFileRecord(const std::vector<std::string>& lines, ErrFileRecord& r) {
  size_t m = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "\x1A") {
      m = i;
      break;
    }
  if (m + 1 >= lines.size()) return false;
  const std::string& code = lines[m + 1];
  if (code.empty()) return false;
  size_t k = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == code) {
      k = i;
      break;
    }
  if (k == lines.size()) return false;
  size_t s = lines.size();
  for (size_t i = m; i-- > 0;)
    if (lines[i].find(code) != std::string::npos) {
      s = i;
      break;
    }
  if (s == lines.size()) return false;
  r.Code = code;
  r.CodeLine = k;
  r.Block.clear();
  for (size_t i = s; i < m; ++i) r.Block += trim(vz::model::CP_read_From_Kernod_ERROUT(lines[i])) + "\n";
  return true;
}

}  // namespace

std::string Get_Kernel_Stop_Message(const std::string& file) {
  if (!os::regularFileExists(file)) return {};
  bool ok = false;
  const std::vector<std::string> lines = readLines(file, &ok);
  ErrFileRecord r;
  if (!ok || !findErrFileRecord(lines, r)) return {};
  return trimRight(r.Block);
}

int Read_VORTENA_ERR_File(const std::string& file) {
  using namespace vz::model;
  Clear_LAST_Kernod_Error();
  if (!os::regularFileExists(file)) return -1;
  bool ok = false;
  const std::vector<std::string> lines = readLines(file, &ok);
  if (!ok) return -1;

  ErrFileRecord rec;
  if (!findErrFileRecord(lines, rec)) return 0;
  const std::string& code = rec.Code;
  const size_t k = rec.CodeLine;
  const std::string& block = rec.Block;
  modelState().LAST_Kernod_Error.Msg = block;
  modelState().LAST_Kernod_Error.MsgCopy = block;
  modelState().LAST_Kernod_Error.TableTag = code;

  int column = k + 1 < lines.size() ? intOf(lines[k + 1], 0) : 0;
  int row = k + 2 < lines.size() ? intOf(lines[k + 2], 0) : 0;
  const char letter = code[0];
  if (letter == 'K') {
    modelState().LAST_Kernod_Error.Table = GRID_TKR;
    // Entry 0 of the drawing table's row map holds the number of root lines
    // written in front of the dimension lines.
    const int j = row - modelState().CheckRowsArr[GRID_TKR][0];
    if (j > 0) {
      if (j < CHECK_ROWMAP_SIZE) row = modelState().CheckRowsArr[GRID_TKR][j];
      column = editableColumn(kernelItemToColumn(GRID_TKR, column));
      if (static_cast<size_t>(j) <= modelState().TKR_Dims_Model.size()) {
        modelState().LAST_Kernod_Error.CADFile = modelState().TKR_Dims_Model[j - 1].DWGNAME.str();
        modelState().LAST_Kernod_Error.CADId = modelState().TKR_Dims_Model[j - 1].CAD_ID.str();
      }
    }
  } else if (letter == 'R' || letter == 'T' || letter == 'W') {
    modelState().LAST_Kernod_Error.Table = GRID_TTR;
    const int record = row;
    row = record >= 1 && record < CHECK_ROWMAP_SIZE ? modelState().CheckRowsArr[GRID_TTR][record] : 0;
    column = kernelItemToColumn(GRID_TTR, column);
    if (row >= 1) column = editableColumn(column);
    if (row >= 1 && static_cast<size_t>(record) <= modelState().TTR_Dims_Model.size()) {
      modelState().LAST_Kernod_Error.CADFile = modelState().TTR_Dims_Model[record - 1].DWGNAME.str();
      modelState().LAST_Kernod_Error.CADId = modelState().TTR_Dims_Model[record - 1].CAD_ID.str();
    }
  } else {
    modelState().LAST_Kernod_Error.Table = GRID_TKR;
  }
  modelState().LAST_Kernod_Error.Col = column;
  modelState().LAST_Kernod_Error.Row = row;
  modelState().LAST_Kernod_Error.TagNumber = Get_RezKeyWord_Code(code.substr(0, 1));
  return 1;
}

std::string describeKernelErrorAddress() {
  const auto& e = modelState().LAST_Kernod_Error;
  if (e.Row <= 0) return "без адреса ячейки таблицы";
  return tableName(e.Table) + ", строка " + std::to_string(e.Row) + ", колонка " + std::to_string(e.Col);
}

// ---- the CAD error file ---------------------------------------------------------------

namespace detail {
std::string get_CAD_FILE_str(std::string_view CAD_fname) { return "CAD-FILE=" + vz::os::utf8ToCp1251(CAD_fname); }
std::string get_CAD_ID_str(std::string_view CAD_ID) { return "CAD-ID=" + vz::os::utf8ToCp1251(CAD_ID); }
std::string get_ERR_MSG_str(std::string_view ERR_MSG) {
  // The CAD side reads three lines: a bare LF (the sentences of the
  // workbench break their lines so) must not start a fourth any more than a
  // CR does.
  // A break that ends the text separates nothing: it goes.
  while (!ERR_MSG.empty() && (ERR_MSG.back() == '\n' || ERR_MSG.back() == '\r')) ERR_MSG.remove_suffix(1);
  std::string t;
  for (size_t i = 0; i < ERR_MSG.size(); ++i) {
    if (ERR_MSG[i] == '\r' && i + 1 < ERR_MSG.size() && ERR_MSG[i + 1] == '\n') {
      t += ' ';
      ++i;
    } else if (ERR_MSG[i] == '\r' || ERR_MSG[i] == '\n') {
      t += ' ';
    } else {
      t += ERR_MSG[i];
    }
  }
  return "ERR-MSG=" + vz::os::utf8ToCp1251(t);
}
}  // namespace detail

bool Write_CAD_Err_Record(const std::string& fileName, std::string_view cadFile, std::string_view cadId,
                          std::string_view message) {
  // Names too go on their one line each.
  auto oneLine = [](std::string_view s) {
    std::string t(s);
    for (char& c : t)
      if (c == '\r' || c == '\n') c = ' ';
    return t;
  };
  std::ofstream f;
  if (!vz::model::Rewrite_ServiceFile(f, fileName)) return false;
  f << detail::get_CAD_FILE_str(oneLine(cadFile)) << '\n'
    << detail::get_CAD_ID_str(oneLine(cadId)) << '\n'
    << detail::get_ERR_MSG_str(message) << '\n';
  // A file that did not get its lines would tell the CAD side nothing: it
  // goes, and the box names it with the reason.
  return vz::model::Close_ServiceFile(f, fileName);
}

bool Write_CAD_Err_File(const std::string& fileName) {
  const auto& e = modelState().LAST_Kernod_Error;
  return Write_CAD_Err_Record(fileName, e.CADFile, e.CADId, e.MsgCopy);
}

bool postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File(const std::string& errText) {
  // The service-file routine has shown its box (the file and the reason).
  if (Write_CAD_Err_File(modelState().CURRENT_VORz_Files.CADErrFile)) return true;
  vz::os::logLine("{ERR} postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File: " + errText);
  return false;
}

// ---- running the kernel -------------------------------------------------------------

std::vector<std::string> kernelArguments(int mode) {
  // Both as full paths: the kernel is started without a working directory
  // of its own, and a full path says in the log where its files went.
  std::error_code ec;
  std::string work = modelState().CURRENT_VORz_Files.WorkDir;
  if (!work.empty()) work = fs::absolute(work, ec).lexically_normal().string();
  if (!work.empty() && work.back() == '/') work.pop_back();
  std::string report = modelState().CURRENT_VORz_Files.ReportFile;
  if (!report.empty()) report = fs::absolute(report, ec).lexically_normal().string();
  std::vector<std::string> args = {work, report};
  if (mode == -1) args.push_back("/INFO");
  return args;
}

std::string kernelExecutable() {
  return vz::model::Incl(modelState().CURRENT_VORz_Files.ProgramDir) + std::string(KERNEL_EXE_NAME);
}

std::int32_t SILENCE_EXEC_KERNOD(std::int32_t mode) {
  const std::string exe = kernelExecutable();
  const std::vector<std::string> args = kernelArguments(mode);
  KernelRunGuard guard(args);  // argument limit, the folder's lock, the previous report kept
  if (guard.refusal() != 0) return guard.refusal();
  // The graphs the pick window offers are the last run's alone: an earlier
  // run's would stand beside those of a run that does not end. The
  // information run writes no graph.
  if (mode != -1) vz::model::Clear_Kernel_Graph_Files();
  runsState().KernelRun_Output.clear();
  runsState().KernelRun_ReportCut.clear();
  runsState().KernelRun_Stopped = false;
  // The kernel's own lines (standard output and error) come through a pipe:
  // a kernel that cannot write to a full disk can still say so there. A
  // kernel the window waits for may be stopped: it gets a process group of
  // its own, so that whatever it started ends with it.
  vz::os::TProcessOptions options = vz::os::poNoConsole | vz::os::poUsePipes;
  if (hasKernelWaiter()) options |= vz::os::poNewProcessGroup;
  // The kernel's files are this run's: a kernel left behind by a killed
  // workbench would write them over the next run's. It ends with the
  // workbench (this thread starts it and waits for it), and it holds the
  // folder's lock with the workbench until it has ended itself.
  vz::os::ChildTies ties;
  ties.endWithParent = true;
  if (!args.empty())
    if (const int lock = vz::model::heldWorkFolderLockDescriptor(args[0]); lock >= 0) ties.keepOpen.push_back(lock);
  std::unique_ptr<vz::os::TProcessUTF8> p = vz::os::Exec_ProcessUTF8(exe, args, options, ties);
  if (!p) {
    vz::os::ShowMessage_and_LOG("{ERR} SILENCE_EXEC_KERNOD");
    vz::os::logError("Ядро не запущено: " + exe);
    return KERNOD_NOT_STARTED;
  }
  KernelProcess kernel(*p);
  waitForKernel(kernel);
  const int status = p->ExitStatus();
  // A kernel that ended well just as the stop came has done its run.
  const bool stopped = kernel.stopRequested() && status != 0;
  runsState().KernelRun_Output = vz::os::cp866ToUtf8(p->output());
  for (const std::string& line : kernelOutputLines()) {
    if (status != 0) vz::os::logError("Ядро расчета: " + line);
    else vz::os::logLine("Ядро расчета: " + line);
  }
  if (stopped) {
    vz::os::logError("Ядро расчета остановлено пользователем (код завершения " + std::to_string(status) + "): " + exe);
  } else {
    if (args.size() >= 2 && mode != -1) runsState().KernelRun_ReportCut = reportCutReason(status, args[1]);
    if (!runsState().KernelRun_ReportCut.empty())
      vz::os::logError("Отчет расчета неполон: " + args[1] + " (" + runsState().KernelRun_ReportCut + ")");
  }
  guard.finish(status, stopped);
  if ((stopped || isKilledStatus(status)) && args.size() >= 1) {
    // A killed kernel leaves its error file as it emptied it and its scratch
    // file of the chain equations: neither holds anything of this run.
    std::error_code ec;
    const std::string& errFile = modelState().CURRENT_VORz_Files.KernelErrFile;
    if (!errFile.empty() && fs::is_regular_file(errFile, ec) && fs::file_size(errFile, ec) == 0)
      fs::remove(errFile, ec);
    fs::remove(fs::path(args[0]) / "$TMR.TMP", ec);
  }
  if (stopped) {
    runsState().KernelRun_Stopped = true;
    return KERNOD_STOPPED;
  }
  return status;
}

std::string kernelStoppedNotice() {
  std::string text = "Расчет остановлен пользователем: ядро расчета прервано, нового результата нет.";
  if (lastRunKeptPreviousReport())
    text += "\nНа странице «Результаты» оставлен отчет прежнего расчета (" +
            modelState().CURRENT_VORz_Files.ReportFile + ").";
  return text;
}

std::string kernelReportNotice() {
  const std::string& report = modelState().CURRENT_VORz_Files.ReportFile;
  if (report.empty()) return {};
  if (lastRunKeptPreviousReport())
    return "Новый расчет не оставил отчета: на странице «Результаты» оставлен отчет прежнего расчета (" + report + ").";
  std::error_code ec;
  if (!fs::exists(report, ec) || fs::file_size(report, ec) == 0) return "Новый расчет не оставил отчета: " + report;
  return {};
}

std::vector<std::string> kernelOutputLines() {
  std::vector<std::string> lines;
  std::string line;
  for (char c : runsState().KernelRun_Output + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    const std::string t = trim(line);
    if (!t.empty()) lines.push_back(t);
    line.clear();
  }
  return lines;
}

std::string kernelEndNotice(int status, bool damagedProgramFiles) {
  if (isKilledStatus(status)) {
    const int sig = status - 128;
    const char* name = sig == 9    ? " (SIGKILL)"
                       : sig == 15 ? " (SIGTERM)"
                       : sig == 11 ? " (SIGSEGV)"
                       : sig == 6  ? " (SIGABRT)"
                                   : "";
    return "ядро расчета прервано сигналом " + std::to_string(sig) + name + ": расчет не закончен";
  }
  std::string said;
  for (const std::string& line : kernelOutputLines()) {
    // A file the kernel could not write, or a data file of the program it
    // found damaged: the kernel's own line says which and why.
    const bool damaged = damagedProgramFiles && line.rfind("kernodLIN: файл программы ", 0) == 0;
    if (line.find("не записан:") == std::string::npos && !damaged) continue;
    if (!said.empty()) said += "; ";
    said += line.rfind("kernodLIN: ", 0) == 0 ? line.substr(11) : line;
  }
  return said;
}

std::string reportCutReason(int status, const std::string& report) {
  bool ok = false;
  const std::vector<std::string> lines = readLines(report, &ok);
  if (!ok || lines.empty()) return {};  // missing or empty: said as such
  // A killed kernel wrote its report up to where it was stopped; one that
  // could not write has said which file (the report, or one after it).
  // A kernel stopped by a damaged data file ended where it stops: its
  // report is not cut.
  return kernelEndNotice(status, false);
}

std::string GET_EXEC_ERRMSG(std::int32_t exec_err, std::string_view ErrMsg) {
  std::string& msg = runsState().LAST_Kernod_ExecMsg;
  switch (exec_err) {
    case -169:
      msg = "err_LOAD_AND_PPREPARE_KERNOD_MODEL";
      break;
    case -13:
      msg = "err_EXEC_KERNOD";
      break;
    case -1:
      msg = std::string(1, EXEC_MSG_MARK) + std::string(ErrMsg);
      break;
    case 1:
      msg = "err_CRITICAL_EXEC_KERNOD: 1";
      break;
    default:
      msg = "err_???????_EXEC_KERNOD";
      break;
  }
  return msg;
}

// ---- the result files of the last calculation -------------------------------------------

std::string get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(std::int32_t iCalc) {
  if (iCalc == vz::model::NOT_FOUND) iCalc = runsState().LAST_Kernod_Calc_Number;
  switch (iCalc) {
    case 0:
      return ".LTR";
    case 1:
    case 2:
    case 4:
      return ".CTR";
    case 3:
      return ".ETR";
    case 5:
    case 101:
    case 102:
      return ".NON";
    default:
      vz::os::ShowCriticalErrorMsg("_get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR: " +
                                   std::to_string(iCalc));
      return ".LTR";
  }
}

std::string getCTRorLTRmodelFileName(bool ETAPS_mode) {
  const bool contours = optionValue("NOVARIL-TM", "CONTOUR_MAKE") != "0";
  const std::string& ctr = modelState().KERNEL_WORK_FILES[vz::model::kwfCTR];
  const std::string& ltr = modelState().KERNEL_WORK_FILES[vz::model::kwfLTR];
  switch (runsState().LAST_Kernod_Calc_Number) {
    case 0:
    case 101:
      return ltr;
    case 1:
    case 2:
    case 6:
      return ctr;
    case 3:
    case 4:
      return contours ? ctr : ltr;
    case 5:
      return ETAPS_mode ? modelState().KERNEL_WORK_FILES[vz::model::kwfETR] : (contours ? ctr : ltr);
    case 204:
      vz::os::ShowMessage_and_LOG("getCTRorLTRmodelFileName: LAST_Kernod_Calc_Number FileName: " +
                                  std::to_string(runsState().LAST_Kernod_Calc_Number));
      return {};
    default:
      vz::os::ShowCriticalErrorMsg("NOT DEF LAST_Kernod_Calc_Number FileName: " +
                                   std::to_string(runsState().LAST_Kernod_Calc_Number));
      return {};
  }
}

std::string getDIMmodelFileName(bool DIM_mode_only) {
  return vz::model::modelState().KERNEL_WORK_FILES[DIM_mode_only ? vz::model::kwfDIM : vz::model::kwfKDM];
}

// ---- the calculation command ----------------------------------------------------------

CalculationServices defaultCalculationServices() {
  CalculationServices d;
  d.writeProjectCopy = [](const std::string& file) {
    return vz::model::Write_ALL_Grids_and_Options_To_VORz_File(file);
  };
  d.prepareModel = [](const std::string& file, bool drawingOnly) {
    return LOAD_AND_PPREPARE_KERNOD_MODEL(file, drawingOnly);
  };
  d.loadKernelPLN = vz::model::Load_Kernod_PLN_File_To_GPLN;
  d.loadKernelTTP = vz::model::Load_Kernod_TTP_File_To_GTTR;
  return d;
}

CalculationServices& calculationServices() { return runsState().CalcServices; }

void Write_Calc_Mode_To_Options(std::int32_t mode) {
  const std::int32_t i =
      vz::model::Get_Option_Index("NOVARIL-TM", "NOVARIL-TM_cmd", vz::model::modelState().vnvxOPTIONS);
  if (i >= 0) vz::model::Set_Option_Value(i, std::to_string(mode));
}

std::string Check_Calc_Base_Options_From_vnvxOpt(std::int32_t iCalc) {
  const auto check_02 = [] {
    return optionValue("NOVARIL-TM", "CONTOUR_MAKE") != "1" ? GET_EXEC_ERRMSG(-1, "Not check CONTOUR_MAKE")
                                                            : std::string();
  };
  switch (iCalc) {
    case 0:
    case 3:
    case 4:
    case 6:
      return {};
    case 1:
    case 2:
      return check_02();
    default:
      vz::os::ShowMessage_and_LOG("Check_Calc_Base_Options_From_vnvxOpt: ERROR NO_CALC: " + std::to_string(iCalc));
      return "UnKnown OPTIONS ERROR";
  }
}

namespace {

/// Why the current calculation's copy of the project was not written (its
/// box has said it); empty when it was.
std::string& workCopyNotWritten() {
  static std::string why;
  return why;
}

}  // namespace

std::string UnLoad_GRIDS_and_Options_and_Make_Temp_VORz_File(std::string VORz_File) {
  if (VORz_File.empty()) VORz_File = vz::model::Incl(modelState().CURRENT_VORz_Files.WorkDir) + "$VORTENA.TMP";
  const fs::path dir = fs::path(VORz_File).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec) && !fs::create_directories(dir, ec))
    vz::os::ShowMessage_and_LOG("ERROR ForceDirectories:" + dir.string());
  auto& s = calculationServices();
  vz::model::lastSaveFailure().clear();
  const int rc = s.writeProjectCopy ? s.writeProjectCopy(VORz_File) : -1;
  if (rc < 0) {
    // The write has shown its own box, with the file and the reason; a
    // second one with a code would say nothing more.
    std::string why = vz::model::lastSaveFailure();
    if (why.empty()) {
      why = "Рабочая копия проекта для расчета не записана (файл проекта не изменен): " + VORz_File;
      vz::os::ShowErrorMsg(why);
    }
    workCopyNotWritten() = why;
    vz::os::logLine("{ERR}PREPARE TEMP FILE: " + VORz_File);
    return {};
  }
  return VORz_File;
}

std::int32_t Prepare_Kernod_Model_From_Temp_Project(const std::string& projectFile) {
  // The work copy would keep such a row commented out, and the kernel would
  // stop later at a row it names otherwise: refused here, at the row.
  if (projectFile.empty() && modelState().TABLE_GRIDS[vz::model::GRID_TKR] &&
      Refuse_Drawing_Rows_From_Surface_Zero(*modelState().TABLE_GRIDS[vz::model::GRID_TKR]))
    return -1;
  const std::string file = projectFile.empty() ? UnLoad_GRIDS_and_Options_and_Make_Temp_VORz_File("") : projectFile;
  if (file.empty()) return -1;
  auto& s = calculationServices();
  if (!s.prepareModel) {
    vz::os::logError("Подготовка исходных данных ядра в этой сборке не подключена: " + file);
    return -1;
  }
  return s.prepareModel(file, runsState().LAST_Kernod_Calc_Number == 1);
}

std::string DIM_FRAME_CALC_EXECUTE(TRezultMemo& rmRezults, std::int32_t iCalc) {
  const vz::model::WorkFolderLockRelease unlock;  // the preparation takes the folder's lock for the run
  Write_Calc_Mode_To_Options(iCalc);
  std::string err = Check_Calc_Base_Options_From_vnvxOpt(iCalc);
  if (!err.empty()) return err;
  {
    // A kernel input the preparation cannot write is said once, by the
    // run (file and reason); a box of another work file is shown as it was.
    const vz::model::ServiceWriteBoxesKept kept;
    lastPreparationFailure() = {};
    if (Prepare_Kernod_Model_From_Temp_Project("") != 0) {
      if (lastKernelInputNotWritten().empty())
        for (const std::string& text : kept.texts()) vz::os::ShowErrorMsg(text);
      return GET_EXEC_ERRMSG(-169);
    }
    if (lastKernelInputNotWritten().empty())
      for (const std::string& text : kept.texts()) vz::os::ShowErrorMsg(text);
  }
  const std::int32_t status = SILENCE_EXEC_KERNOD(iCalc);
  if (status == KERNOD_STOPPED) err = runsState().LAST_Kernod_ExecMsg = kernelStoppedNotice();
  // Refused before its start: the refusal's box has said why, no kernel ran.
  else if ((status == KERNOD_ARG_TOO_LONG || status == KERNOD_FOLDER_BUSY) && !lastKernelRefusal().empty())
    return runsState().LAST_Kernod_ExecMsg = lastKernelRefusal();
  else if (status != 0) err = GET_EXEC_ERRMSG(-13) + " code: " + std::to_string(status);
  // A kernel that ended well has written its report; without one the run has no result.
  else if (!kernelReportNotice().empty())
    err = runsState().LAST_Kernod_ExecMsg = "Ядро расчета завершилось без ошибки, но не оставило отчета.";
  rmRezults.Clear();
  Load_REZ_File_To_RichMemo(rmRezults, modelState().CURRENT_VORz_Files.ReportFile, 0);
  return err;
}

namespace {

/// The run result of a kernel that was started and ended with a status of
/// its own ("err_EXEC_KERNOD code: 243"), not of one that could not start.
bool kernelHasStopped(const std::string& err) {
  const std::string prefix = "err_EXEC_KERNOD code: ";
  return err.rfind(prefix, 0) == 0 && intOf(std::string_view(err).substr(prefix.size()), 0) > 0;
}

/// The message box formats its text: a "%" of the kernel's text stays one.
std::string percentsKept(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

/// The run result of a failed preparation (GET_EXEC_ERRMSG(-169), which
/// also sets the last message: compared with, it is spelled out).
constexpr std::string_view kPreparationFailed = "err_LOAD_AND_PPREPARE_KERNOD_MODEL";

struct FirstMarkedCell {
  int col = 0, row = 0;  ///< 0: none
};

/// The first cell with a check code, row by row as the reason is found.
FirstMarkedCell firstMarkedCell(int table) {
  for (int r = 1; r <= vz::model::GRID_MaxRows; ++r)
    for (int c = 1; c <= vz::model::GRID_MaxCols; ++c)
      if (vz::model::checkCode(table, c, r) != 0) return {c, r};
  return {};
}

/// "\nТаблица «Чертеж», строка 2, столбец 3 («Номинальное значение»): «abc»".
std::string describeMarkedCell(int table, const FirstMarkedCell& cell) {
  if (table < 0 || table > 3 || cell.row == 0) return {};
  const vz::model::GridModel* g = vz::model::GetGridViaInd(table);
  const std::string text = "\n" + vz::model::describeTableCell(table, cell.col, cell.row, g);
  std::string value = modelState().CheckGRIDsCellsText.get(table, cell.col, cell.row);
  if (g && cell.row < g->rowCount() && cell.col < g->colCount())
    value = vz::model::trimBlanks(g->cell(cell.col, cell.row));
  return text + ": " + vz::model::quotedCellText(value);
}

// A, B and D: an error without a kernel address, reported and written for the CAD side.
void reportUnaddressed(TRezultMemo& rm, const std::string& text, const std::string& shown, const std::string& cadFile,
                       const std::string& cadId, int row, int col, bool box = true) {
  modelState().LAST_Kernod_Error.MsgCopy = text;
  modelState().LAST_Kernod_Error.CADFile = cadFile;
  modelState().LAST_Kernod_Error.CADId = cadId;
  modelState().LAST_Kernod_Error.Row = row;
  modelState().LAST_Kernod_Error.Col = col;
  rm.Lines.push_back(text);
  postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File(text);
  if (box) vz::os::ShowErrCodeMsg_and_LOG(shown, true);
  else vz::os::logLine(shown);
}

}  // namespace

std::int32_t Kernod_Execute(std::int32_t mode, TRezultMemo& rmRezults) {
  using namespace vz::model;
  runsState().LAST_Kernod_Calc_Number = mode;
  Begin_Calculation_For_Results();
  ClearCheckGRIDsCellsArr(GRID_SURF);
  ClearCheckGRIDsCellsArr(GRID_TKR);
  ClearCheckGRIDsCellsArr(GRID_TTR);
  std::string err;
  workCopyNotWritten().clear();
  if (mode >= 0 && mode <= 4) err = DIM_FRAME_CALC_EXECUTE(rmRezults, mode);
  else vz::os::ShowMessage_and_LOG("Kernod_Execute: ERROR NO_CALC: " + std::to_string(mode));
  if (err.empty()) return 0;
  // The copy of the project the run needs was not written, and its box has
  // said why: the kernel was not started, and a code after it would only
  // hide the reason. The results page says it too.
  if (const std::string& why = workCopyNotWritten(); !why.empty()) {
    vz::os::logLine("{ERR}  " + err);
    rmRezults.Clear();
    rmRezults.Lines.push_back(why);
    return KERNOD_EXECUTE_FAILED;
  }
  // The user stopped the kernel: nothing went wrong that a table could
  // show, and the results page keeps what it had. One box says it.
  if (runsState().KernelRun_Stopped && err == kernelStoppedNotice()) {
    vz::os::logLine("{ERR}  " + err);
    vz::os::ShowInfoMsg(err);
    if (rmRezults.Lines.empty()) rmRezults.Lines.push_back(err);
    return KERNOD_EXECUTE_FAILED;
  }
  // So too an input file of the kernel the preparation could not write: its
  // one box names the file and the reason; the project file is untouched.
  if (const std::string why = lastKernelInputNotWritten(); !why.empty() && err == GET_EXEC_ERRMSG(-169)) {
    vz::os::logLine("{ERR}  " + err);
    vz::os::ShowErrorMsg(why + " (файл проекта не изменен)");
    rmRezults.Clear();
    rmRezults.Lines.push_back(why);
    return KERNOD_EXECUTE_FAILED;
  }
  // A kernel refused before its start: its box has said why. The CAD side
  // gets the same sentence, as from the batch line.
  if (const std::string why = lastKernelRefusal(); !why.empty() && err == why) {
    vz::os::logLine("{ERR}  " + err);
    rmRezults.Clear();
    rmRezults.Lines.push_back(why);
    if (const std::string cad = writeUnaddressedCadError(why); !cad.empty()) {
      vz::os::logError(cad);
      rmRezults.Lines.push_back(cad);
    }
    return KERNOD_EXECUTE_FAILED;
  }
  // A preparation that failed at no cell of a table (an empty or damaged
  // project, options not read, the folder held by another run): its one
  // box says what failed and why. No kernel ran, so neither the kernel's
  // error file nor its report is this run's to speak of.
  if (err == kPreparationFailed && modelState().LAST_CheckGRIDs_ErrTable == NOT_FOUND) {
    std::string why = lastPreparationFailure().Reason;
    if (why.empty())
      why = "Подготовка исходных данных ядра не выполнена: " + modelState().CURRENT_VORz_Files.ProjectFile;
    const std::string text = "Расчет не выполнен: " + why;
    vz::os::logLine("{ERR}  " + err);
    reportUnaddressed(rmRezults, text, text, "NUL", "NUL", 0, 0, false);
    vz::os::ShowErrorMsg(text);
    return KERNOD_EXECUTE_FAILED;
  }

  // A kernel that stopped has said why; the box carries its message, so the
  // user need not look for it in the report.
  std::string shown = "{ERR}  " + err;
  if (kernelHasStopped(err)) {
    const std::string why = Get_Kernel_Stop_Message(modelState().CURRENT_VORz_Files.KernelErrFile);
    if (!why.empty()) shown += "\n" + percentsKept(why);
    // The cell the kernel named, as the batch's line names it: the message
    // alone ("квалитет не распознан: x.") does not say where to look.
    if (!why.empty() && Read_VORTENA_ERR_File(modelState().CURRENT_VORz_Files.KernelErrFile) == 1 &&
        modelState().LAST_Kernod_Error.Row > 0)
      shown += "\nЯчейка: " + describeKernelErrorAddress();
    // A killed kernel or one that could not write leaves no record (or one
    // that does not say it): the box says it from the exit status and the
    // kernel's own line.
    const std::string prefix = "err_EXEC_KERNOD code: ";
    const std::string notice = kernelEndNotice(intOf(std::string_view(err).substr(prefix.size()), 0));
    if (!notice.empty() && why.find(notice) == std::string::npos) shown += "\n" + percentsKept(notice);
    // A cut report that was replaced by the previous one is not what the page shows.
    if (!runsState().KernelRun_ReportCut.empty() && !lastRunKeptPreviousReport()) shown += "\nОтчет расчета неполон.";
  }
  // Only a run of the kernel can have left no report.
  const bool kernelRan = err != kPreparationFailed && err.find(EXEC_MSG_MARK) == std::string::npos;
  if (const std::string notice = kernelRan ? kernelReportNotice() : std::string(); !notice.empty())
    shown += "\n" + percentsKept(notice);
  // A preparation that refused a cell: its own box names the table, row,
  // column and text; a bare "err_LOAD_AND_PPREPARE_KERNOD_MODEL" before it
  // would only hide it, and goes to the log alone.
  const bool cellRefused =
      err == "err_LOAD_AND_PPREPARE_KERNOD_MODEL" && modelState().LAST_CheckGRIDs_ErrTable != NOT_FOUND;
  if (cellRefused) vz::os::logLine(shown);
  else vz::os::ShowErrCodeMsg_and_LOG(shown, true);
  if (err.find(EXEC_MSG_MARK) != std::string::npos) {
    const std::string text = runsState().LAST_Kernod_ExecMsg.substr(1);
    reportUnaddressed(rmRezults, text, text, "NUL", "NUL", 0, 0);
  } else if (modelState().LAST_CheckGRIDs_ErrTable == NOT_FOUND) {
    const int rc = Read_VORTENA_ERR_File(modelState().CURRENT_VORz_Files.KernelErrFile);
    if (rc < 0 || modelState().LAST_Kernod_Error.Table < 0) {
      const std::string& msg = runsState().LAST_Kernod_ExecMsg;
      // The box above began with this very code and said why: a second box
      // of the bare code would only repeat it.
      const bool saidAbove = !cellRefused && !msg.empty() && err.rfind(msg, 0) == 0;
      // The results page and the CAD error file get the reason in words,
      // with the code beside it, as the batch line says it: the code alone
      // tells the CAD side's user nothing.
      std::string text = msg;
      if (const std::string prefix = "err_EXEC_KERNOD code: "; kernelRan && err.rfind(prefix, 0) == 0) {
        const std::vector<std::string> args = kernelArguments(mode);
        std::error_code ec;
        const bool report = args.size() > 1 && fs::exists(args[1], ec) && fs::file_size(args[1], ec) > 0 && !ec;
        text = kernelFailureSentence(intOf(std::string_view(err).substr(prefix.size()), 0), rc, args, report);
      }
      reportUnaddressed(rmRezults, text, "{ERR} " + msg, "NUL", "NUL", 0, 0, !saidAbove);
    } else {
      // C: the kernel named a cell; mark it so the table shows it, and tell
      // the CAD side which dimension it is, as for every failure.
      SetCheckGRIDsCellErrCode(13, modelState().LAST_Kernod_Error.Col, modelState().LAST_Kernod_Error.Row,
                               modelState().LAST_Kernod_Error.Table);
      postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File(modelState().LAST_Kernod_Error.MsgCopy);
      if (GridModel* g = GetGridViaInd(modelState().LAST_Kernod_Error.Table)) {
        modelState().CURRENT_Grid = g;
        const int row = modelState().LAST_Kernod_Error.Row, col = modelState().LAST_Kernod_Error.Col;
        // The cell itself becomes current, as for a cell the preparation refused.
        if (row >= 1 && row < g->rowCount() && col >= 1 && col < g->colCount()) g->setCurrent(col, row);
        else if (row >= 1 && row < g->rowCount()) g->setRow(row);
      }
    }
  } else {
    const int table = modelState().LAST_CheckGRIDs_ErrTable;
    GridModel* g = GetGridViaInd(table);
    int row = 0;
    // The cell the preparation refused is the one named; without one, the
    // table's first marked cell (a mark of a row the run does not take may
    // stand before it).
    const TPreparationFailure& refused = lastPreparationFailure();
    const FirstMarkedCell cell = refused.Table == table && refused.Row > 0 && refused.Col > 0
                                     ? FirstMarkedCell{refused.Col, refused.Row}
                                     : firstMarkedCell(table);
    if (g) {
      modelState().CURRENT_Grid = g;
      row = GetFirstErrRow_From_CheckGRIDsCellsArr(g);
      // The cell itself becomes current: the window selects and shows it.
      if (cell.row > 0 && cell.row < g->rowCount() && cell.col < g->colCount()) g->setCurrent(cell.col, cell.row);
      else if (row > 0 && row < g->rowCount()) g->setRow(row);
    }
    // The reason alone does not say where to look: the table, row, column
    // and the cell's text go with it. The preparation's own reason for the
    // cell says more than the code's text (a value too wide, and its width).
    const TPreparationFailure& prep = lastPreparationFailure();
    std::string why = GetFirstMsgError_From_CheckGRIDsCellsArr(table);
    if (prep.Table == table && prep.Row == cell.row && prep.Col == cell.col && !prep.Why.empty()) why = prep.Why;
    const std::string text = why + describeMarkedCell(table, cell);
    // D: the error found before the run, at the CAD column of its table.
    static constexpr int CAD_COLUMNS[] = {1, 8, 13, 0};
    if (table < 0 || table > 3) {
      vz::os::ShowMessage_and_LOG("ERROR Set_CAD_Error_Before_Kernod_To_System_Grid: " + std::to_string(table));
    } else {
      const int col = CAD_COLUMNS[table];
      const std::string cadId = g && row >= 0 && row < g->rowCount() && col < g->colCount() ? g->cell(col, row) : "";
      std::string base = modelState().CURRENT_VORz_Files.ProjectBase;
      reportUnaddressed(rmRezults, text, text, base, cadId, row, col);
    }
  }
  return KERNOD_EXECUTE_FAILED;
}

namespace {

int importNotInThisBuild(std::string_view what) {
  vz::os::logError(std::string(what) + ": загрузка результата расчета в таблицы в этой сборке не реализована.");
  return -1;
}

}  // namespace

std::int32_t After_Kernod_Execute_PostQuestion(std::int32_t mode) {
  auto& s = calculationServices();
  switch (mode) {
    case 0: {
      // The import gives the number of rows it took; the window counts every
      // non-zero result as a failure, so a good import answers 0.
      // Only what the kernel computed goes into the rows the user built up.
      const int rows = s.importTTRResults ? s.importTTRResults(getDIMmodelFileName())
                                          : importNotInThisBuild("Load_Kernel_Results_Into_GTTR");
      return rows >= 1 ? 0 : (rows < 0 ? rows : -1);
    }
    case 1:
    case 2:
      if (optionValue("NOVARIL-TM", "GS_USESURFCOORDS") != "1") return 0;
      if (vz::model::Load_GSURF_To_DETAIL_SURF_GRID_Model() > 0) return 0;
      vz::os::VNVX_SET_LASTERROR("ERROR Surfs COORDs:\nReload DETAIL coords is Not POSSIBLE!");
      return -1;
    case 3:
      return s.loadKernelPLN ? s.loadKernelPLN() : importNotInThisBuild("Load_Kernod_PLN_File_To_GPLN");
    case 4: {
      if (!s.loadKernelTTP) return importNotInThisBuild("Load_Kernod_TTP_File_To_GTTR");
      const std::int32_t code = s.loadKernelTTP();
      // Taken even when the load failed part of the way: the table may hold part of it.
      Note_Technology_Replaced_By_Calculation();
      return code;
    }
    case 5:
      return 0;
    default:
      vz::os::ShowMessage_and_LOG("After_Kernod_Execute_PostQuestion: ERROR NO_CALC: " + std::to_string(mode));
      return 0;
  }
}

void Show_After_Kernod_Import_Error(std::int32_t mode, std::int32_t code) {
  // The plan and technology loaders give codes, not a last error: without
  // their own texts a failed load would pass without a word.
  switch (mode) {
    case 3:
      vz::os::ShowErrCodeMsg_and_LOG(vz::model::Get_PLN_ERROR_STR(code), false);
      return;
    case 4:
      vz::os::ShowErrCodeMsg_and_LOG(vz::model::Get_TTP_ERROR_STR(code), false);
      return;
    default:
      vz::os::Show_and_Clear_LASTERROR();
  }
}

}  // namespace vz::runs
