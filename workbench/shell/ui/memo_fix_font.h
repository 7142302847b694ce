#pragma once
// A text window with a fixed-pitch font in which notes are shown.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vz::shell::ui {

class Tfrm_MemoFixFont : public QDialog {
 public:
  Tfrm_MemoFixFont();
  QPlainTextEdit* mMessageFixFont = nullptr;
  QPushButton* bbMessageFixFont = nullptr;
  void setVisible(bool visible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_fontChosen = false;
};

/// Copies the source's lines into the window's memo and sets its read-only
/// state; the caller sets the caption and shows the window.
void MemoFixFont_Load(const QPlainTextEdit& source, bool readOnly);

}  // namespace vz::shell::ui
