#pragma once
// The main window of the workbench: the four tables as grids over their
// GUI-free models, the results pane, the project and calculation commands,
// undo and redo, the examples and the recently opened projects. Closing it
// ends the event loop.

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/os/ini_file.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QTabWidget;

namespace vz::runs::ui {
class KernelRunPanel;
class ReportView;
}  // namespace vz::runs::ui

namespace vz::shell::ui {

class GridView;
class Tfrm_vorMain;

/// Adds the commands that other units own (CAD, 3-D views, board outlines)
/// to the window's menus, in the order of the finished menu bar.
void Complete_Main_Window_Menus(Tfrm_vorMain& window);

/// The seams of the shell window state.
MainWindowSeams& mainWindowSeams();

/// Page indexes of pcMain.
enum MainPage : int { PAGE_SURF = 0, PAGE_TKR, PAGE_TTR, PAGE_PLN, PAGE_REZULT, PAGE_PLATO_KTM, PAGE_COUNT };
/// Tag of the board page: choosing it brings up the board window instead.
inline constexpr int PLATO_KTM_PAGE_TAG = -5;
/// What the board is told to skip when it comes up from its page: the
/// release of the click that chose the page.
inline constexpr int PLATO_KTM_SKIP_MOUSEUP = 5;
/// The file of the short overview of the system, in the shipped data folder.
inline constexpr const char* PRESENTATION_FileName = "VORTENA.pdf";

/// Captions of the five calculation commands (Tag = index + 1).
inline constexpr const char* KERNOD_ACTION_CAPTIONS[5] = {"Размерный расчет", "Облик детали",
                                                          "Расчет и генерация эскизов", "Синтез этапов обработки",
                                                          "Расчет на основе этапов обработки"};
/// Captions of the example menu items (Tag 0..9).
inline constexpr const char* ETALON_CAPTIONS[10] = {"Эталонный пример VORTENA",
                                                    "Эталонный пример с контуром",
                                                    "Пример плоской пластины",
                                                    "Отрезка и обработка прутка",
                                                    "Пример детали с 3-мя контурами",
                                                    "Элементарный план обработки",
                                                    "Конструкторская сборочная цепь",
                                                    "Пример конической крышки",
                                                    "Пример с дополнительными поверхностями",
                                                    "3D-сборка из КОМПАС"};

class Tfrm_vorMain : public QMainWindow {
 public:
  Tfrm_vorMain();
  ~Tfrm_vorMain() override;

  QTabWidget* pcMain = nullptr;
  std::array<GridView*, vz::model::GRID_COUNT> grids{};
  vz::runs::ui::ReportView* rmRezults = nullptr;
  /// The running kernel and its stop, in the status bar, which shows only
  /// while a kernel runs; the window takes no other command meanwhile.
  vz::runs::ui::KernelRunPanel* kernelRunPanel = nullptr;
  /// True while the window waits for a kernel.
  bool kernelRunning() const;
  QWidget* tsPlatoKTM = nullptr;  ///< the board page: a picture; choosing it brings up the board window
  QAction* acCreate = nullptr;
  QAction* acFileOpen = nullptr;
  QAction* acConvertVORk = nullptr;  ///< Ctrl+G; in no menu, reached by its shortcut
  QAction* acFileSave = nullptr;
  QAction* acFileSaveAs = nullptr;
  QAction* acUndo = nullptr;
  QAction* acRedo = nullptr;
  std::array<QAction*, 5> acKernod{};
  QAction* acCalcDimChain = nullptr;      ///< Tag 7
  QAction* acCheckTopology = nullptr;     ///< Tag 6, menu item mmodel_CheckTopology
  QAction* ac_ShowOPTIONS = nullptr;      ///< "Параметры расчета": the options window
  QAction* ac_TableRepository = nullptr;  ///< "репозиторий таблиц"
  QAction* minfo_UserSupport = nullptr;   ///< "Техподдержка"
  QAction* acCompareRezults = nullptr;    ///< "Сравнение результатов расчетов"
  QAction* acExportToXLS = nullptr;       ///< the four tables into the project's workbook
  QAction* acLoadOffice = nullptr;        ///< "Загрузка результатов в редактор"
  QAction* acGraphViz = nullptr;  ///< "Загрузка графа размерных связей": the kernel's graphs
  QAction* acGraphViz_Lite = nullptr;     ///< the tool button of the part's dimension-link graph (Tag 1)
  QAction* acShowBigHelp = nullptr;       ///< "Справка", F1
  QAction* acShowPresentation = nullptr;  ///< "Краткий обзор функционала системы"
  QAction* acSelta = nullptr;             ///< a tool button without a command: always disabled
  QAction* mcfg_SystemConfig = nullptr;   ///< "Конфигурация системы"
  /// The table commands in their order: undo, redo, comment row and cell,
  /// copy up, delete, insert and clear row, visible columns.
  const std::vector<QAction*>& tableActions() const { return m_tableActions; }
  /// How the exported workbook and the overview are opened (empty: the desktop's default application).
  std::function<void(const std::string&)> openDocument;
  QMenu* mRecent = nullptr;
  QMenu* mEtalons = nullptr;
  bool Saved_Flag = false;

