#include "workbench/dialogs/platform_boxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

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

int runBox(QMessageBox& box, const std::map<QAbstractButton*, int>& results) {
  box.exec();
  auto it = results.find(box.clickedButton());
  return it == results.end() ? vz::os::mrCancel : it->second;
}

}  // namespace

int showPlatformDialog(std::string_view caption, std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  QMessageBox box(iconOf(kind), windowCaption(caption), qs(text));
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
  QMessageBox box(QMessageBox::Information, windowCaption(caption), qs(text));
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
