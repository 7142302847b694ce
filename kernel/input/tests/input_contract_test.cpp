// The kernel's side of the input-table contract: the lines the workbench
// writes into "VORTENA.TKR" and "VORTENA.TTR" (fixture copies of its output),
// read through the shipped catalogue formats (13,7) and (13,45) with the
// format engine, give back every field at its columns.

#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vz::kernel::frame {
namespace {

const std::string kData = std::string(VZ_TEST_DATA_DIR) + "/input_contract/";

// Binary mode keeps a carriage return as part of the line, so a wrong line ending shows up in the
// length checks. A file that cannot be opened gives an empty list, which the callers' size
// assertions catch.
std::vector<std::string> lines(const std::string& file) {
  std::ifstream in(kData + file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Strips blanks only, and only at the end: text fields come back padded to their column width,
// while leading blanks still count in a comparison.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The member types matter, since readFormatted gets the addresses of these fields and stores
// through them: 16-bit integers, single-precision reals and strings.
struct TkrRecord {
  std::int16_t nr = 0, kr = 0, dir = 0;
  std::string kind, designation, placement, aux, drawing;
  float bo = 0, ho = 0;
};

// The nominal, grade and allowance stay text here, so an empty field remains distinguishable from
// a zero.
struct TtrRecord {
  std::string oper, baseValue, nom, grade, zmin, text12, text13, drawing;
  std::int16_t base = 0, nr = 0, kr = 0, dir = 0;
  float bo = 0, ho = 0;
};

class InputContract : public ::testing::Test {
 protected:
  // The format catalogue is shared by the whole process, so it is cleared before loading and again
  // in TearDown. A failed assertion here keeps the test body from running with a format that was
  // not loaded.
  void SetUp() override {
    clearFOUTFormats();
    ASSERT_EQ(LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0) << FOUTErrorText();
    ASSERT_TRUE(hasFOUT(13, 7));
    ASSERT_TRUE(hasFOUT(13, 45));
  }
  void TearDown() override { clearFOUTFormats(); }

  // The address list must follow the order of the fields in the format. EXPECT is used because
  // ASSERT cannot return from a function with a result; after a failed read the caller still gets
  // the record, as far as it was filled.
  static TkrRecord readTkr(const std::string& line) {
    TkrRecord r;
    std::string error;
    EXPECT_EQ(
        readFormatted(FOUT(13, 7), line,
                      {&r.nr, &r.kr, &r.kind, &r.dir, &r.designation, &r.bo, &r.ho, &r.placement, &r.aux, &r.drawing},
                      &error),
        kReadOk)
        << error << "\n"
        << line;
    return r;
  }
  static TtrRecord readTtr(const std::string& line) {
    TtrRecord r;
    std::string error;
    EXPECT_EQ(readFormatted(FOUT(13, 45), line,
                            {&r.oper, &r.base, &r.baseValue, &r.nr, &r.kr, &r.dir, &r.nom, &r.bo, &r.ho, &r.grade,
                             &r.zmin, &r.text12, &r.text13, &r.drawing},
                            &error),
              kReadOk)
        << error << "\n"
        << line;
    return r;
  }
  // Writing the fields back with the same format gives the line again: every
  // field was taken from its own columns, none shifted.
  static void expectSameColumns(const std::string& format, const FmtValues& values, const std::string& line,
                                std::size_t readWidth) {
    // A round trip catches a shift that single field checks could miss, such as a blank taken from
    // the neighbouring column. Trailing blanks are dropped on both sides, so padding at the end of
    // the line is not compared.
    const std::string again = formatLine(format, values);
    EXPECT_EQ(rtrim(again), rtrim(line.substr(0, readWidth))) << line;
  }
};

TEST_F(InputContract, WorkedDrawingLine) {
  const auto l = lines("worked.TKR");
  ASSERT_EQ(l.size(), 1u);
  // The length counts bytes, which equals columns because code page 866 uses one byte for each
  // letter.
  ASSERT_EQ(l[0].size(), 144u);
  const TkrRecord r = readTkr(l[0]);
  EXPECT_EQ(r.nr, 3);
  EXPECT_EQ(r.kr, 12);
  // Compared without rtrim, so the blank that fills the fourth column of the field is checked too.
  EXPECT_EQ(r.kind, "\x82\x80\x8b ");  // "ВАЛ " in code page 866
  EXPECT_EQ(r.dir, 0);
  EXPECT_EQ(rtrim(r.designation), "50");
  EXPECT_FLOAT_EQ(r.bo, 0.1f);
  EXPECT_FLOAT_EQ(r.ho, -0.1f);
  EXPECT_EQ(r.placement, "     50.00");
  EXPECT_EQ(rtrim(r.aux), "");
  EXPECT_EQ(rtrim(r.drawing), "");
}

TEST_F(InputContract, DrawingTableOfTheExampleProject) {
  const auto l = lines("example.TKR");
  ASSERT_EQ(l.size(), 6u);
  struct Expected {
    int nr, kr;
    const char* kind;
    int dir;
    const char* designation;
    float bo, ho;
  };
  const Expected expected[] = {
      {0, 1, "\x8b\x82", 0, "", 0, 0},         // root of direction 0: face 1 "ЛВ"
      {0, 6, "\x8e\x91\x9c", 1, "", 0, 0},     // root of direction 1: the axis "ОСЬ"
      {1, 5, "\x8f\x90", 0, "120", 0, -0.2f},  // "ПР"
      {1, 3, "\x8f\x90", 0, "40", 0.1f, -0.1f},
      {6, 2, "\x82\x80\x8b", 1, "D30h7", 0, -0.021f},
      {6, 4, "\x82\x80\x8b", 1, "D20h9", 0, -0.052f},
  };
  for (std::size_t i = 0; i < l.size(); ++i) {
    const TkrRecord r = readTkr(l[i]);
    const Expected& e = expected[i];
    EXPECT_EQ(r.nr, e.nr) << i;
    EXPECT_EQ(r.kr, e.kr) << i;
    EXPECT_EQ(rtrim(r.kind), e.kind) << i;
    EXPECT_EQ(r.dir, e.dir) << i;
    EXPECT_EQ(rtrim(r.designation), e.designation) << i;
    EXPECT_FLOAT_EQ(r.bo, e.bo) << i;
    EXPECT_FLOAT_EQ(r.ho, e.ho) << i;
    // The first two lines are the roots, with start surface 0; the placement and round-trip checks
    // apply only to the four dimension lines after them.
    if (i >= 2) {
      EXPECT_EQ(r.placement, " -11111.00") << i;  // no placement given
      // The comparison covers the first 128 columns of the line, not the full 144 as for the
      // technology table.
      expectSameColumns(
          FOUT(13, 7),
          {FmtValue::I(r.nr), FmtValue::I(r.kr), FmtValue::A(r.kind), FmtValue::I(r.dir), FmtValue::A(r.designation),
           FmtValue::R(r.bo), FmtValue::R(r.ho), FmtValue::A(r.placement), FmtValue::A(r.aux), FmtValue::A(r.drawing)},
          l[i], 128);
    }
  }
}

TEST_F(InputContract, TechnologyTableOfTheExampleProject) {
  const auto l = lines("example.TTR");
  ASSERT_EQ(l.size(), 13u);
  for (const auto& line : l) {
    // Stops at the first line of a wrong length and prints it, before any field is read from
    // shifted columns.
    ASSERT_EQ(line.size(), 144u) << line;
    const TtrRecord r = readTtr(line);
    EXPECT_EQ(r.dir, -1);
    expectSameColumns(
        FOUT(13, 45),
        {FmtValue::A(r.oper), FmtValue::I(r.base), FmtValue::A(r.baseValue), FmtValue::I(r.nr), FmtValue::I(r.kr),
         FmtValue::I(r.dir), FmtValue::A(r.nom), FmtValue::R(r.bo), FmtValue::R(r.ho), FmtValue::A(r.grade),
         FmtValue::A(r.zmin), FmtValue::A(r.text12), FmtValue::A(r.text13), FmtValue::A(r.drawing)},
        line, 144);
  }
  // Operation 005, step 1: base 5, dimension 5-1, nominal 122.5 0/-0.4, grade 12, allowance 0.5.
  const TtrRecord r = readTtr(l[3]);
  // Operation and step share one text field, joined by a point and without leading zeros: 005 and
  // step 1 give 5.1.
  EXPECT_EQ(rtrim(r.oper), "5.1");
  EXPECT_EQ(r.base, 5);
  EXPECT_EQ(rtrim(r.baseValue), "");
  EXPECT_EQ(r.nr, 5);
  EXPECT_EQ(r.kr, 1);
  EXPECT_EQ(rtrim(r.nom), "122.5");
  EXPECT_FLOAT_EQ(r.bo, 0.0f);
  EXPECT_FLOAT_EQ(r.ho, -0.4f);
  EXPECT_EQ(rtrim(r.grade), "12");
  EXPECT_EQ(rtrim(r.zmin), "0.5");
  // The same number as the drawing table's empty placement, but here the text begins with the
  // minus sign; rtrim would have left a leading blank in place.
  EXPECT_EQ(rtrim(r.text12), "-11111.00");
  EXPECT_EQ(rtrim(r.text13), "");
  EXPECT_EQ(rtrim(r.drawing), "");
  // The blank's lines carry an empty operation field.
  EXPECT_EQ(rtrim(readTtr(l[0]).oper), "");
}

}  // namespace
}  // namespace vz::kernel::frame
