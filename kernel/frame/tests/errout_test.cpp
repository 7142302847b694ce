/*
 * Checks how ERROUT turns a message code and its parameters into output, and whether the run goes
 * on afterwards. The text comes from a catalogue file the fixture writes; bracketed slots take the
 * parameters, and the result goes to the log, the error file and, for stopping errors, the message
 * file. A stop is seen as a KernelStop exception. Options, suppressed levels and marks from
 * earlier messages are global state, so what a call writes can depend on the calls before it.
 */
#include "kernel/frame/errout.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

// Catalogue and output are in code page 866 while these sources are UTF-8, so expected texts are
// converted before they are compared.
std::string u(std::string_view utf8) { return utf8To866(utf8); }

// The first line is the text for unknown codes. An entry starts with its code and runs to a line
// with "@"; brackets hold a format descriptor for one parameter, and "[*]" stands for the separate
// list. W107 has no end line within reach, W108 an unclosed bracket and W109 an unknown
// descriptor.
const char* const kFixture =
    " : сообщение не распознано\n"
    "W101 Предупреждение [I4] и [F8.3].\n"
    "  Вторая строка [A].\n"
    "@\n"
    "W102.3 Предупреждение уровня три.\n"
    "@\n"
    "W103. Предупреждение без цифры уровня.\n"
    "@\n"
    "W000 Продолжение [A].\n"
    "@\n"
    "W104 Список:\n"
    "  [*]\n"
    "  конец\n"
    "@\n"
    "K119 Не задана конечная поверхность размера.\n"
    "@\n"
    "E999 Внутренняя ошибка.\n"
    "  Вторая.\n"
    "  Третья.\n"
    "  Четвертая.\n"
    "@\n"
    "wP10 Однократное [I6].\n"
    "@\n"
    "W105 Три поля [I6] [I6] [I6].\n"
    "@\n"
    "W107 Без конца\n"
    "  1\n  2\n  3\n  4\n  5\n  6\n  7\n  8\n  9\n"
    "W108 Скобка [I4 без конца\n"
    "@\n"
    "W109 Неизвестное поле [Q4].\n"
    "@\n"
    "W110 Модуль [A], проверка [I6], сборка [A].\n"
    "@\n";

using test_support::readAll;

// Puts the small catalogue into the test's directory and makes it the current one. Tests then read
// the log and message lines the base fixture collects, and the error file from disk.
class ErroutTest : public test_support::RunFixture {
 protected:
  ErroutTest() : RunFixture("errout") {}
  void SetUp() override {
    RunFixture::SetUp();
    // The stream is a temporary and closes at the end of the statement, so the catalogue is
    // complete before it is named to ERROUT.
    std::ofstream(dir / "ERRORS13.CNT", std::ios::binary) << u(kFixture);
    SetERROUTFile(dir.string(), "ERRORS13.CNT");
    // Message mode is on so that a test expecting no message lines proves that none were sent, not
    // that they were switched off.
    setPrintMsgMode(1);
  }
  // The run stopped: the status HALT gave.
  int stopStatus(std::string_view code, const std::vector<ErrParam>& p = {}, int row = 0, int col = 0) {
    try {
      ERROUT(code, p, row, col);
    } catch (const KernelStop& s) {
      return s.status;
    }
    // Zero means that ERROUT came back and the run goes on.
    return 0;
  }
  std::string errFile() {
    // The file is closed before reading so that its last lines are on disk.
    closeErroutFiles();
    return readAll(dir / "VORTENA.ERR");
  }
  std::vector<std::string> expectLog(std::initializer_list<const char*> lines) {
    std::vector<std::string> v;
    for (const char* l : lines) v.push_back(u(l));
    return v;
  }
};

}  // namespace

