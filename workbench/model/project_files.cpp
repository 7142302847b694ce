#include "workbench/model/project_files.h"

#include "workbench/model/config_folder.h"
#include "workbench/model/model_state.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

FileStamp stampOf(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, st.st_dev, st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_size)};
}

bool fileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::exists(fs::symlink_status(name, ec));
}

bool isDirectory(const std::string& name) {
  std::error_code ec;
  return fs::is_directory(name, ec);
}

/// A folder is writable when a probe file can be created and written in it.
/// A folder without any write permission bit counts as read-only even for
/// root, who could otherwise write anywhere: the user meant it so.
/// Whether a file can be written in dir; err (when given) gets the
/// system's reason when not.
bool isDirWriteAble(const std::string& dir, int* err = nullptr) {
  int dummy = 0;
  int& why = err ? *err : dummy;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return why = errno, false;
  if (!S_ISDIR(st.st_mode)) return why = ENOTDIR, false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return why = EACCES, false;
  for (int i = 0; i < 100; ++i) {
    const std::string probe = Incl(dir) + ".vz_probe." + std::to_string(::getpid()) + "." + std::to_string(i);
    FILE* f = std::fopen(probe.c_str(), "wx");
    if (!f) {
      if (errno == EEXIST) continue;
      return why = errno, false;
    }
    // A full disk lets the name be made and refuses its bytes: they are
    // written out before the answer.
    bool ok = std::fputs("probe", f) >= 0 && std::fflush(f) == 0;
    if (!ok) why = errno;
    if (std::fclose(f) != 0 && ok) ok = false, why = errno;
    ::unlink(probe.c_str());
    return ok;
  }
  why = EEXIST;
  return false;
}

bool makeDirs(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return isDirectory(dir);
}

// File-name parts as the project names need them: the extension is the part
// of the last name from its last "." on.
size_t nameStart(std::string_view f) {
  const size_t slash = f.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string withoutExt(std::string_view f) {
  const size_t start = nameStart(f);
  const size_t dot = f.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string(f);
  return std::string(f.substr(0, dot));
}

std::string changeExt(std::string_view f, std::string_view ext) { return withoutExt(f) + std::string(ext); }
std::string dirPart(std::string_view f) { return std::string(f.substr(0, nameStart(f))); }
std::string namePart(std::string_view f) { return std::string(f.substr(nameStart(f))); }

std::string getEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string runningProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return Incl(fs::current_path(ec).string());
  return Incl(exe.parent_path().string());
}

/// The per-user configuration folder following the XDG convention. The
/// first choice is $XDG_CONFIG_HOME, the second ~/.config; a folder that
/// cannot be made or written is passed over, and the temporary folder
/// stands in when neither will do.
std::string configDirFor(const std::string& tempDir) {
  std::vector<std::string> candidates;
  const std::string xdg = getEnv("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') candidates.push_back(Incl(xdg) + std::string(ProgramConfigFolderName));
  const std::string home = getEnv("HOME");
  if (!home.empty()) candidates.push_back(Incl(Incl(home) + ".config") + std::string(ProgramConfigFolderName));
  // A folder passed over is remembered with its reason: the user must learn
  // that the settings of this run are not the ones kept there.
  auto& passed = ConfigDir_PassedOver();
  passed.clear();
  for (const std::string& c : candidates) {
    std::error_code ec;
    fs::create_directories(c, ec);
    int err = 0;
    if (!isDirectory(c)) err = ec ? ec.value() : ENOTDIR;
    else if (isDirWriteAble(c, &err)) return Incl(c);
    passed.push_back({Incl(c), err});
  }
  return tempDir;
}

/// Copies `from` over `to` through a temporary file and a rename, so the old
/// copy stays whole when the copy fails and a read-only project's copy does
/// not block the next one.
/// Copies from over to through a new file beside it; err (when given) gets
/// the system's reason of a copy that failed (its part file is removed).
bool copyReplacing(const std::string& from, const std::string& to, int* err = nullptr) {
  const std::string tmp = to + "." + std::to_string(::getpid()) + ".part";
  std::error_code ec;
  fs::remove(tmp, ec);
  const auto failed = [&](const std::error_code& e) {
    if (err) *err = e.value();
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  };
  if (!fs::copy_file(from, tmp, ec) || ec) return failed(ec ? ec : std::make_error_code(std::errc::io_error));
  fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  fs::rename(tmp, to, ec);
  if (ec) return failed(ec);
  return true;
}

void removeQuietly(const std::string& name) {
  std::error_code ec;
  if (name.empty() || name == KernelFileNotInit || isDirectory(name)) return;
  fs::remove(name, ec);
}

}  // namespace

