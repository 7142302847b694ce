/*
 * Lets the user choose which parameters the next calculation ignores and for which operations, and
 * keeps a replacement allowance and grade per operation. A run lists the technology's operations,
 * rebuilds the grid from that list, shows the window through a callback and condenses the ticks
 * into flags and two texts. Options and row marks are written from these only after a
 * confirmation. Grid values follow operations by name, not by row, so they survive a reordered
 * list. The project file is read only at the first show after a project reset; later shows reuse
 * what the grid holds.
 */
#include "workbench/runs/calc_mode_select.h"

#include "workbench/model/grid_pages.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>

namespace vz::runs {

using vz::model::GridModel;

namespace {

// The order must match the boxes and bits arrays in FormClose, which share one index with this
// one.
constexpr const char* kModeCaptions[4] = {"Номиналы", "Отклонения размеров", "Минимальные припуски", "Квалитеты"};

/// Leading and trailing characters up to the blank removed.
std::string trimControl(const std::string& s) {
  // The casts keep UTF-8 letters: where char is signed, their bytes are negative and would count
  // as blanks. A text of blanks alone ends with b == e and gives an empty string.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

Tfrm_calcmodeselect::Tfrm_calcmodeselect() {
  sgSelectOpers.setCell(0, 0, "Операция");
  sgSelectOpers.setCell(1, 0, "Zmin");
  sgSelectOpers.setCell(2, 0, "Квалитет");
  sgSelectOpers.setColWidth(0, 80);
  sgSelectOpers.setColWidth(1, 48);
  sgSelectOpers.setColWidth(2, 80);
}

void Tfrm_calcmodeselect::Execute_calcmodeselect(const std::function<int(Tfrm_calcmodeselect&)>& showModal) {
  // The three options are touched only when the user confirms: a window
  // closed with Esc leaves the modes of the last confirmation in force, as
  // it leaves the row marks.
  vz::model::Build_GTTR_Oper_Index_and_Check_NOP(false, false);
  vz::model::Fill_CheckGroup_With_GTTR_Opers(cgSelectOpers);
  // Needs the operation list filled just before, since the grid gets one row per item.
  FormShow();
  const int result = showModal ? showModal(*this) : vz::os::mrCancel;
  // Must come before the writes below: it computes the flags and both texts they use.
  FormClose();
  if (result != vz::os::mrYes) return;
  vz::model::Set_GTTR_Rows_Mark_via_CheckGroup(cgSelectOpers, runsState().CALCMODE_Flags);
  // The technology file's writer reads the marks kept here; the operation
  // scan clears its own copy each time it runs.
  const auto& marks = vz::model::modelState().GTTR_Index.RowMarks;
  auto& kept = runsState().GTTR_RowMarks;
  // Marks count rows from 1, the kept copy from 0: with four marks, marks[1] to marks[3] go to
  // kept[0] to kept[2], and the remaining entries become 0, so no older mark stays.
  for (std::size_t r = 1; r <= kept.size(); ++r) kept[r - 1] = r < marks.size() ? marks[r] : 0;
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_ERROROFF, cbErrorOff ? "1" : "0");
  // With no parameter ticked both texts are stored empty, even if operations are ticked.
  const bool any = runsState().CALCMODE_Flags != 0;
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_CALCMODEOPERS,
                              any ? vz::os::utf8ToCp866(m_calcModeOpers) : "");
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_CALCMODEINFO,
                              any ? vz::os::utf8ToCp866(m_calcModeInfo) : "");
}

// Only notes the file; the next FormShow reads it.
void Tfrm_calcmodeselect::Reset_calcmodeselect_ForProject(const std::string& projectFile) {
  m_reloadOpers = true;
  m_projectFileName = projectFile;
  cbNomFree = true;
  cbTolFree = cbZminFree = cbITfree = false;
}

bool Tfrm_calcmodeselect::Save_calcmodeselect_Grid_To_Project(const std::filesystem::path& projectFile) const {
  return vz::model::SaveGridToIniBinary(sgSelectOpers, projectFile, CALCMODE_SECTION, CALCMODE_KEY);
}

void Tfrm_calcmodeselect::Save_calcmodeselect_Grid_To_Ini(vz::os::IniFile& ini) const {
  ini.writeString(CALCMODE_SECTION, CALCMODE_KEY, vz::model::bytesToHex(vz::model::gridStateText(sgSelectOpers)));
}

// The first row with exactly this name wins; an unknown operation and a blank cell both give an
// empty text.
std::string Tfrm_calcmodeselect::Get_ZminFree_calcmodeselect(const std::string& sOper) const {
  for (int r = 1; r < sgSelectOpers.rowCount(); ++r)
    if (sgSelectOpers.cell(0, r) == sOper) return trimControl(sgSelectOpers.cell(1, r));
  return {};
}

std::string Tfrm_calcmodeselect::Get_ITfree_calcmodeselect(const std::string& sOper) const {
  for (int r = 1; r < sgSelectOpers.rowCount(); ++r)
    if (sgSelectOpers.cell(0, r) == sOper) return sgSelectOpers.cell(2, r);
  return {};
}