  // ---- project commands ----
  /// Opens a project into the window; 0 or the open's negative code
  /// (OPEN_DECLINED: open in another window, and the user kept it there).
  /// A file that does not open leaves the project before it, or, when there
  /// was none, the untitled start project.
  /// Unsaved edits are asked about first (save, discard or stay).
  int Open_VORz_Project(const std::string& file);
  static constexpr int OPEN_DECLINED = -200;
  /// The file is no readable regular file (missing, a folder, a FIFO ...): refused with its reason.
  static constexpr int OPEN_REFUSED = -201;
  /// Unsaved edits before another project replaces this one: the save /
  /// don't save / cancel question. True when the window may go on (saved,
  /// or let go); false keeps the project and its edits (cancelled, or the
  /// save failed or was given up).
  bool mayReplaceProject();
  /// The name "Сохранить как" saves under (empty: given up); the file dialog
  /// unless a test puts its answer here.
  std::function<std::string()> askSaveAsName;
  std::string chooseSaveAsName();
  void acCreateExecute();
  void acFileOpenExecute();
  /// Converts an older ".VORk" project into a ".VORz" beside it and opens that.
  void acConvertVORkExecute(const std::string& oldFile);
  /// Opens a project of the typical situations (the projects folder).
  void acFileOpenTypicalSituationsExecute();
  /// Writes the project; true when written. A file that did not open as a
  /// project gets a new name first; one changed on disk since it was opened
  /// is written over only when the user says so.
  bool acFileSaveExecute();
  void acFileSaveAsExecute(const std::string& newFile);
  /// The example of the menu item's Tag, as a copy under a new temporary name.
  void acLoadEtalonsExecute(int tag);
  // ---- calculations ----
  /// The calculation of the action's Tag (1..5): mode = Tag - 1; the kernel's result.
  int acKernod_Execute(int tag);
  bool Kernod_Execute_PostQuestion(int mode);
  /// "Расчет конструкторской размерной цепи": the chain of the drawing solved
  /// by the workbench itself; the chain run's code.
  int acCalcDimChainExecute();
  /// The topology check: the calculation in mode 6 and both checks of the part model.
  void acCheckTopologyExecute();
  void acGraphViz_LiteExecute(int tag);
  /// The graph files of the last kernel run, one picked and shown.
  void acGraphVizExecute();
  /// The report and the board's sketches as the results document in the
  /// configured office package; the board's chosen operation stays chosen.
  void acLoadOfficeExecute();
  /// The overview of the system in the desktop's program for it.
  void acShowPresentationExecute();
  /// The selection keys: Tag 0 empties the cells of the selection, Tag 1
  /// toggles their "*" mark.
  void ModifyGridSelectionExecute(int tag);
  /// "О системе": the kernel's build information in the results pane.
  void minfo_AboutClick();
  /// A recent-files entry: the same project only warns.
  void openRecent(const std::string& file);
  void Show_Rezult_Page();
  /// Shows the report of the last run (or the given plain lines) in the pane.
  void showReport(const std::vector<std::string>& fallbackLines);
  // ---- recent files ----
  const std::vector<std::string>& recentFiles() const { return m_recent; }
  void rebuildRecentMenu();
  // ---- results ----
  /// The comparison window: shown from the menu, toggled from the tool button.
  void acCompareRezultsExecute(bool fromToolButton);
  /// The four tables as sheets of the project's workbook.
  void acExportToXLSExecute();
  /// The report in the results pane becomes the comparison's current result.
  void compareCurrentRezult();
  /// Selects, in its grid, the current cell of the current table.
  void selectCurrentCell();
  /// Every grid shown again from its model.
  void refreshGrids();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  /// The comparison command (and its tool button), the results document and the table export.
  void buildResultActions();
  QToolButton* m_compareButton = nullptr;
  /// The comparison window made and the repository's saved result fed to it.
  void linkResultWindows();
  void unlinkResultWindows();
  bool m_ownsRezultsDiff = false;
  /// The options, repository and support commands.
  void buildSecondaryWindowActions();
  /// The secondary windows linked to the main window (each showing).
  void linkSecondaryWindows();
  /// The repository forgets the grids of a window that goes away.
  void unlinkSecondaryWindows();
  /// After a project was opened: its notes, repository and calculation modes.
  void loadProjectCompanions(const std::string& file);
  /// The repository, the calculation-mode grid and the notes picture,
  /// written into the project's file object with its tables, so that the
  /// save puts them all in place at once.
  void saveProjectCompanions(vz::os::IniFile& ini) const;
  void buildPages();
  /// The status bar's running state of a kernel, and the window's waiter.
  void buildKernelRunPanel();
  void buildToolBar();
  /// The project is open in another window: true when the user opens it here all the same.
  bool confirmOpenedElsewhere(const std::string& file);
  /// A new untitled project from the template, opened as the window's project.
  void openStartProject();
  /// A copy of the template as `file`; false (said in a box) when the
  /// template is damaged or the copy fails.
  bool copyTemplateTo(const std::string& file);
  /// Open_VORz_Project; `askAboutEdits` false when the command asked already.
  /// `shippedFile`: the program's file `file` is a private copy of.
  int openProject(const std::string& file, bool askAboutEdits, const std::string& shippedFile = {});
  /// The write of the current project into its file, without the questions.
  bool saveProjectFile();
  void pageChanged(int index);
  /// The page that was in front before the current change.
  int m_lastPage = PAGE_SURF;
  /// The toolbar's commands that do not fit the window's width on further rows.
  void wrapToolBar(QToolBar* bar);

  std::array<std::unique_ptr<vz::model::GridModel>, vz::model::GRID_COUNT> m_models;
  vz::model::GridAction m_undo, m_redo;
  std::vector<std::string> m_recent;
  std::vector<QAction*> m_tableActions;  ///< enabled exactly while a table page is in front
};

}  // namespace vz::shell::ui
