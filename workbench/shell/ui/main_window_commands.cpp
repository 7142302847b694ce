// The project and calculation commands of the main window, and its closing.

#include "graphview/graph_pick.h"
#include "workbench/cad/expcad_reader.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/save_failure.h"
#include "workbench/model/service_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/template_file.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/model/vork_convert.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/dimchain_services.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/ui/kernel_run_panel.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/shell/ui/grid_headers.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/plan_columns.h"
#include "workbench/shell/ui/secondary_windows.h"
#include "workbench/shell/ui/splash.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace vz::shell::ui {

using namespace vz::model;
namespace fs = std::filesystem;

namespace {

bool copyOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

void removeFile(const std::string& file) {
  std::error_code ec;
  if (!file.empty()) fs::remove(file, ec);
}

/// The question about unsaved edits: mrYes save, mrNo discard, anything else stay.
int askSaveDiscardCancel(const std::string& when) {
  vz::os::Set_YesNoCancel_Buttons_Captions_and_Images({{{"Сохранить", -1}, {"Не сохранять", -1}, {"Отмена", -1}}});
  const int r = vz::os::MessageDlg_and_LOG("В проекте есть несохраненные изменения.\nСохранить их " + when + "?",
                                           vz::os::TMsgDlgType::mtConfirmation,
                                           vz::os::mbYes | vz::os::mbNo | vz::os::mbCancel, 0);
  vz::os::Set_YesNoCancel_Buttons_Captions_and_Images({});
  return r;
}

/// A copy made for the window (a new project, an example) that did not
/// become its project goes again, with what was made beside it.
void discardPrivateCopy(const std::string& file) {
  if (file.empty() || !isPrivateTempProject(file) || file == modelState().CURRENT_VORz_Files.ProjectFile) return;
  std::error_code ec;
  fs::remove(file, ec);
  fs::remove_all(fs::path(file).parent_path() / "VORz.tmp", ec);
  Drop_Private_Temp_Folder(file);
}

}  // namespace

bool Tfrm_vorMain::mayReplaceProject() {
  if (!modelState().PROJECT_MODIFIED) return true;
  // Another project over this one would throw the edits away unasked.
  const int answer = askSaveDiscardCancel("перед тем, как открыть другой проект");
  if (answer == vz::os::mrNo) {
    vz::os::logLine("OPEN VORz: несохраненные изменения проекта отброшены: " +
                    modelState().CURRENT_VORz_Files.ProjectFile);
    return true;
  }
  if (answer == vz::os::mrYes && acFileSaveExecute()) return true;
  vz::os::logLine("OPEN VORz: открытие другого проекта отменено, несохраненные изменения остались: " +
                  modelState().CURRENT_VORz_Files.ProjectFile);
  return false;
}

void Tfrm_vorMain::Show_Rezult_Page() { pcMain->setCurrentIndex(PAGE_REZULT); }

bool Tfrm_vorMain::confirmOpenedElsewhere(const std::string& file) {
  if (!projectOpenedByOther(file)) return true;
  const int answer = vz::os::MessageDlg_and_LOG(
      "Проект " + file +
          " уже открыт в другом окне VORTENA-Z.\nЕсли открыть его и здесь, изменения, сохраненные в одном окне, "
          "другое не увидит; перед записью поверх них будет задан вопрос.\nОткрыть проект и в этом окне?",
      vz::os::TMsgDlgType::mtConfirmation, vz::os::mbYes | vz::os::mbNo, 0);
  if (answer == vz::os::mrYes) return true;
  vz::os::logLine("OPEN VORz: проект открыт в другом окне, открытие отменено: " + file);
  return false;
}

bool Tfrm_vorMain::copyTemplateTo(const std::string& file) {
  const std::string& tmpl = modelState().CURRENT_VORz_Files.TemplateFile;
  // A damaged template is the program's fault, said before anything is made
  // of it: the copy would not open and would be taken for the user's file.
  if (const std::string fault = vz::model::Template_File_Fault(tmpl); !fault.empty()) {
    discardPrivateCopy(file);
    vz::os::ShowErrorMsg(vz::model::Template_Refusal(tmpl, fault, file));
    return false;
  }
  if (file.empty() || !copyOver(tmpl, file)) {
    discardPrivateCopy(file);
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}Create New File ERROR: " + file, true);
    return false;
  }
  return true;
}

