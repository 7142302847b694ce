/*
 * Ties a project's CAD files to its operations by file name and keeps the shared operation list in
 * cadState().CAD_OPER_LIST. Make_CAD_Oper_List rebuilds that list either from the operations of
 * the model file or from the CAD files found on disk, and the name functions translate between an
 * operation identifier and a file name in both directions. The lookups by index read the list, so
 * it has to be built before Prepare_Existing_CAD_File is called. That function picks a backup
 * name, asks the user where the mode calls for it, makes the backup copy and tells the caller
 * whether to export into the existing file or into a fresh template.
 */
#include "workbench/cad/cad_files.h"

#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/service_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"
#include "workbench/runs/calculation_run.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace vz::cad {

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

// The five error texts from here on end in a line break because the code that shows them appends
// the file path.
constexpr std::string_view BAD_CAD_FILE_NAME =
    "Ошибка системы: По имени CAD-файла не удалось определить тип модели:\n"
    "\"Деталь\"/\"Заготовка\"/\"Операция\"/\"Контрольная операция\". Файл:\n";
constexpr std::string_view BACKUP_ROTATION_ERROR =
    "Ошибка при реорганизации цепочки резервных BAKxx-копий CAD-файла проекта.\n"
    "Возможно замещаемый BAKxx-файл доступен \"только по чтению\":\n";
constexpr std::string_view BACKUP_COPY_ERROR =
    "Ошибка при резервном сохранении CAD-файла проекта в файл с расширением \".BAKxx\".\n"
    "Возможно CAD-файл проекта уже заблокирован и удерживается сторонним приложением или\n"
    "BAKxx-файл создан, удерживается сторонним приложением и доступен \"только по чтению\":\n";
constexpr std::string_view TEMPLATE_COPY_ERROR =
    "Ошибка при копировании файла-шаблона CAD-системы в в CAD-файла проекта.\n"
    "Возможно DWT-шаблон поврежден или CAD-файл доступен \"только по чтению\":\n";
constexpr std::string_view LIST_FILE_NAME_ERROR =
    "Путь CAD-файла содержит двойную кавычку или перевод строки и не может быть записан "
    "в файл списка операций. Файл списка не создан:\n";
// The meaning given to the three buttons here has to match the way Prepare_Existing_CAD_File maps
// the answers.
constexpr std::string_view EXISTING_FILE_QUESTION_TAIL =
    "Для экспорта модели в существующий CAD-файл проекта нажмите \"Да\".\n"
    "Для экспорта в новый \"чистый\" файл на основе шаблона нажмите \"Нет\".\n"
    "Для отказа от экспорта модели в CAD-систему нажмите \"Отмена\".";

/// Size in bytes, -1 when the file cannot be read.
long long sizeOf(const std::string& f) {
  // The error_code overload reports a missing file without throwing. Two unreadable files both
  // give -1 and so compare as equal in size.
  std::error_code ec;
  const auto n = fs::file_size(f, ec);
  return ec ? -1 : static_cast<long long>(n);
}

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

/// Position of `needle` in `hay`, letter case of Latin letters ignored.
std::size_t findNoCase(const std::string& hay, const std::string& needle) {
  // Callers cut the original string at this position, so it is usable only as long as upperLatin
  // keeps the byte length.
  return vz::model::upperLatin(hay).find(vz::model::upperLatin(needle));
}

bool endsWithNoCase(const std::string& s, const std::string& tail) {
  // The length test comes first because the subtraction in substr would wrap around for a string
  // shorter than the tail.
  return s.size() >= tail.size() &&
         vz::model::upperLatin(s.substr(s.size() - tail.size())) == vz::model::upperLatin(tail);
}

std::string twoDigits(int j) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", j);
  return buf;
}

/// The rotation of a full chain of backups: 01 goes, every later one moves down.
void rotateBackups(const std::vector<std::string>& existing) {
  // Needs at least one name, ordered from the oldest number to the newest. With three backups 01
  // is removed, 02 becomes 01 and 03 becomes 02, which leaves the name 03 for the next copy. The
  // ascending order matters: each rename goes into the place that the step before has vacated.
  std::error_code ec;
  const bool deleted = fs::remove(existing[0], ec) && !ec;
  for (std::size_t i = 1; i < existing.size(); ++i) {
    bool ok = false;
    // When 01 could not be removed no rename is tried, and a message appears for each later backup
    // instead.
    if (deleted) {
      fs::rename(existing[i], existing[i - 1], ec);
      ok = !ec;
    }
    if (!ok)
      vz::os::MessageBox_Caption_and_LOG(
          CAD_DialogCaption, std::string(BACKUP_ROTATION_ERROR) + existing[i] + " -> " + fileNameOf(existing[i - 1]));
  }
}

}  // namespace

