#pragma once
// The four table sections of a project file and the whole-project open and
// save. "surfsPARAM" (surfaces, grid GSURF), "dimsPARAM" (drawing
// dimensions, GTKR), "dimsPARAM.T" (technological dimensions, GTTR) and
// "TABLPLN" (stage plan, GPLN) move between the file and the table grids
// with every cell validated. The layouts are a file format shared with the
// calculation runs and the dimension-chain analysis, so every detail binds.
//
// Saving never puts a half-written project on disk: the whole save is made
// in a temporary copy, which then replaces the project file in one atomic
// write. Opening never writes the project file.

#include "workbench/model/grid_model.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/state_slot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vz::model {

// ---- sections, comment lines and result codes ------------------------------------------

inline constexpr std::string_view SURFS_Section = "surfsPARAM";
inline constexpr std::string_view DIMS_Section = "dimsPARAM";
inline constexpr std::string_view DIMS_T_Section = "dimsPARAM.T";
inline constexpr std::string_view PLN_Section = "TABLPLN";
inline constexpr std::string_view FRAME_Section = "dimFRAME";

inline constexpr std::string_view SURFS_Comment1 =
    "; 1-ЛВ,6-ПР,7-ВАЛ,2-ОТВ,4-ОСЬ,199-ПОВ {Это ВНЕКАРКАСНАЯ поверхность}";
inline constexpr std::string_view SURFS_Comment2 =
    "; 1-surf=2-surfTYPE,3-surfDIR,4-surfGROUP,5-surfROUGH,6-surfX1,7-surfY1,8-surfX2,9-surfY2,10-surfKind,"
    "11-Modificator,12-Param1,13-Param2,14-CAD_id";
inline constexpr std::string_view SURFS_Comment3 =
    ";1=2  3   4   5      6      7      8      9      10     11     12     13     14";
inline constexpr std::string_view DIMS_Comment1 =
    ";1-surfID1,2-surfID2,3-dimVAL,4-upDEV,5-lowDEV,6-MERTRIX,7-TAG,8-CADfile,9-dTx,10-dTy,11-CADid";
inline constexpr std::string_view DIMS_Comment2 =
    ";   1      2       3     4      5      6      7      8             9      10     11";
inline constexpr std::string_view DIMS_T_Comment =
    ";1-operID,2-subOper,3-baseTsurfID,4-baseTDEV,5-surfID1,6-surfID2,7-dimVAL,8-upDEV,9-lowDEV,10-IT,11-Zmin,"
    "12-MERTRIX,13-TAG,14-CADfile,15-dTx,16-dTy,17-CADid,18-TMx,19-TMy";
inline constexpr std::string_view PLN_Comment = ";1-SurfID 2-SurfID 3-IT 4-Zmin 5-SurfID 6-IT 7-Zmin .. 29-SurfID";

/// Results of the open.
inline constexpr int VORZ_OK = 0;
inline constexpr int OPEN_ERR_NO_FILE = -65535;
inline constexpr int OPEN_ERR_TKR = -1;
inline constexpr int OPEN_ERR_TTR = -2;
inline constexpr int OPEN_ERR_PLN = -3;
inline constexpr int OPEN_ERR_SURF = -4;
inline constexpr int OPEN_ERR_OPTIONS = -10;
/// Results of the save (0 or the positive result of the options saver is success).
inline constexpr int SAVE_ERR_TKR = -1;
inline constexpr int SAVE_ERR_TTR = -2;
inline constexpr int SAVE_ERR_PLN = -3;
inline constexpr int SAVE_ERR_SURF = -4;
inline constexpr int SAVE_ERR_READONLY = -5;  ///< the file (or its folder) may not be written
inline constexpr int SAVE_ERR_WRITE = -6;     ///< the finished project could not be put in place

/// Rows a table section may bring: the check arrays hold rows 1..1601 and
/// the grid keeps row 0 for its header.
inline constexpr int SECTION_MaxRows = GRID_MaxRows - 1;

/// What a save writes besides the tables.
struct TSaveSet {
  bool SaveGridProp = false;  ///< the column widths of the four grids
  bool SaveOptions = false;   ///< the two option sections
};

// ---- section loaders and savers ---------------------------------------------------------

/// The loaders return false (and touch nothing) for a section longer than
/// SECTION_MaxRows; otherwise they fill the grid and return true.
bool Load_SurfsPARAM_To_Grid(GridModel& grid, const TVORz_IniFile& ini);
bool Load_DimsPARAM_To_Grid(GridModel& grid, const TVORz_IniFile& ini);
bool Load_DimsPARAM_T_To_Grid(GridModel& grid, const TVORz_IniFile& ini);
bool Load_TABLPLN_To_Grid(GridModel& grid, const TVORz_IniFile& ini);

/// A row the save could not write under its own key and kept, commented out.
struct TKeptRow {
  int Table = 0;
  int Row = 0;
  bool operator==(const TKeptRow&) const = default;
};
/// The rows the last save kept as comments (duplicate surface numbers, drawing
/// rows that name no start surface); the user is told about them at once.
const std::vector<TKeptRow>& Last_Save_Kept_Rows();

bool Save_Grid_To_SurfsPARAM(GridModel& grid, TVORz_IniFile& ini);
bool Save_Grid_To_DimsPARAM(GridModel& grid, TVORz_IniFile& ini);
bool Save_Grid_To_DimsPARAM_T(GridModel& grid, TVORz_IniFile& ini);
/// Writes the section in any case; true only when the stage plan passes its cell checks.
bool Save_Grid_To_TABLPLN(GridModel& grid, TVORz_IniFile& ini);

// ---- column widths ---------------------------------------------------------------------