void Tfrm_vorMain::openStartProject() {
  // The window always has a project it may save into: the untitled one of a
  // start without parameters.
  const std::string start = GetVORz_PrivateTempFileName();
  if (!copyTemplateTo(start)) return;
  // A copy that does not open is the template's fault, told so.
  if (openProject(start, false, modelState().CURRENT_VORz_Files.TemplateFile) >= 0) Remember_Temp_VORz_File(start);
  else discardPrivateCopy(start);
}

int Tfrm_vorMain::Open_VORz_Project(const std::string& given) { return openProject(given, true); }

int Tfrm_vorMain::openProject(const std::string& given, bool askAboutEdits, const std::string& shippedFile) {
  const std::string file = absoluteProjectName(given);
  // The start-up names the project of the command line before it is read:
  // until it has opened, those names belong to no project.
  const bool namedOnly = file == modelState().CURRENT_VORz_Files.ProjectFile &&
                         Opened_VORz_File() != modelState().CURRENT_VORz_Files.ProjectFile;
  // What is no readable file is refused by its name alone: nothing is made
  // beside it and nothing is opened (a FIFO would block the window).
  if (const std::string why = projectFileRefusal(file); !why.empty()) {
    vz::os::ShowErrorMsg("Проект не открыт: " + why + ".");
    if (namedOnly) openStartProject();
    return OPEN_REFUSED;
  }
  if (!confirmOpenedElsewhere(file)) {
    if (namedOnly) openStartProject();
    return OPEN_DECLINED;
  }
  if (askAboutEdits && !namedOnly && !mayReplaceProject()) return OPEN_DECLINED;
  Restore_Program_FormatSettings();
  rmRezults->showLines({});
  // The numbers no calculation takes and what the options of the file gave
  // otherwise than written, said once the window shows the project they belong to.
  std::string numbersWarning;
  const int r = Open_VORz_File_and_Set_MainCaption(file, &numbersWarning, shippedFile);
  const std::string optionsWarning = r >= 0 ? Options_Load_Warning(Last_Options_Load_Report()) : std::string();
  if (r >= 0) {
    Remember_Opened_VORz_File(modelState().CURRENT_VORz_Files.ProjectFile);
    std::string why;
    if (!holdProjectOpen(modelState().CURRENT_VORz_Files.ProjectFile, &why)) vz::os::logError(why);
  } else if (namedOnly || modelState().CURRENT_VORz_Files.ProjectFile == file) {
    // A file that did not open as a project is not this window's project:
    // no save may write project sections into it.
    openStartProject();
    return r;
  }
  for (int t = 0; t < GRID_COUNT; ++t)
    if (modelState().TABLE_GRIDS[t]) fillGridHeaderRow(*modelState().TABLE_GRIDS[t], t);
  refreshGrids();
  applyGridColumnWidths(grids);
  pcMain->setCurrentIndex(PAGE_TKR);
  // Fresh histories: the page's commands follow them even when the page was in front already.
  pageChanged(pcMain->currentIndex());
  modelState().CURRENT_Grid = modelState().TABLE_GRIDS[GRID_TKR];
  if (r >= 0) {
    auto& seams = mainWindowSeams();
    if (seams.Free_KTM) seams.Free_KTM();
    if (seams.Create_Empty_KTM) seams.Create_Empty_KTM();
    loadProjectCompanions(file);
    Remember_Opened_VORz_File(modelState().CURRENT_VORz_Files.ProjectFile);
  }
  acCompareRezults->setEnabled(false);
  if (!numbersWarning.empty()) vz::os::ShowWarningMsg(numbersWarning);
  if (!optionsWarning.empty()) vz::os::ShowWarningMsg(optionsWarning);
  return r;
}

void Tfrm_vorMain::acCreateExecute() {
  if (!mayReplaceProject()) return;
  // A folder of its own: its work files and report are no other window's.
  const std::string file = GetVORz_PrivateTempFileName();
  if (!copyTemplateTo(file)) return;
  if (openProject(file, false, modelState().CURRENT_VORz_Files.TemplateFile) >= 0) Remember_Temp_VORz_File(file);
  else discardPrivateCopy(file);
}

