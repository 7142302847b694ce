#include "workbench/shell/batch_mode.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/service_files.h"
#include "workbench/model/template_file.h"
#include "workbench/model/vork_convert.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/os/log_sentence.h"
#include "workbench/os/utf8_check.h"
#include "workbench/runs/kernel_failure.h"
#include "workbench/runs/kernel_run_guard.h"
#include "workbench/runs/model_preparation.h"
#include "workbench/runs/runs_state.h"
#include "workbench/shell/shell_state.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::shell {

namespace {

using vz::model::modelState;
using vz::os::logLine;

bool fileExists(const std::string& f) {
  std::error_code ec;
  return !f.empty() && fs::exists(f, ec);
}

/// The name with its extension (from the last "." of the last name part) replaced.
std::string changeExt(const std::string& f, std::string_view ext) {
  const size_t slash = f.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = f.rfind('.');
  std::string base = dot == std::string::npos || dot < start ? f : f.substr(0, dot);
  return base + std::string(ext);
}

/// Copies through a temporary file beside the target and a rename, so a
/// failed copy never leaves half a project behind. Without `mayReplace` the
/// copy is put in place with a hard link, which fails when the target
/// appeared meanwhile, so no project is ever replaced.
bool copyFile(const std::string& from, const std::string& to, bool mayReplace) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  const std::string tmp = to + "." + std::to_string(::getpid()) + ".part";
  fs::remove(tmp, ec);
  if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec) || ec) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (!mayReplace) {
    if (::link(tmp.c_str(), to.c_str()) == 0) {
      fs::remove(tmp, ec);
      return true;
    }
    if (errno == EEXIST || fileExists(to)) {
      fs::remove(tmp, ec);
      return false;
    }
    // A file system without hard links: the check just made must do.
  }
  fs::rename(tmp, to, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

BatchServices defaultBatchServices() {
  BatchServices s;
  s.convertVORk = [](const std::string& oldFile, const std::string& newFile) {
    return vz::model::Convert_VORk_To_VORz_File(oldFile, newFile);
  };
  s.loadAndPrepare = [](const std::string& projectFile, bool drawingOnly) {
    return vz::runs::LOAD_AND_PPREPARE_KERNOD_MODEL(projectFile, drawingOnly);
  };
  s.execKernel = [](int mode) { return vz::runs::SILENCE_EXEC_KERNOD(mode); };
  return s;
}

namespace {

/// A log line saying that a batch step belongs to a later build.
void logNotInThisBuild(std::string_view option, std::string_view what) {
  if (const std::string& module = vz::shell::shellState().WindowsModule_NotLoaded; !module.empty()) {
    vz::os::logError("--" + std::string(option) + ": " + std::string(what) +
                     " не выполнено: не загружена оконная часть программы " + module + "; шаг не выполнен.");
    return;
  }
  vz::os::logError("--" + std::string(option) + ": " + std::string(what) +
                   " в этой сборке VORTENA не реализовано; шаг не выполнен.");
}

/// Cuts a UTF-8 text to at most n characters.
std::string cutChars(const std::string& s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

/// The record read from a table row, or none.
const vz::model::TDimensionAndBienItemSet* recordOfRow(const vz::model::TDimensionAndBienItemsSetArr& model, int row) {
  for (const auto& rec : model)
    if (rec.IDTTRRAW == row) return &rec;
  return nullptr;
}

}  // namespace

BatchServices& batchServices() { return shellState().Batch; }

void resetBatchServices() { batchServices() = defaultBatchServices(); }

std::int32_t calcNumberFromText(std::string_view value) {
  std::string t(value);
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return 1;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (end == nullptr || *end != '\0') return 1;
  // Narrowing would wrap 4294967297 round to 1: a number past the range is
  // no calculation at all.
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<std::int32_t>(v);
}

namespace {

/// The widget library's own command-line options (it also reads them with
/// two dashes); `value`: the next parameter is the option's value.
struct ToolkitOption {
  std::string_view name;
  bool value;
};
constexpr ToolkitOption kToolkitOptions[] = {{"platform", true},
                                             {"platformpluginpath", true},
                                             {"platformtheme", true},
                                             {"plugin", true},
                                             {"qwindowgeometry", true},
                                             {"qwindowicon", true},
                                             {"qwindowtitle", true},
                                             {"session", true},
                                             {"display", true},
                                             {"geometry", true},
                                             {"style", true},
                                             {"stylesheet", true},
                                             {"fn", true},
                                             {"font", true},
                                             {"bg", true},
                                             {"background", true},
                                             {"fg", true},
                                             {"foreground", true},
                                             {"btn", true},
                                             {"button", true},
                                             {"name", true},
                                             {"title", true},
                                             {"visual", true},
                                             {"ncols", true},
                                             {"cmap", true},
                                             {"im", true},
                                             {"inputstyle", true},
                                             {"reverse", false},
                                             {"widgetcount", false},
                                             {"nograb", false},
                                             {"dograb", false},
                                             {"sync", false},
                                             {"noxim", false},
                                             {"testability", false},
                                             {"qmljsdebugger", false}};

/// The batch options that take a value.
constexpr std::string_view kValueOptions[] = {OPT_COVERT_VORK, OPT_CREATE_VORZ, OPT_LOAD_PREPARE, OPT_EXEC_KERNOD};

/// The batch options, in the order their steps run.
constexpr std::string_view kBatchOptions[] = {OPT_COVERT_VORK, OPT_CREATE_VORZ,   OPT_LOAD_PREPARE, OPT_EXEC_KERNOD,
                                              OPT_MAKE_KTM,    OPT_WRITE_KTM_PNG, OPT_WRITE_ODT_REZ};

/// The name of a "-name", "--name" or "--name=value" parameter.
std::string_view optionName(std::string_view p) {
  p.remove_prefix(p.size() > 1 && p[1] == '-' ? 2 : 1);
  return p.substr(0, p.find('='));
}

}  // namespace

bool IsToolkitOption(std::string_view name, bool* takesValue) {
  for (const ToolkitOption& o : kToolkitOptions)
    if (o.name == name) {
      if (takesValue) *takesValue = o.value;
      return true;
    }
  return false;
}

std::string terminalText(const std::string& text) {
  if (!vz::os::firstInvalidUtf8(text)) return text;
  return vz::os::cp866ToUtf8(text);
}

namespace detail {
std::string Make_DIM_str(const vz::model::TDimensionAndBienItemSet& rec) {
  return vz::runs::ReplaceModelErrCode(vz::model::Get_OPER_Alias(rec.NOP) + ": " + std::to_string(rec.NR) + " - " +
                                       std::to_string(rec.KR) + "(" + rec.NOM.str() + ")");
}
}  // namespace detail

// ---- the application object -----------------------------------------------------

TMain_Application::TMain_Application(std::vector<std::string> params, std::string exeName)
    : m_params(std::move(params)), m_exeName(std::move(exeName)) {}

TMain_Application::~TMain_Application() {
  // The table read for the board goes with the object: no pointer to it may stay behind.
  auto& grids = modelState().TABLE_GRIDS;
  if (m_surfaceTable && grids[vz::model::GRID_SURF] == m_surfaceTable.get()) grids[vz::model::GRID_SURF] = nullptr;
  if (modelState().CURRENT_Grid == m_surfaceTable.get()) modelState().CURRENT_Grid = nullptr;
}

namespace {

/// One line of the help text for each option: the form it is written in and
/// what it does. The batch steps run in this order.
struct HelpLine {
  const char* form;
  const char* text;
};
constexpr HelpLine kHelpLines[] = {
    {"ПРОЕКТ", "открыть проект в оконном режиме (расширение заменяется на .VORz); остальные параметры не выполняются"},
    {"--covert-vork=ФАЙЛ.VORk",
     "со значением: преобразовать старый проект в ФАЙЛ.VORz рядом с ним; существующий файл не заменяется (код 30)"},
    {"--create-vorz=ФАЙЛ.VORz",
     "со значением: создать проект из шаблона и открыть его в оконном режиме; существующий файл не заменяется (код "
     "10)"},
    {"--load-prepare-tkr-ttr=ФАЙЛ.VORz", "со значением: прочитать проект и записать входные файлы ядра (код 20)"},
    {"--exec-kernod-silence=N",
     "со значением N = 1..5 (режим расчета + 1; без значения 1): 1 размерный расчет, 2 облик детали, "
     "3 расчет и генерация эскизов, 4 синтез этапов обработки, 5 расчет на основе этапов обработки (код 40)"},
    {"--make-ktm-silence",
     "без значения: построить технологическую доску по рабочим файлам ядра; их записывают расчеты "
     "--exec-kernod-silence=1, 2 и 3 (код 50)"},
    {"--write-ktm-png-silence",
     "без значения (значение в форме --write-ktm-png-silence=ИМЯ не используется: файлы называются по имени "
     "проекта): записать каждый кадр доски в PNG рядом с проектом (код 60)"},
    {"--write-odt-rez-png-silence",
     "без значения: записать протокол расчета этого запуска с эскизами в ODT-документ проекта (код 70)"},
    {"-h, --help", "вывести эту справку и завершить работу"},
};

/// The program's name as the terminal shows it: the file name it was started by.
std::string programName(const std::string& exeName) {
  if (exeName.empty()) return "vortena-z";
  const size_t slash = exeName.rfind('/');
  return slash == std::string::npos ? exeName : exeName.substr(slash + 1);
}

}  // namespace

bool IsHelpRequest(const std::vector<std::string>& params) {
  for (const std::string& p : params)
    if (p == "-h" || p == "--help") return true;
  return false;
}

std::string TMain_Application::HelpText() const {
  const std::string name = programName(m_exeName);
  std::string text = "Usage: " + name + " -h\n" + "Запуск: " + name + " [ПРОЕКТ] [--параметр[=значение] ...]\n" +
                     "Без параметров открывается новый проект в оконном режиме.\n" +
                     "Пакетные шаги выполняются в порядке списка, как бы они ни стояли в командной строке; первый "
                     "неудачный шаг останавливает остальные, его код - код завершения, причина пишется в стандартный "
                     "поток ошибок и в журнал.\n" +
                     "Командная строка с пакетным шагом (--covert-vork, --load-prepare-tkr-ttr, --exec-kernod-silence, "
                     "--write-ktm-png-silence, --write-odt-rez-png-silence) окна не открывает; в ней значение пишется "
                     "как --имя=значение или -имя значение, а неизвестный параметр, значение через пробел после "
                     "--имя, форма -имя=значение и лишний параметр отклоняются с кодом 64, номер расчета вне 1..5 и "
                     "расчет без --load-prepare-tkr-ttr - с кодом 40, до выполнения шагов.\n";
  for (const HelpLine& l : kHelpLines) {
    std::string form = std::string("  ") + l.form;
    // Columns of the form: byte widths would misalign the Cyrillic names.
    size_t chars = 0;
    for (unsigned char c : form) chars += (c & 0xC0) != 0x80;
    form += chars < 36 ? std::string(36 - chars, ' ') : std::string(" ");
    text += form + l.text + "\n";
  }
  return text;
}

void TMain_Application::WriteHelp() const {
  const std::string text = HelpText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string TMain_Application::BatchErrorLine(const std::string& logFile) const {
  if (BatchExitCode == 0) return {};
  std::string reason = vz::os::messageSentence(BatchErrorReason);
  for (char& c : reason)
    if (c == '\n' || c == '\r') c = ' ';
  reason = terminalText(reason);
  const std::string what =
      BatchExitCode == BATCH_COMMAND_LINE
          ? std::string("ошибка командной строки")
          : "ошибка шага " + (BatchErrorStep.empty() ? std::string("пакетного режима") : BatchErrorStep);
  std::string line = programName(m_exeName) + ": " + what + " (код завершения " + std::to_string(-BatchExitCode) + ")";
  if (!reason.empty()) line += ": " + reason;
  if (!logFile.empty()) line += " (журнал: " + logFile + ")";
  return line;
}

std::vector<std::string> TMain_Application::projectParameters() const {
  // "-load-prepare-tkr-ttr p.VORz" gives the option its value in the next
  // parameter: that value is no project to open in a window (the script that
  // wrote it would wait for the window), and neither is the value of a widget
  // library's option ("-platform offscreen").
  std::vector<std::string> names;
  bool optionValue = false;
  for (const std::string& p : m_params) {
    if (optionValue) {
      optionValue = false;
      if (!p.empty() && p[0] != '-') continue;
    }
    if (!p.empty() && p[0] == '-') {
      if (p.find('=') == std::string::npos) {
        bool takesValue = false;
        const std::string_view name = optionName(p);
        if (IsToolkitOption(name, &takesValue)) optionValue = takesValue;
        else if (p.size() > 1 && p[1] != '-')
          for (std::string_view o : kValueOptions) optionValue = optionValue || o == name;
      }
      continue;
    }
    names.push_back(p);
  }
  return names;
}

bool TMain_Application::namesExistingProject() const {
  for (const std::string& p : projectParameters())
    if (vz::model::Path_Is_There(changeExt(p, ".VORz"))) return true;
  return false;
}

namespace {

/// The options whose steps always make the run a batch run.
constexpr std::string_view kBatchSelecting[] = {OPT_COVERT_VORK, OPT_LOAD_PREPARE, OPT_EXEC_KERNOD, OPT_WRITE_KTM_PNG,
                                                OPT_WRITE_ODT_REZ};

bool isBatchOption(std::string_view name) {
  for (std::string_view o : kBatchOptions)
    if (o == name) return true;
  return false;
}

bool takesValue(std::string_view name) {
  for (std::string_view o : kValueOptions)
    if (o == name) return true;
  return false;
}

std::string batchOptionList() {
  std::string list;
  for (std::string_view o : kBatchOptions) list += (list.empty() ? "--" : ", --") + std::string(o);
  return list;
}

std::string unknownOptionText(const std::string& p) {
  return "неизвестный параметр " + vz::model::shortenedText(p) + "; параметры пакетного режима: " + batchOptionList() +
         " (справка: -h)";
}

}  // namespace

bool TMain_Application::IsBatchLine() const {
  for (const std::string& p : m_params) {
    if (p.size() < 2 || p[0] != '-') continue;
    const std::string_view name = optionName(p);
    for (std::string_view o : kBatchSelecting)
      if (o == name) return true;
  }
  return false;
}

std::string TMain_Application::batchLineRefusal(bool strays) const {
  // A script that misspells a parameter must hear so before anything is
  // written: a value it cannot place would otherwise become a project name,
  // another calculation or a window that nobody closes.
  for (size_t i = 0; i < m_params.size(); ++i) {
    const std::string& p = m_params[i];
    const bool nextIsValue = i + 1 < m_params.size() && !m_params[i + 1].empty() && m_params[i + 1][0] != '-';
    if (p.size() > 2 && p.compare(0, 2, "--") == 0) {
      const std::string_view name = optionName(p);
      const bool hasValue = p.find('=') != std::string::npos;
      if (isBatchOption(name)) {
        if (!hasValue && takesValue(name) && nextIsValue)
          return "значение параметра --" + std::string(name) + " отделено пробелом (" +
                 vz::model::quotedCellText(p + " " + m_params[i + 1]) +
                 "): в форме с двумя минусами значение пишется после «=»: --" + std::string(name) + "=" +
                 m_params[i + 1];
        continue;
      }
      bool toolkitValue = false;
      if (IsToolkitOption(name, &toolkitValue)) {
        if (!hasValue && toolkitValue && nextIsValue) ++i;
        continue;
      }
      if (name == "help") continue;
      return unknownOptionText(p);
    }
    if (p.size() > 1 && p[0] == '-' && p[1] != '-') {
      const std::string_view name = optionName(p);
      if (p.find('=') != std::string::npos) {
        if (isBatchOption(name))
          return "параметр " + p + " записан с одним минусом и «=»: пишите --" + p.substr(1) +
                 (takesValue(name) ? " (или -" + std::string(name) + " ЗНАЧЕНИЕ)" : std::string());
        return unknownOptionText(p);
      }
      if (isBatchOption(name)) {
        if (takesValue(name) && nextIsValue) ++i;  // "-name value": the next parameter is its value
        continue;
      }
      bool toolkitValue = false;
      if (IsToolkitOption(name, &toolkitValue)) {
        if (toolkitValue && nextIsValue) ++i;
        continue;
      }
      if (name == "h") continue;
      return unknownOptionText(p);
    }
    if (!strays) continue;
    // A parameter that is no option and no option's value.
    std::string why =
        "параметр " + vz::model::quotedCellText(p) + " не относится ни к одному параметру пакетного режима";
    if (p.size() >= 2 && p[0] == '-') return unknownOptionText(p);
    if (!p.empty() && vz::model::Path_Is_There(changeExt(p, ".VORz")))
      why += "; проект открывается в окне, только когда в командной строке нет пакетных параметров";
    else why += "; значение параметра пишется после «=»: --параметр=значение";
    return why + " (справка: -h)";
  }
  return {};
}

std::string TMain_Application::Command_Line_Refusal(std::int32_t* code) const {
  if (code) *code = 0;
  const bool batch = IsBatchLine();
  if (batch) {
    // Options in a form that is not taken, first: they name what the
    // script meant, and a later check would only find what is missing then.
    if (std::string why = batchLineRefusal(false); !why.empty()) {
      if (code) *code = BATCH_COMMAND_LINE;
      return why;
    }
    // A new project opens the window: no script waits for that.
    if (HasOption(OPT_CREATE_VORZ)) {
      if (code) *code = BATCH_COMMAND_LINE;
      return "--create-vorz создает проект и открывает его в окне, с пакетными шагами его не соединить; создайте "
             "проект отдельным запуском";
    }
  } else {
    // A project of the command line that exists opens in the window, and no
    // option is looked at.
    if (namesExistingProject()) return {};
    // An option of the batch's own "--name[=value]" form that is none of its
    // steps is a typing error: run on, and the script would wait for a window.
    for (const std::string& p : m_params) {
      if (p.size() < 3 || p.compare(0, 2, "--") != 0) continue;
      const std::string_view name = optionName(p);
      if (IsToolkitOption(name) || name == "help" || isBatchOption(name)) continue;
      if (code) *code = BATCH_COMMAND_LINE;
      return unknownOptionText(p);
    }
  }
  if (HasOption(OPT_EXEC_KERNOD)) {
    const std::string value = GetOptionValue(OPT_EXEC_KERNOD);
    const std::int32_t n = calcNumberFromText(value);
    if (n < 1 || n > 5) {
      if (code) *code = BATCH_EXEC_KERNOD;
      return "номер расчета --exec-kernod-silence=" + value +
             " вне диапазона 1..5 (1 размерный расчет, 2 облик детали, 3 расчет и генерация эскизов, 4 синтез "
             "этапов обработки, 5 расчет на основе этапов обработки); ядро не запускалось";
    }
    // The kernel reads the input files the preparation writes for the
    // project named in this run: without it the kernel would get no names
    // or another run's files.
    if (!HasOption(OPT_LOAD_PREPARE)) {
      if (code) *code = BATCH_EXEC_KERNOD;
      return "расчет ядра требует подготовки входных файлов проекта: нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz в "
             "том же запуске; ядро не запускалось";
    }
  }
  // Last, what is left over: a parameter that is no option's value.
  if (batch) {
    if (std::string why = batchLineRefusal(true); !why.empty()) {
      if (code) *code = BATCH_COMMAND_LINE;
      return why;
    }
  }
  return {};
}

namespace {

/// A log line as a reason: without its "{ERR}"-like tag, in UTF-8, on one line.
std::string reasonText(std::string t) {
  // The sentence only: what the log adds for itself (the box's answer, the
  // bare code line) says nothing to the user on the terminal.
  t = vz::os::messageSentence(terminalText(t));
  while (!t.empty() && t[0] == '{') {
    const size_t close = t.find('}');
    if (close == std::string::npos || close > 8) break;
    t.erase(0, close + 1);
  }
  for (char& c : t)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  const size_t b = t.find_first_not_of(' ');
  const size_t e = t.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

bool isTaggedReason(const std::string& line) {
  return line.rfind("{ERR}", 0) == 0 || line.rfind("{WARN}", 0) == 0 || line.rfind("{Err}", 0) == 0 ||
         line.rfind("{E", 0) == 0;
}

/// The reasons of a step: its error and warning lines and the lines of the
/// messages shown while it ran, each once, in the order they were logged.
std::vector<std::string> stepReasons(const std::vector<std::string>& stepLog, const std::vector<std::string>& shown) {
  std::vector<std::string> out;
  for (const std::string& line : stepLog) {
    bool reason = isTaggedReason(line);
    for (size_t k = 0; !reason && k < shown.size(); ++k)
      reason = !shown[k].empty() && line.find(shown[k]) != std::string::npos;
    if (!reason) continue;
    std::string t = reasonText(line);
    // The batch steps' own marker lines ("_EXEC_KERNOD_SILENCE_MODE_ ERROR: …")
    // repeat for the log what the error line says in words.
    if (t.empty() || t[0] == '_') continue;
    bool seen = false;
    for (const std::string& o : out) seen = seen || o == t;
    if (!seen) out.push_back(t);
  }
  return out;
}

/// Stands in for the silent batch presenter while the steps run and keeps
/// the text of every message a window would have shown, so that a batch run
/// can repeat it where its user looks. Answers as the presenter before it.
class RecordingPresenter : public vz::os::DialogPresenter {
 public:
  explicit RecordingPresenter(std::vector<std::string>& texts)
      : m_texts(texts), m_next(vz::os::currentDialogPresenter()), m_previous(vz::os::setDialogPresenter(this)) {}
  ~RecordingPresenter() override { vz::os::setDialogPresenter(m_previous); }
  RecordingPresenter(const RecordingPresenter&) = delete;
  RecordingPresenter& operator=(const RecordingPresenter&) = delete;

  int showDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                 vz::os::TMsgDlgButtons buttons, int seconds) override {
    if (kind != vz::os::TMsgDlgType::mtConfirmation) keep(text);
    return m_next.showDialog(caption, text, kind, buttons, seconds);
  }
  void showNotice(std::string_view caption, std::string_view text) override {
    keep(text);
    m_next.showNotice(caption, text);
  }
  int askQuestion(std::string_view caption, std::string_view text, vz::os::TMsgDlgButtons buttons) override {
    return m_next.askQuestion(caption, text, buttons);
  }
  int messageBox(std::string_view caption, std::string_view text, int flags) override {
    keep(text);
    return m_next.messageBox(caption, text, flags);
  }

 private:
  void keep(std::string_view text) {
    // A box without words of its own ("!") names no reason.
    std::string t(text);
    size_t letters = 0;
    for (unsigned char c : t) letters += std::isalpha(c) || c >= 0x80;
    if (letters >= 3) m_texts.push_back(t);
  }
  std::vector<std::string>& m_texts;
  vz::os::DialogPresenter& m_next;
  vz::os::DialogPresenter* m_previous;
};

}  // namespace

void TMain_Application::failStep(std::int32_t code, std::string_view option, const std::vector<std::string>& stepLog,
                                 std::string_view stepLine, std::string reason) {
  if (BatchExitCode != 0) return;
  BatchExitCode = code;
  BatchErrorStep = code == BATCH_COMMAND_LINE ? std::string("«командная строка»")
                   : option.empty()           ? std::string("«стартовый проект из шаблона»")
                                              : "--" + std::string(option);
  if (reason.empty()) {
    // The most particular word the step left in the log: its last error line.
    for (auto it = stepLog.rbegin(); it != stepLog.rend() && reason.empty(); ++it)
      if (it->rfind("{ERR}", 0) == 0) reason = it->substr(5);
  }
  if (reason.empty()) reason = std::string(stepLine);
  const size_t b = reason.find_first_not_of(' ');
  BatchErrorReason = b == std::string::npos ? std::string() : reason.substr(b);
  // Whatever else the step said reaches the user too, once.
  const std::string primary = reasonText(BatchErrorReason);
  BatchErrorDetails.clear();
  for (const std::string& r : stepReasons(stepLog, m_shownTexts))
    if (primary.find(r) == std::string::npos) BatchErrorDetails.push_back(r);
}

void TMain_Application::noteWarnings(std::string_view option, const std::vector<std::string>& stepLog) {
  for (const std::string& r : stepReasons(stepLog, m_shownTexts))
    BatchWarnings.emplace_back("--" + std::string(option), r);
}

std::vector<std::string> TMain_Application::BatchStderrLines(const std::string& logFile) const {
  std::vector<std::string> lines;
  const std::string name = programName(m_exeName);
  for (const auto& [step, text] : BatchWarnings) lines.push_back(name + ": предупреждение шага " + step + ": " + text);
  if (BatchExitCode == 0) return lines;
  lines.push_back(BatchErrorLine(logFile));
  for (const std::string& d : BatchErrorDetails) lines.push_back("  " + d);
  return lines;
}

int TMain_Application::findOption(std::string_view name, bool* longForm) const {
  for (int i = static_cast<int>(m_params.size()) - 1; i >= 0; --i) {
    const std::string& p = m_params[i];
    if (p.size() > 2 && p.compare(0, 2, "--") == 0) {
      const std::string_view body = std::string_view(p).substr(2);
      const size_t eq = body.find('=');
      if (body.substr(0, eq) == name) {
        *longForm = true;
        return i;
      }
    } else if (p.size() > 1 && p[0] == '-' && std::string_view(p).substr(1) == name) {
      *longForm = false;
      return i;
    }
  }
  return -1;
}

bool TMain_Application::HasOption(std::string_view name) const {
  bool longForm = false;
  return findOption(name, &longForm) >= 0;
}

std::string TMain_Application::GetOptionValue(std::string_view name) const {
  bool longForm = false;
  const int i = findOption(name, &longForm);
  if (i < 0) return {};
  const std::string& p = m_params[i];
  if (longForm) {
    const size_t eq = p.find('=');
    return eq == std::string::npos ? std::string() : p.substr(eq + 1);
  }
  if (i + 1 < static_cast<int>(m_params.size()) && !m_params[i + 1].empty() && m_params[i + 1][0] != '-')
    return m_params[i + 1];
  return {};
}

std::int32_t TMain_Application::calcModeFromOption() const {
  return calcNumberFromText(GetOptionValue(OPT_EXEC_KERNOD)) - 1;
}

bool TMain_Application::Create_And_Load_VORz(std::string fileName, bool mayReplace) {
  if (fileName.empty()) fileName = vz::model::GetVORz_TempFileName();
  logLine("_CREATE_AND_LOAD_VORZ_: " + fileName);
  const std::string& tmpl = modelState().CURRENT_VORz_Files.TemplateFile;
  // A damaged template makes nothing: the user would get a file that does
  // not open, blamed on them.
  if (const std::string fault = vz::model::Template_File_Fault(tmpl); !fault.empty()) {
    m_copyError = vz::model::Template_Refusal(tmpl, fault, fileName);
    vz::os::logError(m_copyError);
    return false;
  }
  if (fileName.empty() || !copyFile(tmpl, fileName, mayReplace)) {
    m_copyError = "COPY TEMPLATE TO FILE ERROR: " + tmpl + " -> " + fileName;
    logLine(m_copyError);
    return false;
  }
  vz::model::Set_VORz_ProjectFileNames(fileName);
  return true;
}

bool TMain_Application::Batch_Convert_VORk_To_VORz(const std::string& oldFile) {
  const std::string newFile = changeExt(oldFile, ".VORz");
  auto& s = batchServices();
  if (oldFile.empty() || !s.convertVORk || !s.convertVORk(oldFile, newFile)) return false;
  vz::model::Set_VORz_ProjectFileNames(newFile);
  return true;
}

bool TMain_Application::Batch_Load_And_Prepare_Model(const std::string& projectFile) {
  vz::runs::lastPreparationFailure() = {};  // no earlier run's reason stands for this one
  auto& s = batchServices();
  return s.loadAndPrepare && s.loadAndPrepare(projectFile, vz::runs::runsState().LAST_Kernod_Calc_Number == 1) == 0;
}

bool TMain_Application::Exec_Kernod_Silence_Mode(std::int32_t mode) {
  // The kernel dispatches on the command key of its options file, which the
  // preparation wrote from the project's options: the mode asked for on the
  // command line goes in, as the calculation command of the window does.
  const std::string& optFile = vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwfOPT];
  if (mode >= 0 && fileExists(optFile)) {
    vz::os::IniFile opt(optFile);
    // The kernel would run the calculation the file names, not this one.
    if (!opt.writeString("NOVARIL-TM", "NOVARIL-TM_cmd", std::to_string(mode))) {
      m_kernelFault = "Режим расчета не записан в файл параметров ядра, ядро не запускалось: " + opt.lastError();
      vz::os::logError(m_kernelFault);
      // The CAD side is told as for any run that failed, or the line says why not.
      if (const std::string cad = vz::runs::writeUnaddressedCadError(m_kernelFault); !cad.empty()) {
        vz::os::logError(cad);
        m_kernelFault += "; " + cad;
      }
      return false;
    }
  }
  m_kernelFault.clear();
  auto& s = batchServices();
  const int status = s.execKernel ? s.execKernel(mode) : vz::runs::KERNOD_NOT_STARTED;
  const std::vector<std::string> args = vz::runs::kernelArguments(mode);
  const std::string report = args[1];
  RezultMemo = std::make_unique<vz::runs::TRezultMemo>();
  const bool haveReport = vz::runs::Load_REZ_File_To_RichMemo(*RezultMemo, report, 1) == 0;
  if (status == 0) {
    logLine(vz::runs::kernelReportLogLine(report));
    // A kernel that ended well has written its report: one that has not
    // (or only an empty one) gives the later steps nothing true to show.
    std::error_code ec;
    const bool exists = fs::exists(report, ec);
    const auto size = exists ? fs::file_size(report, ec) : 0;
    if (exists && size > 0 && !ec && !vz::runs::lastRunKeptPreviousReport()) return true;
    m_kernelFault = std::string(!exists ? "ядро расчета завершилось без ошибки, но не записало отчет "
                                : size == 0 ? "ядро расчета завершилось без ошибки, но оставило пустой отчет "
                                            : "ядро расчета завершилось без ошибки, но не записало нового отчета ") +
                    report + (exists && size > 0 ? " (оставлен отчет прежнего расчета)" : "") +
                    "; результат расчета не получен";
    vz::os::logError("_EXEC_KERNOD_SILENCE_MODE_ ERROR: " + m_kernelFault);
    return false;
  }

  // A failed run: say why, with the table cell the kernel named, and leave
  // the CAD error file for the CAD side, as the calculation command does.
  std::string text = vz::runs::GET_EXEC_ERRMSG(vz::runs::KERNOD_NOT_STARTED) + " code: " + std::to_string(status);
  vz::os::logError("_EXEC_KERNOD_SILENCE_MODE_ ERROR: " + text);
  if (status == vz::runs::KERNOD_NOT_STARTED)
    vz::os::logError("Не удалось запустить ядро расчета: " + vz::runs::kernelExecutable());
  const int rc = vz::runs::Read_VORTENA_ERR_File(modelState().CURRENT_VORz_Files.KernelErrFile);
  auto& err = vz::model::modelState().LAST_Kernod_Error;
  if (rc == 1) {
    // The kernel writes its texts in code page 866; the log and the terminal take UTF-8.
    std::string msg = terminalText(err.MsgCopy);
    while (!msg.empty() && msg.back() == '\n') msg.pop_back();
    for (char& c : msg)
      if (c == '\n') c = ' ';
    vz::os::logError("Ошибка ядра " + err.TableTag + ": " + msg + " [" + vz::runs::describeKernelErrorAddress() + "]");
  }
  // The reason in words, as far as it is known: why the kernel did not
  // start, what it said when it stopped, or what ended it. The CAD error
  // file's record says the same (a record without a cell holds this
  // sentence, not the bare code), or the line says it was not written.
  m_kernelFault = vz::runs::kernelFailureSentence(status, rc, args, haveReport);
  std::string cadNotWritten;
  if (rc != 1) cadNotWritten = vz::runs::writeUnaddressedCadError(m_kernelFault);
  else if (!vz::runs::postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File(text))
    cadNotWritten = "файл ошибок для CAD: " + vz::model::lastServiceWriteFailure();
  if (!cadNotWritten.empty()) {
    vz::os::logError(cadNotWritten);
    m_kernelFault += "; " + cadNotWritten;
  }
  if (haveReport) logLine(vz::runs::kernelReportLogLine(report));
  return false;
}

std::vector<std::string> TMain_Application::missingBoardFiles() const {
  const auto& files = modelState().KERNEL_WORK_FILES;
  const std::string contour =
      files[vz::model::kwfOPT].substr(0, files[vz::model::kwfOPT].size() - 4) +
      vz::runs::get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(vz::model::NOT_FOUND);
  std::vector<std::string> missing;
  for (const std::string& f : {files[vz::model::kwfOPT], files[vz::model::kwfDIM], contour})
    if (!fileExists(f)) missing.push_back(f);
  return missing;
}

void TMain_Application::loadSurfaceTableForBoard() {
  auto& grids = modelState().TABLE_GRIDS;
  if (grids[vz::model::GRID_SURF]) return;
  const std::string& project = modelState().CURRENT_VORz_Files.ProjectFile;
  auto ini = vz::model::Open_VORz_IniFile_For_Read(project);
  if (!ini) return;
  auto table = std::make_unique<vz::model::GridModel>();
  vz::model::setupTableGrid(*table, vz::model::GRID_SURF);
  const bool loaded = vz::model::Load_SurfsPARAM_To_Grid(*table, *ini);
  vz::model::Close_VORz_IniFile(ini);
  if (!loaded) return;
  m_surfaceTable = std::move(table);
  grids[vz::model::GRID_SURF] = m_surfaceTable.get();
}

bool TMain_Application::Make_KTM_Silence_Mode() {
  logLine("_MAKE_KTM_SILENCE_MODE_: " + modelState().CURRENT_VORz_Files.ProjectFile);
  m_boardFault.clear();
  auto& make = batchServices().makeBoard;
  if (!make) {
    logNotInThisBuild(OPT_MAKE_KTM, "построение технологической доски");
    return false;
  }
  // The board is drawn from the sketch files of a calculation: say which are
  // missing and which calculation writes them, not only that it failed.
  if (const auto missing = missingBoardFiles(); !missing.empty()) {
    std::string names;
    for (const std::string& f : missing) names += (names.empty() ? "" : ", ") + f;
    m_boardFault =
        "нет рабочих файлов ядра для технологической доски: " + names + "; " +
        (HasOption(OPT_EXEC_KERNOD)
             ? "расчет --exec-kernod-silence=" + std::to_string(vz::runs::runsState().LAST_Kernod_Calc_Number + 1) +
                   " их не записал"
             : std::string("в этом запуске расчета ядра не было")) +
        "; эскизы операций (VORTENA.CTR и VORTENA.DIM) записывают расчеты --exec-kernod-silence=2 и 3, "
        "размерный расчет --exec-kernod-silence=1 записывает VORTENA.LTR и VORTENA.DIM";
    vz::os::logError("_MAKE_KTM_SILENCE_MODE_: " + m_boardFault);
    return false;
  }
  // The board's contour pass takes the surfaces table's coordinates; a run
  // without windows reads the table from the project for it.
  loadSurfaceTableForBoard();
  if (make(m_boardFault) && m_boardFault.empty()) return true;
  if (m_boardFault.empty()) m_boardFault = "технологическая доска не построена по рабочим файлам ядра";
  vz::os::logError("_MAKE_KTM_SILENCE_MODE_: " + m_boardFault);
  return false;
}

bool TMain_Application::Write_CAD_Error_File() {
  using namespace vz::model;
  const std::string& file = modelState().CURRENT_VORz_Files.CADErrFile;
  // The CAD side reads one record of three lines: the first faulty cell, in
  // the order of the tables, rows and columns, is the one it marks; the
  // others are in the log.
  std::string cadFile = "NUL", cadId = "NUL", msg;
  int records = 0;
  for (const int table : {GRID_TKR, GRID_TTR}) {
    const TDimensionAndBienItemsSetArr& model =
        table == GRID_TKR ? modelState().TKR_Dims_Model : modelState().TTR_Dims_Model;
    for (int row = 1; row <= GRID_MaxRows; ++row) {
      for (int col = 1; col <= GRID_MaxCols; ++col) {
        const int code = checkCode(table, col, row);
        if (code == 0) continue;
        // Marks stand at table rows; the record named is the one read from
        // that same row (commented, empty and "@" rows have none). A marked
        // row whose record the model did not take in is left out.
        const TDimensionAndBienItemSet* found = recordOfRow(model, row);
        if (!found) continue;
        const TDimensionAndBienItemSet& rec = *found;
        const std::string text = detail::Make_DIM_str(rec) + " " + std::to_string(code) + ": ???" +
                                 cutChars(modelState().CheckGRIDsCellsText.get(table, col, row), 20) + "??? <" +
                                 CheckGRIDsCellReason(table, col, row) + ">";
        if (records++ == 0) {
          cadFile = rec.DWGNAME.str();
          cadId = rec.CAD_ID.str();
          msg = text;
        } else {
          logLine("CAD ERROR FILE: не вошла в файл ячейка с ошибкой: " + text);
        }
      }
    }
  }
  // A failure of no dimension row (an empty or damaged project, a cell of
  // the surfaces table, a file not written) is told as the window tells it:
  // a record addressed to no drawing, with the reason.
  if (records == 0) {
    msg = vz::runs::lastPreparationFailure().Reason;
    if (msg.empty())
      msg = "подготовка исходных данных ядра не выполнена: " + modelState().CURRENT_VORz_Files.ProjectFile;
  }
  if (!vz::runs::Write_CAD_Err_Record(file, cadFile, cadId, msg)) return false;
  logLine("CAD ERROR FILE: " + file);
  return true;
}

std::int32_t TMain_Application::Process_Command_Line_Options() {
  std::int32_t result = 0;
  const std::string& projectFile = modelState().CURRENT_VORz_Files.ProjectFile;
  // No window shows the steps' messages: keep them for standard error.
  m_shownTexts.clear();
  RecordingPresenter recorder(m_shownTexts);

  // A command line that cannot be run is refused before any step has named
  // a project, made a work folder or started the kernel.
  std::int32_t refusedCode = 0;
  if (std::string why = Command_Line_Refusal(&refusedCode); !why.empty()) {
    vz::os::logError("COMMAND LINE REFUSED: " + why);
    const std::string_view option = refusedCode == BATCH_EXEC_KERNOD ? OPT_EXEC_KERNOD : std::string_view();
    failStep(refusedCode, option, {}, why, why);
    return -1;
  }

  // Parameters that are not options name the project; the value of an
  // option given in its one-dash form names none.
  for (const std::string& p : projectParameters()) {
    logLine("NONE OPTIONS: " + p);
    const std::string name = changeExt(p, ".VORz");
    // A link there is the user's, even one that leads nowhere: the window
    // opens it (and says why it cannot), no template is copied over it.
    if (vz::model::Path_Is_There(name)) {
      vz::model::Set_VORz_ProjectFileNames(name);
      logLine("FILE EXISTS. DialogMode: " + name);
      return 0;
    }
    logLine("FILE NOT EXISTS ERROR: " + name);
    vz::model::Set_VORz_ProjectFileNames(name);
  }

  // Conversion of an old project.
  if (HasOption(OPT_COVERT_VORK)) {
    vz::os::LogCapture step;
    const std::string value = GetOptionValue(OPT_COVERT_VORK);
    if (value.empty()) {
      logLine("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ ERROR!!! FILE IS ABSENT");
      failStep(BATCH_COVERT_VORK, OPT_COVERT_VORK, {}, "_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ ERROR!!! FILE IS ABSENT",
               "не указан старый файл проекта (--covert-vork=ФАЙЛ.VORk)");
    }
    logLine("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_: " + value);
    // A name that is no readable file is refused before the conversion
    // opens it: a named pipe would hold the run for ever.
    const std::string refusal = value.empty() ? std::string() : vz::model::projectFileRefusal(value);
    if (!refusal.empty()) {
      vz::os::logError("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_: " + refusal);
      failStep(BATCH_COVERT_VORK, OPT_COVERT_VORK, {}, refusal, refusal);
      return -1;
    }
    // The old file's own faults are told before the file beside it is
    // looked at: moving that file would not make the old one convert.
    if (const vz::model::TSectionFault kind = vz::model::VORk_Convert_File_Refusal(value, changeExt(value, ".VORz"));
        !value.empty() && !kind.empty()) {
      vz::model::Record_Section_Fault(kind);
      logLine("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ ERROR!!! FILE IS BAD: " + value);
      failStep(BATCH_COVERT_VORK, OPT_COVERT_VORK, {}, kind.Message, kind.Message);
      return -1;
    }
    // The new project never replaces one there, as "create-vorz" never does.
    if (const std::string newFile = changeExt(value, ".VORz"); !value.empty() && vz::model::Path_Is_There(newFile)) {
      const std::string line = "_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ FILE EXISTS, NOT OVERWRITTEN: " + newFile;
      vz::os::logError(line);
      failStep(BATCH_COVERT_VORK, OPT_COVERT_VORK, {}, line,
               vz::model::Existing_Project_Fault(value, newFile, vz::model::Path_Is_Link(newFile)).Message);
      return -1;
    }
    if (Batch_Convert_VORk_To_VORz(value)) {
      logLine("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ GOOD!!! FILE IS READY: " + projectFile);
      noteWarnings(OPT_COVERT_VORK, step.lines());
    } else {
      const std::string line = "_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ ERROR!!! FILE IS BAD: " + value;
      logLine(line);
      // The log keeps its key; the user reads the true cause: a disk with
      // no room for the new file is no fault of the old project.
      const std::string newFile = changeExt(value, ".VORz");
      std::string reason = value.empty() || fileExists(value) ? std::string() : vz::model::projectFileRefusal(value);
      if (reason.empty() && vz::model::Not_Writable_Message(newFile).starts_with(vz::model::DiskFullMsg))
        reason = "старый проект " + value +
                 " не преобразован (он не изменен): " + vz::os::fileNotWrittenText(newFile, ENOSPC);
      failStep(BATCH_COVERT_VORK, OPT_COVERT_VORK, step.lines(), line, reason);
    }
    result = -1;
  }

  // A new project from the template.
  if (BatchExitCode != 0) return BatchExitCode;
  if (HasOption(OPT_CREATE_VORZ)) {
    const std::string value = GetOptionValue(OPT_CREATE_VORZ);
    logLine("_CREATE_VORZ_PROJECT_: " + value);
    // An existing project is the user's work: a new one never replaces it.
    if (vz::model::Path_Is_There(value)) {
      vz::os::logError("_CREATE_VORZ_PROJECT_ FILE EXISTS, NOT OVERWRITTEN: " + value);
      logLine("_CREATE_VORZ_PROJECT_ FILE ERROR: " + value);
      failStep(BATCH_CREATE_VORZ, OPT_CREATE_VORZ, {}, "_CREATE_VORZ_PROJECT_ FILE EXISTS, NOT OVERWRITTEN: " + value);
      return -1;
    }
    // The names of the project come first; its work folder is its own only
    // once the project is made: a refusal leaves no folder it made behind.
    std::error_code ec;
    const fs::path workDir = fs::absolute(value, ec).parent_path() / "VORz.tmp";
    const bool hadWorkDir = !value.empty() && fs::is_directory(workDir, ec);
    if (!value.empty()) vz::model::Set_VORz_ProjectFileNames(value);
    if (Create_And_Load_VORz(value, false)) return 0;
    if (!value.empty() && !hadWorkDir) fs::remove(workDir, ec);  // only while empty
    logLine("_CREATE_VORZ_PROJECT_ FILE ERROR: " + value);
    failStep(BATCH_CREATE_VORZ, OPT_CREATE_VORZ, {}, "_CREATE_VORZ_PROJECT_ FILE ERROR: " + value, m_copyError);
    return -1;
  }

  // The kernel's input files of a project.
  if (HasOption(OPT_LOAD_PREPARE)) {
    vz::os::LogCapture step;
    const std::string value = GetOptionValue(OPT_LOAD_PREPARE);
    // Without a project there is no folder of its own: nothing is made in
    // the current folder (no work folder, lock or CAD error file).
    if (value.empty()) {
      const std::string line = "_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_ ERROR: FILE IS ABSENT";
      logLine(line);
      failStep(BATCH_LOAD_PREPARE, OPT_LOAD_PREPARE, {}, line,
               "не указан файл проекта (--load-prepare-tkr-ttr=ФАЙЛ.VORz)");
      return -1;
    }
    // Before a work folder is made, a lock taken or the project opened: a
    // name that is no readable project file is refused with its reason, and
    // nothing is left beside it (a named pipe would hold the run for ever).
    {
      if (const std::string refusal = vz::model::projectFileRefusal(value); !refusal.empty()) {
        vz::os::logError("_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_: " + refusal);
        logLine("_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_ ERROR: " + value);
        failStep(BATCH_LOAD_PREPARE, OPT_LOAD_PREPARE, {}, refusal, refusal);
        return -1;
      }
    }
    vz::model::Set_VORz_ProjectFileNames(value);
    // One run at a time in a work folder: this run's files are not mixed
    // with those of another run of the same folder, nor cleaned from under it.
    std::string busy;
    const std::string& work = modelState().CURRENT_VORz_Files.WorkDir;
    if (!vz::model::acquireWorkFolderLock(work, vz::model::workFolderLockWaitMs(), &busy)) {
      vz::os::logError(busy);
      const std::string line = "_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_ ERROR: " + projectFile;
      logLine(line);
      failStep(BATCH_LOAD_PREPARE, OPT_LOAD_PREPARE, {}, line, busy);
      return -1;
    }
    // As when a project is opened: the work files of earlier runs (their
    // error files above all) must not stand beside this run's result.
    vz::model::Clear_VORz_TMP_WorkFiles();
    vz::runs::runsState().LAST_Kernod_Calc_Number = calcModeFromOption();
    if (!Batch_Load_And_Prepare_Model(projectFile)) {
      const std::string line = "_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_ ERROR: " + projectFile;
      logLine(line);
      // The preparation's own line names what failed; then the CAD error
      // file, whose failure to be written is said beside it.
      std::string reason;
      const std::vector<std::string> said = step.lines();
      for (auto it = said.rbegin(); it != said.rend() && reason.empty(); ++it)
        if (it->rfind("{ERR}", 0) == 0) reason = it->substr(5);
      if (!Write_CAD_Error_File()) {
        // The CAD side would find no record, or the previous run's: said.
        const std::string cad = "файл ошибок для CAD: " + vz::model::lastServiceWriteFailure();
        vz::os::logError(cad);
        if (!reason.empty()) reason += "; " + cad;
      }
      failStep(BATCH_LOAD_PREPARE, OPT_LOAD_PREPARE, step.lines(), line, reason);
      return -1;
    }
    logLine("_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_: " + projectFile);
    noteWarnings(OPT_LOAD_PREPARE, step.lines());
    result = -1;
  }

  // The kernel run.
  if (BatchExitCode != 0) return BatchExitCode;
  if (HasOption(OPT_EXEC_KERNOD)) {
    vz::os::LogCapture step;
    logLine("_EXEC_KERNOD_SILENCE_MODE_: " + modelState().CURRENT_VORz_Files.ProjectDir);
    vz::runs::runsState().LAST_Kernod_Calc_Number = calcModeFromOption();
    if (!Exec_Kernod_Silence_Mode(vz::runs::runsState().LAST_Kernod_Calc_Number))
      failStep(BATCH_EXEC_KERNOD, OPT_EXEC_KERNOD, step.lines(), "_EXEC_KERNOD_SILENCE_MODE_ ERROR", m_kernelFault);
    else noteWarnings(OPT_EXEC_KERNOD, step.lines());
    result = -1;
  }

  // The technology board.
  if (BatchExitCode != 0) return BatchExitCode;
  if (HasOption(OPT_MAKE_KTM)) {
    vz::os::LogCapture step;
    if (!Make_KTM_Silence_Mode()) {
      const std::string line = "_MAKE_KTM_SILENCE_MODE_ ERROR: " + projectFile;
      logLine(line);
      failStep(BATCH_MAKE_KTM, OPT_MAKE_KTM, step.lines(), line, m_boardFault);
      return -1;
    }
    noteWarnings(OPT_MAKE_KTM, step.lines());
  }

  // The board's pictures.
  if (BatchExitCode != 0) return BatchExitCode;
  if (HasOption(OPT_WRITE_KTM_PNG)) {
    vz::os::LogCapture step;
    logLine("_WRITE_KTM_PNG_SILENCE_MODE_: " + projectFile);
    PNGFileList.reset();
    if (auto& write = batchServices().writeBoardPictures)
      PNGFileList = write(modelState().CURRENT_VORz_Files.ProjectBase);
    else logNotInThisBuild(OPT_WRITE_KTM_PNG, "запись эскизов технологической доски в PNG");
    if (!PNGFileList) {
      const std::string line = "_WRITE_KTM_PNG_SILENCE_MODE_ ERROR: " + projectFile;
      logLine(line);
      failStep(BATCH_WRITE_KTM_PNG, OPT_WRITE_KTM_PNG, step.lines(), line,
               HasOption(OPT_MAKE_KTM) ? std::string()
                                       : "технологическая доска не построена: нужен шаг --make-ktm-silence в том же "
                                         "запуске");
    }
    // A picture not written whole is an "ERROR" entry of the list: the step
    // failed, and the reason names the picture (the disk's word comes first).
    // Every picture not written is named, with the reason the first one gave.
    std::vector<std::string> notWritten;
    const std::vector<std::string> entries = PNGFileList ? *PNGFileList : std::vector<std::string>{};
    for (const std::string& entry : entries)
      if (entry.rfind("ERROR=", 0) == 0) notWritten.push_back(entry.substr(6));
    if (!notWritten.empty()) {
      std::string names, why;
      for (const std::string& f : notWritten) names += (names.empty() ? "" : ", ") + f;
      // The first picture's own line carries the system's reason.
      for (const std::string& l : step.lines())
        if (why.empty() && l.rfind("{ERR}", 0) == 0 && l.find(notWritten.front()) != std::string::npos)
          why = l.substr(5);
      const std::string line = "_WRITE_KTM_PNG_SILENCE_MODE_ ERROR: " + names;
      logLine(line);
      failStep(BATCH_WRITE_KTM_PNG, OPT_WRITE_KTM_PNG, step.lines(), line,
               "не записаны эскизы (" + std::to_string(notWritten.size()) + " из " + std::to_string(entries.size()) +
                   "): " + names + (why.empty() ? std::string() : "; " + why));
    }
    if (BatchExitCode == 0) noteWarnings(OPT_WRITE_KTM_PNG, step.lines());
    result = -1;
  }

  // The result document.
  if (BatchExitCode != 0) return BatchExitCode;
  if (HasOption(OPT_WRITE_ODT_REZ)) {
    vz::os::LogCapture step;
    logLine("_WRITE_ODT_REZULT_PNG_SILENCE_MODE_: " + projectFile);
    if (!Write_ODT_Rezult_Silence_Mode()) {
      const std::string line = "_WRITE_ODT_REZULT_PNG_SILENCE_MODE_ ERROR: " + projectFile;
      logLine(line);
      failStep(BATCH_WRITE_ODT_REZ, OPT_WRITE_ODT_REZ, step.lines(), line);
    } else {
      noteWarnings(OPT_WRITE_ODT_REZ, step.lines());
    }
    result = -1;
  }

  // The project the dialog mode opens.
  if (BatchExitCode != 0) return BatchExitCode;
  if (result == 0) {
    if (vz::model::Path_Is_There(projectFile)) {
      vz::model::Set_VORz_ProjectFileNames(projectFile);
    } else {
      const std::string name = projectFile.empty() ? vz::model::GetVORz_PrivateTempFileName() : projectFile;
      if (Create_And_Load_VORz(name)) {
        vz::model::Remember_Temp_VORz_File(name);
        vz::model::Set_VORz_ProjectFileNames(name);
      } else {
        vz::model::Drop_Private_Temp_Folder(name);
        logLine("_CREATE_VORZ_PROJECT_ FILE ERROR: " + name);
        failStep(BATCH_CREATE_VORZ, {}, {}, "_CREATE_VORZ_PROJECT_ FILE ERROR: " + name,
                 "стартовый проект не создан из шаблона: " + m_copyError);
        result = -1;
      }
    }
  }
  return result;
}

}  // namespace vz::shell
