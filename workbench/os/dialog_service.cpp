/*
 * Shows messages and questions through a replaceable presenter and logs them. Most helpers only
 * choose a kind and a button set and pass through MessageDlg_and_LOG, which honours silencing,
 * remembers the answer and writes the log line. Error texts take a longer path: percent signs are
 * resolved, a leading code in braces is split off, and the rest is shown even while dialogs are
 * silenced. The presenter, captions, default and last answers and the pending error all live in
 * osState(), so a change made by one caller is seen by the others.
 */
#include "workbench/os/dialog_service.h"

#include "workbench/os/log.h"
#include "workbench/os/os_state.h"

#include <charconv>
#include <cstdlib>

namespace vz::os {

namespace {

constexpr std::array<std::string_view, 3> kYesNoCancelCaptions = {"Да", "Нет", "Отмена"};
constexpr std::array<int, 3> kYesNoCancelImageIndexes = {-5, -6, -3};

// Stands in for a code that is present but is not a whole number.
constexpr int kNotANumberCode = -65535;

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlankOrControl(s[b])) ++b;
  while (e > b && isBlankOrControl(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string withResult(std::string_view text, int result) {
  return std::string(text) + " mrRes= " + std::to_string(result);
}

std::string captionLine(std::string_view caption, std::string_view text) {
  return std::string(caption) + ": " + std::string(text);
}

}  // namespace

// The row follows the order of DIALOG_BUTTONS, whatever the mask. Help alone gains an OK button,
// and an empty mask gives the single DIALOG_BUTTON_UNDERSTOOD; the warning and information helpers
// below pass such a mask.
std::vector<DialogButtonInfo> dialogButtonRow(TMsgDlgButtons buttons) {
  if (buttons == mbHelp) buttons |= mbOK;
  std::vector<DialogButtonInfo> row;
  if (buttons == 0) row.push_back(DIALOG_BUTTON_UNDERSTOOD);
  for (const auto& b : DIALOG_BUTTONS)
    if (buttons & b.button) row.push_back(b);
  return row;
}

// Yes, No and Cancel always take their captions from the shared state, even an empty one, while
// Ignore keeps its built-in caption until a non-empty one is set. Every caption gets a trailing
// blank.
std::string dialogButtonCaption(const DialogButtonInfo& button) {
  std::string caption(button.caption);
  if (button.button == mbYes) caption = osState().YesNoCancel_Captions[0];
  else if (button.button == mbNo) caption = osState().YesNoCancel_Captions[1];
  else if (button.button == mbCancel) caption = osState().YesNoCancel_Captions[2];
  else if (button.button == mbIgnore && !osState().Ignore_Caption.empty()) caption = osState().Ignore_Caption;
  return caption + " ";
}

std::string dialogKindCaption(TMsgDlgType kind, std::string_view applicationName) {
  switch (kind) {
    case TMsgDlgType::mtWarning:
      return "   Предупреждение";
    case TMsgDlgType::mtError:
      return "   Ошибка";
    case TMsgDlgType::mtInformation:
      return "   К сведению";
    case TMsgDlgType::mtConfirmation:
      return "   Подтверждение";
    case TMsgDlgType::mtCustom:
      break;
  }
  return std::string(applicationName);
}

// Each field falls back by itself: an empty caption with image index 7 in the last row gives
// "Отмена" with image 7. Fallbacks are the built-in values, not the ones set earlier, so a call
// replaces the whole table.
void Set_YesNoCancel_Buttons_Captions_and_Images(const std::array<TYesNoCancelButton, 3>& table) {
  for (std::size_t i = 0; i < 3; ++i) {
    osState().YesNoCancel_Captions[i] =
        table[i].caption.empty() ? std::string(kYesNoCancelCaptions[i]) : table[i].caption;
    osState().YesNoCancel_ImageIndexes[i] = table[i].imageIndex < 0 ? kYesNoCancelImageIndexes[i] : table[i].imageIndex;
  }
}

void Set_Ignore_Button_Caption(std::string_view caption) { osState().Ignore_Caption = std::string(caption); }

// A dialog that ended without an answer (mrNone) counts as a refusal.
bool IsNegativeModalResult(int value) { return value == mrNone || value == mrCancel || value == mrNo; }

int Get_DefaultDialogResult() { return osState().DEFAULT_DialogResult; }
void Set_DefaultDialogResult(int value) { osState().DEFAULT_DialogResult = value; }

// Splits "{E12} Text" into code -12 and "Text": the character after the brace is dropped, and an
// "E" there flips the sign. That character is not optional, so "{7}" has no digits left and gets
// kNotANumberCode. Text without a leading brace is kept untrimmed and has no code.
CodedMessage parseCodedMessage(std::string_view text) {
  CodedMessage m;
  if (text.empty() || text.front() != '{') {
    m.text = std::string(text);
    return m;
  }
  m.hasCode = true;
  auto close = text.find('}');
  // The closing brace is left out of the word. When there is none, the whole text becomes the word
  // and the message stays empty.
  std::string_view word = text.substr(0, close);
  std::string_view digits = word.size() > 2 ? word.substr(2) : std::string_view();
  int code = 0;
  // Blanks and a "+" before the digits are taken as a number reader would.
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  // from_chars rejects a plus sign, so it is removed first; "+-5" keeps its plus and is therefore
  // refused.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), code, 10);
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size()) code = kNotANumberCode;
  if (word.size() >= 2 && word[1] == 'E') code = -code;
  m.code = code;
  m.text = close == std::string_view::npos ? std::string() : trimmed(text.substr(close + 1));
  return m;
}

std::string codedMessageShownText(const CodedMessage& msg, bool showCode) {
  if (msg.code == 0 || !showCode) return msg.text;
  // The sign is dropped for display, so -12 is shown as 12. Widening first keeps the smallest int
  // representable.
  return msg.text + "\nКод ошибки: " + std::to_string(std::abs(static_cast<long long>(msg.code)));
}

// With no arguments to insert, only a doubled percent is valid: "100%%" gives "100%", while "50%
// done" returns the format error followed by the original text.
std::string formatMessageNoArgs(std::string_view text, bool* ok) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '%') {
      out.push_back('%');
      ++i;
    } else {
      if (ok) *ok = false;
      return "System Msg Format ERROR! \n" + std::string(text);
    }
  }
  if (ok) *ok = true;
  return out;
}

