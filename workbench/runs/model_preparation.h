#pragma once
// Before every kernel run the project copy is read into the calculation model
// (kernel_model.h), every cell is checked, the dimensions of each machining
// direction are checked to form a tree and turned away from their root
// surface, and the kernel's options file and input tables are written into
// the work directory. Problems show as codes at table cells and as the
// numeric result with a line in the log.

#include "workbench/dimchain/graph_check.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/part_records.h"
#include "workbench/runs/kernel_model.h"

#include <cstdint>
#include <string>

namespace vz::runs {

// The graph check and the tree orientation of the dimension-chain module.
using dimchain::_gerr_BFS_CONNECTIVITY_;
using dimchain::_gerr_CYCLE_;
using dimchain::_gerr_DFS_CONNECTIVITY_;
using dimchain::_gerr_Diff_dir_;
using dimchain::_gerr_NO_;
using dimchain::_gerr_NO_CONNECT_;
using dimchain::Sort_PointsTree_From_MainPoint;
using dimchain::TGraphErrKind;
using dimchain::TKR_Graph_Check;
using model::TIntArr;

// Results of LOAD_AND_PPREPARE_KERNOD_MODEL (besides the writers' -65535, -1, -2).
inline constexpr int PREP_OK = 0;
inline constexpr int PREP_NO_PROJECT = -1;
inline constexpr int PREP_NO_SURFACES = 10000;
inline constexpr int PREP_TKR_CELLS = 1;
inline constexpr int PREP_DIM_CHECK = 2;
inline constexpr int PREP_NO_OPTIONS = -100;
inline constexpr int PREP_PLN_TABLE = 3;    ///< the stage plan is longer than its table holds
inline constexpr int PREP_PLN_CELLS = 5;    ///< a stage-plan cell the calculation on the stages cannot read
inline constexpr int PREP_FOLDER_BUSY = 4;  ///< another run holds the work folder
inline constexpr int PREP_SURF_TYPE = 7;    ///< a surface's type is none of the seven codes
/// A number of the surfaces table no calculation can take: a coordinate that
/// is no number, lies outside its range or cannot be held, a blank inside a number.
inline constexpr int PREP_SURF_NUMBER = 8;

inline constexpr int GRID_CODE_CYCLE = 14;
inline constexpr int GRID_CODE_NOT_CONNECTED = 15;

/// Reads the project file, checks and orients the dimensions and writes
/// "VORTENA.OPT", "VORTENA.TKR", "VORTENA.TTR" and "VORTENA.PLN" into the
/// work directory (KERNEL_WORK_FILES). With DrawingOnly (part outline) the
/// technological dimensions are neither read nor checked.
std::int32_t LOAD_AND_PPREPARE_KERNOD_MODEL(const std::string& fileName, bool DrawingOnly);

/// The window's tables before their work copy is written: a drawing row
/// from surface 0 (Is_Drawing_Row_From_Surface_Zero), which the copy would
/// keep commented out and the kernel then miss, is refused at its first
/// column as the preparation of the project file refuses it. True when one
/// was found (its cell marked, lastPreparationFailure filled).
bool Refuse_Drawing_Rows_From_Surface_Zero(const model::GridModel& grid);
/// Why the last preparation did not write an input file of the kernel (the
/// file and the system's reason); empty when it wrote them all.
std::string& lastKernelInputNotWritten();

/// Why the last preparation failed, in the user's words: what failed and
/// why, with the table cell where there is one. Reason is empty when it
/// went through (or has not run).
struct TPreparationFailure {
  std::string Reason;  ///< the whole sentence, the table, row and column named in it where known
  std::string Why;     ///< for a cell: the reason alone, without the cell's place
  int Table = -1;      ///< the table of the cell (GRID_*), -1 for none
  int Row = 0, Col = 0;
  bool operator==(const TPreparationFailure&) const = default;
};
TPreparationFailure& lastPreparationFailure();

/// Checks and orients model::TKR_Dims_Model direction by direction; Roots
/// gets the root surface of each direction with dimensions.
void DimsTKR_Check_And_HorizSort(TTKR_DimRoots& Roots, std::int32_t& ErrKind);
/// Checks and orients the blank's (first operation's) records: the number of
/// records turned, or minus the graph error kind.
std::int32_t DimsTTR_Blank_Check_And_Sort(model::TDimensionAndBienItemsSetArr& dims);

/// Runs the graph check on the edges (NRs[k], KRs[k]) and marks both given
/// columns of the table at the faulty dimensions' rows; the error kind.
std::int32_t Mark_Dims_Graph_Errors(int firstCol, int secondCol, int table, const TIntArr& NRs, const TIntArr& KRs,
                                    const TIntArr& rows, TIntArr& faults);
std::int32_t TKR_Dims_Graph_Check(const TIntArr& NRs, const TIntArr& KRs, const TIntArr& rows, TIntArr& faults);
std::int32_t TTR_Dims_Graph_Check(const TIntArr& NRs, const TIntArr& KRs, const TIntArr& rows, TIntArr& faults);

/// The fall-back numbers of unreadable cells as words ("-100" and "-300"
/// "НЕВЕРНЫЙ НОМЕР", "-200" "НЕВЕРНОЕ ЗНАЧЕНИЕ").
std::string ReplaceModelErrCode(std::string sErr);

}  // namespace vz::runs