TEST_F(ErroutTest, WarningIsWrittenWithItsParametersAndTheRunGoesOn) {
  ERROUT("W101", {ErrI(1, 5), ErrR(2, 1.5f), ErrC(3, "abc   ")});
  // Log lines start with one more blank than the catalogue text, and "~" closes the message. The
  // error file gets the text without either. The trailing blanks of "abc   " are dropped before
  // the full stop.
  EXPECT_EQ(log, expectLog({" W101 Предупреждение 5 и 1.500.", "   Вторая строка abc.", "~"}));
  EXPECT_EQ(errFile(), u("W101 Предупреждение 5 и 1.500.\n  Вторая строка abc.\n"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ErroutTest, StoppingErrorWritesTheMachineRecordAndStops) {
  EXPECT_EQ(stopStatus("K119", {}, 12, 2), kStopStatus);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], u(" K119 Не задана конечная поверхность размера."));
  EXPECT_EQ(log[1], "~");
  EXPECT_EQ(log[2], FreeLine().text(u("  Ошибка. Расчет прекращен.  ")).line());
  // After the text comes a line with the byte 1A, then the code, the column, the row and a zero,
  // the numbers in three-character fields. The call gives row 12 before column 2, the record the
  // other way round.
  EXPECT_EQ(readAll(dir / "VORTENA.ERR"),
            u("K119 Не задана конечная поверхность размера.\n") + "\x1A\nK119\n  2\n 12\n  0\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u("При выполнении расчета возникла ошибка: K119")), std::string::npos);
}

TEST_F(ErroutTest, ECodeWritesItsFirstThreeLinesToTheMessageFile) {
  EXPECT_EQ(stopStatus("E999"), kStopStatus);
  // The entry has four lines; three of them and the notice that names the failed code make four
  // messages.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_NE(messages[0].find(u("E999 Внутренняя ошибка.")), std::string::npos);
  EXPECT_NE(messages[2].find(u("Третья.")), std::string::npos);
  EXPECT_NE(messages[3].find(u("возникла ошибка: E999")), std::string::npos);
}

TEST_F(ErroutTest, PrinwarnZeroDropsWarningsOnly) {
  Opt.PRINWARN = 0;
  ERROUT("W101", {ErrI(1, 5)});
  EXPECT_TRUE(log.empty());
  // A dropped warning must not even create the error file. The K119 below still stops the run, as
  // the option covers warnings alone.
  EXPECT_FALSE(fs::exists(dir / "VORTENA.ERR"));
  EXPECT_EQ(stopStatus("K119"), kStopStatus);
}

TEST_F(ErroutTest, SuppressedLevelDropsTheWarningAndItsContinuation) {
  SuppressedWarningLevels.fill(EMPTY_CELL);
  // W102.3 carries level 3 in the digit after its point, so this entry suppresses it.
  SuppressedWarningLevels[0] = 3;
  ERROUT("W102");
  // W000 continues the message before it. Had it been written here, it would stand without the
  // text it belongs to.
  ERROUT("W000", {ErrC(1, "x")});
  EXPECT_TRUE(log.empty());
  ERROUT("W101", {ErrI(1, 1), ErrR(2, 2.0f), ErrC(3, "y")});  // found: the mark is cleared
  ERROUT("W000", {ErrC(1, "z")});
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), "~");
  EXPECT_EQ(log[log.size() - 2], u(" W000 Продолжение z."));
}

TEST_F(ErroutTest, LevelWithoutDigitIsNotSwallowedByFreeEntries) {
  // The default level list holds -1 and nine free entries.
  SuppressedWarningLevels.fill(EMPTY_CELL);
  // W103 has a point but no digit after it. That missing level must match neither the -1 nor the
  // EMPTY_CELL of the unused entries, or the warning would vanish.
  SuppressedWarningLevels[0] = -1;
  ERROUT("W103");
  EXPECT_EQ(log, expectLog({" W103. Предупреждение без цифры уровня.", "~"}));
}

TEST_F(ErroutTest, ArgumentsOutOfGroupOrderAreStoredWithALogLine) {
  // The second argument claims position 3 where 2 is due. This is logged, but the values are still
  // stored one after the other: 3 lands in the second slot and the third slot is reported as
  // having no value.
  ERROUT("W105", {ErrI(1, 1), ErrI(3, 3)});
  EXPECT_EQ(log, expectLog({" ERROUT bad sequence of params:W105:I3",
                            " ERROUT bad parm: type:", " W105:I6<>:", " W105 Три поля 1 3 ERR:W105:I6<>:.", "~"}));
}

TEST_F(ErroutTest, SlotValuesFollowTheirDescriptors) {
  const std::string longText(150, 'x');
  ERROUT("W101", {ErrI(1, 12345), ErrR(2, -0.25f), ErrC(3, longText)});
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], u(" W101 Предупреждение **** и -0.250."));
  // Of the 150 characters 93 are kept, followed by " ..." to show the cut.
  EXPECT_EQ(log[1], u("   Вторая строка ") + std::string(93, 'x') + " ...");
  log.clear();
  ERROUT("W101", {ErrR(1, 1.0f)});  // a real where an integer is wanted
  // Three slots fail, one by kind and two for lack of a value, with two log lines apiece. With the
  // two text lines and the closing "~" that makes nine.
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[0], " ERROUT bad parm: type:");
  EXPECT_EQ(log[1], " W101:I4<>:R1");
  EXPECT_EQ(log[6], u(" W101 Предупреждение ERR:W101:I4<>:R1 и ERR:W101:F8.3<:."));
  EXPECT_EQ(log[7], u("   Вторая строка ERR:W101:A<>:."));
}