void Tfrm_vorMain::acFileOpenExecute() {
  const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть проект"),
                                                 QString::fromStdString(modelState().CURRENT_VORz_Files.ProjectDir),
                                                 QStringLiteral("Проект VORTENA-Новарил ТМ (*.VORz)"));
  if (!f.isEmpty()) Open_VORz_Project(f.toStdString());
}

void Tfrm_vorMain::acConvertVORkExecute(const std::string& oldFile) {
  if (!mayReplaceProject()) return;
  const std::string newFile = fs::path(oldFile).replace_extension(".VORz").string();
  // A refusal says why under the usual line, as the open does (the box
  // formats its text: a "%" of the reason stays one).
  auto refused = [&](const TSectionFault& fault) {
    std::string why;
    if (!fault.empty())
      for (char c : "\n" + fault.Message) why += c == '%' ? std::string("%%") : std::string(1, c);
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}Conversation VORk ERROR: " + oldFile + why, true);
  };
  // What no answer could change is refused before the question: the old
  // file's own faults, then a place the new project cannot be written to
  // (a link there is refused by the conversion itself, with its reason).
  const bool link = Path_Is_Link(newFile);
  TSectionFault fault = VORk_Convert_File_Refusal(oldFile, newFile);
  if (fault.empty() && !link) fault = VORk_Convert_Target_Refusal(oldFile, newFile);
  if (!fault.empty()) {
    Record_Section_Fault(fault);
    refused(fault);
    return;
  }
  // A project beside the old one is replaced only when the user says so;
  // one another window has open is named so, as its open would name it:
  // that window keeps its tables and asks before it saves over the new one.
  const bool replace = Path_Is_There(newFile) && !link;
  const bool elsewhere = replace && projectOpenedByOther(newFile);
  if (replace && vz::os::AskYesNoMsg("Проект " + newFile + " уже существует" +
                                     (elsewhere ? " и открыт в другом окне VORTENA-Z" : "") +
                                     ".\nЗаменить его проектом, преобразованным из " + oldFile + "?" +
                                     (elsewhere ? "\nТо окно замены не увидит: перед записью поверх нее оно задаст "
                                                  "вопрос."
                                                : "") +
                                     "\n«Нет» оставит его как есть.") != vz::os::mrYes) {
    vz::os::logLine("CONVERT VORk: существующий проект не заменен: " + newFile);
    return;
  }
  if (!Convert_VORk_To_VORz_File(oldFile, newFile, replace)) {
    refused(Last_Section_Fault());
    return;
  }
  Set_VORz_ProjectFileNames(newFile);
  const bool read = Read_ALL_Grids_and_Options_From_VORz_File(newFile) >= 0;
  if (!read) vz::os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + newFile, true);
  const std::string optionsWarning = read ? Options_Load_Warning(Last_Options_Load_Report()) : std::string();
  for (int t = 0; t < GRID_COUNT; ++t)
    if (modelState().TABLE_GRIDS[t]) fillGridHeaderRow(*modelState().TABLE_GRIDS[t], t);
  refreshGrids();
  if (read) {
    Remember_Opened_VORz_File(modelState().CURRENT_VORz_Files.ProjectFile);
    std::string why;
    if (!holdProjectOpen(modelState().CURRENT_VORz_Files.ProjectFile, &why)) vz::os::logError(why);
    loadProjectCompanions(newFile);
  }
  Set_MainForm_Caption();
  if (!optionsWarning.empty()) vz::os::ShowWarningMsg(optionsWarning);
  // What the conversion took as it could (a surface type it does not know), with its rows.
  std::string told;
  for (const std::string& w : Last_VORk_Convert_Warnings()) told += (told.empty() ? "" : "\n") + w;
  if (!told.empty()) vz::os::ShowWarningMsg(told);
}

void Tfrm_vorMain::acFileOpenTypicalSituationsExecute() {
  const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Типовые ситуации"),
                                                 QString::fromStdString(modelState().CURRENT_VORz_Files.ProjectsDir),
                                                 QStringLiteral("Проект VORTENA-Новарил ТМ (*.VORz)"));
  if (!f.isEmpty()) Open_VORz_Project(f.toStdString());
}

