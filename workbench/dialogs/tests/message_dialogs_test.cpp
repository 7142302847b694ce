/*
 * Runs the message dialogs for real and answers them from inside their own event loop. A call that
 * shows a box blocks until the box is closed, so a test first arms a hook or a timer that will
 * read and press the box, then makes the call and compares the returned result, the copied
 * captions and the log. The fixture sets up the container, the Qt presenter and the shared state
 * before a test and takes them down after it. The plain tests at the text helpers and the batch
 * presenter do without the fixture and prepare what they need themselves.
 */
#include "workbench/dialogs/message_dialogs.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_state.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vz::dialogs;
using namespace vz::os;
using vz::dialogs::testing::testApp;
using vz::dialogs::testing::whenDialogShown;

namespace {

class MessageDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt widgets need an application object, so this comes before the container and the presenter.
    testApp();
    Create_Dialogs_Container();
    installQtDialogPresenter();
    osState().DIALOGS_Silenced = false;
    // With mrYes as the default, a test that expects another result cannot pass merely because a
    // box timed out. LAST_DialogResult starts at mrNone so that a result from an earlier test is
    // not taken for this one's.
    osState().DEFAULT_DialogResult = mrYes;
    osState().LAST_DialogResult = mrNone;
    dialogsState().DIALOGS_IconsSize = dialogsState().CURRENT_IconsSize;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the presenter goes before the container. The osState()
    // fields are not put back here, which is why SetUp assigns them anew.
    uninstallQtDialogPresenter();
    Free_Dialogs_Container();
    resetDialogsState();
  }
};

// MsgButtons can hold more entries than the box uses; the first MsgButtonCount of them make up the
// row, in the order the captions are compared.
std::vector<QPushButton*> shownButtons(TLazMessageDialog& dlg) {
  return {dlg.MsgButtons.begin(), dlg.MsgButtons.begin() + dlg.MsgButtonCount};
}

// Finds a button by the result it answers, not by its caption. A button without the property reads
// as 0, and a result no shown button carries gives nullptr.
QPushButton* buttonWithResult(TLazMessageDialog& dlg, int result) {
  for (auto* b : shownButtons(dlg))
    if (b->property("modalResult").toInt() == result) return b;
  return nullptr;
}

}  // namespace

TEST_F(MessageDialogs, PopUpWarningCountsDownInTheCaptionAndAnswersTheDefault) {
  auto& st = dialogsState();
  std::vector<QString> captions;
  QTimer watch;
  // Sampling every 25 ms is much finer than the one-second steps of the caption, so no step is
  // missed.
  watch.setInterval(25);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (st.CURRENT_LazMessageDialog && st.CURRENT_LazMessageDialog->isVisible()) {
      const QString t = st.CURRENT_LazMessageDialog->windowTitle();
      // A title is stored only when it differs from the last one stored, so the many equal samples
      // of one second leave a single entry.
      if (captions.empty() || captions.back() != t) captions.push_back(t);
    }
  });
  watch.start();
  LogCapture log;
  QElapsedTimer clock;
  clock.start();
  // Nobody presses a button here: the countdown has to end the box, and the watch timer fires
  // because the call keeps events running.
  EXPECT_EQ(ShowWarningMsg_PopUp("Проверка обратного отсчета", 2), mrYes);
  watch.stop();
  // Time 2 passes through three captions, the bare one, (1) and (0), so the box lives for about
  // three seconds; 2500 leaves room for timer jitter.
  EXPECT_GE(clock.elapsed(), 2500);
  const std::vector<QString> expected = {"   Предупреждение", "   Предупреждение   (1)", "   Предупреждение   (0)"};
  EXPECT_EQ(captions, expected);
  // The log line joins the text with the number of the result; 6 is mrYes.
  EXPECT_TRUE(log.contains("Проверка обратного отсчета mrRes= 6"));
}

