#pragma once
// The process-wide state of the project model, in one object: the open
// project (changes, code page, files), the options table, the table grids
// with their checks and undo, the records read from the tables and the
// kernel's files, and the contours of the part. The program owns the object
// and installs it; a test or a tool that installs nothing works on the
// library's own, and resetModelState() brings it back to a fresh one.
//
// The contour sequences and the main axis are built by the CAD exchange
// (workbench/cad) from the project's options and from contour files, and
// read by the contour passes and the body loader of this library. Because
// this library lies below the CAD exchange, the CAD exchange installs the one
// routine the passes call back (building the sequences of every block of a
// contour file).

#include "workbench/model/body_contours.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/grid_pages.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/state_slot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz::model {

inline constexpr int CONTOUR_SEQ_Count = 5;

/// The ordered contour sequences of one block of a contour file.
struct TONE_OPER_CONTOUR_SEQs {
  std::int32_t Oper = 0;  ///< operation of the block: -1000 the drawing, 0 the blank
  /// Seq[k - 1]: surfaces of contour k in file order; the first one is
  /// negative when the contour's first and last lines are not parallel.
  std::array<TIntArr, CONTOUR_SEQ_Count> Seq{};
  std::array<bool, CONTOUR_SEQ_Count> Horizontal{};  ///< first line of contour k mostly horizontal
  bool operator==(const TONE_OPER_CONTOUR_SEQs&) const = default;
};
using TALL_OPERS_CONTOUR_SEQs = std::vector<TONE_OPER_CONTOUR_SEQs>;

/// Builds CONTOUR_SEQs from a contour file and appends the blocks' operation
/// ids; installed by the CAD exchange.
using GenerateContourSeqsRoutine = os::Hook<void(TIntArr& operIDs, const std::string& contourFile)>;

/// Every process-wide variable of the project model.
struct ModelState {
  // ---- the open project: unsaved changes, code page, files and kernel work files
  /// The open project has changes that are not saved yet: every edit of a
  /// table sets it, a successful save clears it, opening a project leaves it
  /// alone; the quit command warns while it is set.
  bool PROJECT_MODIFIED = false;
  /// The code page of the open project (1251 at program start).
  TProjectCodePage CURRENT_Project_CodePage = TProjectCodePage::_1251_;
  /// The program's folders and the open project's files: the one record of the run.
  TVORz_Files CURRENT_VORz_Files;
  /// The kernel's file names in the work directory of the open project.
  std::array<std::string, KERNEL_WORK_FILES_COUNT> KERNEL_WORK_FILES = [] {
    std::array<std::string, KERNEL_WORK_FILES_COUNT> a;
    a.fill(std::string(KernelFileNotInit));
    return a;
  }();
  TVORz_Error LAST_Kernod_Error;
  /// The settings file object of the process (empty until Open_Settings_IniFile).
  std::unique_ptr<vz::os::IniFile> SETTINGS_Ini;
  /// Where the last opening of the settings file put an unreadable file aside
  /// (empty when it kept none).
  std::string SETTINGS_BackupFile;
  /// The temporary project last created, and what its file looked like then
  /// (empty and invalid when none is remembered).
  std::string TempProject_File;
  FileStamp TempProject_Stamp;
  /// The file that last opened (or was saved) as the project, and what it
  /// looked like then: a save into any other file, or into this one changed
  /// on disk since, asks the user first.
  std::string OpenedProject_File;
  FileStamp OpenedProject_Stamp;
  /// The template read for the column styles: made on first need, kept for the run.
  std::unique_ptr<vz::os::IniFile> COLUMNS_Template;
  /// The rows the last save kept as comments.
  std::vector<TKeptRow> SAVE_KeptRows;
  /// The separators of the process's number texts (the program's own at start).
  TFormatSettings PROCESS_FormatSettings = PROGRAM_FormatSettings;

