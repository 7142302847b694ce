#include "kernel/input/tolerance_lookup.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/tests/dbf_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vz::kernel::input {
namespace {

using frame::KernelStop;

class ShippedTables : public testing::DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    useShippedTables();
  }
};

TEST(ToleranceTableKey, HundredthsWithTheBoundsKept) {
  struct Case {
    float nominal;
    double key;
  };
  const Case cases[] = {{2.9999f, 3.0},  {0.004f, 0.0},     {30.0f, 30.0},    {-30.0f, 30.0},
                        {120.0f, 120.0}, {3150.0f, 3150.0}, {25.674f, 25.67}, {999.999f, 1000.0}};
  for (const Case& c : cases) EXPECT_NEAR(ToleranceTableKey(c.nominal), c.key, 1e-4) << c.nominal;
}

TEST_F(ShippedTables, FinddopTakesTheRowThatEndsAtTheNominal) {
  float result = -1;
  FINDDOP(DBF_STATUS, 1, 7, 30.0f, 0, result);
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_FLOAT_EQ(result, 0.021f);
  FINDDOP(DBF_STATUS, 1, 7, 30.01f, 0, result);
  EXPECT_FLOAT_EQ(result, 0.025f);
  FINDDOP(DBF_STATUS, 1, 7, 2.9999f, 0, result);  // counts as 3.0
  EXPECT_FLOAT_EQ(result, 0.010f);
  FINDDOP(DBF_STATUS, 1, 7, -25.0f, 0, result);  // the size, whatever the sign
  EXPECT_FLOAT_EQ(result, 0.021f);
}

// Published values of the standard tolerances (GOST 25346-89, ISO 286-1).
TEST_F(ShippedTables, PublishedGradeTolerances) {
  struct Case {
    int grade;
    float size;
    float tolerance;
  };
  const Case cases[] = {
      {6, 80, 0.019f},   {9, 120, 0.087f}, {12, 400, 0.57f}, {7, 30, 0.021f},   {14, 25, 0.52f},
      {-1, 2, 0.0003f},  {0, 6, 0.0006f},  {5, 10, 0.006f},  {8, 50, 0.039f},   {10, 500, 0.25f},
      {11, 3150, 1.35f}, {13, 1000, 1.4f}, {16, 180, 2.5f},  {17, 3150, 21.0f}, {1, 250, 0.0045f},
  };
  for (const Case& c : cases) {
    float result = -1;
    FINDDOP(DBF_STATUS, 1, c.grade, c.size, 0, result);
    EXPECT_EQ(DBF_STATUS, 0) << "IT" << c.grade << " at " << c.size;
    EXPECT_NEAR(result, c.tolerance, 1e-6 * c.tolerance) << "IT" << c.grade << " at " << c.size;
  }
}

TEST_F(ShippedTables, ClassTablesForHolesAndShafts) {
  float result = -1;
  FINDDOP(DBF_STATUS, 2, 3, 25.0f, 1, result);  // class 2а of a hole: IT8
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_FLOAT_EQ(result, 0.033f);
  FINDDOP(DBF_STATUS, 2, 1, 25.0f, 0, result);  // class 1 of a shaft: IT5
  EXPECT_FLOAT_EQ(result, 0.009f);
  FINDDOP(DBF_STATUS, 2, 2, 25.0f, 1, result);  // class 2 of a hole: IT7
  EXPECT_FLOAT_EQ(result, 0.021f);
  FINDDOP(DBF_STATUS, 2, 11, 25.0f, 0, result);  // class 10: IT17
  EXPECT_FLOAT_EQ(result, 2.1f);
}

