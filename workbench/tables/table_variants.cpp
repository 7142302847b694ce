/*
 * Keeps copies of the project's tables in repository slots, moves contents between a slot and its
 * table on confirmed commands, and stores the slots in the project's ini file.
 * Link_TableVariants_To_Main comes first: it gives the main tables whose layout the slots copy. A
 * selection then sets the table and slot numbers that the bb… commands act on. For storage a slot
 * becomes '|'-separated text and then hex, and loading runs the same way back. Loading the slots
 * also clears the saved result, so the result is loaded after them.
 */
#include "workbench/tables/table_variants.h"

#include "workbench/model/grid_pages.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/tables/grid_undo_redo.h"
#include "workbench/tables/int_index.h"
#include "workbench/tables/tables_state.h"

namespace vz::tables {

using vz::model::GridModel;

namespace {

// An empty cell needs no quotes. The bytes are read as unsigned, because as signed chars the UTF-8
// bytes of Cyrillic text would be negative and count as below the blank.
bool needsQuotes(const std::string& s) {
  for (unsigned char ch : s)
    if (ch <= ' ' || ch == '"' || ch == '|') return true;
  return false;
}

// A quote inside the cell is doubled, which delimitedTextToRows turns back into one: a"b is
// written as "a""b".
std::string quoted(const std::string& s) {
  std::string r = "\"";
  for (char ch : s) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return r + "\"";
}

// A value that does not decode gives an empty text, so the loaders treat it like a slot, result or
// notes with nothing stored.
std::string readHexValue(const vz::os::IniFile& ini, const std::string& key) {
  std::string bytes;
  if (!vz::model::hexToBytes(ini.readString(REPOSIT_SECTION, key), bytes)) return {};
  return bytes;
}

// The two numbers are joined without a separator, table 2 slot 3 giving "23"; this stays
// unambiguous while the table number has one digit. The keys are stored in project files, so
// changing the form would lose the slots already saved.
std::string slotKey(int t, int s) { return std::to_string(t) + std::to_string(s); }

void clearSlotCells(GridModel& g) { g.clearAllCells(); }

std::string joinLines(const std::vector<std::string>& lines) {
  std::string r;
  for (const auto& l : lines) r += l + "\n";
  return r;
}

// Reverses joinLines: a final line break adds no extra empty line, while empty lines between
// breaks are kept. Carriage returns are dropped, and a last line without a break still counts.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : text) {
    if (ch == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (ch != '\r') {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

// Empty cells keep their separators, so columns do not shift on reading: the cells a, empty and "b
// c" give a||"b c" and a line break.
std::string gridRowsToDelimitedText(const GridModel& grid, int fromRow) {
  std::string out;
  for (int r = fromRow; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) {
      if (c) out += '|';
      const std::string& cell = grid.cell(c, r);
      out += needsQuotes(cell) ? quoted(cell) : cell;
    }
    out += '\n';
  }
  return out;
}

// Reads character by character with one state, inside or outside quotes; inside them '|' and line
// breaks belong to the cell. For example a|"b|c" gives the two cells a and b|c. A quote left open
// takes the rest of the text into its cell.
std::vector<std::vector<std::string>> delimitedTextToRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    any = true;
    if (inQuotes) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (ch == '"') {
        inQuotes = false;
      } else {
        cell += ch;
      }
    } else if (ch == '"') {
      inQuotes = true;
    } else if (ch == '|') {
      row.push_back(cell);
      cell.clear();
    } else if (ch == '\n') {
      row.push_back(cell);
      rows.push_back(row);
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell += ch;
    }
  }
  // `any` is true when characters followed the last line break, so an unterminated last row is
  // kept and a terminated one adds no empty row.
  if (any) {
    row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

// The target takes over sizes, fixed rows and columns, column widths and texts. Sizes go first, so
// that the columns and cells written afterwards exist.
void copyGridContents(const GridModel& from, GridModel& to) {
  to.setCapacity(from.maxColCount(), from.maxRowCount());
  to.setColCount(from.colCount());
  to.setRowCount(from.rowCount());
  to.setFixedCols(from.fixedCols());
  to.setFixedRows(from.fixedRows());
  for (int c = 0; c < from.colCount(); ++c) to.setColWidth(c, from.colWidth(c));
  for (int r = 0; r < from.rowCount(); ++r)
    for (int c = 0; c < from.colCount(); ++c) to.setCell(c, r, from.cell(c, r));
  to.invalidate();
}

TTableVariants::TTableVariants() {
  for (int t = 1; t <= REPOSIT_TABLES; ++t)
    for (int s = 1; s <= REPOSIT_SLOTS; ++s)
      itemAt(m_grids, slotIndex(t, s)) = std::make_unique<GridModel>("sg" + slotKey(t, s));
  m_colors.fill(vz::model::clWindow);
  m_mainColors.fill(vz::model::clWindow);
}

// The tables are kept as plain pointers and not owned, so they must outlive their use here; a null
// one is tolerated. The forced reset discards slot contents, notes and result, since the slots
// must take the layout of the new tables.
void TTableVariants::Link_TableVariants_To_Main(GridModel* tkr, GridModel* ttr, GridModel* pln,
                                                std::array<vz::model::TColor, 3> colors) {
  m_main = {tkr, ttr, pln};
  m_mainColors = colors;
  Reset_TableVariants_Form(true);
}

void TTableVariants::Reset_TableVariants_Form(bool force) {
  if (force) m_ready = false;
  if (m_ready) return;
  SavedRezult.clear();
  m_table = m_slot = 0;
  RepositNotes.clear();
  Init_Repository_Grids();
  m_ready = true;
}

void TTableVariants::Init_Repository_Grids() {
  for (int t = 1; t <= REPOSIT_TABLES; ++t)
    for (int s = 1; s <= REPOSIT_SLOTS; ++s) {
      GridModel& g = slotGrid(t, s);
      // The whole table is copied for its layout, and its texts are cleared right after.
      if (mainGrid(t)) copyGridContents(*mainGrid(t), g);
      clearSlotCells(g);
    }
}

// Turns the zero-based page and item into numbers from 1: page 1, item 2 selects table 2, slot 3.
// Anything out of range sets both to 0, meaning no choice. All slots are recoloured first, so the
// slot chosen before loses its highlight.
void TTableVariants::rgSelectTablesSelectionChanged(int pageIndex, int itemIndex) {
  m_page = pageIndex;
  const bool chosen = itemIndex >= 0 && itemIndex < REPOSIT_SLOTS && pageIndex >= 0 && pageIndex < REPOSIT_TABLES;
  m_table = chosen ? pageIndex + 1 : 0;
  m_slot = chosen ? itemIndex + 1 : 0;
  for (int t = 1; t <= REPOSIT_TABLES; ++t)
    for (int s = 1; s <= REPOSIT_SLOTS; ++s) itemAt(m_colors, slotIndex(t, s)) = itemAt(m_mainColors, t - 1);
  if (chosen) itemAt(m_colors, slotIndex(m_table, m_slot)) = REPOSIT_SLOT_COLOR;
}

bool TTableVariants::ask(const std::string& text) const {
  return vz::os::AskQuestionDlg_and_LOG(REPOSIT_CAPTION, text) == vz::os::mrYes;
}

// The caption of the table's page is appended, so `text` must end where a table name can follow.
// The checks come first because table 0 would ask for caption -1, and itemAt would throw.
bool TTableVariants::confirmSlotCommand(const char* text) const {
  if (!SlotButtonsEnabled() || !mainGrid(m_table)) return false;
  return ask(text + std::string(itemAt(REPOSIT_PAGE_CAPTIONS, m_table - 1)));
}

// Call it after the table has been written: the snapshot taken by the undo slots watching this
// grid must hold the new contents.
void TTableVariants::mainTableChanged(int t) {
  vz::model::SetProjectModified();
  GridModel* g = mainGrid(t);
  if (!g) return;
  for (auto& slot : tablesState().GRID_UNDO_SLOTS)
    if (slot && slot->grid() == g) slot->TakeSnapshot();
}

bool TTableVariants::bbLoadFromTableClick() {
  if (!confirmSlotCommand("Будет проведено копирование таблицы проекта в отсек репозитория.\nСодержимое выбранного "
                          "отсека репозитория будет заменено таблицей "))
    return false;
  copyGridContents(*mainGrid(m_table), slotGrid(m_table, m_slot));
  return true;
}

bool TTableVariants::bbSwapClick() {
  if (!confirmSlotCommand(
          "Будет проведен обмен содержимым таблицы проекта и отсека репозитория.\nТаблица проекта будет "
          "заменена выбранным отсеком репозитория.\nСодержимое выбранного отсека репозитория будет "
          "заменено таблицей "))
    return false;
  // Each copy overwrites its target, so the table's contents are held in `temp` until the slot has
  // been copied out.
  GridModel temp;
  copyGridContents(*mainGrid(m_table), temp);
  copyGridContents(slotGrid(m_table, m_slot), *mainGrid(m_table));
  copyGridContents(temp, slotGrid(m_table, m_slot));
  mainTableChanged(m_table);
  return true;
}

bool TTableVariants::bbUnloadToTableClick() {
  if (!confirmSlotCommand("Будет проведено копирование выбранного отсека репозитория в таблицу проекта.\nСодержимое "
                          "текущей таблицы проекта будет заменено. Целевая таблица "))
    return false;
  copyGridContents(slotGrid(m_table, m_slot), *mainGrid(m_table));
  mainTableChanged(m_table);
  return true;
}

// Asks directly instead of through confirmSlotCommand, as clearing a slot needs no linked main
// table.
bool TTableVariants::bbClearTempTableClick() {
  if (!SlotButtonsEnabled()) return false;
  if (!ask("Будет проведена очистка выбранного отсека репозитория")) return false;
  clearSlotCells(slotGrid(m_table, m_slot));
  return true;
}

void TTableVariants::Save_Repository_Tables_To_Ini(vz::os::IniFile& ini) const {
  if (!m_ready) return;
  for (int t = 1; t <= REPOSIT_TABLES; ++t)
    for (int s = 1; s <= REPOSIT_SLOTS; ++s) {
      const GridModel& g = *itemAt(m_grids, slotIndex(t, s));
      // Row 0 is left out, and loading puts the first stored row back at row 1. Hex keeps the line
      // breaks and quotes of the text within one ini value.
      ini.writeString(REPOSIT_SECTION, slotKey(t, s), vz::model::bytesToHex(gridRowsToDelimitedText(g, 1)));
    }
}

void TTableVariants::Save_Repository_Tables_To_Project(const std::filesystem::path& file) const {
  if (!m_ready) return;
  vz::os::IniFile ini(file, vz::os::IniOptions{.cacheUpdates = true});
  Save_Repository_Tables_To_Ini(ini);
  if (!ini.updateFile()) vz::os::ShowMessage_and_LOG("Репозиторий таблиц не записан: " + ini.lastError());
}

// The forced reset first gives the slots the main tables' layout and drops the selection. A slot
// with no stored data stays blank in that layout.
void TTableVariants::Load_Repository_From_Project(const std::filesystem::path& file) {
  Reset_TableVariants_Form(true);
  const vz::os::IniFile ini(file);
  for (int t = 1; t <= REPOSIT_TABLES; ++t)
    for (int s = 1; s <= REPOSIT_SLOTS; ++s) {
      GridModel& g = slotGrid(t, s);
      clearSlotCells(g);
      const std::string data = readHexValue(ini, slotKey(t, s));
      if (data.empty()) continue;
      const auto rows = delimitedTextToRows(data);
      // One more than the stored rows, for row 0: three stored rows make four, filling rows 1 to
      // 3.
      g.setRowCount(static_cast<int>(rows.size()) + 1);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        // Columns are only added, so a stored row shorter than the grid leaves its remaining cells
        // blank.
        if (static_cast<int>(rows[r].size()) > g.colCount()) g.setColCount(static_cast<int>(rows[r].size()));
        for (std::size_t c = 0; c < rows[r].size(); ++c)
          g.setCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
      }
    }
  RepositNotes = splitLines(readHexValue(ini, REPOSIT_KEY_NOTES));
}

void TTableVariants::Save_Repository_Rezult_To_Project(const std::filesystem::path& file) const {
  vz::os::IniFile ini(file, vz::os::IniOptions{.cacheUpdates = true});
  Save_Repository_Rezult_To_Ini(ini);
  if (!ini.updateFile()) vz::os::ShowMessage_and_LOG("Сохраненный результат не записан: " + ini.lastError());
}

void TTableVariants::Save_Repository_Rezult_To_Ini(vz::os::IniFile& ini) const {
  // A cleared result leaves the file too, so that the next open does not
  // bring the old one back; the notes are kept whether or not a result is.
  if (vz::model::trimBlanks(SavedRezult).empty()) ini.deleteKey(REPOSIT_SECTION, REPOSIT_KEY_REZULT);
  else ini.writeString(REPOSIT_SECTION, REPOSIT_KEY_REZULT, vz::model::bytesToHex(SavedRezult));
  ini.writeString(REPOSIT_SECTION, REPOSIT_KEY_NOTES, vz::model::bytesToHex(joinLines(RepositNotes)));
}

void TTableVariants::Load_Repository_Rezult_From_Project(const std::filesystem::path& file) {
  const vz::os::IniFile ini(file);
  SavedRezult = readHexValue(ini, REPOSIT_KEY_REZULT);
  // The handler is called with an empty result too, so it also learns that the project has none.
  if (OnCompareRezults) OnCompareRezults(SavedRezult);
}

// Created at the first call and shared by all callers until the program ends.
TTableVariants& frm_TableVariants() {
  static TTableVariants instance;
  return instance;
}

}  // namespace vz::tables
