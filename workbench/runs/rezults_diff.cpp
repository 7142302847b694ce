/*
 * Compares two texts line by line and lays them out as rows of a four-column grid, the current
 * result on the left and the saved one on the right. Commands that bring in a text pass through
 * Compare_RezultsDiff_Memos, which loads both sides, hashes their lines and runs Diff over the
 * hashes. Diff's records and the grid rows then share one index, which the colours, the jumps
 * between changes and the marks of column 0 rely on. Loading a side drops the old records, so a
 * comparison has to follow before rows have kinds again.
 */
#include "workbench/runs/rezults_diff.h"

#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/office/office_utils.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vz::runs {

using vz::model::TColor;

namespace {

constexpr int kGridColumns = 4;
constexpr int kNumberColumnWidth = 20;
constexpr int kGridRowHeight = 18;

}  // namespace

TRezultsDiff::TRezultsDiff() : ResultGrid("ResultGrid", kGridColumns, 0, 0, 0) {
  rmFile1.Lines = office::plainRichLines({"**"});
  rmFile2.Lines = office::plainRichLines({"*"});
  // A comparison is as long as both texts together.
  ResultGrid.setCapacity(kGridColumns, 1 << 30);
  ResultGrid.setColWidth(0, kNumberColumnWidth);
  ResultGrid.setColWidth(2, kNumberColumnWidth);
  for (int r = 0; r < ResultGrid.rowCount(); ++r) ResultGrid.setRowHeight(r, kGridRowHeight);
}

// Kinds without a case of their own, equal lines among them, get the plain window colour.
TColor kindColor(TChangeKind kind) {
  switch (kind) {
    case ckAdd:
      return RezultsDiff_Colors[3];
    case ckDelete:
      return RezultsDiff_Colors[2];
    case ckModify:
      return RezultsDiff_Colors[1];
    default:
      return vz::model::clWindow;
  }
}

// Built on the first call and shared by all callers afterwards, so its texts and records last as
// long as the program.
TRezultsDiff& RezultsDiff() {
  static TRezultsDiff diff;
  return diff;
}

void TRezultsDiff::changed() const {
  // Calling an empty std::function throws, so a comparison without a listener depends on this
  // test.
  if (OnChanged) OnChanged();
}

// Pairs the lines by position only. With 3 lines on the left and 5 on the right there are 5 rows,
// and the left cells of the last two are empty. All four cells of a row are written each time, so
// no text of an earlier fill remains.
void TRezultsDiff::fillRawSides() {
  const int rows = static_cast<int>(std::max(Lines1.size(), Lines2.size()));
  ResultGrid.beginUpdate();
  ResultGrid.setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const bool first = vz::model::inRange(Lines1, i);
    const bool second = vz::model::inRange(Lines2, i);
    ResultGrid.setCell(0, i, first ? std::to_string(i + 1) : std::string());
    ResultGrid.setCell(1, i, first ? vz::model::at(Lines1, i) : std::string());
    ResultGrid.setCell(2, i, second ? std::to_string(i + 1) : std::string());
    ResultGrid.setCell(3, i, second ? vz::model::at(Lines2, i) : std::string());
  }
  ResultGrid.endUpdate();
}

// Replaces one side; a `side` other than 1 means the second. `lines` must not be the very list
// being replaced, because that list is cleared before the copy is taken.
void TRezultsDiff::Load_RezultsDiff_Side(const std::vector<std::string>& lines, int side) {
  auto& list = side == 1 ? Lines1 : Lines2;
  auto& hashes = side == 1 ? HashList1 : HashList2;
  list.clear();
  hashes.clear();
  ResultGrid.setRowCount(0);
  // Records index into the lists they were made from, so they and their counts go as soon as one
  // list changes.
  Diff.Clear();
  m_status = {};
  list = lines;
  hashes.reserve(list.size());
  // One hash per line in the same order, so an index found in the hashes is also an index into the
  // text. Both sides must be hashed with the same flags, or equal lines would no longer match.
  for (const std::string& l : list) hashes.push_back(Hash_Text_Line(l, true, true));
  // Until the comparison runs, both texts stand side by side unaligned.
  fillRawSides();
  changed();
}

