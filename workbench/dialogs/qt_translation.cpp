#include "workbench/dialogs/qt_translation.h"

#include "workbench/os/log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace vz::dialogs {

std::string installQtRussianTranslation() {
  // One translator per application object: it goes with the application.
  static QPointer<QTranslator> installed;
  static std::string loaded;
  if (installed || !QCoreApplication::instance()) return installed ? loaded : std::string();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The translator lives as long as the application object, which keeps
  // only a pointer to it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        folder)) {
    delete translator;
    vz::os::logLine("Перевод стандартных окон Qt на русский язык не найден в папке " + folder.toStdString() +
                    " (пакет qt6-translations-l10n): они будут на английском");
    return {};
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  loaded = translator->filePath().toStdString();
  return loaded;
}

}  // namespace vz::dialogs
