#include "workbench/dialogs/text_fit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vz::dialogs {

namespace {

/// The pieces of a word wider than `maxWidth`, each the longest run of
/// whole letters that fits (at least one letter), the last one left over in
/// `rest`. The letters' boundaries are found once and the run is grown by
/// each letter's width, then measured whole: a word of a hundred thousand
/// letters takes one pass, not one search of the whole rest per line.
void breakWord(const QFontMetrics& metrics, const QString& word, int maxWidth, QStringList& out, QString& rest) {
  std::vector<qsizetype> ends;
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
  for (qsizetype at = letters.toNextBoundary(); at > 0; at = letters.toNextBoundary()) ends.push_back(at);
  if (ends.empty() || ends.back() != word.size()) ends.push_back(word.size());
  qsizetype start = 0;
  std::size_t i = 0;
  while (i < ends.size()) {
    // Grow by letters while their widths sum to no more than the line.
    std::size_t j = i;
    int sum = 0;
    qsizetype from = start;
    while (j < ends.size()) {
      const int w = metrics.horizontalAdvance(word.mid(from, ends[j] - from));
      if (j > i && sum + w > maxWidth) break;
      sum += w;
      from = ends[j];
      ++j;
    }
    // The run measured whole (kerning) gives back what does not fit.
    while (j > i + 1 && metrics.horizontalAdvance(word.mid(start, ends[j - 1] - start)) > maxWidth) --j;
    if (j == ends.size() && metrics.horizontalAdvance(word.mid(start)) <= maxWidth) {
      rest = word.mid(start);
      return;
    }
    out << word.mid(start, ends[j - 1] - start);
    start = ends[j - 1];
    i = j;
  }
  rest.clear();
}

void wrapLine(const QFontMetrics& metrics, const QString& line, int maxWidth, QStringList& out) {
  if (metrics.horizontalAdvance(line) <= maxWidth) {
    out << line;
    return;
  }
  const QStringList words = line.split(QLatin1Char(' '));
  const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
  // Widths are summed word by word and a line measured whole only near its
  // limit: measuring every longer candidate made a long line quadratic.
  constexpr int kSure = 8;
  QString current;
  int currentWidth = 0;
  bool first = true;
  for (QString word : words) {
    // The blanks a line begins with are kept (empty words before the first).
    const int wordWidth = metrics.horizontalAdvance(word);
    const int estimate = first ? wordWidth : currentWidth + blank + wordWidth;
    const QString candidate = first ? word : current + QLatin1Char(' ') + word;
    first = false;
    const bool fits = estimate <= maxWidth - kSure ||
                      (estimate <= maxWidth + kSure && metrics.horizontalAdvance(candidate) <= maxWidth);
    if (fits) {
      current = candidate;
      currentWidth = estimate;
      continue;
    }
    if (!current.trimmed().isEmpty()) out << current;
    if (wordWidth > maxWidth) breakWord(metrics, word, maxWidth, out, word);
    current = word;
    currentWidth = metrics.horizontalAdvance(word);
  }
  if (!current.isEmpty() || out.isEmpty()) out << current;
}

}  // namespace

QString wrapTextToWidth(const QFontMetrics& metrics, const QString& text, int maxWidth) {
  // A line narrower than a few letters could not be read.
  maxWidth = std::max(maxWidth, 4 * metrics.horizontalAdvance(QLatin1Char('W')));
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) wrapLine(metrics, line, maxWidth, out);
  return out.join(QLatin1Char('\n'));
}

QString breakLongWords(const QFontMetrics& metrics, const QString& text, int maxWidth) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (metrics.horizontalAdvance(line) <= maxWidth) continue;
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& word : words)
      if (metrics.horizontalAdvance(word) > maxWidth) word = wrapTextToWidth(metrics, word, maxWidth);
    line = words.join(QLatin1Char(' '));
  }
  return lines.join(QLatin1Char('\n'));
}

QRect boxScreenArea(const QWidget* box) {
  QScreen* screen = nullptr;
  if (QWidget* active = QApplication::activeWindow(); active && active != box && active->isVisible())
    screen = active->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QPoint keepBoxInArea(const QPoint& wanted, const QSize& size, const QRect& area) {
  if (area.isEmpty()) return wanted;
  const int left = area.left() + BOX_SCREEN_MARGIN;
  const int top = area.top() + BOX_TITLE_RESERVE;
  const int right = area.right() + 1 - BOX_SCREEN_MARGIN - size.width();
  const int bottom = area.bottom() + 1 - BOX_SCREEN_MARGIN - size.height();
  // A box wider or taller than the area keeps its left or top edge on it.
  return {std::max(left, std::min(wanted.x(), right)), std::max(top, std::min(wanted.y(), bottom))};
}

}  // namespace vz::dialogs