void Clear_CAD_Oper_List() {
  // Whole entries are reset, not just Count, so no old path or exists flag stays behind in a slot
  // that is used again.
  for (int i = 1; i <= cadState().CAD_OPER_LIST.Count && i <= CAD_OPER_LIST_Capacity; ++i)
    cadState().CAD_OPER_LIST.Items[i] = {};
  cadState().CAD_OPER_LIST.Count = 0;
}

std::string getOperationAliasCosmeticName(const std::string& sOper) {
  // The two special identifiers are compared as text first, since read as numbers they would pass
  // for control operations: "-1000" would show as "Оп. 1000K".
  if (sOper == OPER_Drawing) return "Чертеж";
  if (sOper == OPER_AllOpers) return "Все опер.";
  const std::int32_t n = vz::model::GetIntFromStr(sOper, 0);
  if (n > 0) return "Оп. " + sOper;
  // A negative number is a control operation, so "-5" shows as "Оп. 5K". Widening to long long
  // before the sign change keeps the smallest 32-bit value from overflowing.
  if (n < 0) return "Оп. " + std::to_string(-static_cast<long long>(n)) + "K";
  return "Заготовка";
}

std::string getCADfileNameByOperNativeName(const std::string& sOper) {
  const std::string& project = modelState().CURRENT_VORz_Files.ProjectBase;
  // The drawing has no number in its name, and its identifier "-1000" must be caught before the
  // range check, which would accept it as a control operation.
  if (sOper == OPER_Drawing) return project + cadState().CAD_FILE_EXT;
  const auto n = vz::model::parseInt32(vz::model::trimBlanks(sOper));
  if (!n || *n < -9999 || *n > 9999) {
    // Four digits name the file: a longer number would take the file of the
    // operation its last four digits make.
    vz::os::ShowMessage_and_LOG("{ERR} Номер операции не подходит для имени CAD-файла (целое от -9999 до 9999): " +
                                sOper);
    return "";
  }
  // The name is built from the digits as text: "5" becomes "00005", cut to its last four
  // characters "0005", and "-5" loses its sign and becomes "0005K". Padding to a fixed width also
  // lets a plain sort of the names follow the operation numbers.
  std::string digits = vz::model::trimBlanks(sOper);
  if (*n < 0) digits = vz::model::trimBlanks(digits.substr(1));
  std::string text = "0000" + digits;
  text = text.substr(text.size() - 4);
  if (*n < 0) text += "K";
  return project + "_" + text + cadState().CAD_FILE_EXT;
}

std::string retOperFromCADfileName(const std::string& MainProjectFileRoot, const std::string& DWGfileName) {
  const std::string name = fileNameOf(DWGfileName);
  // The project name is cut off by length alone and is not compared, so the caller must pass a
  // file that belongs to this project. For root "shaft" the name "shaft_0005.dwg" leaves
  // "_0005.dwg".
  std::string tail = name.size() > MainProjectFileRoot.size() ? name.substr(MainProjectFileRoot.size()) : "";
  if (vz::model::upperLatin(tail) == vz::model::upperLatin(cadState().CAD_FILE_EXT)) return std::string(OPER_Drawing);
  if (!tail.empty() && tail[0] == '_') tail.erase(0, 1);
  auto numberBefore = [&](std::size_t p) { return vz::model::parseInt32(tail.substr(0, p)); };
  // The control form is tried before the plain one, because the plain extension would leave
  // "0005K" in front of it, which is not a plain number. Converting through an integer drops the
  // padding: "0005K.dwg" gives "-5" and "0005.dwg" gives "5". An empty result tells the caller
  // that the name has no readable number.
  std::size_t p = findNoCase(tail, cadState().CAD_FILE_EXT_K);
  if (p != std::string::npos) {
    const auto n = numberBefore(p);
    return n ? "-" + std::to_string(*n) : "";
  }
  p = findNoCase(tail, cadState().CAD_FILE_EXT);
  if (p != std::string::npos) {
    const auto n = numberBefore(p);
    return n ? std::to_string(*n) : "";
  }
  return "";
}

