#pragma once
// The CAD files of a project: one beside the project file for the part
// drawing and one per operation, named after the project and the operation
// ("shaft.dwg", "shaft_0005.dwg", "shaft_0005K.dwg" for the control
// operation); the operation list the exchange window offers, the list file
// that names all operation files at once for the CAD side, the numbered
// backup copies kept before an export overwrites a file, and the question
// asked about an existing file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vz::cad {

// Operation identifiers of the list.
inline constexpr std::string_view OPER_Drawing = "-1000";
inline constexpr std::string_view OPER_AllOpers = "-2000";

struct TnvxOperationInfo {
  std::string Oper;       ///< operation identifier ("-1000", "0", "5", "-5", "-2000")
  std::string AliasName;  ///< display name
  std::string CADfile;    ///< full path of the entry's CAD file
  bool CADfileExists = false;
  bool operator==(const TnvxOperationInfo&) const = default;
};

inline constexpr int CAD_OPER_LIST_Capacity = 100;
struct TnvxOperationInfoList {
  std::int32_t Count = 0;                                           ///< index of the last entry set
  std::array<TnvxOperationInfo, CAD_OPER_LIST_Capacity + 1> Items;  ///< entries 1..100 (0 unused)
  bool operator==(const TnvxOperationInfoList&) const = default;
};

inline constexpr int CAD_MAX_BACKUPS_Limit = 7;

enum TCAD_dwg_prepare : int { DWGisAbsent = 0, DWGisOriginal, DWGisDWT, DWGisUserAbort, DWGisErrorBackup };

inline constexpr std::string_view CAD_DialogCaption = "«VORTENA-Новарил ТМ»";
inline constexpr std::string_view FILE_NotFound = " (не найден)!";

void Clear_CAD_Oper_List();

bool Make_CAD_Oper_List(bool fromModel);
void Add_CAD_Oper_Entry(const std::string& oper, int index);
void Add_All_Opers_Entry_and_LIST_File(const std::string& oper);
/// Entry fields by 1-based index; empty / false outside 1..Count.
std::string getCADfileName(int index);
bool Get_CADfile_Exists(int index);

/// The CAD file of an operation identifier. Empty (after a message) for a
/// text that is no integer and for a number beyond four digits, which would
/// otherwise name the file of another operation.
std::string getCADfileNameByOperNativeName(const std::string& sOper);
std::string retOperFromCADfileName(const std::string& MainProjectFileRoot, const std::string& DWGfileName);
std::string getOperFromVORxProjectName(const std::string& fName);
std::string getOperationAliasCosmeticName(const std::string& sOper);
std::vector<std::string> Find_Project_CAD_Files(const std::string& project);

bool Get_CAD_Backup_Name(const std::string& CADfile, std::string& bakName);
TCAD_dwg_prepare Prepare_Existing_CAD_File(int index, int exportMode);

std::string GetFileDateTimeSizeStr(const std::string& FileName,
                                   const std::string& errFile = std::string(FILE_NotFound));
std::string GetStrWithBlank(const std::string& srcStr, int range = 3);

/// The selected CAD program's own template in the CAD exchange folder.
std::string ownCadTemplate();
/// Copies a template over the CAD file (its extension made CAD_FILE_EXT);
/// false after the copy-error message.
bool copyCadTemplate(const std::string& templ, const std::string& file);

bool Is_CTR_Model_File_Exists();
bool Is_DIM_Model_File_Exists(const std::string& name = "");

}  // namespace vz::cad