TEST_F(ErroutTest, AddListReplacesItsSlotLine) {
  ERROUT("W104");
  // With no list loaded, the slot line is left out altogether and no blank line takes its place.
  EXPECT_EQ(log, expectLog({" W104 Список:", "   конец", "~"}));
  log.clear();
  std::vector<std::int16_t> surfaces;
  for (int i = 1; i <= 45; ++i) surfaces.push_back(static_cast<std::int16_t>(i));
  LoadSurfSeqToAddListForERROUT(surfaces, 45);
  // 45 numbers go 21 to a line, so entries 0 to 2 hold 1-21, 22-42 and 43-45, and "@@@" in entry 3
  // ends the list.
  EXPECT_EQ(AddListForERROUT[3], "@@@");
  ERROUT("W104");
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1], "   1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21");
  EXPECT_EQ(log[3], "   43,44,45");
  EXPECT_EQ(log[4], u("   конец"));
}

TEST_F(ErroutTest, OnceWarningIsWrittenOncePerRunButEveryTimeUnderStopSuppression) {
  ERROUT("wP10", {ErrI(1, 7)});
  ERROUT("wP10", {ErrI(1, 7)});
  // The small first letter makes this a warning for one showing per run. Its code is replaced by
  // blanks, and the second call writes nothing.
  EXPECT_EQ(log, expectLog({"      Однократное 7.", "~"}));
  log.clear();
  Opt.ERROUT_TEST = 1;
  ERROUT("wP10", {ErrI(1, 7)});
  ERROUT("wP10", {ErrI(1, 7)});
  // Under stop suppression both calls are written, though the warning was already shown in this
  // run, and just as the code with a W in front.
  EXPECT_EQ(log, expectLog({" WwP10", "~", " WwP10", "~"}));
}

TEST_F(ErroutTest, ErrorOffGoesOnWithANoticeOnceAndStopsOnECodes) {
  Opt.ERROROFF = 1;
  EXPECT_EQ(stopStatus("K119", {}, 3, 2), 0);
  EXPECT_EQ(stopStatus("K119", {}, 4, 2), 0);
  const std::string notice = FreeLine().text(u("Включен режим подавления останова при возникновении ошибки")).line();
  // Both errors went on, but the notice about the mode appears once and does not follow every
  // error.
  EXPECT_EQ(std::count(log.begin(), log.end(), notice), 1);
  // Each error closes the error file; the next message writes it anew.
  EXPECT_EQ(readAll(dir / "VORTENA.ERR"),
            u("K119 Не задана конечная поверхность размера.\n") + "\x1A\nK119\n  2\n  4\n  0\n");
  // An E code stops the run even in this mode.
  EXPECT_EQ(stopStatus("E999"), kStopStatus);
}