std::string getOperFromVORxProjectName(const std::string& fName) {
  const std::string s = fs::path(fName).stem().string();
  // The last underscore counts, so a project name may contain others. "shaft_0005" gives "0005"
  // and "shaft_0005K" gives "-0005"; unlike retOperFromCADfileName this keeps the leading zeros. A
  // name without a number there, or with fewer than four characters after the underscore, counts
  // as the drawing.
  const std::size_t p = s.rfind('_');
  if (p == std::string::npos || !vz::model::parseInt32(s.substr(p + 1, 4))) return std::string(OPER_Drawing);
  std::string t = s.substr(p + 1, 5);
  if (t.size() == 4) return t;
  if (!s.empty() && (s.back() == 'K' || s.back() == 'k')) return "-" + t.substr(0, 4);
  return std::string(OPER_Drawing);
}

std::vector<std::string> Find_Project_CAD_Files(const std::string& project) {
  std::vector<std::string> result;
  if (os::pathExists(project + cadState().CAD_FILE_EXT)) result.push_back(project + cadState().CAD_FILE_EXT);
  const fs::path root(project);
  const std::string prefix = root.filename().string() + "_";
  std::vector<std::string> operFiles;
  std::error_code ec;
  const fs::path dir = root.has_parent_path() ? root.parent_path() : fs::path(".");
  // A folder that cannot be opened ends the loop through ec without throwing, and the result then
  // holds the drawing at most.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // The project name must match in letter case, the extension need not. The part between them is
    // not checked here, so "shaft_old.dwg" is returned too and callers have to sort such names
    // out. The path is rebuilt from the project's own folder so that a project given without one
    // yields bare names, not names with "./" in front.
    if (name.rfind(prefix, 0) == 0 && endsWithNoCase(name, cadState().CAD_FILE_EXT))
      operFiles.push_back((root.has_parent_path() ? root.parent_path() / name : fs::path(name)).string());
  }
  // Directory order is unspecified, so sorting makes the list repeatable. With padded numbers it
  // puts "_0005.dwg" before "_0005K.dwg" and both before "_0010.dwg". The drawing was stored
  // separately and stays first.
  std::sort(operFiles.begin(), operFiles.end());
  result.insert(result.end(), operFiles.begin(), operFiles.end());
  return result;
}

void Add_CAD_Oper_Entry(const std::string& oper, int index) {
  if (index < 1 || index > CAD_OPER_LIST_Capacity) return;
  // Count simply becomes the index, so entries have to be added in ascending order: setting a
  // lower index later would cut the list short.
  cadState().CAD_OPER_LIST.Count = index;
  TnvxOperationInfo& e = cadState().CAD_OPER_LIST.Items[index];
  e.Oper = oper;
  e.AliasName = getOperationAliasCosmeticName(oper);
  e.CADfile = getCADfileNameByOperNativeName(oper);
  e.CADfileExists = os::pathExists(e.CADfile);
}

void Add_All_Opers_Entry_and_LIST_File(const std::string& oper) {
  // A joint entry needs at least two entries before it and one free slot after them; otherwise the
  // list stays as it is and no list file is written.
  if (cadState().CAD_OPER_LIST.Count <= 1 || cadState().CAD_OPER_LIST.Count >= CAD_OPER_LIST_Capacity) return;
  const int all = ++cadState().CAD_OPER_LIST.Count;
  TnvxOperationInfo& e = cadState().CAD_OPER_LIST.Items[all];
  e.Oper = oper;
  e.AliasName = "Все опер.";
  // Entry 1 lends its name to the list file, for example "shaft.dwgLIST", and is not written into
  // it: both loops below start at entry 2. The joint entry sits in the list already, so it remains
  // there even when the file cannot be written.
  e.CADfile = cadState().CAD_OPER_LIST.Items[1].CADfile + "LIST";
  e.CADfileExists = false;
  // Each record is two texts in quotes on one line: a quote in a path would
  // close its text early and a line break would split the record, so the
  // CAD side would read operations and files of the name's making.
  for (int i = 2; i < all; ++i) {
    const std::string& path = cadState().CAD_OPER_LIST.Items[i].CADfile;
    if (path.find_first_of("\"\r\n") != std::string::npos) {
      vz::os::ShowErrCodeMsg_and_LOG_2(std::string(LIST_FILE_NAME_ERROR) + path, true);
      return;
    }
  }
  std::ofstream f;
  if (!vz::model::Rewrite_ServiceFile(f, e.CADfile)) return;
  // The system code page of this platform is UTF-8: the paths go as they are.
  for (int i = 2; i < all; ++i) {
    const TnvxOperationInfo& op = cadState().CAD_OPER_LIST.Items[i];
    // For the joint entry the flag means that at least one of the listed operation files exists,
    // not that the list file does.
    if (op.CADfileExists) e.CADfileExists = true;
    // One record looks like "0005" "/work/shaft_0005.dwg", with both texts in their quotes.
    f << '"' << getOperFromVORxProjectName(op.CADfile) << "\" \"" << op.CADfile << "\"\n";
  }
}