std::string Incl(std::string_view path) {
  if (path.empty() || path.back() == '/') return std::string(path);
  return std::string(path) + "/";
}

std::string Etalon_FileName(TEtalons k) {
  return modelState().CURRENT_VORz_Files.ExamplesStem + std::string(TEtalonsArr[static_cast<int>(k)]);
}

std::string absoluteProjectName(const std::string& FileName) {
  if (FileName.empty() || FileName.front() == '/') return FileName;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec) return FileName;
  return (here / FileName).lexically_normal().string();
}

std::string projectFileRefusal(const std::string& FileName) {
  if (FileName.empty()) return "файл проекта не указан";
  const std::string q = "«" + FileName + "»";
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0) {
    const int err = errno;
    struct stat lst {};
    if (err == ENOENT && ::lstat(FileName.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
      return "файл проекта " + q + " не существует: символическая ссылка указывает на отсутствующий файл";
    switch (err) {
      case ENOENT:
        return "файл проекта " + q + " не существует";
      case ENOTDIR:
        return "файл проекта " + q + " не существует: часть пути к нему не папка";
      case EACCES:
        return "файл проекта " + q + " недоступен: нет прав на папку, в которой он лежит";
      case ELOOP:
        return "файл проекта " + q + " недоступен: символические ссылки образуют петлю";
      case ENAMETOOLONG:
        return "файл проекта " + q + " недоступен: имя слишком длинное";
      default:
        return "файл проекта " + q + " недоступен: " + vz::os::systemErrorText(err);
    }
  }
  if (S_ISDIR(st.st_mode)) return q + " — это папка, а не файл проекта";
  if (S_ISFIFO(st.st_mode)) return q + " — это именованный канал (FIFO), а не файл проекта";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return q + " — это устройство, а не файл проекта";
  if (S_ISSOCK(st.st_mode)) return q + " — это сокет, а не файл проекта";
  if (!S_ISREG(st.st_mode)) return q + " — это не обычный файл, а проект может быть только файлом";
  if (::access(FileName.c_str(), R_OK) != 0) return "файл проекта " + q + " не читается: нет прав на чтение";
  // A regular file a moment ago: open it without waiting, so that a pipe put
  // in its place meanwhile cannot hold the run, and look once more.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "файл проекта " + q + " не читается: " + vz::os::systemErrorText(errno);
  struct stat now {};
  const bool regular = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode);
  ::close(fd);
  if (!regular) return q + " — это не обычный файл, а проект может быть только файлом";
  return {};
}

