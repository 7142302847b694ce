#pragma once
// The system's own message dialogs: the hidden container that holds the
// glyphs and the auto-close timer, and the dialog built for each message
// (kind picture, text, a row of Russian picture buttons sized to the text).
// The routines of the dialog service reach them through QtDialogPresenter.

#include "workbench/os/dialog_service.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace vz::dialogs {

/// One own dialog.
class TLazMessageDialog : public QDialog {
 public:
  TLazMessageDialog();
  QLabel* MsgImage = nullptr;
  QLabel* MsgLabel = nullptr;
  /// Holds MsgLabel when the text is taller than the screen leaves room for.
  QScrollArea* MsgScroll = nullptr;
  std::array<QPushButton*, 12> MsgButtons{};
  int MsgButtonCount = 0;

  void done(int r) override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

/// The hidden holder of the dialogs' glyphs and timer; never shown.
class Tfrm_Dialogs_Container : public QWidget {
 public:
  Tfrm_Dialogs_Container();
  ~Tfrm_Dialogs_Container() override;

  QTimer* PopUpTimer = nullptr;
  bool img_BitBtns_IsColor = false;
  /// Caller-supplied glyphs for the Yes, No and Cancel buttons.
  std::vector<QPixmap> img_BitBtns_EXTERNAL;

  void PopUpTimerTimer();
  void PopUpTimerStopTimer();
  void DialogForm_Freeze_PopUpMode();
  void Set_CURRENT_img_BitBtns_COLOR(bool color);
  int img_BitBtns_GetWidthForPPI() const;
  /// The glyph of a button from the current list (or the external list).
  QPixmap glyphFor(const vz::os::DialogButtonInfo& button) const;
};

/// Creates the container when it does not exist yet (a QApplication must exist).
Tfrm_Dialogs_Container* Create_Dialogs_Container();
/// Frees the container and the last dialog.
void Free_Dialogs_Container();

/// Builds and shows one own dialog; without the container the platform's
/// box is shown with the caption "NoSysAlert: " + caption.
int Show_LazMessageDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                          vz::os::TMsgDlgButtons buttons, int seconds);
/// Closes the dialog on screen at once with its current modal result.
void Close_PopUpDialog_Now();

/// The widest line of the text followed by "WW", and the line count of the
/// dialog's layout (one more than the lines; two breaks in a row count as one).
std::string GetLongestLine_of_MSG(const QFontMetrics& metrics, std::string_view text, int& lines);
/// A text of 0 to 40 bytes padded with blanks to 40, 41 to 60 to 60, 61 to
/// 100 to 100; a longer one unchanged.
std::string GetNormalized_StringPad_via_40_60_100_length(std::string_view text);

}  // namespace vz::dialogs
