#pragma once
// The request to the support: a reply address, free text and, when ticked,
// the open project as an attachment. The request is written beside the
// project and sent by a worker thread; its outcome is shown from the GUI
// thread while the worker waits.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vz::shell::ui {

class Tfrm_SendEmail : public QDialog {
 public:
  Tfrm_SendEmail(QWidget* parent = nullptr);
  /// Whether a worker was started by the last send.
  bool BbSendEmailClick();

  QLineEdit* EEmailAddress = nullptr;
  QPlainTextEdit* MEmailNotes = nullptr;
  QCheckBox* CBAttachVORxFile = nullptr;
  QLabel* LbVORxFileName = nullptr;
  QPushButton* BbSendEmail = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

/// The worker's status messages shown in the GUI thread (the worker waits
/// until the box is closed); installed once by the dialog mode.
void installSupportStatusBox();

}  // namespace vz::shell::ui