TEST_F(ErroutTest, StopSuppressionWritesErrorsAsWarnings) {
  Opt.ERROUT_TEST = 1;
  EXPECT_EQ(stopStatus("K119", {}, 5, 3), 0);
  const std::string notice =
      FreeLine().text(u("В режиме \"Этапы обработки\" останов по ошибке связанности контура подавляется")).line();
  // The error is written as a warning: its code gets a W in front and its text is left out. The
  // cell is still recorded in the error file, and the message file gets nothing.
  EXPECT_EQ(log, (std::vector<std::string>{" WK119", "~", notice}));
  EXPECT_EQ(readAll(dir / "VORTENA.ERR"), "WK119\n\x1A\nWK119\n  3\n  5\n  0\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ErroutTest, ContinuationReplacesTheClosingLineOfTheReport) {
  openRunOutputs(dir.string() + "/rep.txt");
  ERROUT("W101", {ErrI(1, 1), ErrR(2, 2.0f), ErrC(3, "a")});
  ERROUT("W000", {ErrC(1, "b")});
  flushRunOutputs();
  // A message ends with "~". The continuation is written over that line, so the report shows both
  // texts as one block with a single "~" at its end.
  EXPECT_EQ(readAll(dir / "rep.txt"),
            u(" W101 Предупреждение 1 и 2.000.\n   Вторая строка a.\n W000 Продолжение b.\n") + "~\n");
}

TEST_F(ErroutTest, MissingMessageFileGivesTheFallbackLines) {
  // No such file exists, so the fallback text has to name the full path that was tried.
  SetERROUTFile(dir.string(), "NONE.CNT");
  ERROUT("W101", {ErrI(1, 1)});
  EXPECT_EQ(log, (std::vector<std::string>{
                     u(" W101 Сообщение об ошибке не распознано!"),
                     u("  Сбой при загрузке файла описания ошибок: ") + dir.string() + "/NONE.CNT", "~"}));
  // A missing catalogue must not turn a stopping error into a warning.
  EXPECT_EQ(stopStatus("K119", {}, 7, 2), kStopStatus);
  // Fallback messages name no cell.
  EXPECT_NE(readAll(dir / "VORTENA.ERR").find("\x1A\nK119\n  0\n  0\n  0\n"), std::string::npos);
}

TEST_F(ErroutTest, MalformedEntriesGiveTheUnrecognisedMessage) {
  const std::string head = u(" : сообщение не распознано");
  ERROUT("W999");  // no entry: the last line read
  // The catalogue's first line follows the code, and the last line read before the end of the
  // file, here "@", comes after it.
  EXPECT_EQ(log, (std::vector<std::string>{" W999" + head, " @", "~"}));
  log.clear();
  // A text whose slots cannot be filled is not shown with its brackets: the
  // values given are.
  ERROUT("W108", {ErrI(1, 1)});  // "[" without "]"
  EXPECT_EQ(log, (std::vector<std::string>{" W108" + head, u("   Параметры сообщения: 1"), "~"}));
  log.clear();
  ERROUT("W109", {ErrI(1, 17), ErrR(2, 2.5f), ErrC(3, "abc")});  // unknown descriptor
  // The values are shown in plain form, joined by semicolons; the real 2.5 gets three decimals.
  EXPECT_EQ(log, (std::vector<std::string>{" W109" + head, u("   Параметры сообщения: 17; 2.500; abc"), "~"}));
  log.clear();
  ERROUT("W998", {ErrI(1, 5)});  // no entry, values given
  EXPECT_EQ(log, (std::vector<std::string>{" W998" + head, " @", u("   Параметры сообщения: 5"), "~"}));
  log.clear();
  ERROUT("W107");  // no end line within nine lines: code line and eight lines
  // Eleven lines: the text for unknown codes, the code line, eight more lines of the entry and
  // "~".
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(log[1], u(" W107 Без конца"));
  EXPECT_EQ(log[9], "   8");
}

TEST_F(ErroutTest, ValuesBeyondTheLineWidthGoOnInAContinuationLine) {
  // 12 bytes before the text, 100 of text: the line would end at byte 136,
  // and the last blank before byte 132 stands in front of the third field's word.
  ERROUT("W110", {ErrC(1, std::string(100, 'p')), ErrI(2, 42), ErrC(3, "B")});
  // The break replaces the blank before the third field's word, and the rest is indented like an
  // ordinary second line of an entry.
  EXPECT_EQ(log, (std::vector<std::string>{u(" W110 Модуль ") + std::string(100, 'p') + u(", проверка 42,"),
                                           u("   сборка B."), "~"}));
}

TEST_F(ErroutTest, CadErrorFileInCodePage1251WithItsBlock) {
  Opt.NOVARILMODE = 1;
  RunStep = 4;
  CadRowReferences refs;
  refs.drawingRow = [](int row) { return CadDrawingRowRef{row + 1, row + 2, "DWG1"}; };
  // Row 9 is translated by this callback into the numbers 10 and 11 and the drawing name, which
  // the record expected below must contain.
  setCadRowReferences(refs);
  EXPECT_EQ(stopStatus("K119", {}, 9, 3), kStopStatus);
  const std::string nvx = readAll(dir / "VOR_NVX.ERR");
  // Here the text is in code page 1251, the block starts after "@@@", and x is the column and y
  // the row of the call.
  const std::string expected = Text866To1251(u("K119 Не задана конечная поверхность размера.")) + "\n@@@\n" +
                               detail::cadRecordLine(2, 4, -1000, -1, 10, 11, "DWG1") + "\n" + std::string(34, '=') +
                               "\n" + FreeLine().text("  x=").int2(3).line() + "\n" +
                               FreeLine().text("  y=").int2(9).line() + "\n" + FreeLine().text("pos=").int2(1).line() +
                               "\n";
  EXPECT_EQ(nvx, expected);
  const std::string record = detail::cadRecordLine(2, 4, -1000, -1, 10, 11, "DWG1");
  EXPECT_NE(record.find("(\"ERRTYPE\" ."), std::string::npos);
  // The drawing name is padded to a fixed 100 characters: four letters and 96 blanks.
  EXPECT_NE(record.find("(\"DWGNAME\" . \"DWG1" + std::string(96, ' ') + "\"))"), std::string::npos);
}

TEST_F(ErroutTest, RowOrColumnBeyondThreeCharactersIsStarred) {
  EXPECT_EQ(stopStatus("K119", {}, 1000, 2), kStopStatus);
  // 1000 needs four characters and the field has three, so the row is starred. The column and the
  // lines around it keep their places.
  EXPECT_NE(readAll(dir / "VORTENA.ERR").find("\x1A\nK119\n  2\n***\n  0\n"), std::string::npos);
}

// The catalogue is looked up through an index of its lines; a file too
// large for the file layer to keep in memory is still read line by line.
// The two readings agree on every form of entry, the carriage returns, the
// repeated codes and a last line without its end included.
TEST_F(ErroutTest, IndexedAndLineByLineLookUpsAgree) {
  const std::string head = " : header\r\n";
  const std::string body =
      u("W201 Первая [I4].\r\n"
        "@\r\n"
        "W201 Повтор кода: не показывается.\n"
        "@\n"
        "W202.4 Уровень четыре.\n"
        "@\n"
        "W203 Скобка [I4 без конца\n"
        "@\n"
        "W204 Две строки [A],\n"
        "  вторая [F6.2].\n"
        "@\n"
        "W205 Последняя без конца строки");
  // Blank lines after the header push the second file past what is kept in
  // memory; they match no code.
  std::string filler;
  while (filler.size() <= (4u << 20)) filler += std::string(60, ' ') + "\n";
  std::ofstream(dir / "SMALL.CNT", std::ios::binary) << head << body;
  std::ofstream(dir / "LARGE.CNT", std::ios::binary) << head << filler << body;
  // Suppresses W202.4, so both readings must also agree on the level they find, not just on texts.
  SuppressedWarningLevels[0] = 4;
  // Besides the entries of the file there is a code with no entry, W299, and two that are mere
  // beginnings of existing codes, W2 and W20.
  const std::vector<std::pair<const char*, std::vector<ErrParam>>> calls = {
      {"W201", {ErrI(1, 7)}},
      {"W202", {}},
      {"W203", {ErrI(1, 3)}},
      {"W204", {ErrC(1, "abc"), ErrR(2, 2.5f)}},
      {"W205", {}},
      {"W299", {}},
      {"W2", {}},
      {"W20", {ErrI(1, 1)}},
  };
  auto messagesOf = [&](const char* file) {
    SetERROUTFile(dir.string(), file);
    std::vector<std::string> all;
    for (const auto& [code, params] : calls) {
      log.clear();
      ERROUT(code, params);
      all.insert(all.end(), log.begin(), log.end());
      // The separator keeps the messages apart. Without it a line that moved from one message to
      // the next would go unnoticed.
      all.push_back("|");
    }
    return all;
  };
  const std::vector<std::string> indexed = messagesOf("SMALL.CNT");
  const std::vector<std::string> streamed = messagesOf("LARGE.CNT");
  EXPECT_EQ(indexed, streamed);
  // And the lines themselves, for the first entry and a missing one.
  ASSERT_GE(indexed.size(), 3u);
  // The first of the two W201 entries is the one shown, and the carriage return at the end of its
  // line is gone.
  EXPECT_EQ(indexed[0], u(" W201 Первая 7."));
  EXPECT_NE(std::find(indexed.begin(), indexed.end(), u(" W299 : header")), indexed.end());
}

// A catalogue that changes between two messages is read again.
TEST_F(ErroutTest, ACatalogueChangedOnDiskIsReadAgain) {
  // This first call makes the old catalogue known to ERROUT, and W120 is not in it.
  ERROUT("W120");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], " W120" + u(" : сообщение не распознано"));
  std::ofstream(dir / "ERRORS13.CNT", std::ios::binary | std::ios::trunc)
      << u(" : заголовок\nW120 Новый текст сообщения.\n@\n");
  log.clear();
  // SetERROUTFile is not called again, so ERROUT itself has to notice that the file has changed.
  ERROUT("W120");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], u(" W120 Новый текст сообщения."));
}
