#pragma once
// The result comparison: the current result (left) and a saved result
// (right) compared line by line through their line hashes, shown side by
// side in a four-column grid (line number and line of each text) with the
// counts of equal, changed and one-sided lines. This is the state and the
// behaviour of the comparison window; the window itself only shows it.

#include "workbench/model/grid_model.h"
#include "workbench/office/rtf_text.h"
#include "workbench/runs/line_diff.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::runs {

/// Tag of the saved side while it holds the result of the table repository.
inline constexpr int REZULT_FROM_REPOSITORY_TAG = 102;

/// The colours of the comparison by meaning: no records, changed, only in
/// the current text, only in the saved text ($BBGGRR).
inline constexpr std::array<vz::model::TColor, 4> RezultsDiff_Colors = {vz::model::clBtnFace, 0xC0DCC0, 0x00FFFF,
                                                                        0xFCFFDF};
/// The colour of a text cell of a row of that kind.
vz::model::TColor kindColor(TChangeKind kind);

inline constexpr const char* REZULTS_DIFF_CAPTION = "Сравнение результатов расчета (текущих и сохраненных)";
inline constexpr const char* LBL_FILE1_CAPTION = "  Результаты текущего расчета";
inline constexpr const char* LBL_FILE2_CAPTION = "  Ранее сохраненные результаты";
inline constexpr const char* LBL_FILE2_FROM_RTF = "Результаты из RTF-файла";
/// The font sizes Ctrl+wheel keeps the grid within.
inline constexpr int REZULTS_DIFF_MIN_FONT = 5;
inline constexpr int REZULTS_DIFF_MAX_FONT = 16;

/// A rich-text memo: the lines with their formatting, and a tag.
struct TRichMemo {
  std::vector<office::RichLine> Lines;
  int Tag = 0;
};

/// Where the grid's current row and top row go after a jump.
struct TGridJump {
  int row = 0;
  int topRow = 0;
};

class TRezultsDiff {
 public:
  TRezultsDiff();

  // ---- the two sides and the comparison ----
  void Load_RezultsDiff_Side(const std::vector<std::string>& lines, int side);
  void mnuCompareClick();
  void Compare_RezultsDiff_Memos(const TRichMemo& current, const TRichMemo& saved);
  /// The current result changes: it becomes `rmFile1` and is compared.
  void RezultsDiff_LoadCurrentRezult_And_Compare(const std::vector<office::RichLine>& source);
  /// Empties every cell of the grid; the rows stay.
  void Clear_RezultsDiff_Grid();
  /// The saved result of the table repository becomes the saved side.
  void Set_Repository_Rezult(const std::vector<office::RichLine>& lines);

  // ---- what the grid and the status bar show ----
  /// Kind of the record of a grid row (equal beyond the records).
  TChangeKind rowKind(int row) const;
  vz::model::TColor cellBackground(int col, int row) const;
  const std::array<std::string, 4>& statusPanels() const { return m_status; }
  const std::string& lblFile2() const { return m_lblFile2; }

  // ---- commands ----
  TGridJump NextChanges1Click(int row, int topRow, int visibleRows) const;
  TGridJump PreviousChanges1Click(int row, int topRow, int visibleRows) const;
  /// The font size after one Ctrl+wheel step in the wheel's direction.
  static int wheelFontSize(int size, int wheelDelta);
  void FormActivate();
  void sbLoadCurrentRezultsClick();
  void RTFfileOpenAccept(const std::string& file);
  /// The initial folder and file name of the save dialog.
  std::pair<std::string, std::string> RTFfileSaveAsBeforeExecute() const;
  void RTFfileSaveAsAccept(const std::string& file);

  // ---- column 0 marked by the kind of its row, for the spreadsheet ----
  void MakeChanhesInCols0();
  void RestoreChanhesInCols0();

  TDiff Diff;
  std::vector<std::string> Lines1, Lines2;
  std::vector<std::uint32_t> HashList1, HashList2;
  TRichMemo rmFile1, rmFile2;
  vz::model::GridModel ResultGrid;
  std::vector<std::string> Cols0Backup;
  /// Runs after every change of the grid, the counts or the captions.
  std::function<void()> OnChanged;

 private:
  void changed() const;
  void fillRawSides();

  std::array<std::string, 4> m_status;
  std::string m_lblFile2 = LBL_FILE2_CAPTION;
};

/// The one comparison of the run.
TRezultsDiff& RezultsDiff();

}  // namespace vz::runs