  // ---- the options table, its indices and the hooks that bind it to the board and the options window
  /// The one table of the workbench.
  TvnvxOPTIONS vnvxOPTIONS = Make_Options_Table();
  /// The index of each key's entry (a hyphen in a key becomes "_"); -65535
  /// until Init_Options_At_Program_Start. Every key has one except TABTKR.
  std::int32_t OPT_IND_SYSTEMVERSION = NOT_FOUND;
  std::int32_t OPT_IND_ETPNUM = NOT_FOUND;
  std::int32_t OPT_IND_ERROROFF = NOT_FOUND;
  std::int32_t OPT_IND_CALCMODEINFO = NOT_FOUND;
  std::int32_t OPT_IND_CALCMODEOPERS = NOT_FOUND;
  std::int32_t OPT_IND_NOVARIL_TM_cmd = NOT_FOUND;
  std::int32_t OPT_IND_DETAIL_3D_TYPE = NOT_FOUND;
  std::int32_t OPT_IND_ISO_OCT = NOT_FOUND;
  std::int32_t OPT_IND_FREEDOP = NOT_FOUND;
  std::int32_t OPT_IND_FREEDOP_ZAG = NOT_FOUND;
  std::int32_t OPT_IND_NOMDIR = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_ZAG = NOT_FOUND;
  std::int32_t OPT_IND_PRINBIEN = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_DET_MODE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_DET_VALUE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_DET_CLASS_HKL = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_DET_BASE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_ZAG_MODE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_ZAG_VALUE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_ZAG_CLASS_HKL = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_ZAG_BASE = NOT_FOUND;
  std::int32_t OPT_IND_BIEN_PATRON_CLASS = NOT_FOUND;
  std::int32_t OPT_IND_AUTOGENERBIENBASE = NOT_FOUND;
  std::int32_t OPT_IND_BIENBASELIST = NOT_FOUND;
  std::int32_t OPT_IND_LGAUSS = NOT_FOUND;
  std::int32_t OPT_IND_ZKPR = NOT_FOUND;
  std::int32_t OPT_IND_POGR = NOT_FOUND;
  std::int32_t OPT_IND_APROXDOP = NOT_FOUND;
  std::int32_t OPT_IND_APROXNOM = NOT_FOUND;
  std::int32_t OPT_IND_NOMFORMATSIZE = NOT_FOUND;
  std::int32_t OPT_IND_USEGRIDZMINVALUE = NOT_FOUND;
  std::int32_t OPT_IND_IMPORTTTR = NOT_FOUND;
  std::int32_t OPT_IND_NOTPRINWARNLEVEL = NOT_FOUND;
  std::int32_t OPT_IND_PRINDAN = NOT_FOUND;
  std::int32_t OPT_IND_PRINCHEM = NOT_FOUND;
  std::int32_t OPT_IND_PRINEQV = NOT_FOUND;
  std::int32_t OPT_IND_PRININFO = NOT_FOUND;
  std::int32_t OPT_IND_PRINWARN = NOT_FOUND;
  std::int32_t OPT_IND_PRINCONTR = NOT_FOUND;
  std::int32_t OPT_IND_PRINPARAMS = NOT_FOUND;
  std::int32_t OPT_IND_PRINNOTES = NOT_FOUND;
  std::int32_t OPT_IND_NOTES = NOT_FOUND;
  std::int32_t OPT_IND_WORKSHOP = NOT_FOUND;
  std::int32_t OPT_IND_PARTNUMBER = NOT_FOUND;
  std::int32_t OPT_IND_TPDESIGNER = NOT_FOUND;
  std::int32_t OPT_IND_OPTFL = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_MAKE = NOT_FOUND;
  std::int32_t OPT_IND_CONTOURASLIST = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_SEQ0 = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_SEQ1 = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_SEQ2 = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_SEQ3 = NOT_FOUND;
  std::int32_t OPT_IND_CONTOUR_SEQ4 = NOT_FOUND;
  std::int32_t OPT_IND_DIM_MAKE = NOT_FOUND;
  std::int32_t OPT_IND_DIM_MODE = NOT_FOUND;
  std::int32_t OPT_IND_DIM_EXT = NOT_FOUND;
  std::int32_t OPT_IND_DIM_OVR = NOT_FOUND;
  std::int32_t OPT_IND_DIM_TXT = NOT_FOUND;
  std::int32_t OPT_IND_DIM_LAY = NOT_FOUND;
  std::int32_t OPT_IND_PLAN_USETTRZAG = NOT_FOUND;
  std::int32_t OPT_IND_zagSURFACES = NOT_FOUND;
  std::int32_t OPT_IND_PLAN_DRAW = NOT_FOUND;
  std::int32_t OPT_IND_KTM_CALC0_DRAW = NOT_FOUND;
  std::int32_t OPT_IND_OPENSCAD_SHOWAFTERCALC = NOT_FOUND;
  std::int32_t OPT_IND_KTM_SHOWAFTERCALC = NOT_FOUND;
  std::int32_t OPT_IND_GS_USESURFCOORDS = NOT_FOUND;
  std::int32_t OPT_IND_GS_SELTAMODEABLE = NOT_FOUND;
  std::int32_t OPT_IND_GS_USESURFEXTGEOM = NOT_FOUND;
  std::int32_t OPT_IND_GS_SURFNODUPLICAT = NOT_FOUND;
  std::int32_t OPT_IND_GS_SURFNOLINKDIMFRAME = NOT_FOUND;
  std::int32_t OPT_IND_GS_CHECKOPERUSTANOV = NOT_FOUND;
  std::int32_t OPT_IND_CANVASDECVALUE = NOT_FOUND;
  std::int32_t OPT_IND_GRCHEMEDECVALUE = NOT_FOUND;
  std::int32_t OPT_IND_PAGEANDPICTURESLAYOUT = NOT_FOUND;
  std::int32_t OPT_IND_MAXDWGBACKUP = NOT_FOUND;
  std::int32_t OPT_IND_USEPROJECTDWT = NOT_FOUND;
  std::int32_t OPT_IND_PROJECTDWTFILE = NOT_FOUND;
  std::int32_t OPT_IND_KTMENTITYCOLOR = NOT_FOUND;
  std::int32_t OPT_IND_KTMENTITYSIZE = NOT_FOUND;
  std::int32_t OPT_IND_KTMDRAWDETAILLINES = NOT_FOUND;
  std::int32_t OPT_IND_KTMDRAWTMARDIAMDIMSMODE = NOT_FOUND;
  std::int32_t OPT_IND_TOPOLOGY_CONTROL = NOT_FOUND;
  std::int32_t OPT_IND_DEBUG_PRN = NOT_FOUND;
  /// "#" + class name for every entry with a control class, each class once,
  /// in table order (built at program start).
  std::string OPTIONS_ControlClassList;
  /// The two drawing switches of the technology board.
  bool KTM_DrawDetailLines = true;
  bool KTM_DiamDimsMode = false;
  TBoardOptionHooks BoardOptionHooks;
  TOptionsHook Options_Load_Hook;
  TOptionsHook Options_Unload_Hook;
  /// The options window's controls while the window is open; null otherwise.
  TOptionsForm* OPTIONS_GUI_Form = nullptr;
  /// The board's colour and size set texts as the project file had them, kept
  /// for the next save while no board is there to keep them.
  std::string Board_ColorSet;
  std::string Board_SizeSet;

