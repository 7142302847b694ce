/*
 * Builds, shows and closes the message dialogs. Each message gets a new dialog, which replaces the
 * previous one, is laid out by hand from font metrics and is then run modally or left open beside
 * the program. One timer in the container serves whichever dialog is current; timed closing and
 * the clicks of timed dialogs meet in its handler, which records the answer in the shared OS
 * state. The container must exist before the first message, or the platform's box is used instead.
 */
#include "workbench/dialogs/message_dialogs.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/glyphs.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/platform_boxes.h"
#include "workbench/dialogs/text_fit.h"
#include "workbench/os/os_state.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vz::dialogs {

using vz::os::DialogButtonInfo;
using vz::os::TMsgDlgButtons;
using vz::os::TMsgDlgType;

namespace {

constexpr int kPictureTop = 16;
constexpr int kPictureLeft = 10;
constexpr int kPictureSize = 48;
constexpr int kButtonSpacing = 5;
constexpr int kButtonMinWidth = 75;
constexpr int kTimerIntervalMs = 1000;

// The size is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

/// The shown text: a carriage return (the message box's "#") breaks the line
/// as a line feed does.
std::string withLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // A CR LF pair gives one line feed, not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

/// Centred on the main window (else on the screen), and kept on the screen.
void centreDialog(QDialog& dlg, const QRect& area) {
  // Another dialog is not taken as the anchor. With neither an anchor nor a known screen area the
  // dialog keeps its own position.
  QWidget* anchor = QApplication::activeWindow();
  QPoint at = dlg.pos();
  if (anchor && anchor != &dlg && anchor->isVisible() && !qobject_cast<QDialog*>(anchor))
    at = anchor->frameGeometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2);
  else if (!area.isEmpty()) at = area.center() - QPoint(dlg.width() / 2, dlg.height() / 2);
  dlg.move(keepBoxInArea(at, dlg.size(), area));
}

void freePreviousDialog() {
  auto& st = dialogsState();
  TLazMessageDialog* old = st.CURRENT_LazMessageDialog;
  if (!old) return;
  // An active timer means the old dialog may still be counting down; done() ends it with the
  // result it has. This must come before the pointer is cleared, because done() stops the timer
  // only for the current dialog.
  if (st.frm_Dialogs_Container && st.frm_Dialogs_Container->PopUpTimer->isActive()) old->done(old->result());
  st.CURRENT_LazMessageDialog = nullptr;
  old->hide();
  // Deletion waits for the event loop, since code of the old dialog, such as its exec(), may still
  // be on the call stack.
  old->deleteLater();
}

/// Step 7 of the build: the buttons of the set with their captions, glyphs
/// and results; a click ends the count-down through the timer's handler.
void addButtons(TLazMessageDialog& dlg, TMsgDlgButtons buttons, int seconds) {
  auto& st = dialogsState();
  const std::vector<DialogButtonInfo> row = vz::os::dialogButtonRow(buttons);
  const bool understoodOnly = buttons == 0;
  bool defaultSet = false;
  for (const DialogButtonInfo& info : row) {
    // The dialog has 12 prepared buttons; entries of the row beyond them are dropped.
    if (dlg.MsgButtonCount >= static_cast<int>(dlg.MsgButtons.size())) break;
    QPushButton* b = dlg.MsgButtons[dlg.MsgButtonCount++];
    const std::string caption = understoodOnly ? std::string(info.caption) + " " : vz::os::dialogButtonCaption(info);
    b->setText(qs(caption));
    b->setObjectName(QStringLiteral("MsgButton%1").arg(info.modalResult));
    b->setProperty("modalResult", info.modalResult);
    b->setIcon(st.frm_Dialogs_Container->glyphFor(info));
    b->setIconSize(QSize(st.frm_Dialogs_Container->img_BitBtns_GetWidthForPPI(),
                         st.frm_Dialogs_Container->img_BitBtns_GetWidthForPPI()));
    // OK and Yes answer Enter, and so does the Close of an error box that has
    // no other button; the custom button is neither default nor cancel.
    const bool loneClose = info.button == vz::os::mbClose && row.size() == 1;
    // Only the first match becomes the default, so a row with both OK and Yes has one button for
    // Enter.
    if (!understoodOnly && !defaultSet && (info.button == vz::os::mbOK || info.button == vz::os::mbYes || loneClose)) {
      b->setDefault(true);
      defaultSet = true;
    }
    const int result = info.modalResult;
    // A timed dialog's caller reads LAST_DialogResult, which a plain done() does not set; the
    // timer's handler copies the result there before closing. An untimed dialog can close
    // directly, as exec() returns its result.
    const bool viaTimer = understoodOnly || seconds != 0;
    QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, result, viaTimer] {
      dlg.setResult(result);
      // The container is looked up at the time of the click, so a dialog that outlives it still
      // closes through done().
      if (viaTimer && dialogsState().frm_Dialogs_Container) dialogsState().frm_Dialogs_Container->PopUpTimerStopTimer();
      else dlg.done(result);
    });
  }
}

}  // namespace