TEST_F(MessageDialogs, ButtonRowsAnswerTheirResults) {
  struct Case {
    TMsgDlgButtons buttons;
    std::vector<std::string> captions;
    int press;  // the modal result of the button pressed
  };
  // No buttons at all gives a single OK button, and Help alone gets a Yes beside it, with mrOK as
  // the answer looked for. Captions and results are therefore checked apart. None of the expected
  // results is mrYes, the default, so a countdown that ran out would fail the case.
  const std::vector<Case> cases = {
      {0, {"Понятно "}, mrOK},
      {mbHelp, {"Да ", "Помощь "}, mrOK},
      {mbYes | mbNo | mbCancel, {"Да ", "Нет ", "Отмена "}, mrNo},
      {mbYes | mbNo | mbRetry, {"Да ", "Нет ", "Повтор "}, mrRetry},
      {mbClose, {"Закрыть "}, mrClose},
  };
  for (const Case& c : cases) {
    // The row must be the same without a countdown and with one; 5 seconds is far longer than the
    // click takes.
    for (int seconds : {0, 5}) {
      std::vector<std::string> seen;
      whenDialogShown([&](TLazMessageDialog& dlg) {
        // The captions are copied while the box is alive, since the comparison runs after the call
        // has returned.
        for (auto* b : shownButtons(dlg)) seen.push_back(b->text().toStdString());
        QPushButton* b = buttonWithResult(dlg, c.press);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
      });
      EXPECT_EQ(MessageDlg_and_LOG("Кнопки", TMsgDlgType::mtConfirmation, c.buttons, seconds), c.press)
          << c.buttons << " " << seconds;
      EXPECT_EQ(seen, c.captions);
      // The result is also left in the shared state, where it must agree with the returned one.
      EXPECT_EQ(osState().LAST_DialogResult, c.press);
    }
  }
}