// Aligns the two loaded sides and rebuilds the grid with one row per record. With either side
// empty it returns at once, and the unaligned rows from loading stay in view.
void TRezultsDiff::mnuCompareClick() {
  if (HashList1.empty() || HashList2.empty()) return;
  Diff.Clear();
  Diff.Execute(HashList1.data(), static_cast<int>(HashList1.size()), HashList2.data(),
               static_cast<int>(HashList2.size()));
  ResultGrid.beginUpdate();
  // The loop below skips the cells of a missing side. Going through zero rows drops the raw text
  // that would otherwise stand in them.
  ResultGrid.setRowCount(0);
  ResultGrid.setRowCount(Diff.Count());
  for (int i = 0; i < Diff.Count(); ++i) {
    const TCompareRec rec = Diff.Compares(i);
    // A ckAdd record has no line on the left and a ckDelete record none on the right; the other
    // kinds fill both halves. Indexes count from 0 and the shown numbers from 1, so oldIndex1 = 11
    // appears as "12".
    if (rec.Kind != ckAdd) {
      ResultGrid.setCell(0, i, std::to_string(rec.oldIndex1 + 1));
      ResultGrid.setCell(1, i, vz::model::at(Lines1, rec.oldIndex1));
    }
    if (rec.Kind != ckDelete) {
      ResultGrid.setCell(2, i, std::to_string(rec.oldIndex2 + 1));
      ResultGrid.setCell(3, i, vz::model::at(Lines2, rec.oldIndex2));
    }
  }
  ResultGrid.endUpdate();
  const TDiffStats& st = Diff.DiffStats();
  // The captions speak from the current result's side: a ckDelete record is a line found only in
  // the current text, hence counted as added, and a ckAdd record is one found only in the saved
  // text.
  m_status = {" Равных: " + std::to_string(st.matches), " Измененных: " + std::to_string(st.modifies),
              " Добавленных: " + std::to_string(st.deletes), " Удаленных: " + std::to_string(st.adds)};
  changed();
}

void TRezultsDiff::Compare_RezultsDiff_Memos(const TRichMemo& current, const TRichMemo& saved) {
  // Copies first: either memo may be one of this comparison's own.
  const std::vector<std::string> one = office::richLineTexts(current.Lines), two = richLineTexts(saved.Lines);
  // The first load shows the new left text beside the old right one for a moment. Listeners
  // therefore hear of up to three changes per call, and only the last one shows the finished
  // comparison.
  Load_RezultsDiff_Side(one, 1);
  Load_RezultsDiff_Side(two, 2);
  mnuCompareClick();
}

void TRezultsDiff::RezultsDiff_LoadCurrentRezult_And_Compare(const std::vector<office::RichLine>& source) {
  rmFile1.Lines = source;
  Compare_RezultsDiff_Memos(rmFile1, rmFile2);
}

// Only the cell texts go. The records stay, so cellBackground still colours the rows by their
// kinds.
void TRezultsDiff::Clear_RezultsDiff_Grid() {
  ResultGrid.beginUpdate();
  for (int r = 0; r < ResultGrid.rowCount(); ++r)
    for (int c = 0; c < kGridColumns; ++c) ResultGrid.setCell(c, r, {});
  ResultGrid.endUpdate();
  changed();
}

void TRezultsDiff::Set_Repository_Rezult(const std::vector<office::RichLine>& lines) {
  rmFile2.Lines = lines;
  // The tag keeps FormActivate from overwriting this text with the current result.
  rmFile2.Tag = REZULT_FROM_REPOSITORY_TAG;
  Compare_RezultsDiff_Memos(rmFile1, rmFile2);
}

TChangeKind TRezultsDiff::rowKind(int row) const { return Diff.Compares(row).Kind; }

// Without records the whole grid has the window colour. With them only the text columns 1 and 3
// follow the row's kind, while the number columns and rows past the records take the button
// colour.
TColor TRezultsDiff::cellBackground(int col, int row) const {
  if (Diff.Count() == 0) return vz::model::clWindow;
  if ((col == 1 || col == 3) && row >= 0 && row < Diff.Count()) return kindColor(rowKind(row));
  return vz::model::clBtnFace;
}

// Leaves the block of equal kind the row is in, then passes over unchanged rows to the first row
// of the next change. With the kinds none, none, modify, modify, none, add, row 0 leads to 2 and
// row 2 to 5. If no change follows, it stops at the last row.
TGridJump TRezultsDiff::NextChanges1Click(int row, int topRow, int visibleRows) const {
  const int last = ResultGrid.rowCount() - 1;
  if (row >= last) return {row, topRow};
  int r = std::max(row, 0);
  const TChangeKind k = rowKind(r);
  while (r < last && rowKind(r) == k) ++r;
  if (rowKind(r) == ckNone)
    while (r < last && rowKind(r) == ckNone) ++r;
  // Scrolls only when the target lies below the view, and not past the last full page: with 100
  // rows and 10 visible, row 30 gives top row 30, but row 95 gives 90.
  if (r >= topRow + visibleRows) topRow = std::max(0, std::min(r, ResultGrid.rowCount() - visibleRows));
  return {r, topRow};
}

