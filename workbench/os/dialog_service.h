#pragma once
// The message-dialog service. Every message the workbench shows goes through
// these routines: they parse coded messages, log what was shown and ask the
// current presenter for the answer. The GUI installs a presenter with real
// dialogs; until then (batch runs, tests) the batch presenter answers
// DEFAULT_DialogResult at once, so no batch path can block on a window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::os {

// Modal results returned by every dialog routine.
inline constexpr int mrNone = 0;
inline constexpr int mrOK = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

/// True for none, Cancel and No.
bool IsNegativeModalResult(int value);

/// Dialog kinds.
enum class TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

/// Dialog buttons: a 32-bit mask of these bits, in their fixed order.
using TMsgDlgButtons = std::uint32_t;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;
inline constexpr TMsgDlgButtons mbAbort = 1u << 4;
inline constexpr TMsgDlgButtons mbRetry = 1u << 5;
inline constexpr TMsgDlgButtons mbIgnore = 1u << 6;
inline constexpr TMsgDlgButtons mbAll = 1u << 7;
inline constexpr TMsgDlgButtons mbNoToAll = 1u << 8;
inline constexpr TMsgDlgButtons mbYesToAll = 1u << 9;
inline constexpr TMsgDlgButtons mbHelp = 1u << 10;
inline constexpr TMsgDlgButtons mbClose = 1u << 11;

/// One dialog button: its caption, glyph index in the built-in glyph list and
/// modal result. DIALOG_BUTTONS lists them in the fixed order of a button row.
struct DialogButtonInfo {
  TMsgDlgButtons button;
  std::string_view caption;
  int glyph;
  int modalResult;
};
inline constexpr DialogButtonInfo DIALOG_BUTTONS[] = {
    {mbYes, "Да", 3, mrYes},
    {mbNo, "Нет", 4, mrNo},
    {mbOK, "Да", 0, mrOK},
    {mbCancel, "Отмена", 1, mrCancel},
    {mbAbort, "Прервать", 6, mrAbort},
    {mbRetry, "Повтор", 7, mrRetry},
    {mbIgnore, "Игнорировать", 8, mrIgnore},
    {mbAll, "Все", 9, mrAll},
    {mbNoToAll, "Общее Нет", 10, mrNoToAll},
    {mbYesToAll, "Общее Да", 11, mrYesToAll},
    {mbHelp, "Помощь", 2, mrOK},
    {mbClose, "Закрыть", 5, mrClose},
};
/// The single button of an empty button set.
inline constexpr DialogButtonInfo DIALOG_BUTTON_UNDERSTOOD = {0, "Понятно", 0, mrOK};

/// The buttons a set shows, in row order: an empty set gives the single
/// "Понятно" button (button 0), a set of only Help gets OK added.
std::vector<DialogButtonInfo> dialogButtonRow(TMsgDlgButtons buttons);
/// The caption put on a button: its caption (Yes, No and Cancel take the
/// current YesNoCancel_Captions) followed by one blank.
std::string dialogButtonCaption(const DialogButtonInfo& button);
/// The window caption of an own dialog of the kind ("   Ошибка" ...); the
/// custom kind shows `applicationName`.
std::string dialogKindCaption(TMsgDlgType kind, std::string_view applicationName = "");

struct TYesNoCancelButton {
  std::string caption;  ///< empty: the built-in caption
  int imageIndex = -1;  ///< negative: the built-in index
};
/// Sets the three buttons; three empty entries restore the built-in ones.
void Set_YesNoCancel_Buttons_Captions_and_Images(const std::array<TYesNoCancelButton, 3>& table);
/// Gives the Ignore button another caption for the questions that follow
/// (a question whose text names its Ignore button otherwise); empty
/// restores "Игнорировать".
void Set_Ignore_Button_Caption(std::string_view caption);

/// The auto-close time that all callers pass to the pop-up routines.
inline constexpr int DEFAULT_PopUpSeconds = 2;

int Get_DefaultDialogResult();
void Set_DefaultDialogResult(int value);

// ---- coded messages ---------------------------------------------------------

/// A message text "{E1001}Текст": the code word runs up to the first "}"; the
/// code is the word from its third character on (-65535 when that is not a
/// number), negated for "{E"; the shown text is the rest, trimmed.
struct CodedMessage {
  std::string text;      ///< what is shown (without the code word)
  int code = 0;          ///< 0 when the text carries no code word
  bool hasCode = false;  ///< the text began with "{"
};
CodedMessage parseCodedMessage(std::string_view text);
/// The text with, when the code is not 0 and `showCode` is set, a line break,
/// "Код ошибки: " and the absolute code.
std::string codedMessageShownText(const CodedMessage& msg, bool showCode);

/// Formats a message that takes no arguments: "%%" gives "%", any other
/// "%" is a format error and the result is "System Msg Format ERROR! " with a
/// line break and the text. `ok` (when given) tells which happened.
std::string formatMessageNoArgs(std::string_view text, bool* ok = nullptr);