// Escape gives mrCancel whether or not the row has a Cancel button, and with or without a
// countdown. As the default is mrYes, an expired countdown cannot pass for the key.
TEST_F(MessageDialogs, EscapeAnswersCancel) {
  for (int seconds : {0, 5}) {
    whenDialogShown([](TLazMessageDialog& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(ShowWarningMsg_PopUp("Без кнопки отмены", seconds), mrCancel) << seconds;
    whenDialogShown([](TLazMessageDialog& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(AskYesNoCancelMsg_PopUp("С кнопкой отмены", seconds), mrCancel) << seconds;
  }
}

TEST_F(MessageDialogs, ReturnClosesAnErrorBox) {
  // The box's only button, Close, answers Return; a box that did not close
  // is ended without a result so that the test fails instead of waiting.
  const auto pressReturn = [](TLazMessageDialog& dlg) {
    // The key goes to the dialog and not to a button, so the dialog itself has to bring it to its
    // default button.
    QTest::keyClick(&dlg, Qt::Key_Return);
    if (dlg.isVisible()) dlg.done(mrNone);
  };
  whenDialogShown(pressReturn);
  EXPECT_EQ(ShowErrCodeMsg_and_LOG("{ERR}  Расчет остановлен", true), mrClose);
  whenDialogShown(pressReturn);
  EXPECT_EQ(ShowErrorMsg("Ошибка"), mrClose);
  whenDialogShown(pressReturn);
  EXPECT_EQ(AskYesNoMsg("Вопрос"), mrYes) << "Yes stays the default of a question";
}

TEST_F(MessageDialogs, CodedErrorShowsTheCodeLineOnlyWhenAsked) {
  struct Case {
    const char* text;
    bool showCode;
    const char* shown;
  };
  // A marker counts only at the very start of the text. There it is cut off, and its number
  // appears in a second line if asked for: {E123} gives 123, {ERR} gives 65535. The last case has
  // {E5} in the middle, so the text stays whole and gets no code line.
  const Case cases[] = {
      {"{E123}Файл не найден", true, "Файл не найден\nКод ошибки: 123"},
      {"{E123}Файл не найден", false, "Файл не найден"},
      {"{ERR} BAD BOUNDS!!!", true, "BAD BOUNDS!!!\nКод ошибки: 65535"},
      {"Текст {E5}без кода", true, "Текст {E5}без кода"},
  };
  for (const Case& c : cases) {
    QString label, caption;
    std::vector<std::string> buttons;
    whenDialogShown([&](TLazMessageDialog& dlg) {
      label = dlg.MsgLabel->text();
      caption = dlg.windowTitle();
      for (auto* b : shownButtons(dlg)) buttons.push_back(b->text().toStdString());
      QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton);
    });
    osState().DIALOGS_Silenced = true;  // the coded error is shown all the same
    EXPECT_EQ(ShowErrCodeMsg_and_LOG(c.text, c.showCode), mrClose);
    osState().DIALOGS_Silenced = false;
    EXPECT_EQ(label.toStdString(), c.shown);
    EXPECT_EQ(caption.toStdString(), "   Ошибка");
    EXPECT_EQ(buttons, std::vector<std::string>{"Закрыть "});
  }
}

TEST_F(MessageDialogs, AClickIntoTheTextStopsTheCountDown) {
  QString before, after;
  whenDialogShown([&](TLazMessageDialog& dlg) {
    // At 1200 ms the first second has passed and the second has not, so the title reads (1). The
    // dialog is the timer's context object, so the callback is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(1200, &dlg, [&] {
      before = dlg.windowTitle();
      QTest::mouseClick(dlg.MsgLabel, Qt::LeftButton);
      after = dlg.windowTitle();
      // Frozen: it would have closed after three seconds by itself.
      QTimer::singleShot(2500, &dlg, [&] {
        // This runs about 3700 ms after the box appeared, later than the three seconds an
        // untouched countdown of 2 would last.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.windowTitle(), "   Подтверждение");
        // No differs from the default Yes, which shows that the answer came from this click and
        // not from a timeout.
        QTest::mouseClick(buttonWithResult(dlg, mrNo), Qt::LeftButton);
      });
    });
  });
  EXPECT_EQ(AskYesNoCancelMsg_PopUp("Заморозка", 2), mrNo);
  EXPECT_EQ(before, "   Подтверждение   (1)");
  EXPECT_EQ(after, "   Подтверждение");
}

TEST_F(MessageDialogs, NegativeTimeAnswersAtOnceAndTheNextDialogClosesTheFirst) {
  QElapsedTimer clock;
  clock.start();
  // A negative time returns the default without waiting, yet the box stays open and remains the
  // current dialog, as the next lines check.
  EXPECT_EQ(ShowWarningMsg_PopUp("Без ожидания", -3), mrYes);
  EXPECT_LT(clock.elapsed(), 1000);
  TLazMessageDialog* first = dialogsState().CURRENT_LazMessageDialog;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  // QPointer turns null when its object is destroyed, so the end of the first box can be checked
  // without touching freed memory.
  QPointer<TLazMessageDialog> guard(first);
  whenDialogShown([](TLazMessageDialog& dlg) { QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton); });
  EXPECT_EQ(ShowInfoMsg("Следующее"), mrOK);
  // An object given to deleteLater() is destroyed only when its deferred delete event is handled,
  // so that event is delivered here before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(MessageDialogs, StoredLastErrorIsShownByItsKindOnce) {
  // With nothing stored the call returns mrYes and shows no box; no hook is armed to close one.
  EXPECT_EQ(Show_and_Clear_LASTERROR(), mrYes);
  VNVX_SET_LASTERROR("Отложенный вопрос", TMsgDlgType::mtConfirmation);
  std::vector<std::string> buttons;
  whenDialogShown([&](TLazMessageDialog& dlg) {
    for (auto* b : shownButtons(dlg)) buttons.push_back(b->text().toStdString());
    QTest::mouseClick(buttonWithResult(dlg, mrRetry), Qt::LeftButton);
  });
  EXPECT_EQ(Show_and_Clear_LASTERROR(), mrRetry);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Да ", "Нет ", "Повтор "}));
  // The call before has cleared the stored text, so this one takes the empty path again and does
  // not wait for a button.
  EXPECT_EQ(Show_and_Clear_LASTERROR(), mrYes);
}

