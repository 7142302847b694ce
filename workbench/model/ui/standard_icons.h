#pragma once
// The style's standard icons, looked up once per style. A look-up searches
// the icon-theme folders and decodes the built-in picture every time; the
// windows ask for the same few icons over and over, so the first answer is
// kept on the style object itself and lives exactly as long as the style.

#include <QByteArray>
#include <QIcon>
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

}  // namespace vz::model::ui
