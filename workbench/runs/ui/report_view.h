#pragma once
// The results pane: the styled report lines in a read-only text view with a
// fixed-pitch font.

#include "workbench/runs/ui/report_lines.h"

#include <QTextEdit>

#include <vector>

namespace vz::runs::ui {

class ReportView : public QTextEdit {
 public:
  explicit ReportView(QWidget* parent = nullptr);
  /// Shows the lines (replacing what was shown).
  void showLines(const std::vector<ReportLine>& lines);
  const std::vector<ReportLine>& lines() const { return m_lines; }
  /// The pane's base font size in points.
  int baseSize() const;

 private:
  std::vector<ReportLine> m_lines;
};

}  // namespace vz::runs::ui