void Set_VORz_ProjectFileNames(const std::string& GivenName) {
  // A CAD program or an office package started with a working folder of its
  // own finds the project's files only by whole paths: a name given relative
  // to the current folder is made whole here, once, for every name below.
  // Names inside the project (its CAD-file cells) are not touched.
  const std::string FileName = absoluteProjectName(GivenName);
  TVORz_Files& f = modelState().CURRENT_VORz_Files;
  f.ProjectFile = FileName;
  f.ProjectBase = withoutExt(FileName);
  f.ProjectDir = dirPart(FileName);
  f.WorkDir = Incl(Incl(f.ProjectDir) + "VORz.tmp");

  // A name that is there but no regular file (a folder, a FIFO, a device)
  // is no project: nothing is made beside it, and it is never read (a FIFO
  // would block the copy). The opening that follows refuses it with its reason.
  struct stat given {};
  const bool present = ::stat(FileName.c_str(), &given) == 0;
  const bool regular = present && S_ISREG(given.st_mode);
  if (present && !regular) {
    vz::os::logError("Set_VORz_ProjectFileNames: рабочая папка не создается: " + projectFileRefusal(FileName));
  } else if (isDirectory(f.WorkDir)) {
    // The calculations write their files here: the user hears now, with
    // the system's reason, why they will not be able to.
    int err = 0;
    if (!isDirWriteAble(f.WorkDir, &err)) {
      vz::os::ShowMessage_and_LOG("Рабочая папка проекта «" + f.WorkDir +
                                  "» недоступна для записи: " + vz::os::systemErrorText(err) +
                                  ". Файл проекта не изменен.");
    } else if (regular) {
      // A project still to be made has nothing to copy yet.
      const std::string copy = f.WorkDir + namePart(FileName) + ".load";
      if (!copyReplacing(FileName, copy, &err))
        vz::os::ShowMessage_and_LOG("Копия открываемого проекта в рабочей папке не записана: «" + copy +
                                    "»: " + vz::os::systemErrorText(err) + ". Файл проекта не изменен.");
    }
  } else if (!makeDirs(f.WorkDir)) {
    vz::os::ShowMessage_and_LOG("Dir CREATION ERROR: " + f.WorkDir);
  }

  f.ReportFile = Incl(f.ProjectDir) + "$VORTENA.REZ";
  f.RTFFile = changeExt(FileName, ".rtf");
  f.ODTFile = changeExt(FileName, ".odt");
  f.DOTFile = f.WorkDir + namePart(changeExt(FileName, ".dot"));
  f.KernelErrFile = f.WorkDir + "VORTENA.ERR";
  f.CADErrFile = f.WorkDir + "VORTENA" + ".err_CAD";

  static constexpr std::string_view first[] = {"_GRID", ".OPT", ".TKR", ".TTR", ".TTP", ".CTR",
                                               ".LTR",  ".ETR", ".DIM", ".KDM", ".PLN"};
  for (size_t i = 0; i < std::size(first); ++i)
    modelState().KERNEL_WORK_FILES[i] = f.WorkDir + "VORTENA" + std::string(first[i]);
  modelState().KERNEL_WORK_FILES[kwfReport] = f.ReportFile;
  modelState().KERNEL_WORK_FILES[kwfReportErr] = modelState().KERNEL_WORK_FILES[kwfReport] + ".err";
  static constexpr std::string_view last[] = {".ERR", ".RTR", ".GV", ".FRWLIST"};
  for (size_t i = 0; i < std::size(last); ++i)
    modelState().KERNEL_WORK_FILES[kwfERR + i] = f.WorkDir + "VORTENA" + std::string(last[i]);
  modelState().KERNEL_WORK_FILES[kwf3DPrefix] = f.WorkDir + "$3D_";
}

void Init_VORz_Program_Folders() { Init_VORz_Program_Folders(runningProgramDir()); }

void Init_VORz_Program_Folders(const std::string& programDir) {
  TVORz_Files& f = modelState().CURRENT_VORz_Files;
  f.ProgramDir = Incl(programDir);
  f.EXTDir = Incl(Incl(f.ProgramDir) + "EXT");
  // The help folder is "EXT" + separator + "HELP": this platform's separator.
  f.HelpDir = Incl(Incl(f.ProgramDir) + "EXT/HELP");
  f.TemplateFile = Incl(f.EXTDir) + "VORTENA_VORz-u.INI";
  f.CADFilesDir = Incl(Incl(f.ProgramDir) + "nvx");
  f.TempDir = GetVORz_TempDir();
  f.ConfigDir = configDirFor(f.TempDir);
  f.ProjectsDir = f.ConfigDir + "Проекты";
  f.ExamplesStem = f.EXTDir + "VORTENA";
  f.OpenSCADDir = Incl(Incl(f.ProgramDir) + "openSCAD");
  f.GraphVizDir = Incl(Incl(f.ProgramDir) + "GraphViz");
  f.EXTDirCopy = f.EXTDir;
  Set_Project_CodePage("1251");
}

std::vector<TPassedOverFolder>& ConfigDir_PassedOver() {
  // Fixed once at the start, with the program folders it belongs to.
  static std::vector<TPassedOverFolder> passed;
  return passed;
}

std::vector<std::string> ConfigDir_Fallback_Texts() {
  const TVORz_Files& f = modelState().CURRENT_VORz_Files;
  const auto& passed = ConfigDir_PassedOver();
  std::vector<std::string> out;
  if (passed.empty()) return out;
  for (const TPassedOverFolder& p : passed)
    out.push_back("Папка настроек «" + p.Folder + "» недоступна для записи: " + vz::os::systemErrorText(p.Error) +
                  ".");
  if (f.ConfigDir == f.TempDir)
    out.push_back("Журнал этого запуска ведется во временной папке «" + f.TempDir + "»; настройки читаются из папки «" +
                  passed.front().Folder + "», но их изменения не сохранятся, пока в ней нельзя писать.");
  else
    out.push_back("Настройки, список недавних проектов и журнал этого запуска взяты из папки «" + f.ConfigDir +
                  "»: настройки из папки «" + passed.front().Folder + "» не используются.");
  return out;
}

