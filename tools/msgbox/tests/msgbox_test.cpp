/*
 * Checks the message box code inside the test process: first the parameter reading alone, then
 * whole runs through msgboxMain with real dialogs. Since msgboxMain blocks until its dialog ends,
 * a test registers a watcher beforehand, which notes what the dialog shows and may press a key or
 * button. The returned status and the recorded titles and texts are compared afterwards.
 */
#include "tools/msgbox/msgbox.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vz::tools;
using vz::dialogs::TLazMessageDialog;
using vz::dialogs::testing::testApp;
using vz::dialogs::testing::whenDialogShown;

namespace {

// Takes the words by value because argv needs writable characters that live through the call. The
// closing null pointer is not counted in argc, hence the size minus one.
int runMain(std::vector<std::string> params) {
  std::vector<char*> argv;
  static char name[] = "vortena-msgbox";
  argv.push_back(name);
  for (auto& p : params) argv.push_back(p.data());
  argv.push_back(nullptr);
  return msgboxMain(static_cast<int>(argv.size()) - 1, argv.data());
}

const std::string kBanner = vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8();

// `caption` is the title at the first showing; `captions` collects the titles sampled later,
// adding one only when it differs from the last, so a countdown leaves its steps in order.
struct Seen {
  QString caption, text;
  std::vector<QString> captions;
  std::vector<QString> buttons;
};

/// Records the dialog and then runs `answer` on it (nothing: left alone).
void watchDialog(Seen& seen, const std::function<void(TLazMessageDialog&)>& answer) {
  // `answer` is copied because the callback may run after this function has returned, but `seen`
  // is held by reference and must outlive the dialog.
  whenDialogShown([&seen, answer](TLazMessageDialog& dlg) {
    seen.caption = dlg.windowTitle();
    seen.text = dlg.MsgLabel->text();
    for (int i = 0; i < dlg.MsgButtonCount; ++i) seen.buttons.push_back(dlg.MsgButtons[i]->text());
    // Owned by the dialog, so the polling ends with it and its handler can't touch a destroyed
    // window.
    auto* poll = new QTimer(&dlg);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [&seen, &dlg] {
      if (seen.captions.empty() || seen.captions.back() != dlg.windowTitle())
        seen.captions.push_back(dlg.windowTitle());
    });
    poll->start();
    if (answer) answer(dlg);
  });
}

// Finds a button by the result it stands for, so a test depends neither on its position nor on its
// label; null when there is none.
QPushButton* buttonWithResult(TLazMessageDialog& dlg, int r) {
  for (int i = 0; i < dlg.MsgButtonCount; ++i)
    if (dlg.MsgButtons[i]->property("modalResult").toInt() == r) return dlg.MsgButtons[i];
  return nullptr;
}

bool seenCaption(const Seen& s, const QString& c) {
  return std::find(s.captions.begin(), s.captions.end(), c) != s.captions.end();
}

}  // namespace

TEST(MsgBoxParams, PositionsDefaultsAndNumbers) {
  struct Case {
    std::vector<std::string> params;
    std::string text;
    int kind, seconds;
  };
  // The rows cover a lone caption becoming the text, "#" standing for the banner, a negative time
  // being kept, and "x1" and "7s" both counting as 0.
  const std::vector<Case> cases = {
      {{"", "A#B", "2", "5"}, "A\rB", 2, 5},
      {{}, kBanner, 0, 0},
      {{"#"}, kBanner, 0, 0},
      {{"Слово"}, "Слово", 0, 0},
      {{"Заголовок", "Текст", "x1", "-3"}, "Текст", 0, -3},
      {{"", "Т", "-1", "7s"}, "Т", -1, 0},
  };
  for (const Case& c : cases) {
    const MsgBoxParams p = readMsgBoxParams(c.params);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.seconds, c.seconds);
  }
}

TEST(MsgBoxProgram, ConfirmationWithTwoLinesCountsDownAndAnswersYes) {
  testApp();
  Seen seen;
  watchDialog(seen, nullptr);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(runMain({"", "A#B", "2", "5"}), 6);
  EXPECT_GE(clock.elapsed(), 5000);
  // The parameter reader yields "\r" for the "#", while the label holds "\n"; the change happens
  // on the way to the dialog.
  EXPECT_EQ(seen.text, "A\nB");
  EXPECT_EQ(seen.caption, "   Подтверждение");
  EXPECT_EQ(seen.buttons, (std::vector<QString>{"Да ", "Нет ", "Отмена "}));
  // The seconds left are appended to the title, so 4 and 0 must both have been sampled during the
  // five-second wait.
  EXPECT_TRUE(seenCaption(seen, "   Подтверждение   (4)"));
  EXPECT_TRUE(seenCaption(seen, "   Подтверждение   (0)"));
}

TEST(MsgBoxProgram, EscapeNoAndTheOtherKinds) {
  testApp();
  {
    Seen seen;
    watchDialog(seen, [](TLazMessageDialog& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(runMain({"", "A#B", "2", "5"}), 2);
  }
  // The button's result has to come back with and without a countdown. Kind 7 is neither 0 nor 1
  // and therefore asks for confirmation.
  for (const char* seconds : {"0", "5"}) {
    Seen seen;
    watchDialog(seen, [](TLazMessageDialog& dlg) { QTest::mouseClick(buttonWithResult(dlg, 7), Qt::LeftButton); });
    EXPECT_EQ(runMain({"", "Вопрос", "7", seconds}), 7) << seconds;
    EXPECT_EQ(seen.caption, "   Подтверждение");
  }
  {
    // No parameters: the banner as a warning that waits.
    Seen seen;
    watchDialog(seen, [](TLazMessageDialog& dlg) {
      // Waiting 1500 ms lets the 50 ms poll sample the title many times, long enough for a
      // countdown to show up if there were one.
      QTimer::singleShot(1500, &dlg, [&dlg] { QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton); });
    });
    EXPECT_EQ(runMain({}), 1);
    EXPECT_EQ(seen.caption, "   Предупреждение");
    EXPECT_EQ(seen.text.toStdString(), kBanner);
    EXPECT_EQ(seen.captions, std::vector<QString>{"   Предупреждение"});
  }
  {
    // The error kind shows the code line and ignores the time.
    Seen seen;
    watchDialog(seen, [](TLazMessageDialog& dlg) {
      QTimer::singleShot(1500, &dlg, [&dlg] { QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton); });
    });
    // The "{E12}" prefix leaves the message and returns as a code line below it. Five seconds are
    // passed, yet the title must stay without a number.
    EXPECT_EQ(runMain({"", "{E12}Ошибка чтения", "1", "5"}), 11);
    EXPECT_EQ(seen.text, "Ошибка чтения\nКод ошибки: 12");
    EXPECT_EQ(seen.captions, std::vector<QString>{"   Ошибка"});
  }
}

TEST(MsgBoxProgram, NegativeTimeEndsAtOnceWithYes) {
  testApp();
  QElapsedTimer clock;
  clock.start();
  // No watcher is set, so nothing presses a button: the negative time alone has to end the dialog,
  // and even a warning then gives 6.
  EXPECT_EQ(runMain({"", "Сразу", "0", "-3"}), 6);
  EXPECT_LT(clock.elapsed(), 1000);
  // The program has ended: no dialog is left on the screen.
  EXPECT_EQ(vz::dialogs::dialogsState().CURRENT_LazMessageDialog, nullptr);
}