// Nobody is there to answer in batch mode, so each question gets the configured default.
int BatchDialogPresenter::showDialog(std::string_view, std::string_view, TMsgDlgType, TMsgDlgButtons, int) {
  return osState().DEFAULT_DialogResult;
}
int BatchDialogPresenter::askQuestion(std::string_view, std::string_view, TMsgDlgButtons) {
  return osState().DEFAULT_DialogResult;
}
int BatchDialogPresenter::messageBox(std::string_view, std::string_view, int) { return osState().DEFAULT_DialogResult; }

DialogPresenter& currentDialogPresenter() {
  DialogPresenter* installed = osState().presenter;
  return installed ? *installed : osState().batchPresenter;
}

// Null returns to the batch presenter. The pointer is stored as given, so the presenter must
// outlive its installation; the returned one lets a caller restore the previous state.
DialogPresenter* setDialogPresenter(DialogPresenter* presenter) {
  DialogPresenter* previous = osState().presenter;
  osState().presenter = presenter;
  return previous;
}

int MessageDlg_and_LOG(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons, int seconds) {
  // A silenced dialog leaves no trace: nothing is logged and LAST_DialogResult keeps its earlier
  // value.
  if (osState().DIALOGS_Silenced) return osState().DEFAULT_DialogResult;
  int r = currentDialogPresenter().showDialog(osState().DIALOGS_CaptionOverride, text, kind, buttons, seconds);
  osState().LAST_DialogResult = r;
  logLine(withResult(text, r));
  return r;
}

// Plain notices do not consult DIALOGS_Silenced and leave the last answer alone.
void ShowMessage_and_LOG(std::string_view text) {
  currentDialogPresenter().showNotice("", text);
  logLine(text);
}

void AppMessageBox_and_LOG(std::string_view text) {
  currentDialogPresenter().messageBox("", text, 0);
  logLine(text);
}

void MessageBox_Caption_and_LOG(std::string_view caption, std::string_view text) {
  currentDialogPresenter().showNotice(caption, text);
  logLine(captionLine(caption, text));
}

void MessageBox_Caption_and_LOG_2(std::string_view caption, std::string_view text) {
  MessageBox_Caption_and_LOG(caption, text);
}

// Asks even when dialogs are silenced. The answer is stored and returned, but the log line holds
// only the question.
int AskQuestionDlg_and_LOG(std::string_view caption, std::string_view text) {
  int r = currentDialogPresenter().askQuestion(caption, text, mbYes | mbNo | mbIgnore);
  osState().LAST_DialogResult = r;
  logLine(captionLine(caption, text));
  return r;
}

// A flags value of -1 means no flags. Neither the log nor the last answer is touched.
int App_MessageBox(std::string_view caption, std::string_view text, int flags) {
  return currentDialogPresenter().messageBox(caption, text, flags == -1 ? 0 : flags);
}

