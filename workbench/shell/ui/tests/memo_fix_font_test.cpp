// The notes window shows its text in the fixed-pitch font, chosen when it is
// first shown, and gives back what it was given.

#include "workbench/shell/ui/memo_fix_font.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace vz::shell::ui {
namespace {

TEST(MemoFixFont, ShownInAFixedPitchFontWithItsTextAsLoaded) {
  vz::dialogs::testing::testApp();
  auto& st = shellUiState();
  delete st.frm_MemoFixFont;
  st.frm_MemoFixFont = new Tfrm_MemoFixFont();
  QPlainTextEdit source;
  const QString text = QStringLiteral("Заметки:\n  D5 10  -0.021\n\tконец");
  source.setPlainText(text);
  MemoFixFont_Load(source, true);
  st.frm_MemoFixFont->show();
  QCoreApplication::processEvents();
  // The face is the system's fixed-pitch one (the wanted face is not
  // installed here), not the proportional face of the other windows.
  const QString fixedFace = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  EXPECT_EQ(QFontInfo(st.frm_MemoFixFont->mMessageFixFont->font()).family(), fixedFace);
  EXPECT_NE(QFontInfo(QApplication::font()).family(), fixedFace);
  EXPECT_EQ(st.frm_MemoFixFont->mMessageFixFont->toPlainText(), text);
  EXPECT_TRUE(st.frm_MemoFixFont->mMessageFixFont->isReadOnly());
  EXPECT_GE(st.frm_MemoFixFont->width(), 589);
  EXPECT_GE(st.frm_MemoFixFont->height(), 449);
  // Shown again, it keeps its font.
  const QFont chosen = st.frm_MemoFixFont->mMessageFixFont->font();
  st.frm_MemoFixFont->hide();
  st.frm_MemoFixFont->show();
  EXPECT_EQ(st.frm_MemoFixFont->mMessageFixFont->font(), chosen);
  delete st.frm_MemoFixFont;
  st.frm_MemoFixFont = nullptr;
}

}  // namespace
}  // namespace vz::shell::ui