std::string Tfrm_vorMain::chooseSaveAsName() {
  if (askSaveAsName) return askSaveAsName();
  const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить как"),
                                                 QString::fromStdString(modelState().CURRENT_VORz_Files.ProjectDir),
                                                 QStringLiteral("Проект VORTENA-Новарил ТМ (*.VORz)"));
  if (f.isEmpty()) return {};
  std::string file = f.toStdString();
  if (file.size() < 5 || file.substr(file.size() - 5) != ".VORz") file += ".VORz";
  return file;
}

bool Tfrm_vorMain::acFileSaveExecute() {
  const std::string file = modelState().CURRENT_VORz_Files.ProjectFile;
  if (file.empty() || file != Opened_VORz_File()) {
    // Only a file that opened as a project (or was saved as one) is written
    // over; any other file gets a new name first.
    vz::os::ShowMessage_and_LOG(
        "Файл " + (file.empty() ? std::string("проекта не задан") : file + " не открыт как проект VORTENA") +
        ": проект в него не записывается. Укажите имя, под которым сохранить проект.");
    const std::string name = chooseSaveAsName();
    if (name.empty()) return false;
    acFileSaveAsExecute(name);
    return Saved_Flag;
  }
  if (Opened_VORz_File_Changed_On_Disk()) {
    const int answer = vz::os::MessageDlg_and_LOG(
        "Файл проекта " + file +
            " изменен на диске после его открытия в этом окне (сохранен другим окном VORTENA-Z или другой "
            "программой).\nЗаписать таблицы этого окна поверх тех изменений?",
        vz::os::TMsgDlgType::mtWarning, vz::os::mbYes | vz::os::mbNo, 0);
    if (answer != vz::os::mrYes) {
      vz::os::logLine("SAVE: файл проекта изменен на диске, запись отменена: " + file);
      Saved_Flag = false;
      return false;
    }
  }
  return saveProjectFile();
}

bool Tfrm_vorMain::saveProjectFile() {
  Restore_Program_FormatSettings();
  Saved_Flag = false;
  // The tables, the options, the widths and the other windows' sections
  // go into the file in one write: a save cut short leaves the old project
  // or the new one, whole.
  const std::string& file = modelState().CURRENT_VORz_Files.ProjectFile;
  if (Write_ALL_Grids_and_Options_To_VORz_File(file, [this](vz::os::IniFile& ini) { saveProjectCompanions(ini); }) <
      0) {
    // A write that failed has said why in its own box; the user also reads
    // that the project was not saved, once.
    const std::string& told = vz::model::lastSaveFailure();
    if (told.empty())
      vz::os::ShowErrorMsg("Проект не сохранен, файл проекта не изменен: " + file + " (подробности в журнале).");
    else if (told.find("не сохран") == std::string::npos) vz::os::ShowErrorMsg("Проект не сохранен: " + file);
    else vz::os::logLine("ERROR SAVE: " + file);
    return false;
  }
  Saved_Flag = true;
  ClearProjectModified();
  m_recent = addRecentProject(m_recent, modelState().CURRENT_VORz_Files.ProjectFile);
  rebuildRecentMenu();
  // The file as this window left it, its companions written into it too.
  Remember_Opened_VORz_File(modelState().CURRENT_VORz_Files.ProjectFile);
  return true;
}