// ---- the dialog ------------------------------------------------------------

TLazMessageDialog::TLazMessageDialog() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("LazMessageDialog"));
  // The dialog must survive its closing: CURRENT_LazMessageDialog still points to it and its
  // result may be read later. It is freed with the next message or with the container.
  setAttribute(Qt::WA_DeleteOnClose, false);
  MsgImage = new QLabel(this);
  MsgImage->setObjectName(QStringLiteral("MsgImage"));
  MsgImage->setGeometry(kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
  MsgLabel = new QLabel(QStringLiteral("DialogMsgLabel"), this);
  MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
  MsgLabel->setTextFormat(Qt::PlainText);
  MsgLabel->move(0, kPictureTop);
  const QFontMetrics fm(font());
  const int glyphW = dialogsState().frm_Dialogs_Container
                         ? dialogsState().frm_Dialogs_Container->img_BitBtns_GetWidthForPPI()
                         : GLYPH_SIZE;
  const int h = std::max(glyphW, fm.height()) + 6;
  for (auto& b : MsgButtons) {
    b = new QPushButton(this);
    b->hide();
    // Qt makes buttons inside a dialog auto-default, which would let Enter press one that
    // addButtons did not choose.
    b->setAutoDefault(false);
    b->setFixedHeight(h);
    b->setMinimumWidth(kButtonMinWidth);
  }
  // Presses on the picture and the text go through eventFilter, so they freeze the count-down just
  // like a press on the bare dialog.
  MsgImage->installEventFilter(this);
  MsgLabel->installEventFilter(this);
}

void TLazMessageDialog::done(int r) {
  // The timer is shared, so a dialog that is no longer current must not stop the count-down of its
  // successor.
  auto& st = dialogsState();
  // A dialog that has closed counts down no more.
  if (st.frm_Dialogs_Container && st.CURRENT_LazMessageDialog == this) st.frm_Dialogs_Container->PopUpTimer->stop();
  QDialog::done(r);
}

void TLazMessageDialog::reject() {
  // Escape (and the window's close box) answer Cancel.
  vz::os::osState().LAST_DialogResult = vz::os::mrCancel;
  done(vz::os::mrCancel);
}

bool TLazMessageDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && dialogsState().frm_Dialogs_Container)
    dialogsState().frm_Dialogs_Container->DialogForm_Freeze_PopUpMode();
  return QDialog::eventFilter(watched, event);
}

void TLazMessageDialog::mousePressEvent(QMouseEvent* event) {
  if (dialogsState().frm_Dialogs_Container) dialogsState().frm_Dialogs_Container->DialogForm_Freeze_PopUpMode();
  QDialog::mousePressEvent(event);
}

// ---- the container -----------------------------------------------------------

Tfrm_Dialogs_Container::Tfrm_Dialogs_Container() {
  setObjectName(QStringLiteral("frm_Dialogs_Container"));
  PopUpTimer = new QTimer(this);
  PopUpTimer->setInterval(kTimerIntervalMs);
  QObject::connect(PopUpTimer, &QTimer::timeout, this, [this] { PopUpTimerTimer(); });
  // FormCreate: black-and-white glyphs, no caption override, no count-down.
  Set_CURRENT_img_BitBtns_COLOR(false);
  vz::os::osState().DIALOGS_CaptionOverride.clear();
  dialogsState().PopUp_RemainingMs = 0;
  dialogsState().PopUp_Frozen = false;
}

Tfrm_Dialogs_Container::~Tfrm_Dialogs_Container() {
  // The shared pointer is cleared only if it still names this object, so deleting another
  // container leaves the registered one in place.
  if (dialogsState().frm_Dialogs_Container == this) dialogsState().frm_Dialogs_Container = nullptr;
}