int ShowWarningMsg_PopUp(std::string_view text, int seconds) {
  return MessageDlg_and_LOG(text, TMsgDlgType::mtWarning, 0, seconds);
}
int AskYesCancelMsg_PopUp(std::string_view text, int seconds) {
  return MessageDlg_and_LOG(text, TMsgDlgType::mtConfirmation, mbYes | mbCancel, seconds);
}
int AskYesNoCancelMsg_PopUp(std::string_view text, int seconds) {
  return MessageDlg_and_LOG(text, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, seconds);
}
int ShowWarningMsg(std::string_view text) { return MessageDlg_and_LOG(text, TMsgDlgType::mtWarning, 0, 0); }
int ShowInfoMsg(std::string_view text) { return MessageDlg_and_LOG(text, TMsgDlgType::mtInformation, 0, 0); }
int AskYesNoMsg(std::string_view text) {
  return MessageDlg_and_LOG(text, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
}
int AskYesNoRetryMsg(std::string_view text) {
  return MessageDlg_and_LOG(text, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbRetry, 0);
}
int ShowErrorMsg(std::string_view text) { return MessageDlg_and_LOG(text, TMsgDlgType::mtError, mbClose, 0); }

// Formatting comes before the code is parsed, so a literal percent in the text must be doubled.
int ShowErrCodeMsg_and_LOG(std::string_view text, bool showCode) {
  bool formatted = false;
  const std::string t = formatMessageNoArgs(text, &formatted);
  return showFormattedErrCodeMsg(t, formatted, showCode);
}

int showFormattedErrCodeMsg(std::string_view t, bool formatOk, bool showCode) {
  // Until the box is answered, the last answer reads as none rather than as that of an earlier
  // dialog.
  osState().LAST_DialogResult = mrNone;
  // A text that cannot be formatted is shown as the format error, without a code.
  CodedMessage m = formatOk ? parseCodedMessage(t) : CodedMessage{std::string(t), 0, false};
  const std::string shown = codedMessageShownText(m, showCode);
  const bool silenced = osState().DIALOGS_Silenced;
  // Errors must be seen even in a silenced stretch, so silencing is lifted for this one box and
  // then put back as it was.
  osState().DIALOGS_Silenced = false;
  int r = ShowErrorMsg(shown);
  osState().DIALOGS_Silenced = silenced;
  osState().LAST_DialogResult = r;
  // MessageDlg_and_LOG has already logged the shown text; this second line holds the message
  // without the code line.
  logLine(withResult(m.text, r));
  return r;
}

int ShowErrCodeMsg_and_LOG_2(std::string_view text, bool showCode) { return ShowErrCodeMsg_and_LOG(text, showCode); }

int ShowCriticalErrorMsg(std::string_view text) {
  // "rr" is no number, so this prefix parses to 65535 after the sign flip, and `showCode` false
  // keeps that out of the box.
  return ShowErrCodeMsg_and_LOG("{Err} CRITICAL ERROR: " + std::string(text), false);
}

// One error is held at a time, and a newer one replaces it. Nothing is shown until
// Show_and_Clear_LASTERROR runs.
std::string VNVX_SET_LASTERROR(std::string_view text, TMsgDlgType kind) {
  osState().lastErrorText = std::string(text);
  osState().lastErrorKind = kind;
  return osState().lastErrorText;
}

int Show_and_Clear_LASTERROR() {
  // No pending error answers as Yes, so callers can go on without a separate check.
  if (osState().lastErrorText.empty()) return mrYes;
  // The copy keeps the text valid should a new error be stored while the box is open.
  const std::string text = osState().lastErrorText;
  int r = mrNone;
  switch (osState().lastErrorKind) {
    case TMsgDlgType::mtWarning:
      r = ShowWarningMsg(text);
      break;
    case TMsgDlgType::mtError:
      r = ShowErrorMsg(text);
      break;
    case TMsgDlgType::mtInformation:
      r = ShowInfoMsg(text);
      break;
    case TMsgDlgType::mtConfirmation:
      r = AskYesNoRetryMsg(text);
      break;
    case TMsgDlgType::mtCustom:
      r = AskYesNoMsg(text);
      break;
  }
  osState().lastErrorText.clear();
  osState().lastErrorKind = TMsgDlgType::mtError;
  return r;
}

// Logs a failed condition and returns false instead of stopping the program, so the caller must
// act on the result. Line breaks in the message become blanks to keep it on one log line.
bool softAssert(bool condition, std::string_view message, const char* file, int line) {
  if (condition) return true;
  std::string text = "Assertion failed: " + std::string(message);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  logError(text + " (" + file + ", line " + std::to_string(line) + ")");
  return false;
}

}  // namespace vz::os
