// Where a box is put on the screen's free area: the numbers are worked out by
// hand from the area, the box's size and the margins (16 pixels from every
// edge, 32 above for the title bar the window manager adds).

#include "workbench/dialogs/text_fit.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

using vz::dialogs::keepBoxInArea;

TEST(BoxPlacement, ABoxLargerThanTheScreenKeepsItsTitleAndFirstLinesOnIt) {
  struct Case {
    const char* what;
    QPoint wanted;
    QSize size;
    QRect area;
    QPoint expected;
  };
  // A screen of 1280x800 whose free area starts below a panel of 30 pixels.
  const QRect screen(0, 30, 1280, 770);
  const Case cases[] = {
      // Fits: left where it was asked.
      {"fits where wanted", {100, 200}, {400, 300}, screen, {100, 200}},
      // Pushed back from the right and bottom edges: 1280-16-400, 800-16-300.
      {"off the bottom right", {1200, 700}, {400, 300}, screen, {864, 484}},
      // Pushed down from above: the title's 32 pixels below the area's top.
      {"above the top left", {-50, 0}, {400, 300}, screen, {16, 62}},
      // Taller than the area (centred, its top would be above the screen):
      // its top edge, title and first lines stay at the area's top.
      {"taller than the screen", {440, 30 + 385 - 600}, {400, 1200}, screen, {440, 62}},
      {"taller, asked low", {440, 500}, {400, 1200}, screen, {440, 62}},
      // Wider than the area: its left edge stays on it.
      {"wider than the screen", {-700, 200}, {2000, 300}, screen, {16, 200}},
      {"wider and taller", {300, 300}, {2000, 1200}, screen, {16, 62}},
      // An area elsewhere on a second screen.
      {"second screen", {0, 0}, {300, 2000}, QRect(1280, 0, 1024, 768), {1296, 32}},
      // No area known: as asked.
      {"no area", {-5, -7}, {300, 200}, QRect(), {-5, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keepBoxInArea(c.wanted, c.size, c.area), c.expected);
  }
}

// A word wider than the line by itself is cut between its letters into
// pieces each as long as the line allows: every piece fits, and the piece
// with the next letter added would not. Widths are measured by the font
// itself, letter by letter, for several line widths.
TEST(TextFit, AWordWiderThanTheLineIsCutIntoTheLongestPiecesThatFit) {
  vz::dialogs::testing::testApp();
  const QFontMetrics fm(QApplication::font());
  const QString word = QString::fromUtf8("ширинаWiiiМММlllщщщ").repeated(8);
  const int w = fm.horizontalAdvance(QLatin1Char('W'));
  for (int width : {4 * w, 4 * w + 3, 7 * w, 11 * w + 1}) {
    SCOPED_TRACE(width);
    const QStringList pieces = vz::dialogs::wrapTextToWidth(fm, word, width).split(QLatin1Char('\n'));
    ASSERT_GT(pieces.size(), 1);
    EXPECT_EQ(pieces.join(QString()), word);
    qsizetype at = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      const QString& piece = pieces[i];
      at += piece.size();
      EXPECT_LE(fm.horizontalAdvance(piece), width) << i;
      if (i + 1 < pieces.size()) {
        EXPECT_GT(fm.horizontalAdvance(piece + word[at]), width) << i;
      }
    }
  }
}

// In a box's text a word wider than the box (a long path) is broken into
// lines that fit, and the rest of its line keeps its words and blanks; a
// line that fits stays as typed. Widths are measured by the font itself.
TEST(TextFit, ALongWordIsBrokenInItsLineAndTheOtherWordsStay) {
  vz::dialogs::testing::testApp();
  const QFontMetrics fm(QApplication::font());
  const int width = 12 * fm.horizontalAdvance(QLatin1Char('W'));
  const QString path = QString::fromUtf8("/home/технолог/проекты/вал").repeated(6);
  const QString fits = QString::fromUtf8("Файл не записан.");
  ASSERT_LE(fm.horizontalAdvance(fits), width);
  const QString text = fits + QLatin1Char('\n') + QString::fromUtf8("Файл ") + path + QString::fromUtf8(" не открыт");
  const QString shown = vz::dialogs::breakLongWords(fm, text, width);
  const QStringList lines = shown.split(QLatin1Char('\n'));
  ASSERT_GT(lines.size(), 2);
  EXPECT_EQ(lines.front(), fits);
  // Only line breaks were added, each inside the long word.
  EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
  EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Файл /home")));
  EXPECT_TRUE(lines.back().endsWith(QString::fromUtf8(" не открыт")));
  for (qsizetype i = 2; i + 1 < lines.size(); ++i) EXPECT_LE(fm.horizontalAdvance(lines[i]), width) << i;
}

}  // namespace