void Tfrm_vorMain::acFileSaveAsExecute(const std::string& given) {
  Saved_Flag = false;
  const std::string newFile = absoluteProjectName(given);
  const std::string oldFile = modelState().CURRENT_VORz_Files.ProjectFile;
  const fs::path folder = fs::path(newFile).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    // Rights cannot help a folder that is not there: say what is wrong.
    vz::os::ShowErrorMsg(
        "Папка " + folder.string() + " не существует" + (fs::exists(folder, ec) ? " (это файл, а не папка)" : "") +
        ": проект не сохранен под именем " + newFile + ".\nВыберите существующую папку или создайте ее.");
    return;
  }
  // A refused save leaves the name as it found it: the file that stood
  // there byte for byte, or none.
  std::optional<std::string> before;
  if (fs::is_regular_file(newFile, ec)) {
    std::ifstream in(newFile, std::ios::binary);
    before = std::string(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) before.reset();
  }
  const bool existed = fs::exists(newFile, ec);
  if (!Create_Empty_ServiceFile(newFile)) return;
  Set_VORz_ProjectFileNames(newFile);
  saveProjectFile();
  if (!Saved_Flag) {
    // The save has told the user why, in its one box.
    vz::os::logLine("ERROR SAVEAS: " + newFile);
    std::string error;
    if (before && !vz::os::writeFileAtomically(newFile, *before, &error))
      vz::os::logError("Файл " + newFile + " не восстановлен после отказа в сохранении: " + error);
    else if (!existed) fs::remove(newFile, ec);
    Set_VORz_ProjectFileNames(oldFile);
  } else {
    std::string why;
    if (!holdProjectOpen(newFile, &why)) vz::os::logError(why);
  }
  Set_MainForm_Caption();
}

void Tfrm_vorMain::acLoadEtalonsExecute(int tag) {
  if (tag < 0 || tag >= EtalonsCount) {
    vz::os::ShowMessage_and_LOG("ERROR acLoadEtalonsExecute: tag " + std::to_string(tag));
    return;
  }
  if (!mayReplaceProject()) return;
  const std::string source = Etalon_FileName(static_cast<TEtalons>(tag));
  // Each copy in a folder of its own: its work files and report are no other window's.
  const std::string target = GetVORz_PrivateTempFileName();
  if (target.empty() || !copyOver(source, target)) {
    discardPrivateCopy(target);
    vz::os::ShowMessage_and_LOG("ERROR acLoadEtalonsExecute:" + source + " -> " + target);
    return;
  }
  // A copy that does not open is the shipped example's fault, told so.
  if (openProject(target, false, source) < 0) {
    discardPrivateCopy(target);
    return;
  }
  Remember_Temp_VORz_File(target);
  if (auto* options = vz::model::ui::modelUiState().frm_all_Options) options->act_Notes_RTF_IMGExecute();
}

void Tfrm_vorMain::showReport(const std::vector<std::string>& fallbackLines) {
  bool ok = false;
  auto lines = vz::runs::ui::Load_REZ_File_To_ReportLines(modelState().CURRENT_VORz_Files.ReportFile,
                                                          rmRezults->baseSize(), &ok);
  // The report file is the calculation's whose kernel wrote it, which a
  // run that wrote none leaves as it was; the run's own lines are no report.
  const std::uint64_t calculation =
      ok ? vz::runs::reportFileCalculation(modelState().CURRENT_VORz_Files.ReportFile) : 0;
  if (!ok) lines = vz::runs::ui::plainReportLines(fallbackLines, rmRezults->baseSize());
  rmRezults->showLines(lines, calculation);
}

bool Tfrm_vorMain::Kernod_Execute_PostQuestion(int mode) {
  switch (mode) {
    case 0: {
      const std::int32_t ix = Get_OPTIONS_Key_Index("IMPORTTTR");
      if (ix >= 0 && Option_Value(ix) == "0") return false;
      return vz::os::AskYesNoMsg("IMPORTTTR Load TTR?") == vz::os::mrYes;
    }
    case 1:
    case 2:
    case 5:
      return true;
    case 3:
      return vz::os::AskQuestionDlg_and_LOG("VORTENA (этапы обработки)",
                                            "Загрузить и включить файл этапов обработки в состав проекта?") ==
             vz::os::mrYes;
    case 4:
      return vz::os::AskQuestionDlg_and_LOG(
                 "VORTENA (этапы обработки)",
                 "QQQТехнологический расчет на основе этапов обработки завершился с ошибками.\nТем не менее, "
                 "операционная технология сформирована. Продолжить работу\nс таблицей <Технология>?") == vz::os::mrYes;
    default:
      vz::os::ShowMessage_and_LOG("ERROR Kernod_Execute_PostQuestion: " + std::to_string(mode));
      return true;
  }
}

