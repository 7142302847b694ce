// The batch step that writes the result document: the report of this run's
// kernel call saved as RTF beside the project and turned, with the board's
// pictures of this run, into the project's ODT document.
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_state.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/runs/result_documents.h"
#include "workbench/shell/batch_mode.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz::shell {

namespace {

bool blankReport(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (l.find_first_not_of(" \t\r\n") != std::string::npos) return false;
  return true;
}

/// The RTF file holds exactly the report's lines.
bool rtfHolds(const std::string& file, const std::vector<std::string>& lines) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  bool ok = false;
  const std::vector<std::string> back = vz::office::richLineTexts(vz::office::readRtf(ss.str(), &ok));
  return in.good() && ok && back == lines;
}

}  // namespace

bool TMain_Application::Write_ODT_Rezult_Silence_Mode() {
  const auto& files = vz::model::modelState().CURRENT_VORz_Files;
  // Only the report of this run's kernel call may become the document: an
  // older RTF or ODT beside the project must not pass for a result.
  if (!RezultMemo || blankReport(RezultMemo->Lines)) {
    // Say what is missing: the calculation step, or the report it did not write.
    const std::string missing = !HasOption(OPT_EXEC_KERNOD) ? "нужен шаг --exec-kernod-silence в том же запуске"
                                : !RezultMemo ? "расчет ядра этого запуска не выполнялся"
                                              : "протокол ядра пуст или не записан: " + vz::runs::kernelArguments(0)[1];
    vz::os::logError("Нет протокола расчета этого запуска (" + missing + "): документ ODT " +
                     (files.ODTFile.empty() ? std::string("не создан") : files.ODTFile + " не создан"));
    return false;
  }
  std::string error;
  const std::string rtf = vz::office::writeRtf(vz::office::plainRichLines(RezultMemo->Lines));
  if (!vz::os::writeFileAtomically(files.RTFFile, rtf, &error) || !rtfHolds(files.RTFFile, RezultMemo->Lines)) {
    vz::os::logError("Не удалось сохранить протокол расчета в RTF: " + files.RTFFile + " " + error);
    return false;
  }
  const std::int32_t result =
      vz::runs::Make_ODT_Rezult_File_From_RTF_and_PNGs(files.RTFFile, files.ODTFile, PNGFileList.get());
  std::error_code ec;
  if (result > vz::office::ODT_LAST_GOOD_RESULT || !std::filesystem::exists(files.ODTFile, ec)) {
    const std::string& disk = vz::office::officeState().ODT_WriteFailure;
    // A damaged template of the program is said as the cause, not left to the English lines.
    const std::string& shipped = vz::office::officeState().ODT_TemplateFault;
    vz::os::logError("Документ ODT не создан: " + files.ODTFile + (disk.empty() ? std::string() : ": " + disk) +
                     " (код " + std::to_string(result) + ")" + (shipped.empty() ? std::string() : ". " + shipped));
    return false;
  }
  vz::os::logLine("ODT REZULT FILE: " + files.ODTFile + " code: " + std::to_string(result));
  return true;
}

}  // namespace vz::shell
