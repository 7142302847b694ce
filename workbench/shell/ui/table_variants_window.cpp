/*
 * Shows the project's table repository in tabs, with grid views over the stored slots and a last
 * page for the saved calculation result. Buttons and tab changes are forwarded to the repository
 * object, which holds the data; the window then redraws itself from it through refreshAll, or only
 * repaints when just the chosen slot changed. The saved result is kept as RTF text and turned into
 * plain lines for display. The repository's grids hold callbacks into this window, so the
 * destructor must detach them. Changes to the main tables are announced through
 * OnMainTableChanged.
 */
#include "workbench/shell/ui/table_variants_window.h"

#include "workbench/model/ui/options_controls.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/memo_fix_font.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/tables/int_index.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace vz::shell::ui {

namespace {

// Zero-based tab index of the result page. Lower indexes are table pages, a boundary that panels()
// relies on, so the result tab has to be added after the three table tabs.
constexpr int kRezultPage = 3;

QStringList toQ(const std::vector<std::string>& lines) {
  QStringList l;
  for (const auto& s : lines) l << QString::fromStdString(s);
  return l;
}

std::vector<std::string> linesOf(const QString& text) {
  std::vector<std::string> r;
  // Splitting an empty text would give one empty line, so it is turned into no lines at all. Blank
  // lines inside a text are kept: "a\n\nb" gives three entries.
  if (text.isEmpty()) return r;
  for (const QString& l : text.split('\n')) r.push_back(l.toStdString());
  return r;
}

}  // namespace

void Form_ToggleShow(QWidget* form) {
  if (!form) return;
  // A minimised window still counts as visible in Qt, so it is tested separately; it is restored
  // and brought to the front instead of being closed.
  if (form->isVisible() && !form->isMinimized()) {
    form->close();
    return;
  }
  form->showNormal();
  form->raise();
  form->activateWindow();
}

std::string savedRezultRtf(const std::vector<std::string>& lines) {
  return vz::office::writeRtf(vz::office::plainRichLines(lines));
}

// Empty RTF is a valid state, meaning that no result is saved, and it reports success without
// being parsed. For other input the outcome comes from readRtf through ok, which may be null when
// the caller does not need it.
std::vector<std::string> savedRezultLines(const std::string& rtf, bool* ok) {
  if (rtf.empty()) {
    if (ok) *ok = true;
    return {};
  }
  return vz::office::richLineTexts(vz::office::readRtf(rtf, ok));
}

