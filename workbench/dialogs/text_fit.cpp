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

/// The length of the longest run of whole letters at the front of `word`
/// that fits `maxWidth`; at least one letter.
qsizetype fittingPrefix(const QFontMetrics& metrics, const QString& word, int maxWidth) {
  std::vector<qsizetype> ends;
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
  for (qsizetype at = letters.toNextBoundary(); at > 0; at = letters.toNextBoundary()) ends.push_back(at);
  if (ends.empty()) return word.size();
  // The widths of the prefixes grow with their length: the last that fits.
  std::size_t lo = 0, hi = ends.size();
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (metrics.horizontalAdvance(word.left(ends[mid - 1])) <= maxWidth) lo = mid;
    else hi = mid;
  }
  return ends[std::max<std::size_t>(lo, 1) - 1];
}

void wrapLine(const QFontMetrics& metrics, const QString& line, int maxWidth, QStringList& out) {
  if (metrics.horizontalAdvance(line) <= maxWidth) {
    out << line;
    return;
  }
  const QStringList words = line.split(QLatin1Char(' '));
  QString current;
  bool first = true;
  for (QString word : words) {
    // The blanks a line begins with are kept (empty words before the first).
    const QString candidate = first ? word : current + QLatin1Char(' ') + word;
    first = false;
    if (metrics.horizontalAdvance(candidate) <= maxWidth) {
      current = candidate;
      continue;
    }
    if (!current.trimmed().isEmpty()) out << current;
    while (metrics.horizontalAdvance(word) > maxWidth) {
      const qsizetype cut = fittingPrefix(metrics, word, maxWidth);
      out << word.left(cut);
      word = word.mid(cut);
    }
    current = word;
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