bool Make_CAD_Oper_List(bool fromModel) {
  Clear_CAD_Oper_List();
  if (fromModel) {
    cadState().CTR_MODEL_EXISTS = Is_CTR_Model_File_Exists();
    cadState().DIM_MODEL_EXISTS = Is_DIM_Model_File_Exists();
    // Without a model the function returns false, and the list has been emptied by then.
    if (!cadState().CTR_MODEL_EXISTS && !cadState().DIM_MODEL_EXISTS) return false;
    // The dimension model is preferred when both exist. The contour model is read only in its
    // absence.
    const std::vector<std::string> ids =
        cadState().DIM_MODEL_EXISTS ? vz::model::Get_OperIDs_From_DIM_File(vz::runs::getDIMmodelFileName(true))
                                    : vz::model::Get_OperIDs_From_CTR_File(vz::runs::getCTRorLTRmodelFileName(false));
    // One place stays free for the entry of all operations.
    const int n = std::min<int>(static_cast<int>(ids.size()), CAD_OPER_LIST_Capacity - 1);
    if (static_cast<int>(ids.size()) > n)
      vz::os::logWarning("В модели больше " + std::to_string(n) + " операций: в список CAD-файлов взяты первые " +
                         std::to_string(n));
    for (int k = 1; k <= n; ++k) Add_CAD_Oper_Entry(vz::model::trimBlanks(ids[k - 1]), k);
    Add_All_Opers_Entry_and_LIST_File(std::string(OPER_AllOpers));
    return true;
  }
  const std::string& project = modelState().CURRENT_VORz_Files.ProjectBase;
  std::vector<std::string> files = Find_Project_CAD_Files(project);
  // A project without CAD files still gets one entry, its drawing, with the exists flag down, so
  // there is a target to choose.
  if (files.empty()) files.push_back(project + cadState().CAD_FILE_EXT);
  const std::string root = fs::path(project).filename().string();
  const int n = std::min<int>(static_cast<int>(files.size()), CAD_OPER_LIST_Capacity);
  for (int k = 1; k <= n; ++k) {
    const std::string op = retOperFromCADfileName(root, files[k - 1]);
    if (!op.empty()) {
      Add_CAD_Oper_Entry(op, k);
    } else {
      // An unreadable name keeps its slot as a blank entry, so index k goes on matching files[k -
      // 1] and the entries after it do not shift.
      cadState().CAD_OPER_LIST.Count = k;
      cadState().CAD_OPER_LIST.Items[k] = {};
      vz::os::ShowErrCodeMsg_and_LOG_2(std::string(BAD_CAD_FILE_NAME) + files[k - 1], true);
    }
  }
  // This list comes from files on disk, so flags left by an earlier build from a model must not
  // survive.
  cadState().CTR_MODEL_EXISTS = false;
  cadState().DIM_MODEL_EXISTS = false;
  return true;
}

std::string getCADfileName(int index) {
  return index >= 1 && index <= cadState().CAD_OPER_LIST.Count ? cadState().CAD_OPER_LIST.Items[index].CADfile : "";
}

bool Get_CADfile_Exists(int index) {
  return index >= 1 && index <= cadState().CAD_OPER_LIST.Count && cadState().CAD_OPER_LIST.Items[index].CADfileExists;
}

bool Get_CAD_Backup_Name(const std::string& CADfile, std::string& bakName) {
  // True means that bakName is the name to copy to. False means that no copy is wanted, because
  // backups are switched off or the newest one already matches.
  if (cadState().CAD_MAX_BACKUPS < 1) return false;
  const std::string base = fs::path(CADfile).replace_extension(cadState().CAD_FILE_EXT + ".BAK").string();
  std::string prev = base;
  std::vector<std::string> existing;
  for (int j = 1; j <= cadState().CAD_MAX_BACKUPS; ++j) {
    bakName = base + twoDigits(j);
    if (!os::pathExists(bakName)) {
      // The first free number ends the search, and prev is then the newest backup. A match is
      // judged by size alone: with 01 and 02 present and both 02 and the file at 5000 bytes, no 03
      // is made. For the first number prev is the name without digits, which normally does not
      // exist and gives -1, so a first backup is made.
      if (sizeOf(prev) != sizeOf(CADfile)) return true;
      bakName = prev;  // the newest copy is the file as it stands
      return false;
    }
    existing.push_back(bakName);
    prev = bakName;
  }
  // With all numbers taken the files are moved right here, while the name is being looked for, so
  // a call can change the disk. No sizes are compared in this case.
  rotateBackups(existing);
  bakName = existing.back();
  return true;
}