int Tfrm_vorMain::acKernod_Execute(int tag) {
  Restore_Program_FormatSettings();
  Show_Rezult_Page();
  const int mode = tag - 1;
  // Only the five calculation commands exist; anything else is no success.
  if (mode < 0 || mode > 4) return vz::runs::KERNOD_EXECUTE_FAILED;
  // One run at a time: the window takes no command while a kernel runs.
  if (kernelRunning()) return vz::runs::KERNOD_EXECUTE_FAILED;
  kernelRunPanel->setWhat(QString::fromUtf8(KERNOD_ACTION_CAPTIONS[mode]));
  // The page keeps the previous report through the run and its boxes: only
  // this run's report replaces it.
  // A kernel that dies without writing must not leave the last run's error
  // file to be marked as this run's. Its report stays: the run keeps a copy
  // and puts it back when the new run leaves none, and says so.
  removeFile(modelState().CURRENT_VORz_Files.KernelErrFile);
  vz::runs::TRezultMemo memo;
  const int r = vz::runs::Kernod_Execute(mode, memo);
  kernelRunPanel->setWhat({});
  showReport(memo.Lines);
  // Whatever the run gave, it is the comparison's current result now.
  compareCurrentRezult();
  refreshGrids();
  if (r != 0) {
    selectCurrentCell();
    return r;
  }
  Show_Rezult_Page();
  if (Kernod_Execute_PostQuestion(mode)) {
    const int c = vz::runs::After_Kernod_Execute_PostQuestion(mode);
    refreshGrids();
    if (c != 0) {
      vz::runs::Show_After_Kernod_Import_Error(mode, c);
      return r;
    }
  }
  if ((mode == 0 || mode == 2) && modelState().TABLE_GRIDS[GRID_TTR]) {
    vz::cad::LoadDIMnamesIn0columnGTTR(*modelState().TABLE_GRIDS[GRID_TTR], vz::runs::getDIMmodelFileName(true));
    refreshGrids();
  }
  if (auto& v = mainWindowSeams().After_Kernod_Calc_Visualization) v(mode);
  acCompareRezults->setEnabled(true);
  return r;
}

int Tfrm_vorMain::acCalcDimChainExecute() {
  Restore_Program_FormatSettings();
  vz::runs::TRezultMemo memo;
  auto services = vz::runs::dimChainCommandServices(memo);
  // The pane shows the result file styled as every report is shown.
  services.showRezult = [this, &memo, load = services.showRezult](const std::string& file) {
    if (load) load(file);
    bool ok = false;
    auto lines = vz::runs::ui::Load_REZ_File_To_ReportLines(file, rmRezults->baseSize(), &ok);
    if (!ok) lines = vz::runs::ui::plainReportLines(memo.Lines, rmRezults->baseSize());
    // The chains' result is this calculation's report.
    rmRezults->showLines(lines, ok ? vz::runs::currentCalculation() : 0);
    Show_Rezult_Page();
    compareCurrentRezult();
    acCompareRezults->setEnabled(true);
  };
  auto& seams = mainWindowSeams();
  if (auto& make = seams.Make_KTM_From_Kernel_WorkFiles) services.buildBoard = [make] { return make(0, 0) != 0; };
  if (seams.Show_KTM_Form) services.showBoard = seams.Show_KTM_Form;
  const std::int32_t r = vz::dimchain::acCalcDimChainExecute(services);
  refreshGrids();
  return r;
}

void Tfrm_vorMain::acCheckTopologyExecute() {
  Restore_Program_FormatSettings();
  vz::runs::TRezultMemo memo;
  vz::dimchain::MakeCalc_6_Execute(vz::runs::topologyCheckServices(memo));
  if (!memo.Lines.empty()) {
    showReport(memo.Lines);
    compareCurrentRezult();
  }
  // A dimension with a wrong sign is marked in the drawing table.
  refreshGrids();
}

void Tfrm_vorMain::selectCurrentCell() {
  // The cell the run marked is the current cell of the table it set current.
  const int t = GetGridIndViaTag(modelState().CURRENT_Grid);
  if (t < 0 || t >= GRID_COUNT || !grids[t]) return;
  const int row = modelState().CURRENT_Grid->row(), col = modelState().CURRENT_Grid->col();
  // A marked cell is shown: its table comes to the front with it selected
  // (a failure that names no cell leaves the report in front).
  if (checkCode(t, col, row) != 0) {
    pcMain->setCurrentIndex(t);
    grids[t]->setFocus();
  }
  grids[t]->setCurrentIndex(grids[t]->gridModel()->index(row, col));
  grids[t]->scrollTo(grids[t]->gridModel()->index(row, col));
}