TEST_F(MessageDialogs, WithoutTheContainerThePlatformBoxStandsIn) {
  // Freed in the middle of the test to force the fallback. TearDown calls the same function again,
  // so it has to bear a second call.
  Free_Dialogs_Container();
  QString caption;
  QTimer poll;
  poll.setInterval(20);
  // The fallback is a QMessageBox and not a TLazMessageDialog, so it is looked for among the
  // application's top-level windows until it is visible.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
          if (b->text() == "Нет ") b->click();
      }
  });
  poll.start();
  EXPECT_EQ(Show_LazMessageDialog("   Подтверждение", "Рано", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), mrNo);
  // The prefix put before the given caption tells that the fallback box was shown and not the
  // program's own dialog.
  EXPECT_EQ(caption, "NoSysAlert:    Подтверждение");
}

TEST_F(MessageDialogs, IconSizeOutsideTheListIsReportedAndIgnored) {
  auto& st = dialogsState();
  // Collects the notices in a list in place of a window, so a reported error neither blocks the
  // test nor gets lost.
  struct Notices : BatchDialogPresenter {
    std::vector<std::string> texts;
    void showNotice(std::string_view, std::string_view t) override { texts.emplace_back(t); }
  } notices;
  // Declared after `notices`, so it is destroyed first and the presenter does not outlive its use.
  ScopedDialogPresenter scoped(notices);
  st.CURRENT_IconsSize = 20;
  // 30 is not a listed size: it is reported and the size stays 20. Then 0 leaves it at 20 too, and
  // the listed 24 is taken over.
  Set_EXTRNAL_IconsSize_to_VORTENA_System(30);
  EXPECT_EQ(st.CURRENT_IconsSize, 20);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"ERROR: Set_EXTRNAL_IconsSize_to_VORTENA_System:30"});
  Set_EXTRNAL_IconsSize_to_VORTENA_System(0);
  EXPECT_EQ(st.CURRENT_IconsSize, 20);
  Set_EXTRNAL_IconsSize_to_VORTENA_System(24);
  EXPECT_EQ(st.CURRENT_IconsSize, 24);
  // 24 has index 2 in the list, while a size that is not listed gives 0.
  EXPECT_EQ(IndexOf_IconsSize(24), 2);
  EXPECT_EQ(IndexOf_IconsSize(30), 0);
}

TEST(MessageDialogText, LongestLineAndPadding) {
  testApp();
  const QFontMetrics fm(QApplication::font());
  int lines = 0;
  // The longest line comes back with WW appended as padding, and the line count is written to the
  // last argument.
  EXPECT_EQ(GetLongestLine_of_MSG(fm, "a\nширокая строка\n\nb", lines), "широкая строкаWW");
  EXPECT_EQ(lines, 4);  // one more than the three lines; the double break counts once
  EXPECT_EQ(GetLongestLine_of_MSG(fm, "одна", lines), "однаWW");
  EXPECT_EQ(lines, 2);
  // The length is raised to the next of 40, 60 and 100: 2 gives 40, 41 gives 60, 61 gives 100. A
  // text longer than 100 keeps its length.
  EXPECT_EQ(GetNormalized_StringPad_via_40_60_100_length("ab").size(), 40u);
  EXPECT_EQ(GetNormalized_StringPad_via_40_60_100_length(std::string(41, 'x')).size(), 60u);
  EXPECT_EQ(GetNormalized_StringPad_via_40_60_100_length(std::string(61, 'x')).size(), 100u);
  EXPECT_EQ(GetNormalized_StringPad_via_40_60_100_length(std::string(101, 'x')).size(), 101u);
}

TEST(BatchPresenter, NoDialogBlocksWithoutTheWindowPresenter) {
  // Batch runs never install the window presenter: even with the container
  // made, every routine logs and answers the default at once.
  testApp();
  // There is no fixture here, so the container and the default result are set by hand, and the
  // container is freed at the end.
  Create_Dialogs_Container();
  osState().DEFAULT_DialogResult = mrYes;
  LogCapture log;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ShowWarningMsg("Отладочное окно"), mrYes);
  EXPECT_EQ(AskYesNoRetryMsg("Запись 5?"), mrYes);
  // With a window this call answers mrClose; without one no button is pressed and the default
  // mrYes comes back.
  EXPECT_EQ(ShowErrCodeMsg_and_LOG("{E7}Ошибка записи", true), mrYes);
  EXPECT_EQ(AskQuestionDlg_and_LOG("Вопрос", "Продолжить?"), mrYes);
  ShowMessage_and_LOG("Сообщение");
  EXPECT_LT(clock.elapsed(), 500);
  // No dialog object was even made, which says more than the short running time alone.
  EXPECT_EQ(dialogsState().CURRENT_LazMessageDialog, nullptr);
  EXPECT_TRUE(log.contains("Отладочное окно mrRes= 6"));
  EXPECT_TRUE(log.contains("Ошибка записи\nКод ошибки: 7 mrRes= 6"));
  EXPECT_TRUE(log.contains("Вопрос: Продолжить?"));
  EXPECT_TRUE(log.contains("Сообщение"));
  Free_Dialogs_Container();
}