void Tfrm_Dialogs_Container::PopUpTimerTimer() {
  auto& st = dialogsState();
  // The timer keeps ticking while frozen, but nothing is counted and the dialog stays open.
  if (st.PopUp_Frozen) return;
  TLazMessageDialog* dlg = st.CURRENT_LazMessageDialog;
  if (st.PopUp_RemainingMs <= 0) {
    PopUpTimer->stop();
    if (dlg) {
      vz::os::osState().LAST_DialogResult = dlg->result();
      // done() only asks exec() to end; exec() returns after this handler has finished, so the
      // default filled in below is in place when the caller reads LAST_DialogResult.
      if (dlg->isVisible()) dlg->done(dlg->result());
      if (vz::os::osState().LAST_DialogResult == vz::os::mrNone)
        vz::os::osState().LAST_DialogResult = vz::os::osState().DEFAULT_DialogResult;
    }
    return;
  }
  // The check for zero comes before the subtraction: with 3 seconds the ticks show (2), (1) and
  // (0), and the fourth closes the dialog.
  st.PopUp_RemainingMs -= PopUpTimer->interval();
  if (dlg) dlg->setWindowTitle(qs(st.PopUp_SavedCaption) + QStringLiteral("   (%1)").arg(st.PopUp_RemainingMs / 1000));
}

void Tfrm_Dialogs_Container::PopUpTimerStopTimer() { Close_PopUpDialog_Now(); }

void Tfrm_Dialogs_Container::DialogForm_Freeze_PopUpMode() {
  auto& st = dialogsState();
  // The freeze lasts until a button click closes the dialog through the timer's handler or the
  // next timed dialog clears it.
  st.PopUp_Frozen = true;
  if (st.CURRENT_LazMessageDialog) st.CURRENT_LazMessageDialog->setWindowTitle(qs(st.PopUp_SavedCaption));
}

void Tfrm_Dialogs_Container::Set_CURRENT_img_BitBtns_COLOR(bool color) { img_BitBtns_IsColor = color; }

int Tfrm_Dialogs_Container::img_BitBtns_GetWidthForPPI() const { return dialogsState().CURRENT_IconsSize; }

QPixmap Tfrm_Dialogs_Container::glyphFor(const DialogButtonInfo& button) const {
  // Buttons other than Yes, No and Cancel keep -1 and so never take a caller's glyph. An index
  // outside the external list falls back to the drawn glyph too.
  int external = -1;
  if (button.button == vz::os::mbYes) external = vz::os::osState().YesNoCancel_ImageIndexes[0];
  else if (button.button == vz::os::mbNo) external = vz::os::osState().YesNoCancel_ImageIndexes[1];
  else if (button.button == vz::os::mbCancel) external = vz::os::osState().YesNoCancel_ImageIndexes[2];
  if (!img_BitBtns_EXTERNAL.empty() && external >= 0 && external < static_cast<int>(img_BitBtns_EXTERNAL.size()))
    return img_BitBtns_EXTERNAL[external];
  return buttonGlyph(button.glyph, img_BitBtns_IsColor, img_BitBtns_GetWidthForPPI());
}

Tfrm_Dialogs_Container* Create_Dialogs_Container() {
  auto& st = dialogsState();
  if (!st.frm_Dialogs_Container) st.frm_Dialogs_Container = new Tfrm_Dialogs_Container();
  return st.frm_Dialogs_Container;
}

void Free_Dialogs_Container() {
  auto& st = dialogsState();
  // The dialog has no parent widget, so deleting the container would not free it.
  delete st.CURRENT_LazMessageDialog;
  st.CURRENT_LazMessageDialog = nullptr;
  delete st.frm_Dialogs_Container;
  st.frm_Dialogs_Container = nullptr;
}

void Close_PopUpDialog_Now() {
  auto& st = dialogsState();
  // A zero count sends the handler, called directly below, straight into its closing branch. The
  // freeze must be lifted as well, or the handler would return at once and a click in a frozen
  // dialog would not close it.
  st.PopUp_RemainingMs = 0;
  st.PopUp_Frozen = false;
  if (st.frm_Dialogs_Container) st.frm_Dialogs_Container->PopUpTimerTimer();
}

// ---- text measures -----------------------------------------------------------

std::string GetLongestLine_of_MSG(const QFontMetrics& metrics, std::string_view text, int& lines) {
  lines = 1;
  std::string widest;
  // Starting below zero lets an empty line win over nothing; among lines of equal width the first
  // is kept.
  int widestWidth = -1;
  auto measure = [&](std::string_view line) {
    const int w = metrics.horizontalAdvance(qs(line));
    if (w > widestWidth) {
      widestWidth = w;
      widest = std::string(line);
    }
  };
  std::string_view rest = text;
  for (auto lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
    ++lines;
    measure(rest.substr(0, lf));
    std::size_t skip = lf + 1;
    if (skip < rest.size() && rest[skip] == '\n') ++skip;  // two breaks count as one
    rest.remove_prefix(skip);
  }
  // The last round takes the text after the last break as its line.
  ++lines;
  measure(rest);
  return widest + "WW";
}

