/*
 * Runs UpdateDrawingDims on one or two dimensions at a time and compares the drawing files and
 * messages it leaves in the test's work folder. The fixture switches updating on and points it at
 * that folder, writeCheck and check lay down the records to compare with, and dim builds the
 * dimension itself. Where a check file exists, a dimension equal to its record is left out of the
 * .DAT file, a differing one is written, and a missing or mismatched record gives a message
 * instead.
 */
#include "kernel/input/drawing_update.h"

#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vz::kernel::input {
namespace {

class DrawingUpdate : public testing::DrawingTest {
 protected:
  void SetUp() override {
    // The update context is shared state that UpdateDrawingDims reads without being passed it, so
    // it is emptied here and again in TearDown; a mode or folder must not carry over into the next
    // test.
    DrawingTest::SetUp();
    drawingUpdateContext = {};
    drawingUpdateContext.updateMode = 1;
    drawingUpdateContext.drawingDir = m_workDir.string() + "/";
  }
  void TearDown() override {
    drawingUpdateContext = {};
    DrawingTest::TearDown();
  }
  void writeCheck(const std::string& code, const std::vector<std::string>& lines) {
    std::ofstream f(m_workDir / (code + ".CHK"), std::ios::binary);
    for (const auto& l : lines) f << l << '\n';
  }
  // Fixed columns: 8 for the handle, 10 for the name, 11 for the key and 12 for each value, 65
  // characters in all. The widths are minimums, so a longer handle or name would shift everything
  // after it.
  static std::string check(const char* handle, const char* name, int key, float nom, float up, float low) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-8s%-10s%11d%12.4f%12.4f%12.4f", handle, name, key, nom, up, low);
    return buf;
  }
  // The tests keep address equal to the 1-based place of the dimension's texts in the list passed
  // alongside. The names in the files come from those texts, not from the fixed designation.
  static UpdateDim dim(int address, int op, int second, float nom, float up, float low, float coefficient = 1.0f) {
    UpdateDim d;
    d.address = address;
    d.operation = op;
    d.second = second;
    d.nominal = nom;
    d.upper = up;
    d.lower = low;
    d.coefficient = coefficient;
    d.designation = "A1";
    return d;
  }
};

TEST_F(DrawingUpdate, ChangedDimensionsGoIntoTheirDrawingsFile) {
  // key = operation 10 x 100000 + component 5 + position 2 x 100
  writeCheck("DW", {check("DW000001", "D1", 1000205, 50.0f, 0.0f, -0.1f),
                    check("DW000001", "D2", 1000305, 21.0f, 0.1f, -0.1f)});
  const std::vector<UpdateTexts> texts = {{"DW000001 part", "D1", "  "}, {"DW000001 part", "D2", "  "}};
  // The coefficient scales nominal and deviations alike: D2 becomes 10 x 2 = 20 with +-0.05 x 2 =
  // +-0.1, against 21 in its record. D1 equals its record and is left out.
  UpdateDrawingDims({dim(1, 10, 2, 50.0f, 0.0f, -0.1f), dim(2, 10, 3, 10.0f, 0.05f, -0.05f, 2.0f)}, texts, 5, false);
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(codes());
  // Only D2 changed: a diameter of 20 with a symmetric deviation of 0.1.
  EXPECT_EQ(readWorkFile("DW000001.DAT"), " DW000001 part\n __DD\n D2\n 1\n %%C20%%P0.1\n 2\n \n 3\n \n @@@\n");
}

TEST_F(DrawingUpdate, MissingAndMismatchedCheckRecords) {
  writeCheck("DW", {check("DW000001", "D1", 2000205, 50.0f, 0.0f, -0.1f)});
  const std::vector<UpdateTexts> texts = {{"DW000001", "D1", ""}, {"DW000001", "D9", ""}};
  UpdateDrawingDims({dim(1, 10, 2, 51.0f, 0.0f, -0.1f), dim(2, 10, 3, 5.0f, 0.0f, -0.1f)}, texts, 5, false);
  EXPECT_EQ(codes(), (std::vector<std::string>{"W550", "W555"}));
  // Key 2000205 splits into operation 20 and position 2, so the message sets the dimension's 10
  // and 2 against the record's 20 and 2. Although 51 also differs from 50, the mismatch keeps D1
  // out of the file.
  EXPECT_EQ(messagesWith("W550")[0].ints, (std::vector<int>{10, 2, 20, 2}));
  EXPECT_FALSE(workFileExists("DW000001.DAT"));
}