  // ---- the table grids and the checks, undo and dialogs around them
  /// The four main grids by table index (GRID_SURF .. GRID_PLN); set by the
  /// main window (and by tests); each grid's Tag is its table index.
  std::array<GridModel*, GRID_COUNT> TABLE_GRIDS{};
  /// The grid the table commands act on; null while no table page is in front.
  GridModel* CURRENT_Grid = nullptr;
  /// Switches the page control that holds the table grids to a page (set by
  /// the main window; nothing is switched while it is not set).
  os::Hook<void(int pageIndex)> TABLE_PageSwitch;
  std::array<TCheckCodeBlock, CHECK_TABLES> CheckGRIDsCellsArr{};
  TCheckCellTexts CheckGRIDsCellsText;
  /// Per table, model record index 0..1601 -> the grid row the record was read from.
  std::array<std::array<std::int32_t, CHECK_ROWMAP_SIZE>, CHECK_TABLES> CheckRowsArr{};
  /// The table of the most recently recorded error; -65535 at start and after a clear.
  std::int32_t LAST_CheckGRIDs_ErrTable = CURRENT_TABLE;
  TGridCheck GRID_CHECK;
  GridAction* GRID_UndoAction = nullptr;
  GridAction* GRID_RedoAction = nullptr;
  /// The grids' undo histories (installed by the table routines); while none
  /// is installed the undo and redo commands do nothing.
  GridUndoService* GRID_UndoService = nullptr;
  /// Opens the column show/hide dialog for a grid (set by the main window).
  os::Hook<void(GridModel&)> GRID_ColsVisibleDialog;
  /// Validates the stage-plan grid as it goes to the kernel; the number of
  /// invalid cells. The stage-plan table installs its own (which also fills
  /// the plan array); until then the cells are only checked.
  os::Hook<int(GridModel&)> PLN_GridToArray_Hook;
  TGridColWidthStore GridColWidthStore = Default_GridColWidthStore();
  /// Sets the caption of the main window, when there is one (the window installs it).
  os::Hook<void(const std::string&)> MainForm_SetCaption;
  TGTTR_OperIndex GTTR_Index;
  /// The drawing and technology grids the operations act on.
  GridModel* TTR_Grid_TKR = nullptr;
  GridModel* TTR_Grid_TTR = nullptr;