namespace {

/// Texts no screen holds on one line or in one height: a user's cell of
/// 3,000 characters without a blank, the same in words, and many lines.
struct LongText {
  const char* what;
  std::string text;
};

std::vector<LongText> longTexts() {
  // The number in each word is the text's size in bytes so far, which makes the words differ:
  // слово0 and its blank take 12 bytes, so the next word is слово12.
  std::string words;
  while (words.size() < 3000) words += "слово" + std::to_string(words.size()) + " ";
  std::string lines;
  // Each line ends with a break, so the text also ends with an empty line.
  for (int i = 1; i <= 300; ++i) lines += "Строка " + std::to_string(i) + "\n";
  std::string tag;
  for (int i = 0; i < 3000; ++i) tag += static_cast<char>('a' + i % 26);
  return {{"a tag of 3000 letters", "Неверное значение в ячейке\nТаблица «Чертеж», строка 2: «" + tag + "»"},
          {"3000 characters in words", words},
          {"300 lines", lines},
          {"3000 Cyrillic letters", [] {
             std::string s;
             // Ж takes two bytes in UTF-8, so this text has 6000 bytes for its 3000 letters and
             // would show a break made by bytes.
             for (int i = 0; i < 3000; ++i) s += "Ж";
             return s;
           }()}};
}

/// The text without its line breaks and blanks: what a wrap may not change.
QString letters(QString s) {
  s.remove(QLatin1Char('\n'));
  s.remove(QLatin1Char(' '));
  return s;
}

// The area without panels and docks. It is what boxScreenArea() gives when no other window is
// active.
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

/// A picture of the box for a look, in the build's artefacts folder.
QString artefact(const std::string& name) {
  const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

}  // namespace

// Every box stays on the screen with all of its text and its buttons: the
// own dialog (an error box and a question) and the desktop's box (a notice
// and a question).
TEST_F(MessageDialogs, ALongTextKeepsEveryBoxOnTheScreen) {
  const QRect area = screenArea();
  int n = 0;
  for (const LongText& t : longTexts()) {
    SCOPED_TRACE(t.what);
    // One button and three: the row must fit beside a long text in both cases.
    for (TMsgDlgButtons buttons : {TMsgDlgButtons(mbClose), TMsgDlgButtons(mbYes | mbNo | mbCancel)}) {
      const QString shot = artefact("long_text_box_" + std::to_string(++n) + ".png");
      QRect frame, label, visibleText;
      std::vector<QRect> buttonRects;
      QString shown;
      bool scrolls = false;
      whenDialogShown([&](TLazMessageDialog& dlg) {
        frame = dlg.frameGeometry();
        shown = dlg.MsgLabel->text();
        scrolls = dlg.MsgScroll != nullptr;
        // When the text scrolls, the label is larger than the part that is seen, so the scroll
        // area is the one that has to fit inside the box.
        visibleText = scrolls ? dlg.MsgScroll->geometry() : dlg.MsgLabel->geometry();
        label = dlg.MsgLabel->geometry();
        for (auto* b : shownButtons(dlg)) buttonRects.push_back(b->geometry());
        if (!shot.isEmpty()) dlg.grab().save(shot);
        QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton);
      });
      MessageDlg_and_LOG(t.text, TMsgDlgType::mtError, buttons, 0);
      EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
      // Widget geometry is relative to the parent and not to the screen, so the parts are compared
      // with a rectangle of the box's size at 0,0.
      const QRect inside(QPoint(0, 0), frame.size());
      EXPECT_TRUE(inside.contains(visibleText));
      for (const QRect& b : buttonRects) EXPECT_TRUE(inside.contains(b));
      // Scrolled or not, the text's lines are as wide as what shows them.
      EXPECT_LE(label.width(), visibleText.width());
      // A wrap may replace a blank by a line break, so both sides are compared without either.
      EXPECT_EQ(letters(shown), letters(QString::fromStdString(t.text)));
      const QFontMetrics fm(QApplication::font());
      for (const QString& line : shown.split(QLatin1Char('\n'))) EXPECT_LE(fm.horizontalAdvance(line), label.width());
      // The scroll area must be there exactly when the label is taller than what shows it.
      EXPECT_EQ(scrolls, label.height() > visibleText.height());
    }
  }
}

