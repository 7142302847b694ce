#include "workbench/model/ui/standard_icons.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace vz::model::ui {

StandardIconStyle::StandardIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon StandardIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  // Of a question the answer depends only on the icon asked for and on the
  // direction of the text: the option's (a tool bar's extension button
  // passes its own), else the application's, which a window may change.
  const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
  const qint64 key = (static_cast<qint64>(direction) << 32) | static_cast<quint32>(which);
  auto it = m_icons.constFind(key);
  if (it != m_icons.cend()) return *it;
  const QIcon icon = QProxyStyle::standardIcon(which, option, widget);
  m_icons.insert(key, icon);
  return icon;
}

void installStandardIconStyle() {
  if (dynamic_cast<StandardIconStyle*>(QApplication::style())) return;
  // The same kind of style the application would have had (a "-style"
  // option or the platform's choice), now keeping its icons.
  QApplication::setStyle(new StandardIconStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace vz::model::ui
