#pragma once
// Every file and folder name the workbench uses is derived here and kept in
// one record: the open project and what is made from it, the work directory
// "VORz.tmp" beside the project in which the kernel's files lie, and the
// program's own folders. The program folders are fixed once at start; the
// project names and the kernel's file names are derived again whenever a
// project is opened, created or converted.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::model {

/// The names of the open project and of the program, in their fixed order.
struct TVORz_Files {
  std::string LogFile;        ///< 0  the log in the configuration directory
  std::string ProjectFile;    ///< 1  the project file as given
  std::string ProjectBase;    ///< 2  the project file without its extension
  std::string ProjectDir;     ///< 3  its folder with a trailing "/" (empty for a bare name)
  std::string WorkDir;        ///< 4  "VORz.tmp/" beside the project
  std::string KernelErrFile;  ///< 5  the kernel's error file
  std::string CADErrFile;     ///< 6  the CAD side's error file
  std::string ReportFile;     ///< 7  the kernel's report beside the project
  std::string RTFFile;        ///< 8
  std::string ODTFile;        ///< 9
  std::string DOTFile;        ///< 10 the project's DOT text in the work directory
  std::string ConfigDir;      ///< 11 the user's configuration folder of the program
  std::string ProgramDir;     ///< 12 the folder of the running program
  std::string TemplateFile;   ///< 13 the template of a new project
  std::string EXTDir;         ///< 14 the shipped data folder
  std::string HelpDir;        ///< 15
  std::string CADFilesDir;    ///< 16 the CAD exchange's own files
  std::string ProjectsDir;    ///< 17 the user's projects (no trailing "/")
  std::string ExamplesStem;   ///< 18 prefix of the example projects
  std::string TempDir;        ///< 19 the workbench's temporary folder
  std::string OpenSCADDir;    ///< 20
  std::string GraphVizDir;    ///< 21
  std::string EXTDirCopy;     ///< 22 the same text as EXTDir
  bool operator==(const TVORz_Files&) const = default;
};

inline constexpr int VORz_FilesCount = 23;
/// The fields in record order, for listings and table checks.
inline constexpr std::string TVORz_Files::*VORz_FilesFields[VORz_FilesCount] = {
    &TVORz_Files::LogFile,     &TVORz_Files::ProjectFile,   &TVORz_Files::ProjectBase,  &TVORz_Files::ProjectDir,
    &TVORz_Files::WorkDir,     &TVORz_Files::KernelErrFile, &TVORz_Files::CADErrFile,   &TVORz_Files::ReportFile,
    &TVORz_Files::RTFFile,     &TVORz_Files::ODTFile,       &TVORz_Files::DOTFile,      &TVORz_Files::ConfigDir,
    &TVORz_Files::ProgramDir,  &TVORz_Files::TemplateFile,  &TVORz_Files::EXTDir,       &TVORz_Files::HelpDir,
    &TVORz_Files::CADFilesDir, &TVORz_Files::ProjectsDir,   &TVORz_Files::ExamplesStem, &TVORz_Files::TempDir,
    &TVORz_Files::OpenSCADDir, &TVORz_Files::GraphVizDir,   &TVORz_Files::EXTDirCopy};

inline constexpr int KERNEL_WORK_FILES_COUNT = 18;
inline constexpr std::string_view KernelFileNotInit = "???ERROR???. kernod file name Not Init";
/// Indexes into KERNEL_WORK_FILES.
enum KernelWorkFile : int {
  kwfGridStem = 0,  ///< stem of the board files made from the project's own tables
  kwfOPT = 1,
  kwfTKR = 2,
  kwfTTR = 3,
  kwfTTP = 4,
  kwfCTR = 5,
  kwfLTR = 6,
  kwfETR = 7,
  kwfDIM = 8,
  kwfKDM = 9,
  kwfPLN = 10,
  kwfReport = 11,
  kwfReportErr = 12,
  kwfERR = 13,
  kwfRTR = 14,
  kwfGV = 15,
  kwfFRWLIST = 16,
  kwf3DPrefix = 17  ///< name prefix of the 3-D model files
};

/// The last error the kernel or the CAD side reported, with its table cell.
struct TVORz_Error {
  std::string Msg;             ///< message text
  std::string MsgCopy;         ///< a second copy of the message text
  std::string TableTag;        ///< the kernel's table letter: "K" drawing, "R"/"T"/"W" technology
  std::int32_t TagNumber = 0;  ///< number derived from the tag
  std::int32_t Col = 0;
  std::int32_t Row = 0;
  std::int32_t Table = 0;  ///< 1 drawing dimensions, 2 technological dimensions
  std::string CADFile;
  std::string CADId;
  bool operator==(const TVORz_Error&) const = default;
};

/// The example projects shipped in the EXT folder.
enum class TEtalons : int {
  _et_classic,
  _et_classic_contour,
  _et_flat,
  _et_pr1,
  _et_contour_3,
  _et_plan,
  _et_assemble_chain,
  _et_cone,
  _et_add_surfs,
  _et_3dkompass
};
inline constexpr int EtalonsCount = 10;
inline constexpr std::string_view TEtalonsArr[EtalonsCount] = {".ETA", ".ETC", ".ETF",    ".ETPR1",     ".ET3",
                                                               ".ETP", ".ETK", ".ETCONE", ".ETADDSURF", ".ET3D"};