/// Where the column widths of the grids are kept. The shell installs its own
/// routines; the built-in ones read and write "GRID_" + grid name, "cw" + column.
struct TGridColWidthStore {
  os::Hook<void(const std::string& file)> SetFileName;
  os::Hook<void(GridModel& grid, const vz::os::IniFile& ini)> Restore;
  os::Hook<bool(const GridModel& grid, vz::os::IniFile& ini)> Save;
  bool operator==(const TGridColWidthStore&) const = default;
};
/// The built-in store.
TGridColWidthStore Default_GridColWidthStore();

/// The four main grids, in table order, from / into the given file object.
void Restore_Grids_ColWidths(const vz::os::IniFile& ini);
bool Save_Grids_ColWidths(vz::os::IniFile& ini);

// ---- whole project -------------------------------------------------------------------------

int Read_Grids_and_Options_From_VORz_File(const std::string& FileName, GridModel& surfs, GridModel& tkr, GridModel& ttr,
                                          GridModel& pln);
/// The same for TABLE_GRIDS. On success the project's names are derived and
/// the work directory cleaned. A failed open puts the tables, marks and options
/// of the project open before back in place, so a later save cannot write the
/// failed file's tables under the old project's name.
int Read_ALL_Grids_and_Options_From_VORz_File(const std::string& FileName);
/// Opens and sets the caption; a failure is shown as "{ERR}OPEN VORz ERROR: " + name.
/// The warning that names the cells holding numbers no calculation takes is
/// shown at once, or put into `numbersWarning` when it is given, for a
/// window to show once it shows the project.
/// `shippedFile`, when given, is the program's file that `FileName` is a
/// private copy of (a shipped example, the template): a failure names that file as the
/// program's own, damaged, and not the copy as the user's project.
int Open_VORz_File_and_Set_MainCaption(const std::string& FileName, std::string* numbersWarning = nullptr,
                                       const std::string& shippedFile = {});

/// The main window's caption for the open project.
std::string MainForm_Caption_Text();
void Set_MainForm_Caption();

/// The sections other windows keep in the project file (the repository of
/// tables and its saved result, the calculation-mode grid, the notes
/// picture), written into the same file object as the tables: one save is
/// then one temporary file and one rename, and a save cut short at any
/// moment leaves the old project or the new one, never a mix. Called only
/// when the tables' part succeeded.
using ProjectCompanionsWriter = std::function<void(vz::os::IniFile& ini)>;

/// ttr and pln may be null. The column widths are written into FileName itself.
int Write_Grids_and_Options_To_VORz_File(const std::string& FileName, GridModel& surfs, GridModel& tkr, GridModel* ttr,
                                         GridModel* pln, TSaveSet saveSet,
                                         const ProjectCompanionsWriter& companions = {});
int Write_ALL_Grids_and_Options_To_VORz_File(const std::string& FileName,
                                             const ProjectCompanionsWriter& companions = {});
int Write_SURF_and_TKR_Grids_To_VORz_File(const std::string& FileName);

/// The read-only rule of a project save: the file (when it exists) and its
/// folder must be writable, a file or folder without any write bit counting
/// as read-only even for root.
bool isProjectSaveAllowed(const std::string& FileName);

/// One project save: the file is read into memory, its sections are rewritten
/// there, and Commit replaces the file in one atomic write.
class TProjectFileWrite {
 public:
  /// False (with the read-only message shown) when FileName may not be
  /// written, or (with a read message) when the file there cannot be read.
  bool Begin(const std::string& FileName);
  TVORz_IniFile* Ini() { return m_ini.get(); }
  /// Adds COLUMNSSTYLE and writes the file; false with a message when that
  /// fails: the old file is then left as it was.
  bool Commit();
  ~TProjectFileWrite();

 private:
  std::string m_target;
  std::unique_ptr<TVORz_IniFile> m_ini;
};

// ---- small shared pieces ------------------------------------------------------------------------

/// The fields of a prepared comma value: runs of characters that are not ",", trimmed.
std::vector<std::string> Split_Comma_Fields(std::string_view value);
/// Field n (from 1) of a split value; empty where the value has fewer fields.
std::string fieldAt(const std::vector<std::string>& fields, int n);
/// A drawing row from surface 0 to another surface: no dimension, for no
/// surface of a part has the number 0. The save keeps such a row commented
/// out (it has no key of its own); every calculation, the window's and the
/// batch's, refuses it at its first column (CHECK_SURFACE_ZERO).
bool Is_Drawing_Row_From_Surface_Zero(std::int32_t nr, std::int32_t kr);
/// False, with the fault recorded (Too_Many_Rows_Fault), for a section of
/// more lines than a table holds: such a table is refused whole, never read in part.
bool sectionFitsTable(const TVORz_IniFile& ini, std::string_view section, std::size_t lines);
/// Blanks appended up to n characters; longer texts stay whole.
std::string PadRight(std::string_view text, std::size_t n);
/// A key not used yet in `used` (compared as the INI file does): more "*"
/// are put in front until it is free. True when the key had to change.
bool Make_Unique_Key(std::string& key, std::unordered_set<std::string>& used);

namespace detail {
/// The text written for a stage-plan cell: the empty marker of the column's
/// kind for a blank cell, right-aligned in the column's width.
std::string checkEmpty_and_get_PLN(const std::string& sVal, std::int32_t iCol, std::int32_t iLine);
/// The text put into a stage-plan cell read from the file: empty for an
/// empty marker, else the text, with its check recorded.
std::string check_and_get_CellPLN(const std::string& sVal, std::int32_t iCol, std::int32_t iLine);
std::string check_CellPLN(const std::string& sVal, std::int32_t iCol, std::int32_t iLine);
}  // namespace detail

}  // namespace vz::model