Tfrm_TableVariants::Tfrm_TableVariants(tables::TTableVariants& repository, QWidget* parent)
    : QDialog(parent), repo(repository) {
  setObjectName("frm_TableVariants");
  setWindowTitle("Сохраненные варианты таблиц (репозиторий) и результат расчета");
  setModal(false);
  resize(1000, 640);
  auto* lay = new QHBoxLayout(this);

  pnlLeft = new QWidget(this);
  auto* left = new QVBoxLayout(pnlLeft);
  rgSelectTables = new vz::model::ui::TRadioGroupBox("rgSelectTables", "Отсек", {"1", "2", "3"}, 3, pnlLeft);
  rgSelectTables->setToolTip("Выбор отсека хранимых таблиц репозитория ");
  left->addWidget(rgSelectTables);
  bbSwap = new QPushButton("Обменять", pnlLeft);
  bbLoadFromTable = new QPushButton("Загрузить  ", pnlLeft);
  bbUnloadToTable = new QPushButton("Выгрузить  ", pnlLeft);
  bbClearTempTable = new QPushButton("Очистить ", pnlLeft);
  for (QPushButton* b : {bbSwap, bbLoadFromTable, bbUnloadToTable, bbClearTempTable}) left->addWidget(b);
  left->addStretch(1);
  lay->addWidget(pnlLeft);

  auto* right = new QVBoxLayout;
  pcTables = new QTabWidget(this);
  pcTables->setObjectName("pcTables");
  for (int t = 1; t <= tables::REPOSIT_TABLES; ++t) {
    auto* split = new QSplitter(Qt::Vertical, pcTables);
    for (int s = 1; s <= tables::REPOSIT_SLOTS; ++s) {
      // The view works directly on the repository's own grid, not on a copy, so the repository has
      // to live longer than this window.
      vz::model::GridModel& g = repo.slotGrid(t, s);
      // The chosen slot is painted in the slot colour, the others in their table's.
      g.OnDrawCell = [this, t, s](vz::model::GridModel& grid, int col, int row, vz::model::CellPaint& p) {
        // Fixed header rows and columns keep their own brush; only data cells take the slot's
        // colour. The colour is asked for at each painting, so a new choice needs no more than a
        // repaint.
        if (col >= grid.fixedCols() && row >= grid.fixedRows()) p.Brush = repo.slotColor(t, s);
      };
      auto* view = new GridView(g, split);
      // Slots are stored table by table: t = 2, s = 3 gives (2 - 1) * 3 + 3 - 1 = 5. The factor 3
      // and the array size of 9 must agree with REPOSIT_TABLES and REPOSIT_SLOTS.
      slotViews[static_cast<std::size_t>((t - 1) * 3 + s - 1)] = view;
      split->addWidget(view);
    }
    pcTables->addTab(split, tables::itemAt(tables::REPOSIT_PAGE_CAPTIONS, t - 1));
  }
  rmSavedRezult = new QTextEdit(pcTables);
  rmSavedRezult->setObjectName("rmSavedRezult");
  rmSavedRezult->setReadOnly(true);
  rmSavedRezult->setFontFamily("Monospace");
  pcTables->addTab(rmSavedRezult, tables::REPOSIT_PAGE_CAPTIONS[kRezultPage]);
  right->addWidget(pcTables, 1);

  pnlBottom = new QWidget(this);
  auto* bottom = new QHBoxLayout(pnlBottom);
  auto* bbLoadRezult = new QPushButton("Загрузить текущие результаты", pnlBottom);
  auto* bbClearRezult = new QPushButton("Очистить", pnlBottom);
  auto* bbCompareRezults = new QPushButton("Сравнить с расчетом ", pnlBottom);
  auto* bbLoadFromRTF = new QPushButton("Загрузить из RTF-файла", pnlBottom);
  auto* bbRepositNotes = new QPushButton("Заметки", pnlBottom);
  for (QPushButton* b : {bbLoadRezult, bbClearRezult, bbCompareRezults, bbLoadFromRTF, bbRepositNotes})
    bottom->addWidget(b);
  right->addWidget(pnlBottom);
  auto* bbCloseRepositary = new QPushButton("&Закрыть", this);
  bbCloseRepositary->setObjectName("bbCloseRepositary");
  right->addWidget(bbCloseRepositary, 0, Qt::AlignRight);
  lay->addLayout(right, 1);
  // This memo stays hidden. It only carries the notes from the repository to the notes window
  // opened by bbRepositNotesClick.
  mRepositNotes = new QPlainTextEdit(this);
  mRepositNotes->hide();

  // Changing the page drops the slot choice, both in the repository and in the radio buttons, so a
  // slot chosen for one table is not carried over to another.
  QObject::connect(pcTables, &QTabWidget::currentChanged, this, [this] {
    repo.rgSelectTablesSelectionChanged(pcTables->currentIndex(), -1);
    rgSelectTables->setItemIndex(-1);
    panels();
    slotChosen();
  });
  QObject::connect(rgSelectTables->group(), &QButtonGroup::idClicked, this, [this](int item) {
    repo.rgSelectTablesSelectionChanged(pcTables->currentIndex(), item);
    slotChosen();
  });
  // The four slot buttons share slotAction and differ only in the repository method passed to it.
  QObject::connect(bbSwap, &QPushButton::clicked, this, [this] { slotAction(&tables::TTableVariants::bbSwapClick); });
  QObject::connect(bbLoadFromTable, &QPushButton::clicked, this,
                   [this] { slotAction(&tables::TTableVariants::bbLoadFromTableClick); });
  QObject::connect(bbUnloadToTable, &QPushButton::clicked, this,
                   [this] { slotAction(&tables::TTableVariants::bbUnloadToTableClick); });
  QObject::connect(bbClearTempTable, &QPushButton::clicked, this,
                   [this] { slotAction(&tables::TTableVariants::bbClearTempTableClick); });
  QObject::connect(bbLoadRezult, &QPushButton::clicked, this, [this] { bbLoadRezultClick(); });
  QObject::connect(bbClearRezult, &QPushButton::clicked, this, [this] { bbClearRezultClick(); });
  QObject::connect(bbCompareRezults, &QPushButton::clicked, this, [this] {
    if (OnToggleCompare) OnToggleCompare();
    else vz::os::ShowMessage_and_LOG("Окно сравнения результатов расчетов в этой сборке не реализовано.");
  });
  QObject::connect(bbLoadFromRTF, &QPushButton::clicked, this, [this] {
    const QString f =
        QFileDialog::getOpenFileName(this, "Открыть RTF-файл результатов расчета", {}, "RTF-файлы (*.rtf *.RTF)");
    if (!f.isEmpty()) bbLoadFromRTFFile(f);
  });
  QObject::connect(bbRepositNotes, &QPushButton::clicked, this, [this] { bbRepositNotesClick(); });
  QObject::connect(bbCloseRepositary, &QPushButton::clicked, this, [this] { close(); });
  // Done after the connections, so that the change from the first tab runs the handler above and
  // gives the panels their initial state.
  pcTables->setCurrentIndex(kRezultPage);
}

