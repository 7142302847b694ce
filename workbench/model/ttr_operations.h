#pragma once
// Operations on the technology table by operation: the scan that indexes the
// table's rows by operation number, deleting, inserting, renaming and
// overwriting an operation's rows, loading a whole table from imported
// values, marking rows for the technology file, and the grid value lists in
// which imported rows travel. Also the contour text of a list of surface
// numbers and the dimension names put into the table's first column.
//
// Operation numbers: column 1 holds the number as text, possibly followed
// by "." and the step within the operation ("005.1"), which the scan leaves
// out; an empty cell continues the operation above (the first rows belong to
// "0"); a text with K, k, К or к is a control operation, whose signed number
// is negated.

#include "workbench/model/grid_model.h"
#include "workbench/model/number_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::model {

/// One cell in transit: grid column (-1 for a value that is no column) and text.
struct TColValue {
  std::int32_t ColIndex = 0;
  std::string CellText;
};
using TRowValues = std::vector<TColValue>;
using TGridValues = std::vector<TRowValues>;

inline constexpr std::int32_t ALL_OPERATIONS = -65535;
inline constexpr int GTTR_IndexCapacity = 1600;
inline constexpr int GTTR_OperListCapacity = 100;

/// The scan index of the technology table (rows 1-based; entry 0 unused).
struct TGTTR_OperIndex {
  std::int32_t DataRowCount = 0;         ///< data rows; an empty last row not counted
  std::vector<std::string> RowOperText;  ///< per data row its operation in cleared form
  std::vector<std::string> NopList;      ///< signed numbers, one per run of rows
  std::vector<std::string> OperList;     ///< operation texts in order of appearance
  std::vector<std::int32_t> RowMarks;    ///< per data row the marks for the technology file
  bool operator==(const TGTTR_OperIndex&) const = default;
};
void Set_TKR_TTR_Grids(GridModel* tkr, GridModel* ttr);
/// Back to the start state (tests).
void clearTtrOperations();

/// Trimmed, Latin letters upper-cased; with a K or К removed "-" + the rest
/// (" 12к " -> "-12"), otherwise the text unchanged, blanks included.
std::string GetClearFromCtrl_K_NOP(std::string_view text);
/// 10 -> 10; 10K, К10, 10к -> -10; "" -> 0; 1a -> -11111; Ka -> 11111.
std::int32_t Get_Signed_NOP_From_OperStr(std::string_view text);

void Build_GTTR_Oper_Index_and_Check_NOP(bool withControl, bool allRows);
bool Is_Oper_In_GTTR_OperList(std::string_view operText);
/// Deletes every row of the operation (ALL_OPERATIONS: the whole table). The
/// rows are found through the scan index; the first column's texts (names,
/// marks) play no part.
void Delete_Oper_Rows_in_GTTR(std::int32_t nop);
/// Every row of the operation takes the number of the new text; each cell
/// keeps its step, blanks and zero padding ("005.1" -> "007.1"), a cell that
/// continues the operation above stays empty. The rows renamed (0: none of
/// the operation's rows holds its number).
int Rename_Oper_in_GTTR(std::int32_t oldNop, const std::string& newText);
/// The rows at the place of the operation in the order of operation numbers,
/// followed by one empty row.
void Insert_Oper_Rows_in_GTTR(std::int32_t nop, const TGridValues& rows);
void Insert_Oper_Rows_in_GTTR_2(std::int32_t nop, const TGridValues& rows);
/// Each entry ends with (-1, target row) and (any, operation); a target row
/// outside the table's data rows is reported and skipped.
void Replace_Oper_Rows_in_GTTR_via_IDTTRRAW(const std::vector<std::int32_t>& nops, const TGridValues& rows);
/// commentPos -65535: none.
void Load_GridValues_To_Grid(GridModel& grid, const TGridValues& rows, std::int32_t commentPos);
void Clear_GridValues(TGridValues& rows);

/// The ticked items of a check group, GUI-free.
struct TCheckGroupItems {
  std::vector<std::string> Items;
  std::vector<bool> Checked;
  bool operator==(const TCheckGroupItems&) const = default;
};
void Set_GTTR_Rows_Mark_via_CheckGroup(const TCheckGroupItems& group, std::int32_t markValue);
void Fill_CheckGroup_With_GTTR_Opers(TCheckGroupItems& group);

/// The grid row of the i-th technological dimension read; i itself without a map.
std::int32_t Get_GTTR_Row_via_TTR_Dim_Index(std::int32_t i);
/// The name's first character and the name from its fourth character on.
std::string ClearDIRinDimNameFormDIMfile(std::string_view name);
/// The names of rows read from a dimension file (pairs of columns 12 and 0)
/// into column 0 of the grid; a row outside the grid is reported and skipped.
void Load_DIMnames_Rows_In0columnGTTR(GridModel& grid, const TGridValues& rows);

/// Comma-separated surface numbers; the parts of a cone (1000..3999) are
/// grouped in parentheses: 1, 1002, 2002, 5 -> "1,(+1002,+2002),5".
std::string GetContourListFromIntArr(const TIntArr& numbers);
/// The title and, each after a line break, the lines; nothing without a list.
void ShowMessage_Title_and_StringList(const std::vector<std::string>* list, std::string_view title);

}  // namespace vz::model
