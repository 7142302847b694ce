/*
 * Turns command-line words into one message dialog and the dialog's answer into an exit status.
 * msgboxMain collects the arguments, readMsgBoxParams makes them into text, kind and time, and
 * showMsgBox picks the routine by kind. The dialog container and the Qt presenter are set up
 * before the dialog and taken down after it, in reverse order.
 */
#include "tools/msgbox/msgbox.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_state.h"

#include <QApplication>

#include <charconv>
#include <memory>

namespace vz::tools {

namespace {

/// A decimal integer; anything else counts as 0.
int integerOrZero(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // The whole string has to be consumed: "7s" parses as 7 but stops before the "s", so it gives 0.
  // Empty input, a leading "+" and a value too large for int give 0 too, while "-3" is kept.
  return ec == std::errc() && ptr == s.data() + s.size() ? v : 0;
}

std::string param(const std::vector<std::string>& params, std::size_t i) {
  return i < params.size() ? params[i] : std::string();
}

}  // namespace

// The caption matters only when the text is empty, since it is not part of the result. A caption
// used as text keeps its "#" signs; only a text given as such has them turned into line breaks.
MsgBoxParams readMsgBoxParams(const std::vector<std::string>& params) {
  std::string caption = param(params, 0);
  std::string text = param(params, 1);
  if (caption.empty() || caption == "#") caption = vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8();
  if (text.empty()) {
    text = caption;
  } else {
    for (char& c : text)
      if (c == '#') c = '\r';
  }
  return MsgBoxParams{text, integerOrZero(param(params, 2)), integerOrZero(param(params, 3))};
}

int showMsgBox(const MsgBoxParams& p) {
  int result = 0;
  switch (p.kind) {
    case 0:
      result = vz::os::ShowWarningMsg_PopUp(p.text, p.seconds);
      break;
    case 1:
      result = vz::os::ShowErrCodeMsg_and_LOG(p.text, true);
      break;
    default:
      result = vz::os::AskYesNoCancelMsg_PopUp(p.text, p.seconds);
      break;
  }
  if (result == 0) result = vz::os::osState().LAST_DialogResult;
  // Keeps the low byte, the range an exit status can carry: 256 would become 0 and -1 would become
  // 255.
  return result & 0xFF;
}

int msgboxMain(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  const MsgBoxParams p = readMsgBoxParams(params);

  // An application object that already exists is used as it is and outlives the call; one made
  // here is destroyed on return, after the presenter and container are gone.
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vortena-msgbox"));
  vz::dialogs::dialogsState().DIALOGS_IconsSize = vz::dialogs::dialogsState().CURRENT_IconsSize;
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  // The dialog runs its own modal loop; the application's loop is never entered.
  const int result = showMsgBox(p);
  vz::dialogs::uninstallQtDialogPresenter();
  vz::dialogs::Free_Dialogs_Container();
  return result;
}

}  // namespace vz::tools
