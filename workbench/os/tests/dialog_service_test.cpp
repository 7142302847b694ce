/*
 * Calls the message routines and compares the answer returned, what a presenter was given to show
 * and the lines left in the log. Tests that look at the boxes install a recording presenter; the
 * batch test runs on the one already in place, which answers the default result. That default, the
 * silence flag, the button captions and the presenter outlive a test, so a test that changes one
 * puts it back.
 */
#include "workbench/os/dialog_service.h"

#include "workbench/os/log.h"
#include "workbench/os/log_sentence.h"
#include "workbench/os/os_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vz::os;

namespace {
// Records what would have been shown and answers a fixed result.
class RecordingPresenter : public DialogPresenter {
 public:
  // Holds its own strings, because the string_view arguments need not outlive the call.
  struct Shown {
    std::string caption, text;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    int seconds;
  };
  std::vector<Shown> shown;
  // Differs from the default result 6, so a returned mrNo (7) shows that the presenter was asked.
  int answer = mrNo;
  int showDialog(std::string_view c, std::string_view t, TMsgDlgType k, TMsgDlgButtons b, int s) override {
    shown.push_back({std::string(c), std::string(t), k, b, s});
    return answer;
  }
  void showNotice(std::string_view c, std::string_view t) override {
    shown.push_back({std::string(c), std::string(t), TMsgDlgType::mtInformation, mbOK, 0});
  }
  int askQuestion(std::string_view c, std::string_view t, TMsgDlgButtons b) override {
    shown.push_back({std::string(c), std::string(t), TMsgDlgType::mtConfirmation, b, 0});
    return answer;
  }
  int messageBox(std::string_view c, std::string_view t, int) override {
    shown.push_back({std::string(c), std::string(t), TMsgDlgType::mtCustom, mbOK, 0});
    return answer;
  }
};
}  // namespace

TEST(DialogService, CodedMessages) {
  struct Case {
    const char* text;
    const char* shown;
    int code;
  };
  // A tag counts only at the start of the text. With digits, E gives a negative code and W a
  // positive one: {E1001} is -1001, {W400} is 400. Without digits the signs turn round: {ERR} is
  // 65535, {WARN} is -65535. A brace that is never closed yields empty text with 65535.
  const Case cases[] = {
      {"{E1001}Текст", "Текст", -1001},
      {"{W400} предупреждение \t", "предупреждение", 400},
      {"{ERR} BAD BOUNDS!!!", "BAD BOUNDS!!!", 65535},
      {"{Err}x", "x", 65535},
      {"{WARN}y", "y", -65535},
      {"{E321}DoubleClick", "DoubleClick", -321},
      {"plain {E5}text", "plain {E5}text", 0},
      {"{E77 no closing brace", "", 65535},
      {"{}z", "z", -65535},
      {"{W+12}a", "a", 12},
  };
  for (const auto& c : cases) {
    auto m = parseCodedMessage(c.text);
    EXPECT_EQ(m.text, c.shown) << c.text;
    EXPECT_EQ(m.code, c.code) << c.text;
  }
  auto m = parseCodedMessage("{E1001}Текст");
  // The code line shows the magnitude, 1001 for the stored -1001, and appears only when the second
  // argument is true.
  EXPECT_EQ(codedMessageShownText(m, true), "Текст\nКод ошибки: 1001");
  EXPECT_EQ(codedMessageShownText(m, false), "Текст");
  EXPECT_EQ(codedMessageShownText(parseCodedMessage("{ERR} BAD BOUNDS!!!"), true), "BAD BOUNDS!!!\nКод ошибки: 65535");
}

TEST(DialogService, ModalResults) {
  for (int r : {mrNone, mrCancel, mrNo}) EXPECT_TRUE(IsNegativeModalResult(r)) << r;
  for (int r : {mrOK, mrClose, mrYes, mrAbort, mrIgnore}) EXPECT_FALSE(IsNegativeModalResult(r)) << r;
  EXPECT_EQ(DEFAULT_PopUpSeconds, 2);
  EXPECT_EQ(Get_DefaultDialogResult(), 6);
}