/// The file of an example project: ExamplesStem + its ending.
std::string Etalon_FileName(TEtalons k);

/// Name of the per-user configuration folder of the program.
inline constexpr std::string_view ProgramConfigFolderName = "vortena-z";

// ---- names of the project and of the program --------------------------------

/// Path with a "/" appended unless it already ends with one; empty stays empty.
std::string Incl(std::string_view path);

/// The project file name as a whole path: a relative name is taken from the
/// current folder ("." and ".." parts resolved, links kept); an empty or
/// whole name stays as given.
std::string absoluteProjectName(const std::string& FileName);

/// Why the file cannot be opened as a project, in Russian and naming the
/// file; empty when it can (an existing regular file that may be read). It
/// only looks at the name (stat and access, never open), so a FIFO, a
/// device or a socket cannot block it, and it makes nothing. The window and
/// the command line both ask it before they make a work folder or open
/// anything of the project.
std::string projectFileRefusal(const std::string& FileName);

/// Fills the project names (fields 1 to 10) and KERNEL_WORK_FILES for the
/// project file `FileName` (a relative name made whole first), and makes sure the work directory exists and is
/// writable (a copy of the project, name + ".load", is left in an existing
/// one). Problems are shown to the user; the names are set all the same.
void Set_VORz_ProjectFileNames(const std::string& GivenName);

/// Fixes the program folders (fields 11 to 22) for the running program and
/// sets the project code page to 1251.
void Init_VORz_Program_Folders();
/// The same for a program in `programDir` (used by the one above and by tests).
void Init_VORz_Program_Folders(const std::string& programDir);

/// Forgets everything above (fields, kernel names, last error, temporary
/// project, code page, column template): the state at program start. For tests and for a fresh start.
void Reset_VORz_Files_State();

// ---- temporary projects and the work directory -------------------------------

/// A file name that does not exist yet: Incl(Dir) (the system temporary
/// folder when Dir is empty) + Prefix ("TMP" when empty) + a number of at
/// least five digits + dotExt. Empty when no free name is found.
std::string GetVORzTempFileNameUTF8(const std::string& Dir, const std::string& Prefix, const std::string& dotExt);
/// One candidate of the above: base + i with at least five digits + dotExt.
std::string tempFileCandidate(std::string_view base, long long i, std::string_view dotExt);
/// GetVORzTempFileNameUTF8(TempDir, "wZ", ".VORz").
std::string GetVORz_TempFileName();
/// The name of a new untitled project or example copy in a folder of its
/// own: a new private folder "wZ-XXXXXX" made under TempDir, holding
/// GetVORzTempFileNameUTF8(folder, "wZ", ".VORz"). Its work folder
/// "VORz.tmp" and its report lie beside it, apart from every other copy's
/// and every other window's. Empty when no folder can be made.
std::string GetVORz_PrivateTempFileName();
/// True when the file lies in such a private folder of the temporary folder.
bool isPrivateTempProject(const std::string& FileName);
/// Removes the private folder of such a name when it holds nothing (the
/// copy was never made); any other name is left alone.
void Drop_Private_Temp_Folder(const std::string& FileName);
/// The workbench's temporary folder with a trailing "/": $TMPDIR when set and
/// usable, otherwise the system temporary folder.
std::string GetVORz_TempDir();

/// What a file looked like when it was looked at: a save replaces the file
/// (new inode) or rewrites it (new time or size), so any of these changing
/// means the user has kept it.
struct FileStamp {
  bool valid = false;
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  long long mtimeNs = 0;
  long long size = 0;
  bool operator==(const FileStamp&) const = default;
};

/// What the file looks like now (invalid when it is no regular file).
FileStamp fileStampOf(const std::string& FileName);

/// Remembers the file as the one that opened (or was saved) as the project
/// of the window, with its look now.
void Remember_Opened_VORz_File(const std::string& FileName);
/// The file remembered above (empty when none).
const std::string& Opened_VORz_File();
/// True when the remembered file was changed on disk since it was
/// remembered (another window or program saved it; it was removed).
bool Opened_VORz_File_Changed_On_Disk();

void Remember_Temp_VORz_File(const std::string& FileName);
/// Deletes the remembered temporary project when its file is as it was made.
/// One in a private folder goes with what the workbench made beside it (its
/// work folder, the report) and with the folder itself when nothing else is
/// left there; a project that another window holds open stays.
void Delete_Temp_VORz_File_If_Unchanged();
/// The remembered temporary project (empty when none).
const std::string& Remembered_Temp_VORz_File();

/// Deletes the kernel's files of the open project from the work directory
/// (the stage plan stays). Silent; a missing file is no error.
void Clear_VORz_TMP_WorkFiles();
/// Deletes the kernel's graph files of the work directory ("VORTENA.GV",
/// "VORTENA.GV0" … "VORTENA.GV9") and their converted copies (each name
/// + "U"). A kernel run begins with it: a run that does not end leaves
/// only graphs of its own, never one of an earlier run beside them.
void Clear_Kernel_Graph_Files();
/// The same when a project is opened, unless a window of another process
/// holds a project of this work folder open: its calculation's files stay.
void Clear_VORz_TMP_WorkFiles_On_Open();
/// Deletes every file in Dir whose name matches the mask ("*", "?");
/// true when at least one entry matched.
bool Delete_Files_By_Mask(const std::string& Dir, const std::string& Mask);

}  // namespace vz::model
