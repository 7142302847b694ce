#include "workbench/model/vork_convert.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/text_code_page.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace vz::model {

namespace {

/// One entry of an old section: its 0-based position, key, prepared value and fields.
struct OldLine {
  int j = 0;
  std::string key;
  std::string value;
  std::vector<std::string> fields;
  bool commented() const { return IsCommentStr(key); }
  /// Nothing but empty or "*" fields from field 2 on.
  bool emptyFromField2() const { return IsEmptyIniRowValues(value, 2); }
  std::string field(std::size_t n) const { return n >= 1 && n <= fields.size() ? fields[n - 1] : ""; }
  /// Field n as an integer; -1 when it is none.
  std::int32_t intField(std::size_t n) const { return parseInt32(field(n)).value_or(-1); }
};

std::vector<OldLine> oldLines(const TVORz_IniFile& ini, std::string_view section) {
  std::vector<OldLine> lines;
  int j = 0;
  for (const auto& [key, value] : ini.readSectionPairs(section)) {
    OldLine l;
    l.j = j++;
    l.key = key;
    l.value = Expand_QUOTA_QUOTA(value);
    l.fields = Split_Comma_Fields(l.value);
    lines.push_back(std::move(l));
  }
  return lines;
}

std::string join(const std::vector<std::string>& f) {
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ", " : "") + f[i];
  return out;
}

/// Writes one line; two old lines with one key both survive (the later one commented).
bool put(TVORz_IniFile& ini, std::string_view section, std::string key, const std::string& value,
         std::unordered_set<std::string>& used) {
  if (Make_Unique_Key(key, used)) vz::os::logWarning("VORk: повторный ключ [" + std::string(section) + "] " + key);
  if (ini.writeString(section, key, value)) return true;
  vz::os::logError(ini.lastError());
  return false;
}

bool comment(TVORz_IniFile& ini, std::string_view section, std::string_view text) {
  if (ini.writeComment(section, text)) return true;
  vz::os::logError(ini.lastError());
  return false;
}

bool erase(TVORz_IniFile& ini, std::string_view section) {
  if (ini.eraseSection(section)) return true;
  vz::os::logError(ini.lastError());
  return false;
}

/// The field of the present layout an old drawing dimension's field n
/// becomes: its kind and the kind's text (3 and 4) are dropped, the nominal
/// (5) comes third.
int newDimField(int n) {
  if (n <= 2) return n;
  if (n <= 4) return 0;
  return n - 2;
}

/// The same for an old technological dimension, whose field 7 is dropped.
int newDimTField(int n) { return n < 7 ? n : n == 7 ? 0 : n - 1; }

/// The first old row the conversion would split otherwise than it was
/// written (a decimal comma or a comma inside a text in a row of ", "): the
/// split would move the values after it, and the new project would hold
/// them in the wrong columns with nothing left to tell it by.
TSectionFault oldRowFault(const TVORz_IniFile& oldIni) {
  TSectionFault f = Find_Old_Section_Fault(oldIni, SURFS_Section, nullptr);
  if (f.empty()) f = Find_Old_Section_Fault(oldIni, DIMS_Section, &newDimField);
  if (f.empty()) f = Find_Old_Section_Fault(oldIni, DIMS_T_Section, &newDimTField);
  return f;
}

/// Why the old file as a whole cannot be converted: it is no old project,
/// it is damaged, or its text is not in the code page it names. Each would
/// give a new project of empty tables or of wrong letters.
TSectionFault oldFileFault(const TVORz_IniFile& oldIni) {
  const TSectionFault damage = Find_File_Damage(oldIni.fileName().string());
  if (TSectionFault none = Find_Old_Project_Fault(oldIni); !none.empty()) {
    // Lines ending in CR alone hide every section: that is the reason then
    // (the damage of the file as a whole names no line).
    return !damage.empty() && damage.Line == 0 ? damage : none;
  }
  if (!damage.empty()) return damage;
  return Find_CodePage_Fault(oldIni);
}