// The mirror of NextChanges1Click, landing on the last row of the change above, the one nearest to
// the start. In the same six rows, row 5 leads to 3.
TGridJump TRezultsDiff::PreviousChanges1Click(int row, int topRow, int visibleRows) const {
  if (row <= 0) return {row, topRow};
  int r = std::min(row, ResultGrid.rowCount() - 1);
  const TChangeKind k = rowKind(r);
  while (r > 0 && rowKind(r) == k) --r;
  if (rowKind(r) == ckNone)
    while (r > 0 && rowKind(r) == ckNone) --r;
  // Puts the target at the bottom of the view: row 12 with 10 visible rows gives top row 3.
  if (r < topRow) topRow = std::max(0, r - visibleRows + 1);
  return {r, topRow};
}

int TRezultsDiff::wheelFontSize(int size, int wheelDelta) {
  if (wheelDelta > 0) ++size;
  else if (wheelDelta < 0) --size;
  // A step beyond a limit has no effect: 16 goes to 17 and comes back to 16.
  return std::clamp(size, REZULTS_DIFF_MIN_FONT, REZULTS_DIFF_MAX_FONT);
}

// On the first activation the current result also becomes the saved one, which later results are
// compared with. When a repository result is present it returns before the flag is cleared, so the
// flag stays set.
void TRezultsDiff::FormActivate() {
  if (!runsState().RezultsDiff_FirstActivation || rmFile2.Tag == REZULT_FROM_REPOSITORY_TAG) return;
  sbLoadCurrentRezultsClick();
  runsState().RezultsDiff_FirstActivation = false;
}

void TRezultsDiff::sbLoadCurrentRezultsClick() {
  rmFile2.Lines = rmFile1.Lines;
  m_lblFile2 = LBL_FILE2_CAPTION;
  Compare_RezultsDiff_Memos(rmFile1, rmFile2);
}

void TRezultsDiff::RTFfileOpenAccept(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    vz::os::ShowMessage_and_LOG("_LoadFromRTF:" + file);
    vz::os::ShowMessage_and_LOG("ERROR @@@@@@@");
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool ok = false;
  // The file's text is compared from a local memo, so rmFile2 keeps the saved result it had.
  TRichMemo loaded;
  loaded.Lines = office::readRtf(text, &ok);
  if (!ok) vz::os::ShowMessage_and_LOG("ERROR RTFfileOpenAccept: " + file);
  Compare_RezultsDiff_Memos(rmFile1, loaded);
  m_lblFile2 = LBL_FILE2_FROM_RTF;
  // The comparison has already notified listeners, but with the old caption; this call makes the
  // new one show.
  changed();
}

std::pair<std::string, std::string> TRezultsDiff::RTFfileSaveAsBeforeExecute() const {
  const auto& f = vz::model::modelState().CURRENT_VORz_Files;
  // Only the extension changes: a project file "gear.prj" suggests "gear.rtf".
  return {f.ProjectDir, std::filesystem::path(f.ProjectFile).stem().string() + ".rtf"};
}

void TRezultsDiff::RTFfileSaveAsAccept(const std::string& file) {
  if (!office::Save_Text_To_File(office::writeRtf(rmFile1.Lines), file, false))
    vz::os::ShowMessage_and_LOG("ERROR RTFfileSaveAsAccept: " + file);
}

// Wraps each line number in a sign for its row's kind: "12" becomes " 12 ", "+12+" or "*12*", and
// a row without a left line gets "-@-". RestoreChanhesInCols0 must follow before the next call, or
// the backup would take the marks for the numbers.
void TRezultsDiff::MakeChanhesInCols0() {
  // One entry per record, however many: the marks of every row come back.
  Cols0Backup.assign(static_cast<std::size_t>(Diff.Count()), {});
  for (int i = 0; i < Diff.Count() && i < ResultGrid.rowCount(); ++i) {
    const std::string number = ResultGrid.cell(0, i);
    vz::model::at(Cols0Backup, i) = number;
    switch (Diff.Compares(i).Kind) {
      case ckNone:
        ResultGrid.setCell(0, i, " " + number + " ");
        break;
      case ckAdd:
        ResultGrid.setCell(0, i, "-@-");
        break;
      case ckDelete:
        ResultGrid.setCell(0, i, "+" + number + "+");
        break;
      case ckModify:
        ResultGrid.setCell(0, i, "*" + number + "*");
        break;
    }
  }
}

// Puts the saved numbers back and empties the backup, so a second call changes nothing. The row
// check covers a grid that has become shorter than the backup.
void TRezultsDiff::RestoreChanhesInCols0() {
  for (std::size_t i = 0; i < Cols0Backup.size() && static_cast<int>(i) < ResultGrid.rowCount(); ++i)
    ResultGrid.setCell(0, static_cast<int>(i), Cols0Backup[i]);
  Cols0Backup.clear();
  Cols0Backup.shrink_to_fit();
}

}  // namespace vz::runs