// The drawing callbacks capture this window, and the repository would go on calling them after it
// is gone. They are cleared here, while the repository reference and the window's members are
// still usable.
Tfrm_TableVariants::~Tfrm_TableVariants() {
  for (int t = 1; t <= tables::REPOSIT_TABLES; ++t)
    for (int s = 1; s <= tables::REPOSIT_SLOTS; ++s) {
      repo.slotGrid(t, s).OnDrawCell = nullptr;
      repo.slotGrid(t, s).OnRepaint = nullptr;
    }
  repo.OnCompareRezults = nullptr;
  // Cleared only when it points to this very window, so destroying another instance does not
  // unregister the current one.
  if (shellUiState().frm_TableVariants_window == this) shellUiState().frm_TableVariants_window = nullptr;
}

// Keeps a plain pointer to the result pane, which has to stay valid while it is used here; null is
// allowed and makes bbLoadRezultClick save an empty list of lines. The grids are linked before the
// refresh so that the refresh sees the new links.
void Tfrm_TableVariants::Link_TableVariants_To_Main(vz::model::GridModel* tkr, vz::model::GridModel* ttr,
                                                    vz::model::GridModel* pln, vz::runs::ui::ReportView* rezult) {
  rmVortenaCalcRezult = rezult;
  repo.Link_TableVariants_To_Main(tkr, ttr, pln);
  refreshAll();
}

// Brings every view in line with the repository. Text in the result page and in the hidden notes
// memo is replaced, so anything that must survive has to be stored in the repository before this
// call.
void Tfrm_TableVariants::refreshAll() {
  for (GridView* v : slotViews) {
    v->gridModel()->refresh();
    v->applyColumnWidths();
    v->viewport()->update();
  }
  rmSavedRezult->setPlainText(toQ(savedRezultLines(repo.SavedRezult)).join('\n'));
  mRepositNotes->setPlainText(toQ(repo.RepositNotes).join('\n'));
  panels();
}

// The repository is reset before the refresh, so the views and buttons show the state after the
// reset.
void Tfrm_TableVariants::showEvent(QShowEvent* event) {
  repo.Reset_TableVariants_Form(false);
  refreshAll();
  QDialog::showEvent(event);
}