// Builds the new rows aside, then replaces the grid's. If the grid holds 010 and 020 and the list
// is now 020 and 030, row 1 takes the values of 020, row 2 stays blank and those of 010 are
// dropped. Without a file the values come from the grid as it stands.
bool Tfrm_calcmodeselect::Load_calcmodeselect_OpersGrid(const std::filesystem::path& file) {
  const int n = static_cast<int>(cgSelectOpers.Items.size());
  GridModel temp("temp", 3, n + 1, 1, 1);
  for (int k = 1; k <= n; ++k) temp.setCell(0, k, vz::model::nth(cgSelectOpers.Items, k));
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    vz::model::LoadGridFromIniBinary(sgSelectOpers, file, CALCMODE_SECTION, CALCMODE_KEY);
  for (int k = 1; k <= n; ++k)
    for (int j = 1; j < sgSelectOpers.rowCount(); ++j)
      if (sgSelectOpers.cell(0, j) == temp.cell(0, k)) {
        temp.setCell(1, k, sgSelectOpers.cell(1, j));
        temp.setCell(2, k, sgSelectOpers.cell(2, j));
      }
  sgSelectOpers.setColCount(3);
  sgSelectOpers.setRowCount(n + 1);
  for (int k = 1; k <= n; ++k)
    for (int c = 0; c < 3; ++c) sgSelectOpers.setCell(c, k, temp.cell(c, k));
  // The copy above starts at row 1, so the titles are set again here.
  sgSelectOpers.setCell(0, 0, "Операция");
  sgSelectOpers.setCell(1, 0, "Zmin");
  sgSelectOpers.setCell(2, 0, "Квалитет");
  return true;
}

void Tfrm_calcmodeselect::Set_calcmodeselect_AllChecks(bool value) {
  cbNomFree = cbTolFree = cbZminFree = cbITfree = value;
  std::fill(cgSelectOpers.Checked.begin(), cgSelectOpers.Checked.end(), value);
  cbZmin_or_IT_FreeClick(0);
  cbZmin_or_IT_FreeClick(1);
  sgSelectOpers.invalidate();
}

void Tfrm_calcmodeselect::FormShow() {
  Load_calcmodeselect_OpersGrid(m_reloadOpers ? std::filesystem::path(m_projectFileName)
                                              : std::filesystem::path(CALCMODE_NO_FILE));
  m_reloadOpers = false;
  GridEnabled = cbZminFree || cbITfree;
  cbZmin_or_IT_FreeClick(0);
  cbZmin_or_IT_FreeClick(1);
}

void Tfrm_calcmodeselect::FormClose() {
  runsState().CALCMODE_Flags = 0;
  m_calcModeInfo.clear();
  const bool boxes[4] = {cbNomFree, cbTolFree, cbZminFree, cbITfree};
  const std::int32_t bits[4] = {CALCMODE_NOM, CALCMODE_TOL, CALCMODE_ZMIN, CALCMODE_IT};
  for (int i = 0; i < 4; ++i)
    if (boxes[i]) {
      m_calcModeInfo += std::string("<") + kModeCaptions[i] + ">";
      // Each bit is added at most once to a zeroed sum, so adding equals combining: nominals and
      // allowances give 1 + 4 = 5.
      runsState().CALCMODE_Flags += bits[i];
    }
  m_calcModeOpers.clear();
  for (std::size_t k = 0; k < cgSelectOpers.Items.size(); ++k)
    if (k < cgSelectOpers.Checked.size() && cgSelectOpers.Checked[k]) m_calcModeOpers += " " + cgSelectOpers.Items[k];
}

void Tfrm_calcmodeselect::cbZmin_or_IT_FreeClick(int tag) {
  if (tag < 0 || tag > 1) return;
  const bool ticked = tag == 0 ? cbZminFree : cbITfree;
  // The tag counts value columns from 0, so tag 0 is grid column 1.
  ColumnReadOnly[tag] = !ticked;
  GridEnabled = cbZminFree || cbITfree;
  ColumnTitleColor[tag] = ColumnReadOnly[tag] ? vz::model::clBtnFace : CALCMODE_EDITABLE_TITLE;
}

vz::model::TColor Tfrm_calcmodeselect::SG_PrepareCanvas(int row) const {
  if (row < 1) return vz::model::clBtnFace;
  const auto& checked = cgSelectOpers.Checked;
  // Row 1 belongs to item 0, as the title takes row 0; a row without a tick entry counts as
  // unticked.
  return vz::model::inRange(checked, row - 1) && vz::model::at(checked, row - 1) ? CALCMODE_TICKED_ROW
                                                                                 : CALCMODE_UNTICKED_ROW;
}

std::string Tfrm_calcmodeselect::sgSelectOpersGetEditMask(int col) {
  if (col == 1) return "9.99";
  if (col == 2) return "99";
  return {};
}

Tfrm_calcmodeselect& frm_calcmodeselect() {
  static Tfrm_calcmodeselect instance;
  return instance;
}

}  // namespace vz::runs