  // ---- the model records read from the tables and from the kernel's dimension files
  /// The surfaces of the last surfaces read (one entry per record, in order).
  TCTRlinesArr MainDETALUnicSurfList;
  /// Per record read, its line number in the section (from 1).
  TIntArr TKR_Grid_Rows;
  TIntArr TTR_Grid_Rows;
  /// The technological row map of the technology-table operations: the same
  /// line numbers as TTR_Grid_Rows, rebuilt by every technological read.
  TIntArr TTR_DimRowMap;
  /// The last dimension file read; the project's drawing and technological dimensions.
  Tarr_ALL_DimensionAndBienSet ALL_DimensionAndBienSet;
  TDimensionAndBienItemsSetArr TKR_Dims_Model;
  TDimensionAndBienItemsSetArr TTR_Dims_Model;
  /// The record set of the last dimension file read (DIM_File_Set.count is the
  /// number of records held).
  Tarr_ALL_DimensionAndBienSet DIM_File_Set;
  /// First operation other than the drawing met in the file; -11111 when none.
  std::int32_t DIM_File_First_Oper = NOT_SET_INT;
  std::vector<TUnsetMetrix> DIM_Unset_METRIX_List;
  TSurfAndCTRdef CTR_Contours_Model;
  /// Rows 1..PLN_COUNT are PLN_ARRAY[0 .. PLN_COUNT - 1].
  std::array<TPLNRow, PLN_MaxRows> PLN_ARRAY{};
  std::int32_t PLN_COUNT = 0;

  // ---- the contours: lines and dimensions of the last contour file, sequences and axis, surface grid
  /// The line every reader reads into; after a read the last line read.
  TCTRline CTR_SurfLine_Buffer;
  /// The lines of the part drawing's block as last loaded (entry i is line i + 1).
  std::vector<TCTRline> SurfsCTR_ONE_oper_Data;
  /// The drawing dimensions last read by Load_DETAIL_TKR_Dims_From_DIM_File.
  std::vector<TDimensionAndBienItemSet> DETAIL_DIM_Items;
  /// Per block of the contour file read last.
  TALL_OPERS_CONTOUR_SEQs CONTOUR_SEQs;
  /// The project's sequences CONTOUR_SEQ0..4 as surface sets (entries may be
  /// negative; the passes use the absolute values).
  std::array<TIntArr, CONTOUR_SEQ_Count> CONTOUR_SEQ_Surfs{};
  /// The five texts of the last rebuild (an empty line for an undefined sequence).
  std::vector<std::string> CONTOUR_SEQ_Texts;
  /// The part's axis: -11111 when none is loaded (a flat part).
  std::int32_t MainAxe_ID = NOT_SET_INT;
  /// The axis runs along X (the body loader sets it from the first part surface).
  bool MainAxe_Horizontal = true;
  GenerateContourSeqsRoutine GenerateAllOperContourSeqs;
  /// The OpenSCAD model the body loader writes to (installed by the CAD
  /// exchange); null: a builder that does nothing.
  TOpenSCADBuilder* OpenSCAD_Builder = nullptr;
  /// The drawing's segment of each surface the last load met, for the length ratios.
  std::vector<TIdSegment> ID_Segments;
  TDETAIL_SURF_GRID_Model DETAIL_SURF_GRID_Model;
  /// Asks the calculation runs (above this library) for the number of the last
  /// calculation; until they install it the answer is -1.
  os::Hook<std::int32_t()> LastKernodCalcNumberQuery = [] { return std::int32_t{-1}; };
  /// How long a run waits for another run's lock on its work folder (ms);
  /// the held lock itself is the process's descriptor, outside this object.
  int WorkFolderLock_WaitMs = WORK_FOLDER_LOCK_WAIT_MS;

  bool operator==(const ModelState&) const = default;
};

/// The installed state object, or the library's own one.
ModelState& modelState();
/// Everything back to a freshly constructed object.
void resetModelState();
/// The program hands its own object; nullptr goes back to the library's own.
void installModelState(ModelState* state);

/// PROJECT_MODIFIED := true.
void SetProjectModified();
/// PROJECT_MODIFIED := false (after a successful save).
void ClearProjectModified();

/// A part axis is loaded (MainAxe_ID is set).
bool Is_MainAxe_Defined();
/// The contour sequences and the axis back to the start state (the installed
/// routine stays).
void clearContourSeqState();

}  // namespace vz::model