// ---- presenters -------------------------------------------------------------

/// What actually shows a dialog. The routines below log and keep the state;
/// a presenter only shows and answers.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  /// An own dialog (kind picture, text, Russian buttons); seconds != 0 closes
  /// itself. Returns the modal result.
  virtual int showDialog(std::string_view caption, std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int seconds) = 0;
  /// The platform's plain notice box (OK only); caption may be empty.
  virtual void showNotice(std::string_view caption, std::string_view text) = 0;
  /// The platform's confirmation dialog with the given buttons.
  virtual int askQuestion(std::string_view caption, std::string_view text, TMsgDlgButtons buttons) = 0;
  /// The application's message box; flags as the platform's (0 = OK only).
  virtual int messageBox(std::string_view caption, std::string_view text, int flags) = 0;
};

/// Shows nothing and answers DEFAULT_DialogResult (notices answer nothing).
class BatchDialogPresenter : public DialogPresenter {
 public:
  int showDialog(std::string_view, std::string_view, TMsgDlgType, TMsgDlgButtons, int) override;
  void showNotice(std::string_view, std::string_view) override {}
  int askQuestion(std::string_view, std::string_view, TMsgDlgButtons) override;
  int messageBox(std::string_view, std::string_view, int) override;
  /// It holds nothing, so any two are alike.
  friend bool operator==(const BatchDialogPresenter&, const BatchDialogPresenter&) { return true; }
};

/// The presenter in use (the batch presenter until one is installed).
DialogPresenter& currentDialogPresenter();
/// Installs a presenter (nullptr restores the batch presenter); returns the previous one.
DialogPresenter* setDialogPresenter(DialogPresenter* presenter);

/// Installs a presenter for a scope (tests, one question with other buttons).
class ScopedDialogPresenter {
 public:
  explicit ScopedDialogPresenter(DialogPresenter& p) : m_previous(setDialogPresenter(&p)) {}
  ~ScopedDialogPresenter() { setDialogPresenter(m_previous); }
  ScopedDialogPresenter(const ScopedDialogPresenter&) = delete;
  ScopedDialogPresenter& operator=(const ScopedDialogPresenter&) = delete;

 private:
  DialogPresenter* m_previous;
};

// ---- the routines the workbench calls ----------------------------------------

/// Common path of every own dialog: silenced -> DEFAULT_DialogResult, nothing
/// logged; otherwise shows, stores LAST_DialogResult, logs text + " mrRes= " + result.
int MessageDlg_and_LOG(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons, int seconds);

void ShowMessage_and_LOG(std::string_view text);                                     ///< notice; logs the text
void AppMessageBox_and_LOG(std::string_view text);                                   ///< notice; logs the text
void MessageBox_Caption_and_LOG(std::string_view caption, std::string_view text);    ///< logs "caption: text"
void MessageBox_Caption_and_LOG_2(std::string_view caption, std::string_view text);  ///< the same
int AskQuestionDlg_and_LOG(std::string_view caption, std::string_view text);         ///< Yes, No, Ignore
int App_MessageBox(std::string_view caption, std::string_view text, int flags);

int ShowWarningMsg_PopUp(std::string_view text, int seconds);
int AskYesCancelMsg_PopUp(std::string_view text, int seconds);
int AskYesNoCancelMsg_PopUp(std::string_view text, int seconds);
int ShowWarningMsg(std::string_view text);
int ShowInfoMsg(std::string_view text);
int AskYesNoMsg(std::string_view text);
int AskYesNoRetryMsg(std::string_view text);
int ShowErrorMsg(std::string_view text);

/// Coded error message: always shown (silence suspended) as an error with
/// Close; logs the shown text and then the text without the code line.
int ShowErrCodeMsg_and_LOG(std::string_view text, bool showCode);
/// The same for a text the caller has formatted already (`formatOk` false:
/// the text is the format-error text and carries no code).
int showFormattedErrCodeMsg(std::string_view text, bool formatOk, bool showCode);
int ShowErrCodeMsg_and_LOG_2(std::string_view text, bool showCode);
/// "{Err} CRITICAL ERROR: " + text, without a code line.
int ShowCriticalErrorMsg(std::string_view text);

/// Keeps one message for later display (a second store replaces the first).
std::string VNVX_SET_LASTERROR(std::string_view text, TMsgDlgType kind = TMsgDlgType::mtError);
/// Shows the kept message by its kind and forgets it; 6 when none is kept.
int Show_and_Clear_LASTERROR();

/// A failed check of our own invariants: one "{ERR}" line in the log (the
/// message, the file and the line), and the program carries on. Returns `condition`.
/// The place comes from the compiler's built-ins: clang 14, which the fuzzing
/// build uses, has no std::source_location with this standard library.
bool softAssert(bool condition, std::string_view message, const char* file = __builtin_FILE(),
                int line = __builtin_LINE());

}  // namespace vz::os