TEST_F(ShippedTables, FinddopFailures) {
  float result = -1;
  FINDDOP(DBF_STATUS, 1, 7, 0.004f, 0, result);  // no row for a size of 0
  EXPECT_EQ(DBF_STATUS, kFinddopNearZero);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(DBF_ERRTEXT, std::string(kDbfErrTextWidth, ' '));  // the warning took the reader's text

  result = -1;
  FINDDOP_NOERR(DBF_STATUS, 1, 7, 0.004f, 0, result);
  EXPECT_EQ(DBF_STATUS, 0);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(DBF_ERRTEXT, std::string(kDbfErrTextWidth, ' '));

  result = -1;
  FINDDOP(DBF_STATUS, 1, 7, 3200.0f, 0, result);  // beyond the last row: no message
  EXPECT_EQ(DBF_STATUS, kDbfNoRecord);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(frame::trimRight(GetDBFErrorText()), frame::utf8To866("DBF:CTDOP0.DBF Запись не найдена"));

  FINDDOP(DBF_STATUS, 1, 18, 30.0f, 0, result);  // no field for IT18
  EXPECT_EQ(DBF_STATUS, kDbfBadFirstField);
  FINDDOP(DBF_STATUS, 2, 12, 30.0f, 0, result);  // class "02" has no column
  EXPECT_EQ(DBF_STATUS, kDbfBadFirstField);
}

// The line that names a shipped table as the program's damaged file, spelled by hand.
std::string programFileLine(const std::string& path, const std::string& why) {
  return frame::utf8To866(" kernodLIN: файл программы " + path + " поврежден (" + why +
                          "). Это файл поставки программы, а не проекта: восстановите папку EXT программы "
                          "(установите ее заново). Расчет не выполнен.\n");
}

