#pragma once
// The results pane: the styled report lines in a read-only text view with a
// fixed-pitch font.

#include "workbench/runs/ui/report_lines.h"

#include <QTextEdit>

#include <cstdint>
#include <vector>

namespace vz::runs::ui {

class ReportView : public QTextEdit {
 public:
  explicit ReportView(QWidget* parent = nullptr);
  /// Shows the lines (replacing what was shown): the report of calculation
  /// `calculation` (currentCalculation's numbers), or, with 0, a text that
  /// is no calculation's report.
  void showLines(const std::vector<ReportLine>& lines, std::uint64_t calculation = 0);
  const std::vector<ReportLine>& lines() const { return m_lines; }
  /// The calculation whose report is shown; 0 for none.
  std::uint64_t calculation() const { return m_calculation; }
  /// The pane's base font size in points.
  int baseSize() const;

 private:
  std::vector<ReportLine> m_lines;
  std::uint64_t m_calculation = 0;
};

}  // namespace vz::runs::ui
