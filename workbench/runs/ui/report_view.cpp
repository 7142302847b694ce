/*
 * Draws styled report lines into a read-only text document and remembers them with the number of
 * their calculation. Later commands read both back, to export the same lines and to check that
 * sketches belong to them.
 */
#include "workbench/runs/ui/report_view.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>

namespace vz::runs::ui {

namespace {
// The lowest byte is red: 0x008000 becomes (0, 128, 0). The markers for no colour must be sorted
// out before, as they would come out black and white.
QColor qColor(vz::model::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
  setObjectName(QStringLiteral("rmRezults"));
  setReadOnly(true);
  setLineWrapMode(QTextEdit::NoWrap);
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(10);
  setFont(f);
}

// A font sized in pixels reports -1 points, hence the fallback.
int ReportView::baseSize() const { return font().pointSize() > 0 ? font().pointSize() : 10; }

void ReportView::showLines(const std::vector<ReportLine>& lines, std::uint64_t calculation) {
  m_lines = lines;
  m_calculation = calculation;
  clear();
  QTextCursor cursor(document());
  bool first = true;
  for (const ReportLine& l : lines) {
    // A cleared document still has one block, so a break before the first line would leave a blank
    // row on top.
    if (!first) cursor.insertBlock();
    first = false;
    QTextCharFormat fmt;
    fmt.setFont(font());
    fmt.setFontPointSize(l.size > 0 ? l.size : baseSize());
    if (l.color != clDefault) fmt.setForeground(qColor(l.color));
    if (l.background != clNone) fmt.setBackground(qColor(l.background));
    cursor.insertText(QString::fromStdString(l.text), fmt);
  }
  moveCursor(QTextCursor::Start);
}

}  // namespace vz::runs::ui
