/*
 * Checks the report lines in two halves: a stored report is loaded and compared by text, colours
 * and font size, then lines made by hand are shown in the pane and their formatting is read back
 * from its document.
 */
#include "workbench/runs/ui/report_lines.h"

#include "workbench/model/part_records.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <QApplication>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vz::runs::ui;
using vz::model::clRed;
using vz::model::clYellow;

namespace {
std::string padded(std::string s) {
  // The fixture's texts are Cyrillic: 102 single-byte characters in code
  // page 866 are as many characters in UTF-8.
  std::size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "E001 ошибка" counts 11
  // characters, not 17 bytes, and gets 91 blanks.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++chars;
  // The comparison comes first because the unsigned subtraction would wrap for a text longer than
  // 102.
  s.append(chars < 102 ? 102 - chars : 0, ' ');
  return s;
}
}  // namespace

TEST(ReportLines, ColoursBlocksSizesAndTheProductLine) {
  bool ok = false;
  const auto lines = Load_REZ_File_To_ReportLines(std::string(VZ_TEST_DATA_DIR) + "/report.REZ", 10, 1, 1, &ok);
  ASSERT_TRUE(ok);
  const std::vector<ReportLine> expected = {
      {padded(" Отчет расчета"), clDefault, clNone, 10},
      {padded(" W400 предупреждение отмеченное"), clRed, clYellow, 10},
      {padded("продолжение блока"), clRed, clYellow, 10},
      {padded("W123 обычное предупреждение"), clGreen, clYellow, 10},
      {padded("мелкий текст"), clDefault, clNone, 8},
      {padded("E001 ошибка"), clRed, clYellow, 10},
      {"Конец " + vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8(), clRed, clYellow, 10},
  };
  // The continuation line keeps its block's red on yellow, and the last line is compared unpadded.
  EXPECT_EQ(lines, expected);
  // `ok` is true on entry, so the failed load must clear it itself.
  Load_REZ_File_To_ReportLines("/nonexistent/report.REZ", 10, 1, 1, &ok);
  EXPECT_FALSE(ok);
}

TEST(ReportLines, ThePaneShowsTheColours) {
  vz::runs::testing::app();
  ReportView view;
  view.showLines({{"обычная", clDefault, clNone, 10}, {"ошибка", clRed, clYellow, 12}});
  ASSERT_EQ(view.document()->blockCount(), 2);
  const QTextBlock second = view.document()->findBlockByNumber(1);
  const QTextCharFormat fmt = second.begin().fragment().charFormat();
  EXPECT_EQ(second.text(), "ошибка");
  EXPECT_EQ(fmt.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(fmt.background().color(), QColor(255, 255, 0));
  EXPECT_EQ(fmt.fontPointSize(), 12);
}