void Reset_VORz_Files_State() {
  modelState().CURRENT_VORz_Files = TVORz_Files{};
  ConfigDir_PassedOver().clear();
  modelState().KERNEL_WORK_FILES.fill(std::string(KernelFileNotInit));
  modelState().LAST_Kernod_Error = TVORz_Error{};
  modelState().TempProject_File.clear();
  modelState().TempProject_Stamp = {};
  modelState().OpenedProject_File.clear();
  modelState().OpenedProject_Stamp = {};
  Set_Project_CodePage("1251");
  Reset_VORz_IniFile_State();
}

std::string tempFileCandidate(std::string_view base, long long i, std::string_view dotExt) {
  std::string digits = std::to_string(i);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return std::string(base) + digits + std::string(dotExt);
}

std::string GetVORzTempFileNameUTF8(const std::string& Dir, const std::string& Prefix, const std::string& dotExt) {
  std::error_code ec;
  std::string base = Dir.empty() ? Incl(fs::temp_directory_path(ec).string()) : Incl(Dir);
  base += Prefix.empty() ? std::string("TMP") : Prefix;
  // A bound keeps a folder that somehow answers "exists" for every name
  // from hanging the program.
  for (long long i = 0; i < 10000000; ++i) {
    std::string name = tempFileCandidate(base, i, dotExt);
    if (!fileExists(name)) return name;
  }
  return {};
}

std::string GetVORz_TempFileName() {
  return GetVORzTempFileNameUTF8(modelState().CURRENT_VORz_Files.TempDir, "wZ", ".VORz");
}

std::string GetVORz_TempDir() {
  const std::string tmpdir = getEnv("TMPDIR");
  if (!tmpdir.empty() && (isDirectory(tmpdir) || makeDirs(tmpdir))) return Incl(tmpdir);
  // temp_directory_path reads TMPDIR again; ask for the system folder itself.
  const fs::path sys = fs::path(P_tmpdir);
  if (isDirectory(sys.string())) return Incl(sys.string());
  return "/tmp/";
}

FileStamp fileStampOf(const std::string& FileName) { return stampOf(FileName); }

void Remember_Opened_VORz_File(const std::string& FileName) {
  modelState().OpenedProject_File = FileName;
  modelState().OpenedProject_Stamp = stampOf(FileName);
}

const std::string& Opened_VORz_File() { return modelState().OpenedProject_File; }

bool Opened_VORz_File_Changed_On_Disk() {
  const auto& st = modelState().OpenedProject_Stamp;
  if (modelState().OpenedProject_File.empty() || !st.valid) return false;
  return !(stampOf(modelState().OpenedProject_File) == st);
}

void Remember_Temp_VORz_File(const std::string& FileName) {
  FileStamp st = stampOf(FileName);
  if (!st.valid) return;
  modelState().TempProject_File = FileName;
  modelState().TempProject_Stamp = st;
}

void Delete_Temp_VORz_File_If_Unchanged() {
  if (modelState().TempProject_File.empty()) return;
  const std::string file = modelState().TempProject_File;
  const FileStamp now = stampOf(file);
  if (!now.valid || !(now == modelState().TempProject_Stamp)) return;
  // Another window that opened this copy too still works on it.
  if (projectOpenedByOther(file)) return;
  std::error_code ec;
  fs::remove(file, ec);
  modelState().TempProject_File.clear();
  modelState().TempProject_Stamp = {};
  if (!isPrivateTempProject(file)) return;
  // The folder was made for this copy alone: its work folder and its report
  // go with it. What else lies there (a document written from the copy) is
  // the user's, and keeps the folder.
  if (heldOpenProject() == fs::path(file).lexically_normal().string()) releaseProjectOpen();
  const std::string dir = dirPart(file);
  if (heldWorkFolder() == (fs::path(dir) / "VORz.tmp").lexically_normal().string()) releaseWorkFolderLock();
  fs::remove_all(Incl(dir) + "VORz.tmp", ec);
  for (const char* name : {"$VORTENA.REZ", "$VORTENA.REZ.err"}) fs::remove(Incl(dir) + name, ec);
  fs::remove(dir, ec);  // only when it is empty now
}

namespace {
constexpr std::string_view PrivateTempPrefix = "wZ-";
constexpr std::size_t PrivateTempSuffixLen = 6;  // what mkdtemp fills in
}  // namespace

