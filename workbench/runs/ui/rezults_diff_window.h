#pragma once
// The comparison window: the current result on the left, a saved one on the
// right, aligned row by row in colours, with the counts in the status bar,
// moves to the next and previous difference, the saved side taken from the
// current result or from an RTF file, and the spreadsheet and DOCX exports.

#include "workbench/runs/rezults_diff.h"
#include "workbench/runs/rezults_diff_export.h"
#include "workbench/runs/ui/report_lines.h"

#include <QWidget>

class QAction;
class QLabel;
class QScrollBar;
class QTableView;
class QToolButton;

namespace vz::runs::ui {

class RezultsDiffCellPainter;
class RezultsDiffStatusBar;
class RezultsDiffTableModel;

/// The report pane's lines as lines of rich text.
std::vector<office::RichLine> richLinesOf(const std::vector<ReportLine>& lines);

class Tfrm_RezultsDiff : public QWidget {
 public:
  explicit Tfrm_RezultsDiff(TRezultsDiff& diff = RezultsDiff(), QWidget* parent = nullptr);
  ~Tfrm_RezultsDiff() override;

  TRezultsDiff& diff() const { return m_diff; }
  void setVisible(bool visible) override;

  QLabel* lblFile1 = nullptr;
  QLabel* lblFile2 = nullptr;
  QToolButton* sbPrevious = nullptr;
  QToolButton* sbNext = nullptr;
  QToolButton* sbLoadCurrentRezults = nullptr;
  QToolButton* sbLoadRTFfileRezults = nullptr;
  QToolButton* sbRTFfileSaveAs = nullptr;
  QToolButton* sbCSVExport = nullptr;
  QToolButton* sbDOCxRezultsDiff = nullptr;
  QTableView* ResultGrid = nullptr;
  /// Each text pane scrolls sideways on its own, the current result's under
  /// the left pane, the saved one's under the right (hidden while every
  /// line fits its pane).
  QScrollBar* sbScrollCurrent = nullptr;
  QScrollBar* sbScrollSaved = nullptr;
  RezultsDiffStatusBar* StatusBar1 = nullptr;
  QAction* RTFfileOpen = nullptr;
  QAction* RTFfileSaveAs = nullptr;
  /// How exported files are opened (the desktop's default application).
  OpenDocumentFn openDocument;

  void NextChanges1Click();
  void PreviousChanges1Click();
  void sbXLSExportClick();
  void sbDOCxRezultsDiffClick();
  /// The grid's font size in points.
  int gridFontSize() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void showComparison();
  void applyTextColumnWidths();
  /// The pane's bar: 1 the current result's, 3 the saved one's.
  QScrollBar* paneBar(int col) const;
  void jumpTo(const TGridJump& j);
  int visibleRows() const;

  TRezultsDiff& m_diff;
  RezultsDiffTableModel* m_model = nullptr;
  QWidget* m_topPanel = nullptr;
  QWidget* m_barsRow = nullptr;
  /// The text columns were asked for while the window was hidden.
  bool m_textWidthsPending = false;
  /// The tool buttons have their pictures (from the first showing on).
  bool m_iconsSet = false;
  RezultsDiffCellPainter* m_painter = nullptr;
};

/// The results pane's report becomes the current result and is compared.
void RezultsDiff_LoadCurrentRezult_And_Compare(Tfrm_RezultsDiff* window, const std::vector<ReportLine>& source);

}  // namespace vz::runs::ui
