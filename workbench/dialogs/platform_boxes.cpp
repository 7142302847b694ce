#include "workbench/dialogs/platform_boxes.h"

#include "workbench/dialogs/text_fit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace vz::dialogs {

using vz::os::TMsgDlgButtons;
using vz::os::TMsgDlgType;

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon iconOf(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(TMsgDlgButtons b) {
  if (b == vz::os::mbYes || b == vz::os::mbOK || b == vz::os::mbYesToAll || b == vz::os::mbAll)
    return QMessageBox::AcceptRole;
  if (b == vz::os::mbCancel || b == vz::os::mbClose) return QMessageBox::RejectRole;
  if (b == vz::os::mbNo || b == vz::os::mbNoToAll) return QMessageBox::NoRole;
  return QMessageBox::ActionRole;
}

QString windowCaption(std::string_view caption) {
  return caption.empty() ? QCoreApplication::applicationName() : qs(caption);
}

/// Room the box takes besides its text lines: the title, the buttons, the
/// margins and the details pane (about 100 pixels) when it is opened.
constexpr int kBoxChromeHeight = 260;

/// The box's text, bounded to the screen: a word wider than the box would
/// be is broken (the box itself wraps at blanks), and a text taller than the
/// screen shows its first lines, the whole text going to the box's details,
/// which scroll. A text that fits is shown as it is.
void setBoundedText(QMessageBox& box, std::string_view text) {
  const QString whole = qs(text);
  const QRect area = boxScreenArea(&box);
  if (area.isEmpty()) {
    box.setText(whole);
    return;
  }
  const QFontMetrics fm(box.font());
  // The box wraps its text at about half the screen, at most 500 pixels
  // with its picture.
  const int lineWidth = std::max(200, std::min(area.width() / 2, 500) - 100);
  QString shown = breakLongWords(fm, whole, lineWidth);
  const int maxLines = std::max(3, (area.height() - 2 * BOX_SCREEN_MARGIN - kBoxChromeHeight) / fm.height());
  // The lines as the box wraps them, about: when they are more than the
  // screen holds, the box shows the first of them.
  QStringList lines = wrapTextToWidth(fm, shown, lineWidth).split(QLatin1Char('\n'));
  if (lines.size() > maxLines - 1) {
    lines = lines.mid(0, maxLines - 1);
    lines << QStringLiteral("… (весь текст — в подробностях)");
    shown = lines.join(QLatin1Char('\n'));
    box.setDetailedText(whole);
  }
  box.setText(shown);
  box.setTextFormat(Qt::PlainText);
}

int runBox(QMessageBox& box, const std::map<QAbstractButton*, int>& results) {
  box.exec();
  auto it = results.find(box.clickedButton());
  return it == results.end() ? vz::os::mrCancel : it->second;
}

}  // namespace

int showPlatformDialog(std::string_view caption, std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  QMessageBox box(iconOf(kind), windowCaption(caption), QString());
  setBoundedText(box, text);
  std::map<QAbstractButton*, int> results;
  bool defaultSet = false;
  for (const auto& info : vz::os::dialogButtonRow(buttons)) {
    QPushButton* b =
        box.addButton(qs(info.button == 0 ? info.caption : vz::os::dialogButtonCaption(info)), roleOf(info.button));
    results[b] = info.modalResult;
    if (!defaultSet) {
      box.setDefaultButton(b);
      defaultSet = true;
    }
  }
  return runBox(box, results);
}

void showPlatformNotice(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Information, windowCaption(caption), QString());
  setBoundedText(box, text);
  box.addButton(QStringLiteral("Да"), QMessageBox::AcceptRole);
  box.exec();
}

int showPlatformMessageBox(std::string_view caption, std::string_view text, int flags) {
  using namespace vz::os;
  TMsgDlgButtons buttons = mbOK;
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      buttons = mbOK | mbCancel;
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = mbAbort | mbRetry | mbIgnore;
      break;
    case MB_YESNOCANCEL:
      buttons = mbYes | mbNo | mbCancel;
      break;
    case MB_YESNO:
      buttons = mbYes | mbNo;
      break;
    case MB_RETRYCANCEL:
      buttons = mbRetry | mbCancel;
      break;
    default:
      break;
  }
  TMsgDlgType kind = TMsgDlgType::mtCustom;
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      kind = TMsgDlgType::mtError;
      break;
    case MB_ICONQUESTION:
      kind = TMsgDlgType::mtConfirmation;
      break;
    case MB_ICONWARNING:
      kind = TMsgDlgType::mtWarning;
      break;
    case MB_ICONINFORMATION:
      kind = TMsgDlgType::mtInformation;
      break;
    default:
      break;
  }
  return showPlatformDialog(caption, text, kind, buttons);
}

}  // namespace vz::dialogs