// The message routine takes parameters by their groups 1, 2, 3, ... in turn;
// a gap puts a bad-sequence line into the report.
TEST_F(DrawingUpdate, CheckRecordMessagesNumberTheirParametersInTurn) {
  std::vector<std::pair<std::string, std::vector<int>>> seen;
  drawingMessageSink = [&](std::string_view code, const std::vector<frame::ErrParam>& params, int, int) {
    std::vector<int> groups;
    for (const auto& p : params) groups.push_back(p.group);
    seen.emplace_back(std::string(code), groups);
    return true;
  };
  writeCheck("DW", {check("DW000001", "D1", 2000205, 50.0f, 0.0f, -0.1f)});
  const std::vector<UpdateTexts> texts = {{"DW000001", "D1", ""}, {"DW000001", "D9", ""}};
  UpdateDrawingDims({dim(1, 10, 2, 51.0f, 0.0f, -0.1f), dim(2, 10, 3, 5.0f, 0.0f, -0.1f)}, texts, 5, false);
  using Seen = std::vector<std::pair<std::string, std::vector<int>>>;
  EXPECT_EQ(seen, (Seen{{"W550", {1, 2, 3, 4, 5}}, {"W555", {1, 2}}}));
}

TEST_F(DrawingUpdate, WithoutCheckFileEveryDimensionIsWrittenAndAppendedOnASecondCall) {
  const std::vector<UpdateTexts> texts = {{"DW000002", "T1", "T"}};
  UpdateDrawingDims({dim(1, 10, 2, 12.3456f, 0.2f, -0.1f)}, texts, 0, false);
  // The first T1 is the dimension's name from the texts, the second the tag of the nominal, which
  // is rounded to three decimals.
  const std::string once = " DW000002\n _$TA\n T1\n T1\n 12.346\n T2\n +0.2\n T3\n -0.1\n @@@\n";
  EXPECT_EQ(readWorkFile("DW000002.DAT"), once);
  UpdateDrawingDims({dim(1, 10, 2, 12.3456f, 0.2f, -0.1f)}, texts, 0, false);
  EXPECT_EQ(readWorkFile("DW000002.DAT"), once + once);
}

TEST_F(DrawingUpdate, NamesFromTheCadTextStayInsideTheDrawingFolder) {
  for (const char* bad : {"../../x", "a/b", "..", "  ", "a\\b"}) EXPECT_FALSE(isPlainFileName(bad)) << bad;
  EXPECT_TRUE(isPlainFileName("DW000001"));
  const std::vector<UpdateTexts> texts = {{"../../etc", "D1", ""}};
  UpdateDrawingDims({dim(1, 10, 2, 1.0f, 0.1f, -0.2f)}, texts, 0, false);
  EXPECT_EQ(codes(), std::vector<std::string>{"W556"});
  EXPECT_TRUE(std::filesystem::is_empty(m_workDir));
}

TEST_F(DrawingUpdate, SwitchedOffOrWithoutSourceTextsNothingHappens) {
  drawingUpdateContext.updateMode = 0;
  // No check file exists here, so either call would write a file if the mode or the empty drawing
  // text did not stop it.
  UpdateDrawingDims({dim(1, 10, 2, 1.0f, 0.1f, -0.2f)}, {{"DW000003", "D1", ""}}, 0, false);
  drawingUpdateContext.updateMode = 1;
  UpdateDrawingDims({dim(1, 10, 2, 1.0f, 0.1f, -0.2f)}, {{"", "D1", ""}}, 0, false);
  EXPECT_TRUE(std::filesystem::is_empty(m_workDir));
}

TEST_F(DrawingUpdate, WriteDatValue) {
  std::ostringstream out;
  std::string work;
  // The tag loses its trailing blanks, and a zero still gets a plus sign.
  WriteDatValue(out, "2  ", work, 0.0f);
  WriteDatValue(out, "3", work, -0.025f);
  EXPECT_EQ(out.str(), " 2\n +0\n 3\n -0.025\n");
}

}  // namespace
}  // namespace vz::kernel::input