TEST_F(MessageDialogs, ALongTextKeepsTheDesktopsBoxOnTheScreen) {
  const QRect area = screenArea();
  int n = 0;
  for (const LongText& t : longTexts()) {
    SCOPED_TRACE(t.what);
    for (int question = 0; question < 2; ++question) {
      const QString shot = artefact("long_text_desktop_box_" + std::to_string(++n) + ".png");
      QRect frame;
      QString shown, details;
      int tries = 0;
      QTimer poll;
      poll.setInterval(50);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            // The first two sightings are passed over, so the frame is read on the third, about
            // 100 ms after the first.
            if (++tries < 3) return;  // its size is set as it is shown
            frame = box->frameGeometry();
            shown = box->text();
            details = box->detailedText();
            if (!shot.isEmpty()) box->grab().save(shot);
            box->buttons().front()->click();
          }
      });
      poll.start();
      if (question) AskQuestionDlg_and_LOG("Вопрос", t.text);
      else ShowMessage_and_LOG(t.text);
      poll.stop();
      EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
      // What the box does not show it holds in its details, whole.
      const QString whole = QString::fromStdString(t.text);
      if (details.isEmpty()) {
        EXPECT_EQ(letters(shown), letters(whole));
      } else {
        // The details hold the raw text, so it is compared exactly, blanks and breaks included.
        EXPECT_EQ(details.toStdString(), t.text);
        // It shows the text's beginning, as many lines as the screen holds.
        QStringList lines = shown.split(QLatin1Char('\n'));
        EXPECT_GE(lines.size(), 10);
        // The last shown line is left out of the comparison; the lines before it must match the
        // start of the text.
        lines.removeLast();
        const QString begin = letters(lines.join(QLatin1Char('\n')));
        EXPECT_TRUE(letters(whole).startsWith(begin)) << begin.toStdString();
      }
    }
  }
}

// A line of 120,000 characters (words, and one word without a blank) is
// shown within seconds, every letter kept and every line within the label:
// the wrap measures each word once, not every longer line it tries.
TEST_F(MessageDialogs, AHugeLineIsShownQuickly) {
  // The remainder keeps the number at three digits or fewer, so no word is longer than 14 bytes
  // with its blank.
  std::string words;
  while (words.size() < 120000) words += "слово" + std::to_string(words.size() % 1000) + " ";
  const std::string digits(120000, '7');
  int n = 0;
  for (const std::string& text : {words, digits}) {
    QString shown;
    int labelWidth = 0;
    const QString shot = artefact("huge_line_box_" + std::to_string(++n) + ".png");
    whenDialogShown([&](TLazMessageDialog& dlg) {
      shown = dlg.MsgLabel->text();
      labelWidth = dlg.MsgLabel->width();
      dlg.grab().save(shot);
      QTest::mouseClick(dlg.MsgButtons[0], Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    MessageDlg_and_LOG(text, TMsgDlgType::mtError, mbClose, 0);
    // The limit covers wrapping, layout, the picture and the click together.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(letters(shown), letters(QString::fromStdString(text)));
    const QFontMetrics fm(QApplication::font());
    const QStringList lines = shown.split(QLatin1Char('\n'));
    // More than a hundred lines shows that the text was really wrapped and not just put into a
    // very wide label.
    EXPECT_GT(lines.size(), 100);
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), labelWidth);
  }
}