void Tfrm_vorMain::acGraphViz_LiteExecute(int tag) {
  if (tag != GRID_TKR && tag != GRID_TTR) return;
  pcMain->setCurrentIndex(tag);
  modelState().CURRENT_Grid = modelState().TABLE_GRIDS[static_cast<std::size_t>(tag)];
  const std::string& dot = modelState().CURRENT_VORz_Files.DOTFile;
  const int lines = tag == GRID_TKR ? Write_TKR_Grid_To_DIMS_VORz_File(dot) : Write_TTR_Grid_To_DIMS_VORz_File(dot);
  if (lines > 0) vz::graphview::Exec_vortena_graphviz_Viewer(dot, "");
}

void Tfrm_vorMain::acGraphVizExecute() {
  vz::graphview::Select_and_Show_Graph_Files(modelState().KERNEL_WORK_FILES[kwfGV]);
}

void Tfrm_vorMain::acShowPresentationExecute() {
  const std::string file = Incl(modelState().CURRENT_VORz_Files.EXTDir) + PRESENTATION_FileName;
  if (!fs::is_regular_file(file)) {
    // The desktop would only say that it cannot open a missing file.
    vz::os::ShowMessage_and_LOG("Файл обзора функционала системы не найден: " + file);
    return;
  }
  if (openDocument) openDocument(file);
  else vz::runs::ui::openDocumentOrTell(file, "Файл обзора функционала системы");
}

void Tfrm_vorMain::openRecent(const std::string& file) {
  auto upper = [](std::string t) {
    for (char& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
  };
  if (upper(file) == upper(modelState().CURRENT_VORz_Files.ProjectFile)) {
    vz::os::ShowMessage_and_LOG("WARN The same file: " + file);
    return;
  }
  Open_VORz_Project(file);
}

void Tfrm_vorMain::minfo_AboutClick() {
  Show_Rezult_Page();
  Show_Logo(1000);
  Write_Options_To_Ini_File(modelState().KERNEL_WORK_FILES[kwfOPT], modelState().vnvxOPTIONS);
  vz::runs::SILENCE_EXEC_KERNOD(-1);
  Wait_Logo();
  Free_Logo();
  const std::string infoFile = modelState().KERNEL_WORK_FILES[kwfReportErr];
  std::ifstream in(infoFile, std::ios::binary);
  if (!in) {
    vz::os::ShowMessage_and_LOG("ERROR minfo_AboutClick: " + infoFile);
    return;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back("       " + vz::os::cp866ToUtf8(l));
  }
  lines.push_back("     " + vz::model::detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8() + " " +
                  vz::model::detail::GET_MIRSEL_COPYRIGHTS_UTF8());
  rmRezults->showLines(vz::runs::ui::plainReportLines(lines, rmRezults->baseSize()));
  Show_Rezult_Page();
}

void Tfrm_vorMain::closeEvent(QCloseEvent* event) {
  // The window goes only when no kernel runs: the stop comes first.
  if (kernelRunning()) {
    event->ignore();
    return;
  }
  vz::os::logLine("QUIT");
  if (modelState().PROJECT_MODIFIED) {
    vz::os::logLine("QUIT, but NOT SAVE!!!");
    // Unsaved edits are not lost by a close: save, discard or stay.
    const int answer = askSaveDiscardCancel("перед выходом");
    const bool stay = answer == vz::os::mrYes ? !acFileSaveExecute() : answer != vz::os::mrNo;
    if (stay) {
      event->ignore();
      return;
    }
  }
  Delete_Temp_VORz_File_If_Unchanged();
  event->accept();
  // The program ends with its main window: the board, the comparison and
  // every other window open go with it, and the event loop stops even
  // while they were still on screen.
  Close_Other_Windows_And_End(this);
}

}  // namespace vz::shell::ui