TEST(DialogService, BatchPresenterAnswersTheDefaultAndTheRoutinesLog) {
  LogCapture log;
  EXPECT_EQ(AskYesNoMsg("Сохранить?"), mrYes);
  EXPECT_EQ(osState().LAST_DialogResult, mrYes);
  // The next answer follows the new default and becomes 7; the default is set back to 6 before the
  // remaining calls.
  Set_DefaultDialogResult(mrNo);
  EXPECT_EQ(ShowWarningMsg_PopUp("Внимание", DEFAULT_PopUpSeconds), mrNo);
  Set_DefaultDialogResult(6);
  EXPECT_EQ(ShowErrCodeMsg_and_LOG("{E1001}Текст", true), 6);
  ShowMessage_and_LOG("Готово");
  MessageBox_Caption_and_LOG("Заголовок", "текст");
  EXPECT_EQ(AskQuestionDlg_and_LOG("Вопрос", "Продолжить?"), 6);
  // Order and count matter. The coded message leaves two lines, the box text with its code line
  // and then the bare text, both with the answer; the last three routines log no answer.
  const std::vector<std::string> want = {
      "Сохранить? mrRes= 6", "Внимание mrRes= 7",   "Текст\nКод ошибки: 1001 mrRes= 6", "Текст mrRes= 6", "Готово",
      "Заголовок: текст",    "Вопрос: Продолжить?",
  };
  EXPECT_EQ(log.lines(), want);
}

