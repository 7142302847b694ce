// The widget library's own dialogs in the program's language: a file dialog
// of the library (not the desktop's native one) reads in Russian once the
// translation is installed.

#include "workbench/dialogs/qt_translation.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::dialogs {
namespace {

// Finds a label by its object name inside the dialog. A missing label gives a marker text, so the
// comparison fails with a readable message and no null pointer is used.
QString labelText(const QFileDialog& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromUtf8(name));
  return label ? label->text() : QStringLiteral("<нет>");
}

TEST(QtTranslation, TheLibrarysFileDialogsReadInRussian) {
  testing::testApp();
  const std::string file = installQtRussianTranslation();
  EXPECT_EQ(std::filesystem::path(file).filename(), "qtbase_ru.qm") << file;
  // A second call must hand back the same path.
  EXPECT_EQ(installQtRussianTranslation(), file) << "once per application";
  // The expected captions are those Debian's translation file holds.
  struct Case {
    QFileDialog::AcceptMode mode;
    const char* picture;
    QString accept;
  };
  for (const Case& k : {Case{QFileDialog::AcceptOpen, "file_dialog_open_ru.png", QStringLiteral("&Открыть")},
                        Case{QFileDialog::AcceptSave, "file_dialog_save_ru.png", QStringLiteral("&Сохранить")}}) {
    QFileDialog dialog(nullptr, QStringLiteral("Открыть проект"),
                       QString::fromStdString(std::filesystem::temp_directory_path().string()),
                       QStringLiteral("Проекты VORTENA (*.VORz)"));
    // A native dialog has no Qt child widgets to look up, so the library's own one is asked for
    // before the dialog is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The mode decides the caption of the accept button, so each case expects its own; the & in it
    // marks the shortcut letter and belongs to the text.
    dialog.setAcceptMode(k.mode);
    dialog.resize(760, 460);
    dialog.show();
    // Handles the pending show and layout events, so that the labels and the picture are those of
    // a finished window.
    QApplication::processEvents();
    EXPECT_EQ(labelText(dialog, "lookInLabel"), QStringLiteral("Перейти к:"));
    EXPECT_EQ(labelText(dialog, "fileNameLabel"), QStringLiteral("&Имя файла:"));
    const auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The box is dereferenced below, so the test ends here without it.
    ASSERT_NE(box, nullptr);
    QStringList captions;
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    EXPECT_TRUE(captions.contains(k.accept)) << captions.join('|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Отмена"))) << captions.join('|').toStdString();
    const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString((dir / k.picture).string())));
  }
}

}  // namespace
}  // namespace vz::dialogs