std::string GetNormalized_StringPad_via_40_60_100_length(std::string_view text) {
  // Lengths are in bytes, and a Cyrillic letter takes two in UTF-8: 25 such letters are 50 bytes
  // and get 10 blanks. The target is never below the text's length, so nothing is cut.
  std::size_t target = text.size();
  if (text.size() <= 40) target = 40;
  else if (text.size() <= 60) target = 60;
  else if (text.size() <= 100) target = 100;
  std::string out(text);
  out.resize(target, ' ');
  return out;
}

// ---- build and show -------------------------------------------------------------

int Show_LazMessageDialog(std::string_view caption, std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int seconds) {
  if (!dialogsState().frm_Dialogs_Container)
    return showPlatformDialog("NoSysAlert: " + std::string(caption), text, kind, buttons);

  // The old dialog goes first, because closing it works on the shared timer and pointer that the
  // new one takes over.
  freePreviousDialog();
  auto* dlg = new TLazMessageDialog();
  dialogsState().CURRENT_LazMessageDialog = dlg;
  QTimer* timer = dialogsState().frm_Dialogs_Container->PopUpTimer;
  timer->stop();
  // The sign of seconds only selects modal or non-modal showing at the end; the count-down uses
  // its absolute value.
  dialogsState().PopUp_RemainingMs = std::abs(seconds) * 1000;
  timer->setInterval(kTimerIntervalMs);

  const std::string shown = withLineFeeds(text);
  dlg->MsgLabel->setText(qs(shown));
  std::string windowCaption = vz::os::dialogKindCaption(kind, QCoreApplication::applicationName().toStdString());
  if (kind == TMsgDlgType::mtCustom) {
    dlg->MsgImage->hide();
    dlg->MsgImage->setFixedWidth(8);
  } else {
    QImage pic = dialogKindPicture(kind);
    // The kind picture follows the button glyphs: a black-and-white list gives a grey picture.
    if (!dialogsState().frm_Dialogs_Container->img_BitBtns_IsColor) pic = greyScaled(pic);
    dlg->MsgImage->setPixmap(QPixmap::fromImage(pic));
  }
  if (!caption.empty()) windowCaption = std::string(caption);
  dlg->setWindowTitle(qs(windowCaption));
  const QRect pic = dlg->MsgImage->geometry();
  // The text starts at 10 + 48 + 8 = 66, or at 10 + 8 + 8 = 26 for the custom kind, which has no
  // picture.
  const int labelLeft = pic.left() + (kind == TMsgDlgType::mtCustom ? 8 : pic.width()) + 8;

  addButtons(*dlg, buttons, seconds);

  const QFontMetrics fm(dlg->font());
  int x = pic.left();
  for (int i = 0; i < dlg->MsgButtonCount; ++i) {
    QPushButton* b = dlg->MsgButtons[i];
    // With the default sizes (20 and 30) a caption of 40 pixels gives 40 + 20 + 60 + 10 = 130.
    const int w = std::max(kButtonMinWidth, fm.horizontalAdvance(b->text()) + b->iconSize().width() +
                                                2 * dialogsState().DIALOGS_IconsSize + 10);
    b->setGeometry(x, pic.top() + kPictureSize, w, b->height());
    b->show();
    x += w + kButtonSpacing;
  }

  // The box stays on the screen: a line wider than the screen's free area
  // is broken (a long word too), and a text taller than it scrolls.
  const QRect area = boxScreenArea(dlg);
  // Without a known screen the limits are a quarter of INT_MAX, large enough to act as none while
  // the sums below do not overflow.
  const int maxWidth = area.isEmpty() ? INT_MAX / 4 : std::max(320, area.width() - 2 * BOX_SCREEN_MARGIN);
  const int maxHeight =
      area.isEmpty() ? INT_MAX / 4 : std::max(200, area.height() - 2 * BOX_SCREEN_MARGIN - BOX_TITLE_RESERVE);
  const int scrollBarWidth = dlg->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  // Room for the scroll bar is kept in every case, because whether the text scrolls is known only
  // after it has been wrapped.
  const int maxLabelWidth = maxWidth - labelLeft - 10 - scrollBarWidth;

  int lines = 1;
  const std::string longest = GetLongestLine_of_MSG(fm, shown, lines);
  const QString padded = qs(GetNormalized_StringPad_via_40_60_100_length(longest));
  // The padded line sets the label's width, so even a very short message gets a box of reasonable
  // width.
  int labelWidth = fm.horizontalAdvance(padded);
  QString labelText = qs(shown);
  if (labelWidth > maxLabelWidth) {
    // Wrapping two letters narrower than the label keeps the same slack that "WW" gives an
    // unwrapped text.
    labelText = wrapTextToWidth(fm, labelText, maxLabelWidth - fm.horizontalAdvance(QStringLiteral("WW")));
    labelWidth = maxLabelWidth;
    dlg->MsgLabel->setText(labelText);
  }
  const int lineHeight = fm.height();
  // Every line of the label counts (an empty one too), so that none is cut.
  const int textLines = std::max(lines - 1, static_cast<int>(labelText.count(QLatin1Char('\n'))) + 1);
  const int textHeight = textLines * lineHeight;
  const int buttonHeight = dlg->MsgButtonCount > 0 ? dlg->MsgButtons[0]->height() + 10 : 10;
  // What the box takes besides its text: the picture's top, the gap above
  // the buttons, the buttons and the bottom edge.
  const int chrome = pic.top() + kPictureSize - 2 * lineHeight + buttonHeight + dialogsState().DIALOGS_IconsSize / 2;
  int shownTextHeight = textHeight;
  // Texts of up to two lines do not move the buttons, so at least two line heights are counted
  // here. A scrolled text keeps three lines visible even if the box then exceeds the limit.
  if (chrome + std::max(textHeight, 2 * lineHeight) > maxHeight) {
    shownTextHeight = std::max(3 * lineHeight, maxHeight - chrome);
    auto* scroll = new QScrollArea(dlg);
    scroll->setObjectName(QStringLiteral("MsgScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    // The scroll area does not resize its content, so the label needs its full height here.
    // setWidget then makes the scroll area its owner.
    dlg->MsgLabel->resize(labelWidth, textHeight);
    scroll->setWidget(dlg->MsgLabel);
    scroll->setGeometry(labelLeft, pic.top(), labelWidth + scrollBarWidth, shownTextHeight);
    scroll->show();
    dlg->MsgScroll = scroll;
  } else {
    dlg->MsgLabel->setGeometry(labelLeft, pic.top(), labelWidth, std::max(kPictureSize, textHeight));
  }
  const int shownLines = shownTextHeight / lineHeight;

  int width = std::max({labelLeft + labelWidth + (dlg->MsgScroll ? scrollBarWidth : 0), x,
                        fm.horizontalAdvance(qs(windowCaption) + "WWW")}) +
              10;
  // The screen limit gives way to the button row: the box never becomes narrower than the row
  // needs.
  width = std::min(width, std::max(maxWidth, x + 10));
  // The buttons were placed with room for two lines of text; four shown lines push them down by
  // two line heights.
  if (shownLines > 2)
    for (int i = 0; i < dlg->MsgButtonCount; ++i)
      dlg->MsgButtons[i]->move(dlg->MsgButtons[i]->x(), dlg->MsgButtons[i]->y() + shownTextHeight - 2 * lineHeight);
  int height = 10;
  if (dlg->MsgButtonCount > 0) {
    QPushButton* first = dlg->MsgButtons[0];
    height = first->y() + first->height() + 10;
    // One shift for the whole row keeps its spacing and moves it to the right. With width 500, x
    // 150 and a first button of 120 it is 500 - 150 - 40 = 310; a shift of 10 or less is skipped.
    const int d = width - x - first->width() / 3;
    if (d > 10)
      for (int i = 0; i < dlg->MsgButtonCount; ++i)
        dlg->MsgButtons[i]->move(dlg->MsgButtons[i]->x() + d, dlg->MsgButtons[i]->y());
  }
  // Each tick builds the title from this caption, so the count-down suffixes do not pile up.
  dialogsState().PopUp_SavedCaption = windowCaption;
  height += dialogsState().DIALOGS_IconsSize / 2;
  dlg->setFixedSize(width, height);
  centreDialog(*dlg, area);

  // The timer starts before the dialog is shown, since exec() returns only after closing; its
  // ticks arrive through the event loop that exec() runs.
  if (seconds != 0) timer->start();
  if (seconds == 0) return dlg->exec();
  // A freeze left by an earlier dialog would otherwise stop this count-down from the start.
  dialogsState().PopUp_Frozen = false;
  if (seconds > 0) {
    dlg->exec();
    return vz::os::osState().LAST_DialogResult;
  }
  // With negative seconds the caller goes on at once with the default result; the user's answer
  // reaches LAST_DialogResult only later, when the dialog closes.
  dlg->show();
  return vz::os::osState().DEFAULT_DialogResult;
}

}  // namespace vz::dialogs