TEST(DialogService, PresenterSeesKindsAndButtons) {
  LogCapture log;
  RecordingPresenter p;
  ScopedDialogPresenter scope(p);
  EXPECT_EQ(AskYesNoCancelMsg_PopUp("q", DEFAULT_PopUpSeconds), mrNo);
  EXPECT_EQ(ShowCriticalErrorMsg("диск полон"), mrNo);
  ASSERT_EQ(p.shown.size(), 2u);
  EXPECT_EQ(p.shown[0].kind, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(p.shown[0].buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(p.shown[0].seconds, 2);
  EXPECT_EQ(p.shown[1].text, "CRITICAL ERROR: диск полон");
  EXPECT_EQ(p.shown[1].kind, TMsgDlgType::mtError);
  EXPECT_EQ(p.shown[1].buttons, mbClose);
}

TEST(DialogService, SilenceSkipsOwnDialogsButNotCodedErrors) {
  RecordingPresenter p;
  ScopedDialogPresenter scope(p);
  LogCapture log;
  osState().DIALOGS_Silenced = true;
  // While silenced, the routine returns the default 6 and reaches neither the presenter nor the
  // log.
  EXPECT_EQ(ShowInfoMsg("тихо"), 6);
  EXPECT_EQ(ShowErrCodeMsg_and_LOG("{E5}громко", false), mrNo);
  EXPECT_TRUE(osState().DIALOGS_Silenced) << "silence comes back after the coded message";
  // Cleared before the ASSERT, which leaves the test on failure and would hand the silence on to
  // later tests.
  osState().DIALOGS_Silenced = false;
  ASSERT_EQ(p.shown.size(), 1u);
  EXPECT_EQ(p.shown[0].text, "громко");
  EXPECT_FALSE(log.contains("тихо"));
}

TEST(DialogService, FormatErrorsAndStoredMessages) {
  LogCapture log;
  RecordingPresenter p;
  ScopedDialogPresenter scope(p);
  // The lone % starts a conversion that has no argument, so the message is shown unformatted, tag
  // included, behind an error line.
  ShowErrCodeMsg_and_LOG("{E5}50% done", true);
  ASSERT_EQ(p.shown.size(), 1u);
  EXPECT_EQ(p.shown[0].text, "System Msg Format ERROR! \n{E5}50% done");
  bool ok = false;
  EXPECT_EQ(formatMessageNoArgs("100%% ok", &ok), "100% ok");
  EXPECT_TRUE(ok);

  p.shown.clear();
  EXPECT_EQ(Show_and_Clear_LASTERROR(), 6) << "nothing stored";
  EXPECT_TRUE(p.shown.empty());
  VNVX_SET_LASTERROR("first");
  // One message is stored at a time: the second replaces the first, and is later shown with Yes,
  // No and Retry.
  EXPECT_EQ(VNVX_SET_LASTERROR("second", TMsgDlgType::mtConfirmation), "second");
  EXPECT_EQ(Show_and_Clear_LASTERROR(), mrNo);
  ASSERT_EQ(p.shown.size(), 1u);
  EXPECT_EQ(p.shown[0].text, "second");
  EXPECT_EQ(p.shown[0].buttons, mbYes | mbNo | mbRetry);
  EXPECT_EQ(Show_and_Clear_LASTERROR(), 6) << "cleared after showing";
}

TEST(DialogService, ButtonRowsAndCaptions) {
  // Ends each caption with a bar, so that one comparison covers the order, number and trailing
  // blanks of the buttons.
  auto names = [](TMsgDlgButtons set) {
    std::string out;
    for (const auto& b : dialogButtonRow(set)) out += dialogButtonCaption(b) + "|";
    return out;
  };
  EXPECT_EQ(names(0), "Понятно |");
  EXPECT_EQ(dialogButtonRow(0).front().modalResult, mrOK);
  EXPECT_EQ(names(mbHelp), "Да |Помощь |");
  EXPECT_EQ(names(mbClose | mbYes | mbCancel), "Да |Отмена |Закрыть |") << "fixed order";
  // An empty caption or an image of -1 means the default: the second button stays Нет with -6, the
  // third takes its new caption but keeps image -3.
  Set_YesNoCancel_Buttons_Captions_and_Images({{{"Сохранить", 0}, {"", -1}, {"Выйти", -1}}});
  EXPECT_EQ(names(mbYes | mbNo | mbCancel), "Сохранить |Нет |Выйти |");
  EXPECT_EQ(osState().YesNoCancel_ImageIndexes, (std::array<int, 3>{0, -6, -3}));
  Set_YesNoCancel_Buttons_Captions_and_Images({});
  EXPECT_EQ(names(mbYes | mbNo | mbCancel), "Да |Нет |Отмена |");
  EXPECT_EQ(osState().YesNoCancel_ImageIndexes, (std::array<int, 3>{-5, -6, -3}));
  EXPECT_EQ(dialogKindCaption(TMsgDlgType::mtError), "   Ошибка");
  EXPECT_EQ(dialogKindCaption(TMsgDlgType::mtCustom, "VORTENA-Z"), "VORTENA-Z");
}

TEST(DialogService, SoftAssertLogsOneLineAndCarriesOn) {
  LogCapture log;
  EXPECT_TRUE(softAssert(true, "never"));
  // The line break in the message becomes a blank, which keeps the entry to one line.
  EXPECT_FALSE(softAssert(false, "row map\nout of step"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("{ERR}Assertion failed: row map out of step (", 0), 0u) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("dialog_service_test.cpp, line "), std::string::npos);
}

// The log keeps what it has always held (the box's answer, the code line
// under the text); the sentence taken from those lines for a reader who saw
// no box is the message's own words and nothing more.
TEST(DialogService, TheSentenceOfALoggedBoxIsItsTextAlone) {
  RecordingPresenter p;
  p.answer = mrClose;
  // The presenter p is local, so the former one has to be back before the test returns.
  DialogPresenter* old = setDialogPresenter(&p);
  struct Case {
    std::function<void()> show;
    const char* sentence;
  };
  const Case cases[] = {
      {[] { ShowErrCodeMsg_and_LOG("{ERR} Стороны конуса не сходятся", true); }, "Стороны конуса не сходятся"},
      {[] { ShowErrCodeMsg_and_LOG("{E1001}Поверхности разных направлений", true); }, "Поверхности разных направлений"},
      {[] { ShowErrorMsg("Файл не записан: нет места на диске"); }, "Файл не записан: нет места на диске"},
      {[] { ShowMessage_and_LOG("Расчет окончен, код 0 mrRes"); }, "Расчет окончен, код 0 mrRes"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    c.show();
    ASSERT_FALSE(log.lines().empty()) << c.sentence;
    // Each line is checked, since one coded message can log both the box text and the bare text.
    for (const std::string& line : log.lines()) EXPECT_EQ(messageSentence(line), c.sentence) << "logged: " << line;
  }
  {
    LogCapture log;
    ShowErrCodeMsg_and_LOG("{ERR} Стороны конуса не сходятся", true);
    EXPECT_TRUE(log.contains("Стороны конуса не сходятся\nКод ошибки: 65535 mrRes= 11")) << "the log keeps its format";
  }
  setDialogPresenter(old);
  // A bare code line says nothing; words that only look like the residue stay.
  EXPECT_EQ(messageSentence("Код ошибки: 65535"), "");
  // The answer is cut off only when a number follows mrRes=, a negative one too; the {ERR} tag is
  // kept.
  EXPECT_EQ(messageSentence("Ошибка mrRes= шесть"), "Ошибка mrRes= шесть");
  EXPECT_EQ(messageSentence("Код ошибки: 12 в строке 3"), "Код ошибки: 12 в строке 3");
  EXPECT_EQ(messageSentence("{ERR}Нет файла mrRes= -1"), "{ERR}Нет файла");
}
