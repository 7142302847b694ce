// Every dialog kind grabbed to a picture: the picture is not empty and its
// Russian text is drawn with a font that has Cyrillic glyphs (not boxes).

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/os/dialog_service.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace vz::dialogs;
using namespace vz::os;

namespace {

// The pictures go beside the binaries' folder: a VZ_BIN_DIR of /b/bin gives /b/artefacts. An
// existing folder is left alone, so calling this for each picture is harmless.
std::filesystem::path artefactDir() {
  auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return dir;
}

/// Distinct colours in the picture: a drawn text has many, an empty or a
/// box-only picture few.
int colourCount(const QImage& img) {
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
  return static_cast<int>(colours.size());
}

}  // namespace

// Shows one dialog per table row and grabs it from inside its own event loop. The application
// object comes first, because the widgets and the hook below both need it.
TEST(DialogScreenshots, EachKindIsDrawnWithCyrillicGlyphs) {
  vz::dialogs::testing::testApp();
  Create_Dialogs_Container();
  installQtDialogPresenter();
  dialogsState().DIALOGS_IconsSize = dialogsState().CURRENT_IconsSize;
  struct Kind {
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    const char* file;
  };
  const Kind kinds[] = {
      {TMsgDlgType::mtWarning, 0, "dialog_warning.png"},
      {TMsgDlgType::mtError, mbClose, "dialog_error.png"},
      {TMsgDlgType::mtInformation, 0, "dialog_information.png"},
      {TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, "dialog_confirmation.png"},
      {TMsgDlgType::mtCustom, mbOK | mbHelp, "dialog_custom.png"},
  };
  for (const Kind& k : kinds) {
    QImage shot;
    bool cyrillic = false;
    // Installed before the dialog is asked for, because that call returns only once the dialog is
    // closed. The action fills the two locals by reference while the call is still running.
    vz::dialogs::testing::whenDialogShown([&](TLazMessageDialog& dlg) {
      const QFont font = dlg.MsgLabel->font();
      const QRawFont raw = QRawFont::fromFont(font);
      // The raw font answers for its own glyphs only, without the substitutes a label's text may
      // borrow from other fonts; one capital and one small letter are tried.
      cyrillic = raw.isValid() && raw.supportsCharacter(QChar(u'Ж')) && raw.supportsCharacter(QChar(u'я'));
      shot = dlg.grab().toImage();
      // Escape ends the dialog's loop and lets the call below return, so the picture has to be
      // taken before it.
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    MessageDlg_and_LOG("Проверка отображения кириллицы: Ёжик в тумане.\nВторая строка сообщения.", k.kind, k.buttons,
                       0);
    // The image stays null when the action never ran, so the size and colour checks are not
    // reached then.
    ASSERT_FALSE(shot.isNull()) << k.file;
    EXPECT_GT(shot.width(), 200) << k.file;
    EXPECT_GT(shot.height(), 60) << k.file;
    EXPECT_TRUE(cyrillic) << k.file << ": no font with Cyrillic glyphs";
    EXPECT_GT(colourCount(shot), 20) << k.file;
    EXPECT_TRUE(shot.save(QString::fromStdString((artefactDir() / k.file).string())));
  }
  // The presenter is withdrawn before the container its own dialogs go through is freed.
  uninstallQtDialogPresenter();
  Free_Dialogs_Container();
}