std::string GetVORz_PrivateTempFileName() {
  const std::string& tempDir = modelState().CURRENT_VORz_Files.TempDir;
  std::string pattern =
      Incl(tempDir.empty() ? GetVORz_TempDir() : tempDir) + std::string(PrivateTempPrefix) + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    os::logError("GetVORz_PrivateTempFileName: папка временного проекта не создается: " + pattern + " (" +
                 std::strerror(errno) + ")");
    return {};
  }
  // The folder is the user's alone (mkdtemp gives 0700): a project and its
  // report are opened by the office package and the CAD program as the same user.
  return GetVORzTempFileNameUTF8(buf.data(), "wZ", ".VORz");
}

bool isPrivateTempProject(const std::string& FileName) {
  const fs::path file = fs::path(FileName).lexically_normal();
  const fs::path folder = file.parent_path();
  const std::string name = folder.filename().string();
  if (name.size() != PrivateTempPrefix.size() + PrivateTempSuffixLen || name.rfind(PrivateTempPrefix, 0) != 0)
    return false;
  const std::string& tempDir = modelState().CURRENT_VORz_Files.TempDir;
  const fs::path temp = fs::path(tempDir.empty() ? GetVORz_TempDir() : tempDir).lexically_normal();
  return Incl(folder.parent_path().string()) == Incl(temp.string()) && file.filename().string().rfind("wZ", 0) == 0;
}

void Drop_Private_Temp_Folder(const std::string& FileName) {
  if (FileName.empty() || !isPrivateTempProject(FileName)) return;
  std::error_code ec;
  fs::remove(fs::path(FileName).parent_path(), ec);  // only when it is empty
}

const std::string& Remembered_Temp_VORz_File() { return modelState().TempProject_File; }

bool Delete_Files_By_Mask(const std::string& Dir, const std::string& Mask) {
  if (Mask.empty() || Mask.find('/') != std::string::npos || !isDirectory(Dir)) return false;
  bool matched = false;
  std::error_code ec;
  std::vector<fs::path> victims;
  for (fs::directory_iterator it(Dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (::fnmatch(Mask.c_str(), name.c_str(), 0) != 0) continue;
    matched = true;
    std::error_code e2;
    if (!it->is_directory(e2)) victims.push_back(it->path());
  }
  for (const fs::path& p : victims) fs::remove(p, ec);
  return matched;
}

void Clear_Kernel_Graph_Files() {
  const std::string& gv = modelState().KERNEL_WORK_FILES[kwfGV];
  if (gv.empty()) return;
  removeQuietly(gv);
  removeQuietly(gv + "U");
  for (char n = '0'; n <= '9'; ++n) {
    removeQuietly(gv + n);
    removeQuietly(gv + n + "U");
  }
}

void Clear_VORz_TMP_WorkFiles() {
  // The files of a run that another process is making right now are not
  // leftovers: they stay until that run has ended.
  const std::string& work = modelState().CURRENT_VORz_Files.WorkDir;
  if (!work.empty() && workFolderLockedByOther(work)) {
    os::logLine("{ERR} Clear_VORz_TMP_WorkFiles: рабочая папка занята другим расчетом, ее файлы не удалены: " + work);
    return;
  }
  static constexpr int order[] = {0, 1, 2, 3, 4, 11, 12, 13, 14, 5, 6, 7, 8, 9, 16, 15};
  for (int i : order) removeQuietly(modelState().KERNEL_WORK_FILES[i]);
  Clear_Kernel_Graph_Files();
  const std::string& wd = modelState().CURRENT_VORz_Files.WorkDir;
  if (!wd.empty()) {
    Delete_Files_By_Mask(wd, "$3D_*.scad");
    Delete_Files_By_Mask(wd, "*.BAK");
    Delete_Files_By_Mask(wd, "*.TMP");
  }
  removeQuietly(modelState().CURRENT_VORz_Files.CADErrFile);
}

void Clear_VORz_TMP_WorkFiles_On_Open() {
  const std::string& work = modelState().CURRENT_VORz_Files.WorkDir;
  if (!work.empty() && workFolderOpenedByOther(work)) {
    os::logLine(
        "{ERR} Clear_VORz_TMP_WorkFiles: проект этой рабочей папки открыт в другом окне VORTENA-Z, ее файлы "
        "не удалены: " +
        work);
    return;
  }
  Clear_VORz_TMP_WorkFiles();
}

}  // namespace vz::model