std::vector<std::string>& convertWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool Convert_VORk_Surfs(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni) {
  bool ok = erase(newIni, SURFS_Section) && comment(newIni, SURFS_Section, CP_write_to_Ini(SURFS_Comment1)) &&
            comment(newIni, SURFS_Section, SURFS_Comment2) && comment(newIni, SURFS_Section, SURFS_Comment3);
  std::unordered_set<std::string> used;
  for (const OldLine& l : oldLines(oldIni, SURFS_Section)) {
    if (!ok) break;
    // The old format names the type by its literal, in the project's code page.
    std::vector<std::string> f{std::to_string(Get_SURF_Type_Via_Literal(CP_read_From_Ini(l.field(1))))};
    for (std::size_t n = 2; n <= l.fields.size(); ++n) f.push_back(l.fields[n - 1]);
    std::string key = l.key;
    std::string value = join(f);
    if (l.emptyFromField2()) {
      key = std::to_string(l.j * 10000 + 1);
      value.clear();
    } else if (l.commented()) {
      key = "*" + std::to_string(l.j * 10000 + 1);
    }
    ok = put(newIni, SURFS_Section, key, value, used);
  }
  return ok;
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool Convert_VORk_Dims(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni) {
  bool ok =
      erase(newIni, DIMS_Section) &&
      comment(newIni, DIMS_Section,
              "; 1-surfID1,2-surfID2,3-dimVAL,4-upDEV,5-lowDEV,6-MERTRIX,7-TAG,8-CADfile,9-dTx,10-dTy,11-CADid") &&
      comment(newIni, DIMS_Section, DIMS_Comment2);
  std::unordered_set<std::string> used;
  for (const OldLine& l : oldLines(oldIni, DIMS_Section)) {
    if (!ok) break;
    // Old fields 3 and 4 (the kind and its text) go; an old runout kind marks the nominal.
    const std::string mark = Is_Old_Runout_Kind(CP_read_From_Ini(l.field(3))) ? "b" : "";
    std::vector<std::string> f{l.field(1), l.field(2), mark + l.field(5)};
    for (std::size_t n = 6; n <= l.fields.size(); ++n) f.push_back(l.fields[n - 1]);
    std::string key;
    if (l.emptyFromField2()) key = std::to_string(l.j + 1);
    else if (l.commented()) key = "*" + std::to_string(l.j + 1);
    else key = get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(0, l.j + 1, l.intField(1), l.intField(2));
    ok = put(newIni, DIMS_Section, key, join(f), used);
  }
  return ok;
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool Convert_VORk_Dims_T(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni) {
  bool ok = erase(newIni, DIMS_T_Section) && comment(newIni, DIMS_T_Section, DIMS_T_Comment);
  std::unordered_set<std::string> used;
  for (const OldLine& l : oldLines(oldIni, DIMS_T_Section)) {
    if (!ok) break;
    std::vector<std::string> f;
    for (std::size_t n = 1; n <= l.fields.size(); ++n)
      if (n != 7) f.push_back(l.fields[n - 1]);
    std::string key;
    if (l.emptyFromField2()) key = std::to_string(l.j + 1);
    else if (l.commented()) key = "*" + std::to_string(l.j + 1);
    else
      // The operation text is read as a workbench text, so that a Cyrillic "К"
      // of a control operation is seen in any code page.
      key = get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(Get_OPER_NUMBER_From_STR(CP_read_From_Ini(l.field(1))),
                                                                l.j + 1, l.intField(5), l.intField(6));
    ok = put(newIni, DIMS_T_Section, key, join(f), used);
  }
  return ok;
}
#pragma GCC diagnostic pop

bool Convert_VORk_Options_and_Frame(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni) {
  Copy_IniSection(OPT_SECTION_OPTIONS, oldIni, newIni);
  Copy_IniSection(OPT_SECTION_NOVARIL, oldIni, newIni);
  if (!newIni.lastError().empty()) {
    vz::os::logError(newIni.lastError());
    return false;
  }
  std::unordered_set<std::string> used;
  return erase(newIni, FRAME_Section) &&
         put(newIni, FRAME_Section, "surfsROOT", oldIni.readString("SURFS", "surfsROOT"), used);
}

bool Path_Is_There(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

bool Path_Is_Link(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_symlink(std::filesystem::symlink_status(name, ec));
}

const std::vector<std::string>& Last_VORk_Convert_Warnings() { return convertWarnings(); }

namespace {

/// The project code page of the project open, back in place after a look at
/// the old file (reading it makes its own code page current) or a refused
/// conversion: the project still open is saved in its own code page.
class CodePageKept {
 public:
  ~CodePageKept() {
    if (m_restore) modelState().CURRENT_Project_CodePage = m_page;
  }
  /// The old file's code page stays current: that of the project converted.
  void release() { m_restore = false; }

 private:
  TProjectCodePage m_page = modelState().CURRENT_Project_CodePage;
  bool m_restore = true;
};

/// What the file given as the old project is, told before anything else:
/// a project of the present format, or the new file itself.
TSectionFault fileKindFault(const TVORz_IniFile& oldIni, const std::string& NewFileName) {
  if (TSectionFault f = Find_New_Project_Fault(oldIni); !f.empty()) return f;
  return Same_File_Fault(oldIni.fileName().string(), NewFileName);
}

/// Every fault of the old file itself, in the order told: what the file is
/// (a project of the present format, the new file itself), then what would
/// spoil its project (no old project, damage, another code page, a row split
/// otherwise than written, no options the open would read). None depends on
/// what lies at the new file's place, so none waits for a question about it.
TSectionFault oldFileRefusal(const TVORz_IniFile& oldIni, const std::string& NewFileName) {
  if (TSectionFault f = fileKindFault(oldIni, NewFileName); !f.empty()) return f;
  if (TSectionFault f = oldFileFault(oldIni); !f.empty()) return f;
  if (TSectionFault f = oldRowFault(oldIni); !f.empty()) return f;
  // A file without a line of options is refused: its project would not open.
  std::int32_t optionLines = 0;
  Options_Read_Report(oldIni, optionLines);
  if (optionLines < 1) return No_Options_Fault(oldIni);
  return {};
}

/// A file whose last line has no line end: a program writes one after
/// every line, so the file was cut in the middle of it.
bool endsInsideLine(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = 0;
  in.get(last);
  return last != '\n' && last != '\r';
}

/// The new project while it is written: a file of its own beside the one it
/// becomes (so nothing of a file there is read into it), gone unless put in place.
class NewFileBeside {
 public:
  explicit NewFileBeside(const std::string& target) : m_target(target) {
    const std::filesystem::path t(target);
    // Built in steps: one expression of concatenations makes GCC warn.
    std::string leaf = ".";
    leaf += t.filename().string();
    leaf += '.';
    leaf += std::to_string(::getpid());
    leaf += ".new";
    m_name = (t.parent_path() / leaf).string();
    std::error_code ec;
    std::filesystem::remove(m_name, ec);
    // A conversion or save of the project killed half way left its copy
    // here; the batch line opens no project that would sweep it, so the
    // copies of ended processes go now (a running one keeps its own).
    vz::os::removeStaleSaveCopies(target);
  }
  ~NewFileBeside() {
    std::error_code ec;
    std::filesystem::remove(m_name, ec);
  }
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;
  const std::string& name() const { return m_name; }
  /// A rename with leave to replace; else a link, which never replaces.
  /// The project replaced leaves its mode, owner and group to the new one, as
  /// a save does: a private project stays private.
  bool putInPlace(bool mayReplace) const {
    if (!mayReplace) {
      if (::link(m_name.c_str(), m_target.c_str()) == 0) return true;
      // A file system without hard links: the check made before must do.
      if (errno == EEXIST || Path_Is_There(m_target)) return false;
    }
    struct stat was {};
    if (::lstat(m_target.c_str(), &was) == 0 && S_ISREG(was.st_mode)) {
      const int fd = ::open(m_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) return false;
      vz::os::keepModeAndOwner(fd, was);
      ::close(fd);
    }
    return ::rename(m_name.c_str(), m_target.c_str()) == 0;
  }

 private:
  std::string m_target;
  std::string m_name;
};

void tell(const std::string& warning) {
  vz::os::logLine("{WARN} " + warning);
  convertWarnings().push_back(warning);
}

}  // namespace

TSectionFault VORk_Convert_File_Refusal(const std::string& OldFileName, const std::string& NewFileName) {
  std::error_code ec;
  if (OldFileName.empty() || !std::filesystem::is_regular_file(OldFileName, ec)) return {};
  const CodePageKept kept;
  const auto oldIni = Open_VORk_File_For_Read(OldFileName);
  if (!oldIni->loadError().empty()) return {};
  return oldFileRefusal(*oldIni, NewFileName);
}

// The place of the new project that this process cannot write is named, for
// the old file is no cause: its folder, or a project file there.
TSectionFault VORk_Convert_Target_Refusal(const std::string& OldFileName, const std::string& NewFileName) {
  TSectionFault f;
  f.File = NewFileName;
  f.Reason = Project_Folder_Not_Writable_Text(NewFileName);
  if (!f.Reason.empty()) {
    f.Message = "Старый проект «" + OldFileName + "» не преобразован (он не изменен): новый проект «" + NewFileName +
                "» не записан - " + f.Reason;
    return f;
  }
  f.Reason = Project_File_Not_Writable_Text(NewFileName);
  if (f.Reason.empty()) return f;
  f.Message = "Старый проект «" + OldFileName + "» не преобразован (он не изменен): проект «" + NewFileName +
              "» не заменен - " + f.Reason;
  // Named first as the write names a file it may not write, in a box of its own.
  vz::os::ShowMessage_and_LOG(std::string(RewriteIniReadOnlyMsg) + NewFileName);
  return f;
}

bool Convert_VORk_To_VORz_File(const std::string& OldFileName, const std::string& NewFileName, bool mayReplace) {
  Clear_Section_Fault();  // no earlier refusal's reason stands for this one
  convertWarnings().clear();
  std::error_code ec;
  if (OldFileName.empty() || !std::filesystem::is_regular_file(OldFileName, ec)) return false;
  // Reading sets the project code page from the old file; the new one
  // records it, and a refused conversion leaves the project open its own.
  CodePageKept kept;
  auto oldIni = Open_VORk_File_For_Read(OldFileName);
  if (!oldIni->loadError().empty()) return false;
  // Each refusal is made before the new file is touched and kept for the
  // window's box and the batch's line: the old file's own faults first,
  // whatever lies beside it.
  auto refuse = [&](const TSectionFault& fault) {
    Record_Section_Fault(fault);
    Close_VORz_IniFile(oldIni);
    return false;
  };
  if (const TSectionFault fault = oldFileRefusal(*oldIni, NewFileName); !fault.empty()) return refuse(fault);
  // A project there is the user's work: it is replaced only when the user
  // said so, and a link there never (the new file would take its place).
  if (const bool link = Path_Is_Link(NewFileName); link || (!mayReplace && Path_Is_There(NewFileName)))
    return refuse(Existing_Project_Fault(OldFileName, NewFileName, link));
  if (const TSectionFault fault = VORk_Convert_Target_Refusal(OldFileName, NewFileName); !fault.empty())
    return refuse(fault);
  for (const TSectionFault& f : Find_Old_Surface_Type_Faults(*oldIni)) tell(f.Message);
  // The options' own report says cut when the last section lacks the
  // table's last option, which a whole old project of a few options lacks
  // too: an old file is cut only when it also ends inside a line.
  std::int32_t optionLines = 0;
  const TOptionsLoadReport options = Options_Read_Report(*oldIni, optionLines);
  const bool cut = options.CutLine > 0 && endsInsideLine(OldFileName);
  // What the open tells of the same file: a section twice (only the first
  // is converted), an option section missing (whatever section ends the
  // file, unless the cut tells it), the options cut short.
  for (const std::string& w : Project_File_Warnings(OldFileName, cut)) tell(w);
  if (cut) tell("Файл проекта «" + OldFileName + "»: " + options.CutText + ".");
  // A disk without room (or anything there but a file) is told by the
  // file's own name, as a save tells it.
  if (!isProjectSaveAllowed(NewFileName)) {
    vz::os::ShowMessage_and_LOG(Not_Writable_Message(NewFileName));
    Close_VORz_IniFile(oldIni);
    return false;
  }
  // The new project is the conversion alone, nothing of a file there kept:
  // it is made as a new file beside, which one rename puts in its place.
  const NewFileBeside part(NewFileName);
  TProjectFileWrite write;
  if (!write.Begin(part.name())) return false;
  TVORz_IniFile& newIni = *write.Ini();
  const bool ok = Convert_VORk_Surfs(*oldIni, newIni) && Convert_VORk_Dims(*oldIni, newIni) &&
                  Convert_VORk_Dims_T(*oldIni, newIni) && Convert_VORk_Options_and_Frame(*oldIni, newIni);
  Close_VORz_IniFile(oldIni);
  if (!ok) {
    vz::os::logError("Convert_VORk_To_VORz_File: " + OldFileName + " -> " + NewFileName);
    return false;
  }
  if (write.Commit()) {
    // Without the user's word the new file is linked in place, which fails
    // should a file have been put there while the conversion ran.
    if (part.putInPlace(mayReplace)) {
      kept.release();
      return true;
    }
    if (!mayReplace && Path_Is_There(NewFileName)) {
      Record_Section_Fault(Existing_Project_Fault(OldFileName, NewFileName, Path_Is_Link(NewFileName)));
      return false;
    }
  }
  // The old file is fine and stays as it was: say what kept the new one out.
  const std::string why = Not_Writable_Message(NewFileName).starts_with(DiskFullMsg)
                              ? vz::os::fileNotWrittenText(NewFileName, ENOSPC)
                              : "файл " + NewFileName + " не записан";
  vz::os::logError("Старый проект " + OldFileName + " не преобразован (он не изменен): " + why);
  return false;
}

}  // namespace vz::model