// A shipped reference table missing, cut, overwritten or holding other
// values than its look-ups need stops the run at the first look-up that
// reads it, naming the file as the program's: never a nominal or a grade of
// the user's without a tolerance.
TEST_F(ShippedTables, DamagedTableStopsNamingTheProgramsFile) {
  const std::filesystem::path shipped = std::filesystem::path(VZ_BIN_DIR) / "EXT";
  auto bytesOf = [&](const char* name) {
    std::ifstream in(shipped / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string iso = bytesOf(kIsoToleranceTable);
  const std::string series = bytesOf(kNormalSeriesTable);
  // Record 3 of the ISO table (fields of 7 and 9 bytes after the deletion
  // mark): its NOMMAX, 10, becomes 5, below its NOMMIN 6.
  const std::size_t header = 32 + 32 * 21 + 1, record = 1 + 7 + 7 + 19 * 9;
  std::string emptyInterval = iso;
  emptyInterval.replace(header + 2 * record + 1 + 7, 7, "    5.0");
  std::string gap = iso;  // record 2 starts at 4, record 1 ends at 3
  gap.replace(header + record + 1, 7, "    4.0");
  std::string shrinking = iso;  // record 1's IT1 (field 5) above its IT2
  shrinking.replace(header + 1 + 7 + 7 + 2 * 9, 9, "   0.0090");
  std::string letters = iso;
  letters.replace(header + 1 + 7 + 7, 9, "   0.0x03");
  std::string random(3000, '\0');
  std::uint32_t x = 88172645u;
  for (char& c : random) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  random[0] = 3;  // a dBase III mark, so that the sizes are what is wrong
  enum Lookup { Tolerance, Grade, Series };
  struct Case {
    const char* what;
    const char* table;
    std::string bytes;  ///< none: the file is removed
    Lookup lookup;
    std::string why;
  };
  const std::string cut = "Ошибка чтения файла: файл повреждён или усечён";
  const Case cases[] = {
      {"cut to half", kIsoToleranceTable, iso.substr(0, iso.size() / 2), Tolerance, cut},
      {"cut to 10 bytes", kIsoToleranceTable, iso.substr(0, 10), Tolerance, cut},
      {"missing", kIsoToleranceTable, "", Tolerance, "Не найден файл"},
      {"overwritten by the class table", kIsoToleranceTable, bytesOf(kClassHoleToleranceTable), Grade,
       "в таблице 13 полей, нужно 21"},
      {"random bytes", kIsoToleranceTable, random, Tolerance, cut},
      {"a record of letters", kIsoToleranceTable, letters, Tolerance, "Запись 1: в числовом поле не число"},
      {"an empty interval", kIsoToleranceTable, emptyInterval, Grade, "запись 3: NOMMIN не меньше NOMMAX"},
      {"a gap between intervals", kIsoToleranceTable, gap, Tolerance,
       "запись 2: размеры не продолжают предыдущую запись"},
      {"a finer grade with the larger tolerance", kIsoToleranceTable, shrinking, Tolerance,
       "запись 1: допуск поля IT2 меньше допуска более точного квалитета"},
      {"class table missing", kClassShaftToleranceTable, "", Grade, "Не найден файл"},
      {"series overwritten by the ISO table", kNormalSeriesTable, iso, Series, "первое поле не VIDPOV (вид ряда)"},
      {"series cut to half", kNormalSeriesTable, series.substr(0, series.size() / 2), Series, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDbfTables();
    for (const char* t : {kIsoToleranceTable, kClassHoleToleranceTable, kClassShaftToleranceTable, kNormalSeriesTable})
      std::filesystem::copy_file(shipped / t, m_dir / t, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(m_dir / c.table);
    if (!c.bytes.empty()) writeTable(c.table, c.bytes);
    SetDBFdir(m_dir.string());
    frame::Opt.ISO_OCT = c.table == std::string(kClassShaftToleranceTable) ? 2 : 1;
    ::testing::internal::CaptureStdout();
    int status = 0, grade = 0;
    float result = 0, le = 0, nea = 0, ge = 0;
    bool stopped = false;
    try {
      if (c.lookup == Tolerance) FINDDOP_NOERR(status, 1, 7, 30.0f, 0, result);
      else if (c.lookup == Grade) FindIT_by_DOP(status, frame::Opt.ISO_OCT, 25.0f, 0.0f, -0.02f, grade);
      else FindNormNom(25.3f, "SHAFT   ", le, nea, ge);
    } catch (const KernelStop&) {
      stopped = true;
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stopped);
    EXPECT_NE(out.find(programFileLine((m_dir / c.table).string(), c.why)), std::string::npos)
        << frame::cp866ToUtf8(out);
  }
  frame::Opt.ISO_OCT = 1;
}

// The shipped tables pass the same checks.
TEST_F(ShippedTables, ShippedTablesPassTheirChecks) {
  int status = 0, grade = 0;
  float result = 0, le = 0, nea = 0, ge = 0;
  EXPECT_NO_THROW(FINDDOP_NOERR(status, 1, 7, 30.0f, 0, result));
  EXPECT_NO_THROW(FINDDOP_NOERR(status, 2, 3, 30.0f, 1, result));
  EXPECT_NO_THROW(FindIT_by_DOP(status, 2, 25.0f, 0.0f, -0.02f, grade));
  EXPECT_NO_THROW(FindNormNom(25.3f, "SHAFT   ", le, nea, ge));
}

TEST_F(ShippedTables, GradeOfATolerance) {
  struct Case {
    int system;
    float nominal, upper, lower;
    int status, grade;
  };
  const Case cases[] = {
      {1, 25, 0.033f, 0, 0, 8},                                   // equal to IT8
      {1, 25, 0.0325f, 0, 0, 8},                                  // within 0.001 below IT8
      {1, 25, 0.030f, 0, 0, 7},                                   // between IT7 and IT8
      {1, 25, 0.0005f, 0, 0, 1},                                  // below IT1
      {1, 25, 10.0f, 0, 0, 17},                                   // above every grade
      {1, 25, 0.1f, -0.1f, 0, 11},                                // 0.2 between IT11 0.13 and IT12 0.21
      {2, 25, 0.0f, -0.013f, 0, 2},                               // a shaft: class 2 (IT6)
      {2, 25, 0.021f, 0.0f, 0, 2},                                // a hole: class 2 (IT7)
      {2, 25, 5.0f, 0.0f, 0, 11},   {1, 0.005f, 0.1f, 0, 1, 17},  // no size
      {2, 0.005f, 0.1f, 0, 1, 11},  {1, 5000, 0.1f, 0, kDbfNoRecord, 17},
  };
  for (const Case& c : cases) {
    int grade = -5;
    FindIT_by_DOP(DBF_STATUS, c.system, c.nominal, c.upper, c.lower, grade);
    EXPECT_EQ(DBF_STATUS, c.status) << c.system << " " << c.nominal << " " << c.upper << " " << c.lower;
    EXPECT_EQ(grade, c.grade) << c.system << " " << c.nominal << " " << c.upper << " " << c.lower;
  }
}

TEST_F(ShippedTables, NormalSeries) {
  struct Case {
    float nominal;
    const char* kind;
    float le, nea, ge;
  };
  const Case cases[] = {
      {23.37f, "SHAFT", 23.0f, 23.0f, 24.0f}, {23.95f, "HOLE", 23.0f, 24.0f, 24.0f},
      {2.3f, "END", 2.2f, 2.2f, 2.5f},        {2.46f, "SHAFT", 2.4f, 2.5f, 2.5f},
      {7.2f, "SHAFT", 7.1f, 7.1f, 7.5f},      {0.85f, "END", 0.8f, 0.8f, 1.0f},  // above the last value of its step
      {50.0f, "END", 50.0f, 50.0f, 50.0f},
  };
  for (const Case& c : cases) {
    float le = 0, nea = 0, ge = 0;
    FindNormNom(c.nominal, frame::fitWidth(c.kind, 8), le, nea, ge);
    EXPECT_FLOAT_EQ(le, c.le) << c.nominal << " " << c.kind;
    EXPECT_FLOAT_EQ(nea, c.nea) << c.nominal << " " << c.kind;
    EXPECT_FLOAT_EQ(ge, c.ge) << c.nominal << " " << c.kind;
  }
  float le = 0, nea = 0, ge = 0;
  EXPECT_THROW(FindNormNom(12000.0f, "SHAFT   ", le, nea, ge), KernelStop);  // E431: no row
  EXPECT_THROW(FindNormNom(5.0f, "CONE    ", le, nea, ge), KernelStop);
}

class SeriesFixture : public testing::DbfTest {};

// A series of tenths, as tables of that kind are laid out.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SeriesFixture, NormalValuesAroundTheNominal) {
  std::vector<testing::FixField> fields{{"VIDPOV", 'C', 8, 0}, {"NOMMIN", 'N', 8, 2}, {"NOMMAX", 'N', 8, 2}};
  std::vector<std::string> row{"SHAFT", "0.00", "100.00"};
  for (int i = 0; i < 10; ++i) {
    fields.push_back({"V" + std::to_string(i + 1), 'N', 4, 1});
    row.push_back("0." + std::to_string(i));
  }
  writeTable(kNormalSeriesTable, testing::dbfBytes(fields, {row}));
  struct Case {
    float nominal, le, nea, ge;
  };
  const Case cases[] = {
      {23.37f, 23.3f, 23.4f, 23.4f}, {23.4f, 23.4f, 23.4f, 23.4f},  // a normal value itself
      {23.0f, 23.0f, 23.0f, 23.0f},  {23.9f, 23.9f, 23.9f, 23.9f},  // the last value of the step
      {23.95f, 23.9f, 24.0f, 24.0f},  // above it: the next step's first value (23.95f lies a hair above the middle)
      {23.93f, 23.9f, 23.9f, 24.0f}, {23.98f, 23.9f, 24.0f, 24.0f},
  };
  for (const Case& c : cases) {
    float le = 0, nea = 0, ge = 0;
    FindNormNom(c.nominal, "SHAFT   ", le, nea, ge);
    EXPECT_FLOAT_EQ(le, c.le) << c.nominal;
    EXPECT_FLOAT_EQ(ge, c.ge) << c.nominal;
    EXPECT_FLOAT_EQ(nea, c.nea) << c.nominal;
  }
  const std::int16_t shaftEnds[] = {4, 7};
  EXPECT_EQ(NormSeriesKind(1.0f, 7, shaftEnds, 2), "END     ");
  EXPECT_EQ(NormSeriesKind(2.0f, 7, shaftEnds, 2), "SHAFT   ");
  EXPECT_EQ(NormSeriesKind(2.0f, 7, shaftEnds, 1), "HOLE    ");
  EXPECT_EQ(RoundReal(2.99999f), 2.99999f);
}
#pragma GCC diagnostic pop

TEST(GradeOfATechnologicalDimension, TestAndFindQualitet) {
  frame::clearOptions();
  frame::FreeGradeIndexBlank = 15;
  struct Case {
    int prinbien;
    const char* text;
    float upper, lower;
    int result;
  };
  const Case cases[] = {
      {0, "7", 0, 0, 7},          {0, "", 0, 0, 15},     {0, "7", 0.1f, -0.1f, 0},    {1, "7", 0.1f, -0.1f, 7},
      {1, "", 0.1f, -0.1f, 15},   {0, "18", 0, 0, -392}, {0, "7", -0.1f, 0.1f, -213}, {0, "7", 62, 0, -213},
      {0, "7", 0.1f, 0.1f, -213}, {0, "01", 0, 0, -1},
  };
  for (const Case& c : cases) {
    frame::Opt.PRINBIEN = c.prinbien;
    EXPECT_EQ(TestAndFindQualitet(c.text, c.upper, c.lower), c.result)
        << c.prinbien << " '" << c.text << "' " << c.upper << " " << c.lower;
  }
  frame::Opt.ISO_OCT = 2;
  frame::Opt.PRINBIEN = 0;
  EXPECT_EQ(TestAndFindQualitet("2\xA0", 0, 0), 3);
  EXPECT_EQ(TestAndFindQualitet("2a", 0, 0), -392);  // Latin "a" only after LatinAToCyrillic
  EXPECT_TRUE(DeviationsPlausible(0.1f, 0.1f + 1e-7f));
  EXPECT_FALSE(DeviationsPlausible(0.0f, -61.5f));
  frame::clearOptions();
}

TEST(BuiltInSeries, ToleranceAndGradeSeries) {
  struct Case {
    float value, low, high;
  };
  const Case cases[] = {{0.0003f, 0.0004f, 0.0004f}, {0.0004f, 0.0004f, 0.0005f}, {0.007f, 0.006f, 0.008f},
                        {0.008f, 0.006f, 0.008f},    {2.5f, 2.0f, 3.0f},          {12.0f, 10.0f, 10.0f},
                        {10.0f, 8.0f, 10.0f}};
  for (const Case& c : cases) {
    float low = -1, high = -1;
    FindTolSeriesBounds(c.value, low, high);
    EXPECT_FLOAT_EQ(low, c.low) << c.value;
    EXPECT_FLOAT_EQ(high, c.high) << c.value;
  }
  EXPECT_FLOAT_EQ(GetGradeSeriesValue(12, 1), 0.0025f);
  EXPECT_FLOAT_EQ(GetGradeSeriesValue(12, 14), 1.0f);
  EXPECT_FLOAT_EQ(GetGradeSeriesValue(212, 14), 0.1f);
  EXPECT_FLOAT_EQ(GetGradeSeriesValue2(19), 2.5f);
  EXPECT_FLOAT_EQ(GetGradeSeriesValue2(40), 2.5f);  // clamped, never outside the series
  EXPECT_FLOAT_EQ(GetGradeSeriesValue2(0), 0.0025f);
}

TEST(BuiltInSeries, RunoutByKindAndDiameter) {
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(), 0.2f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(5, 20), 0.5f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(0, 18, 50.0f), 0.5f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(1, 22, 300.0f), 0.6f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(2, 24, 500.0f), 15.0f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(2, 22, 5000.0f), 2.0f);
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(1, 24, -3.0f), 0.4f);  // counts as 100
  EXPECT_FLOAT_EQ(HKLByKindAndDiameter(0, 24), 0.3f);         // default diameter 300
  EXPECT_THROW(HKLByKindAndDiameter(1, 99), KernelStop);      // an unknown kind is an internal error
}

}  // namespace
}  // namespace vz::kernel::input
