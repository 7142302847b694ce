#pragma once
// The table repository of a project without its window: three slots for
// each of the drawing, technology and stage-plan tables, one saved
// calculation result (RTF text) and the repository's notes. The slots are
// grid models like the main tables; copying, swapping and clearing act on
// them; the repository is stored in the project file's section
// "REPOSITTABLES" as hexadecimal text.

#include "workbench/model/grid_model.h"
#include "workbench/os/ini_file.h"
#include "workbench/tables/int_index.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::tables {

inline constexpr const char* REPOSIT_SECTION = "REPOSITTABLES";
inline constexpr const char* REPOSIT_KEY_REZULT = "REZULT";
inline constexpr const char* REPOSIT_KEY_NOTES = "NOTES";
inline constexpr const char* REPOSIT_CAPTION = "«VORTENA-Новарил ТМ»";
inline constexpr vz::model::TColor REPOSIT_SLOT_COLOR = 0xC0DCC0;
inline constexpr int REPOSIT_TABLES = 3;
inline constexpr int REPOSIT_SLOTS = 3;
/// Page captions; the table number of a page is its index + 1.
inline constexpr std::array<const char*, 4> REPOSIT_PAGE_CAPTIONS = {"Чертеж", "Технология", "Этапы обработки",
                                                                     "Сохраненные результаты"};

/// Rows as delimited text: one line per row, cells separated by "|", a cell
/// holding a blank, a control character, a double quote or "|" quoted with
/// its quotes doubled, every line ended by a line feed.
std::string gridRowsToDelimitedText(const vz::model::GridModel& grid, int fromRow);
/// The lines of such a text as rows of cells.
std::vector<std::vector<std::string>> delimitedTextToRows(const std::string& text);
/// Layout and every cell of `from` into `to` (name and tag stay).
void copyGridContents(const vz::model::GridModel& from, vz::model::GridModel& to);

class TTableVariants {
 public:
  TTableVariants();

  /// The main window's three grids (drawing, technology, stage plan) and their colours.
  void Link_TableVariants_To_Main(vz::model::GridModel* tkr, vz::model::GridModel* ttr, vz::model::GridModel* pln,
                                  std::array<vz::model::TColor, 3> colors = {vz::model::clWindow, vz::model::clWindow,
                                                                             vz::model::clWindow});
  void Reset_TableVariants_Form(bool force);
  void Init_Repository_Grids();

  /// A slot chosen on a page (item -1: none): the slot buttons follow.
  void rgSelectTablesSelectionChanged(int pageIndex, int itemIndex);
  void pcTablesChange() { rgSelectTablesSelectionChanged(m_page, -1); }
  bool SlotButtonsEnabled() const { return m_slot > 0; }

  // The four slot buttons; each asks first, only Yes acts. True when acted.
  bool bbLoadFromTableClick();
  bool bbSwapClick();
  bool bbUnloadToTableClick();
  bool bbClearTempTableClick();

  void Save_Repository_Tables_To_Project(const std::filesystem::path& file) const;
  /// The same into a project file object, saved with the project.
  void Save_Repository_Tables_To_Ini(vz::os::IniFile& ini) const;
  void Load_Repository_From_Project(const std::filesystem::path& file);
  void Save_Repository_Rezult_To_Project(const std::filesystem::path& file) const;
  void Save_Repository_Rezult_To_Ini(vz::os::IniFile& ini) const;
  void Load_Repository_Rezult_From_Project(const std::filesystem::path& file);

  vz::model::GridModel& slotGrid(int t, int s) { return *itemAt(m_grids, slotIndex(t, s)); }
  vz::model::TColor slotColor(int t, int s) const { return itemAt(m_colors, slotIndex(t, s)); }
  vz::model::GridModel* mainGrid(int t) const { return itemAt(m_main, t - 1); }
  int table() const { return m_table; }
  int slot() const { return m_slot; }
  bool ready() const { return m_ready; }

  /// The saved result as RTF, and the repository notes.
  std::string SavedRezult;
  std::vector<std::string> RepositNotes;
  /// The result comparison (the calculation-results window) when it is there.
  std::function<void(const std::string& savedRtf)> OnCompareRezults;

 private:
  /// The entry of slot s (1..3) of table t (1..3) in the slot grids and colours.
  static int slotIndex(int t, int s) { return (t - 1) * 3 + s - 1; }
  bool ask(const std::string& text) const;
  /// A slot command between the slot and its main table: asked with the
  /// text followed by the table's caption; false while no slot or table is there.
  bool confirmSlotCommand(const char* text) const;
  /// A main table changed by the repository: the project is modified and the
  /// table's undo history records it.
  void mainTableChanged(int t);

  std::array<std::unique_ptr<vz::model::GridModel>, 9> m_grids;
  std::array<vz::model::TColor, 9> m_colors{};
  std::array<vz::model::GridModel*, 3> m_main{};
  std::array<vz::model::TColor, 3> m_mainColors{};
  int m_page = 3;
  int m_table = 0;
  int m_slot = 0;
  bool m_ready = false;
};

/// The one repository of the run.
TTableVariants& frm_TableVariants();

}  // namespace vz::tables