// The slot panel belongs to the table pages and the result panel to the last page, so exactly one
// of them is shown. Whether the slot buttons can be used is decided by the repository alone.
void Tfrm_TableVariants::panels() {
  const bool tables = pcTables->currentIndex() < kRezultPage;
  pnlLeft->setVisible(tables);
  pnlBottom->setVisible(!tables);
  const bool on = repo.SlotButtonsEnabled();
  for (QPushButton* b : {bbSwap, bbLoadFromTable, bbUnloadToTable, bbClearTempTable}) b->setEnabled(on);
}

// A new choice affects colours and button states but not cell contents, so repainting the
// viewports is enough and the full refreshAll is not needed.
void Tfrm_TableVariants::slotChosen() {
  panels();
  for (GridView* v : slotViews) v->viewport()->update();
}

// Runs one repository action given as a member function pointer. A false result ends it with no
// refresh and no notice; after true the window is refreshed first, and then the owner is told
// through OnMainTableChanged.
void Tfrm_TableVariants::slotAction(bool (tables::TTableVariants::*action)()) {
  if (!(repo.*action)()) return;
  refreshAll();
  if (OnMainTableChanged) OnMainTableChanged();
}

void Tfrm_TableVariants::bbLoadRezultClick() {
  std::vector<std::string> lines;
  if (rmVortenaCalcRezult) lines = linesOf(rmVortenaCalcRezult->toPlainText());
  // The pane's text is taken as plain lines, so the saved RTF is built anew and carries none of
  // the pane's formatting.
  repo.SavedRezult = savedRezultRtf(lines);
  refreshAll();
  // Listeners are told after the repository and this window hold the new result.
  // bbClearRezultClick does the same with an empty text.
  if (repo.OnCompareRezults) repo.OnCompareRezults(repo.SavedRezult);
}

void Tfrm_TableVariants::bbClearRezultClick() {
  repo.SavedRezult.clear();
  refreshAll();
  if (repo.OnCompareRezults) repo.OnCompareRezults(repo.SavedRezult);
}

// A file that cannot be opened leaves the saved result untouched. Once it has been read, the old
// result is dropped, and the new one is stored only if it parses; otherwise the page ends up
// empty. An empty file counts as valid and also gives an empty result.
void Tfrm_TableVariants::bbLoadFromRTFFile(const QString& file) {
  const std::string message = "Ошибка открытия RTF-файла сохраненных результатов расчета:\n" + file.toStdString();
  std::ifstream in(file.toStdString(), std::ios::binary);
  if (!in) {
    vz::os::AppMessageBox_and_LOG(message);
    return;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  repo.SavedRezult.clear();
  bool ok = false;
  // Parsed only to test it, and the lines are thrown away. The file's own bytes are stored
  // instead, so its formatting is not lost by rewriting.
  savedRezultLines(rtf, &ok);
  if (!ok) vz::os::AppMessageBox_and_LOG(message);
  else repo.SavedRezult = rtf;
  refreshAll();
}

void Tfrm_TableVariants::bbRepositNotesClick() {
  auto& st = shellUiState();
  // The notes window is shared through shellUiState() and used right after this call, so the load
  // must come first. Its caption is saved and put back afterwards, because other users of the
  // window expect their own.
  MemoFixFont_Load(*mRepositNotes, false);
  const QString caption = st.frm_MemoFixFont->windowTitle();
  st.frm_MemoFixFont->setWindowTitle("Заметки к репозиторию проекта");
  st.frm_MemoFixFont->exec();
  // However the window was closed, its text is the notes now.
  repo.RepositNotes = linesOf(st.frm_MemoFixFont->mMessageFixFont->toPlainText());
  st.frm_MemoFixFont->setWindowTitle(caption);
  // Copies the new notes back into the hidden memo, from which the next click loads them.
  refreshAll();
}

}  // namespace vz::shell::ui