TCAD_dwg_prepare Prepare_Existing_CAD_File(int index, int exportMode) {
  if (!Get_CADfile_Exists(index)) return DWGisAbsent;
  const std::string file = getCADfileName(index);
  std::string bakName;
  const bool haveBak = Get_CAD_Backup_Name(file, bakName);
  const std::string note = haveBak ? "Копия существующего CAD-файл сохранена под именем:\n" + bakName + "\n" : "";
  // Modes other than 0, 1 and 5 ask nothing and go on as if the user had chosen the existing file.
  int answer = vz::os::mrYes;
  if (exportMode == 0 || exportMode == 1 || exportMode == 5)
    answer = vz::os::AskQuestionDlg_and_LOG(
        CAD_DialogCaption, "Целевой CAD-файл, связанный с VORx-проектом, уже существует:\n<" + file + ">\n" + note +
                               std::string(EXISTING_FILE_QUESTION_TAIL));
  if (answer == vz::os::mrCancel) return DWGisUserAbort;
  // The copy is made after the answer, so a cancelled export writes none, and before either
  // go-ahead is returned, because the caller may overwrite the file from then on. A failed copy
  // stops the export.
  if (haveBak && !vz::model::copyFileOver(file, bakName)) {
    vz::os::ShowErrCodeMsg_and_LOG_2(std::string(BACKUP_COPY_ERROR) + file + " -> " + fileNameOf(bakName), true);
    return DWGisErrorBackup;
  }
  if (answer == vz::os::mrYes) return DWGisOriginal;
  if (answer == vz::os::mrNo) return DWGisDWT;
  return DWGisUserAbort;
}

std::string GetStrWithBlank(const std::string& srcStr, int range) {
  // A range below 1 would make the remainder below divide by zero or group wrongly, so the text is
  // returned unchanged.
  if (range < 1) return srcStr;
  std::string out;
  const int n = static_cast<int>(srcStr.size());
  for (int i = 0; i < n; ++i) {
    // Groups are counted from the right end: "1234567" with range 3 gets blanks before indexes 1
    // and 4 and becomes "1 234 567". The test i > 0 keeps "123456" from starting with a blank.
    if (i > 0 && (n - i) % range == 0) out += ' ';
    out += srcStr[i];
  }
  return out;
}

std::string GetFileDateTimeSizeStr(const std::string& FileName, const std::string& errFile) {
  struct stat st {};
  // An empty name and a failed stat both give the caller's errFile text, so the result can go
  // straight into a label.
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0) return errFile;
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%d/%m/%Y %H:%M", &tm);
  const std::string size = std::to_string(static_cast<long long>(st.st_size));
  return "  size " + size + "  modified " + when + " (" + GetStrWithBlank(size) + " байт)";
}

std::string ownCadTemplate() {
  // The folder and the template name are joined without a separator, so one of them has to bring
  // it. CURRENT_CAD must be a valid index of CAD_DEFS, as it is not checked here.
  return modelState().CURRENT_VORz_Files.CADFilesDir + cadState().CAD_DEFS[cadState().CURRENT_CAD].CADDWT;
}

bool copyCadTemplate(const std::string& templ, const std::string& file) {
  const std::string target = fs::path(file).replace_extension(cadState().CAD_FILE_EXT).string();
  if (vz::model::copyFileOver(templ, target)) return true;
  vz::os::ShowErrCodeMsg_and_LOG_2(std::string(TEMPLATE_COPY_ERROR) + templ + " -> " + target + "\n", true);
  return false;
}

// Uses the same argument as the reading in Make_CAD_Oper_List, so the test and the reading concern
// the same file.
bool Is_CTR_Model_File_Exists() { return os::pathExists(vz::runs::getCTRorLTRmodelFileName(false)); }

bool Is_DIM_Model_File_Exists(const std::string& name) {
  return os::pathExists(name.empty() ? vz::runs::getDIMmodelFileName(true) : name);
}

}  // namespace vz::cad
