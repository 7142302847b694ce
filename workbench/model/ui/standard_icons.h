#pragma once
// The style's standard icons, looked up once per style. A look-up searches
// the icon-theme folders and decodes the built-in picture every time; the
// windows ask for the same few icons over and over, so the first answer is
// kept on the style object itself and lives exactly as long as the style.

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyle>
#include <QVariant>

namespace vz::model::ui {

inline QIcon standardIcon(const QStyle* style, QStyle::StandardPixmap which) {
  const QByteArray key = "vz_standard_icon_" + QByteArray::number(static_cast<int>(which));
  const QVariant kept = style->property(key.constData());
  if (kept.isValid()) return kept.value<QIcon>();
  const QIcon icon = style->standardIcon(which);
  const_cast<QStyle*>(style)->setProperty(key.constData(), QVariant::fromValue(icon));
  return icon;
}

/// The application's style with its standard icons kept: the library's own
/// widgets ask the style for them too (every tool bar and menu bar for its
/// extension button, twice for a tool bar), and each such question decodes
/// the same pictures again. Everything else is the wrapped style's.
class StandardIconStyle : public QProxyStyle {
 public:
  /// Wraps `base` (owned from now on), or the application's kind of style.
  explicit StandardIconStyle(QStyle* base = nullptr);
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable QHash<qint64, QIcon> m_icons;
};

/// Makes the application's style keep its standard icons (once, before the
/// first window is made).
void installStandardIconStyle();

}  // namespace vz::model::ui
