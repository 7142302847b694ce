#include "kernel/input/tolerance_lookup.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vz::kernel::input {

namespace {

using frame::ErrC;
using frame::ErrI;
using frame::ERROUT;
using frame::ErrR;

constexpr std::array<float, kTolSeriesCount> kTolSeries{
    0.0004f, 0.0005f, 0.0006f, 0.0008f, 0.001f, 0.0012f, 0.0016f, 0.002f, 0.0025f, 0.003f, 0.004f,
    0.005f,  0.006f,  0.008f,  0.01f,   0.012f, 0.016f,  0.02f,   0.025f, 0.03f,   0.04f,  0.05f,
    0.06f,   0.08f,   0.1f,    0.12f,   0.16f,  0.2f,    0.25f,   0.3f,   0.4f,    0.5f,   0.6f,
    0.8f,    1.0f,    1.2f,    1.6f,    2.0f,   3.0f,    4.0f,    5.0f,   6.0f,    8.0f,   10.0f};

constexpr frame::Array<float, kGradeSeriesCount> kGradeSeries{0.0025f, 0.004f, 0.006f, 0.01f, 0.016f, 0.025f, 0.04f,
                                                              0.06f,   0.1f,   0.16f,  0.25f, 0.4f,   0.6f,   1.0f,
                                                              1.6f,    2.5f,   2.5f,   2.5f,  2.5f};

// Runout tables by diameter group (up to 100, 300, 1000, above) and class 0..2.
constexpr float kHklTableA[4][3] = {{0.5f, 0.6f, 0.6f}, {0.5f, 0.6f, 1.0f}, {0.5f, 0.8f, 15.0f}, {0.5f, 1.0f, 2.0f}};
constexpr float kHklTableB[4][3] = {{0.2f, 0.4f, 0.6f}, {0.3f, 0.6f, 1.0f}, {0.4f, 0.8f, 15.0f}, {0.5f, 1.0f, 2.0f}};

// A size by hundredths, truncated, where a size stored a little below a
// hundredth (2.9999) counts as that hundredth. The allowance for that is the
// size times 0.01 hundredths (the size times 100.01) up to 50 mm and half a
// hundredth beyond: as a bare factor it grew past a whole hundredth from
// 100 mm on and pushed every bound of the tables (120, 180, ... 3150) into the
// interval above it, so that 120 mm took the tolerance of 120-180 mm and
// 3150 mm none at all.
double sizeKey(float size) {
  const float allowance = std::fmin(std::fabs(size), 50.0f) * 0.01f;
  return static_cast<double>(std::trunc(size * 100.0f + allowance) / 100.0f);
}

// The row of a table that holds the nominal's key: NOMMIN < K <= NOMMAX.
std::array<DbfKey, 2> sizeKeys(double key) { return {DbfKey{"NOMMIN", ".LT.", key}, DbfKey{"NOMMAX", ".GE.", key}}; }

const char* toleranceTable(int system, int holeFlag) {
  if (system == frame::kGradeSystemIso) return kIsoToleranceTable;
  return holeFlag >= 1 ? kClassHoleToleranceTable : kClassShaftToleranceTable;
}

int gradeField(int system, int grade) { return system == frame::kGradeSystemIso ? grade + 4 : grade + 2; }

// What a look-up takes from a shipped table: its key fields first (VIDPOV,
// text, before the sizes of the normal series), at least `fields` numeric
// fields, a row for every size from 0 on without gaps and tolerances that
// grow with the grade (the tolerance tables), known kinds (the series).
struct TableShape {
  const char* table;
  int fields;
  bool series;  ///< the normal series: rows per kind, offsets within one step
};
constexpr std::array<TableShape, 4> kTableShapes{{{kIsoToleranceTable, 21, false},
                                                  {kClassHoleToleranceTable, 13, false},
                                                  {kClassShaftToleranceTable, 13, false},
                                                  {kNormalSeriesTable, 13, true}}};

std::string fieldName(const DbfSlot& slot, int f) {
  std::string n = slot.fields[f - 1];
  n.erase(std::find(n.begin(), n.end(), '\0'), n.end());
  return n;
}

// Why the table is not the one the look-ups were written for; empty when it is.
std::string tableShapeFault(const TableShape& shape, const DbfSlot& t) {
  if (t.fieldCount < shape.fields)
    return "в таблице " + std::to_string(t.fieldCount) + " полей, нужно " + std::to_string(shape.fields);
  if (t.recordCount < 1) return "в таблице нет ни одной записи";
  const int key = shape.series ? 2 : 1;  // the field of NOMMIN
  if (shape.series && (fieldName(t, 1) != "VIDPOV" || t.types[0] == 'N')) return "первое поле не VIDPOV (вид ряда)";
  if (fieldName(t, key) != "NOMMIN" || fieldName(t, key + 1) != "NOMMAX")
    return "поля " + std::to_string(key) + " и " + std::to_string(key + 1) + " не NOMMIN и NOMMAX";
  for (int f = key; f <= shape.fields; ++f)
    if (t.types[f - 1] != 'N') return "поле " + fieldName(t, f) + " не числовое";
  auto value = [&](int r, int f) { return t.values[static_cast<std::size_t>(r) * t.fieldCount + f - 1]; };
  for (int r = 0; r < t.recordCount; ++r) {
    const std::string row = "запись " + std::to_string(r + 1) + ": ";
    if (value(r, key) >= value(r, key + 1)) return row + "NOMMIN не меньше NOMMAX";
    if (shape.series) {
      const std::string kind(frame::trimRight(DbfKeyText(value(r, 1))));
      if (kind != "SHAFT" && kind != "HOLE" && kind != "END") return row + "вид ряда не SHAFT, HOLE или END";
      continue;
    }
    const double start = r == 0 ? 0.0 : value(r - 1, key + 1);
    if (std::fabs(value(r, key) - start) > 1e-6) return row + "размеры не продолжают предыдущую запись";
    for (int f = key + 2; f <= shape.fields; ++f) {
      if (value(r, f) <= 0.0) return row + "допуск поля " + fieldName(t, f) + " не больше 0";
      if (f > key + 2 && value(r, f) < value(r, f - 1))
        return row + "допуск поля " + fieldName(t, f) + " меньше допуска более точного квалитета";
    }
  }
  return {};
}

// The table read and found whole, or the run ends with the file named as
// the program's own: a damaged table must not read as a nominal or a grade
// of the user's that has no tolerance.
void requireShippedTable(const char* table) {
  DbfSlot* slot = LoadDBFTable(table);
  if (slot && slot->shapeChecked) return;
  const TableShape* shape = nullptr;
  for (const TableShape& s : kTableShapes)
    if (std::string_view(s.table) == table) shape = &s;
  std::string why;
  if (!slot) {
    why = std::string(frame::trimRight(GetDBFErrorText()));
    const std::string prefix = "DBF:" + DBFTablePath(table) + " ";
    if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
  } else if (shape) {
    why = frame::utf8To866(tableShapeFault(*shape, *slot));
  }
  if (why.empty()) {
    if (slot) slot->shapeChecked = true;
    return;
  }
  frame::stopOnShippedFileFault(DBFTablePath(table), why);
}

// Common body of FINDDOP and FINDDOP_NOERR; `prefix` opens the WDBF text.
void findTolerance(int& status, int system, int grade, float nominal, int holeFlag, float& result,
                   std::string_view prefix, int nearZeroStatus) {
  status = 0;
  DBF_STATUS = 0;
  const double key = ToleranceTableKey(nominal);
  float value[1] = {0.0f};
  const auto keys = sizeKeys(key);
  requireShippedTable(toleranceTable(system, holeFlag));
  QueryDBF(toleranceTable(system, holeFlag), gradeField(system, grade), 1, value, 2, keys);
  status = DBF_STATUS;
  if (status == 0) {
    result = value[0];
    return;
  }
  result = 0.0f;
  if (key < 1e-6) {
    ERROUT("WDBF", {ErrC(1, std::string(prefix) + std::string(frame::trimRight(GetDBFErrorText())))});
    status = nearZeroStatus;
  }
}

void reportLine(const frame::FreeLine& line) { frame::writeLogLine(line.line()); }

}  // namespace

double ToleranceTableKey(float nominal) { return sizeKey(std::fabs(nominal)); }

void FINDDOP(int& status, int system, int grade, float nominal, int holeFlag, float& result) {
  findTolerance(status, system, grade, nominal, holeFlag, result, "FINDDOP-Warning: ", kFinddopNearZero);
}

void FINDDOP_NOERR(int& status, int system, int grade, float nominal, int holeFlag, float& result) {
  findTolerance(status, system, grade, nominal, holeFlag, result, "FINDDOP-NOERR: ", 0);
}

void FindIT_by_DOP(int& status, int system, float nominal, float upper, float lower, int& grade) {
  const bool iso = system == frame::kGradeSystemIso;
  const int coarsest = iso ? 17 : 11;
  status = 0;
  grade = coarsest;
  const float tolerance = std::fabs(upper - lower);
  if (std::fabs(nominal) < 0.01f) {
    status = 1;
    return;
  }
  const char* table = iso ? kIsoToleranceTable : (upper == 0.0f ? kClassShaftToleranceTable : kClassHoleToleranceTable);
  const auto keys = sizeKeys(ToleranceTableKey(nominal));
  requireShippedTable(table);
  // The grades are fields side by side in the size's record: once the first
  // is found, the others come from that record in one search, unless the
  // table is too narrow for them all (then grade by grade, each failure
  // reported where it arises).
  std::array<float, 17> grades{};
  bool allRead = false;
  for (int g = 1; g <= coarsest; ++g) {
    DBF_STATUS = 0;
    float value[1] = {0.0f};
    if (allRead) value[0] = grades[g - 1];
    else QueryDBF(table, gradeField(system, g), 1, value, 2, keys);
    if (DBF_STATUS > 0) {
      status = DBF_STATUS;
      return;
    }
    if (g == 1 && coarsest > 1 && CachedDbfFieldCount(table) >= gradeField(system, coarsest)) {
      QueryDBF(table, gradeField(system, 2), coarsest - 1, frame::Span<float>(grades).subspan(1), 2, keys);
      allRead = DBF_STATUS == 0;
      DBF_STATUS = 0;
    }
    const double t = value[0];
    if (t >= tolerance) {
      grade = g - 1;
      if (std::fabs(t - tolerance) <= 0.001) grade = g;
      if (grade < 1) grade = 1;
      return;
    }
  }
}

std::string NormSeriesKind(float kindFactor, int endSurface, frame::Span<const std::int16_t> shaftEndSurfaces,
                           int count) {
  if (frame::EQreal(kindFactor, 1.0f)) return "END     ";
  if (frame::IsInSet(endSurface, shaftEndSurfaces, count) > 0) return "SHAFT   ";
  return "HOLE    ";
}

float RoundReal(float value) { return value; }

void FindNormNom(float nominal, std::string_view kind, float& NomLE, float& NomNea, float& NomGE) {
  const float R = RoundReal(nominal);
  const double key = sizeKey(R);

  DBF_STATUS = 0;
  std::array<float, 10> v{};
  const std::array<DbfKey, 3> keys{DbfKey{"VIDPOV", ".EQ.", DbfTextKey(kind)}, DbfKey{"NOMMIN", ".LT.", key},
                                   DbfKey{"NOMMAX", ".GE.", key}};
  requireShippedTable(kNormalSeriesTable);
  QueryDBF(kNormalSeriesTable, 4, 10, v, 3, keys);
  if (DBF_STATUS != 0) {
    ERROUT("E431", {ErrR(1, R), ErrC(2, frame::trimRight(kind)), ErrC(3, frame::trimRight(GetDBFErrorText()))});
    // The run goes on only when stops are suppressed: keep the nominal as it is.
    NomLE = NomNea = NomGE = R;
    return;
  }
  if (frame::DebugSwitch) {
    frame::FreeLine line;
    for (float x : v) line.real(x);
    reportLine(line);
  }

  // The normal values of the step are B + v(1..10); the next step begins
  // with the whole millimetre B + 1, which closes the row from above.
  const double B = std::trunc(static_cast<double>(R));
  auto value = [&](int i) { return static_cast<float>(i <= 10 ? B + static_cast<double>(v[i - 1]) : B + 1.0); };

  NomLE = -1.0f;
  for (int i = 1; i <= 11; ++i) {
    if (value(i) > R) {
      NomLE = i == 1 ? static_cast<float>(B) : value(i - 1);
      break;
    }
  }
  if (NomLE == -1.0f) {
    frame::printS(frame::utf8To866(" FINDDBF: Ошибка обработки запроса нормализации номиналов NormEnd Dir = -1!"));
    ERROUT("E999");
  }
  NomGE = -1.0f;
  for (int i = 1; i <= 11; ++i) {
    if (value(i) >= R) {
      NomGE = value(i);
      break;
    }
  }
  if (NomGE == -1.0f) {
    frame::printS(frame::utf8To866(" FINDDBF: Ошибка обработки запроса нормализации номиналов NormEnd Dir = +1!"));
    ERROUT("E999");
  }

  const bool lowerIsNearer = std::fabs(R - NomLE) <= std::fabs(R - NomGE);
  if (frame::DebugSwitch) {
    frame::FreeLine a;
    a.text("NomRound,NomLE,NomGE:").real(R).real(NomLE).real(NomGE);
    reportLine(a);
    frame::FreeLine b;
    b.text("ABS(NomRound-NomLE).GT.ABS(NomRound-NomGE)):")
        .real(std::fabs(R - NomLE))
        .real(std::fabs(R - NomGE))
        .logical(!lowerIsNearer);
    reportLine(b);
  }
  NomNea = lowerIsNearer ? NomLE : NomGE;
  if (frame::DebugSwitch) {
    frame::FreeLine c;
    c.text(lowerIsNearer ? "NomNea=NomLE:" : "NomNea=NomGE:").real(NomNea);
    reportLine(c);
  }
}

bool DeviationsPlausible(float upper, float lower) {
  return (upper > lower || lower - upper <= 1e-6f) && std::fabs(upper) <= 61.0f && std::fabs(lower) <= 61.0f;
}

int TestAndFindQualitet(std::string_view gradeText, float upper, float lower) {
  if (!DeviationsPlausible(upper, lower)) return kImplausibleDeviations;
  int code = 0;
  const bool blank = frame::isBlank(gradeText);
  if (!blank) {
    int status = 0;
    frame::FindITIndex(status, frame::Opt.ISO_OCT, gradeText, code);
    if (status != 0) return kUnknownGradeText;
  }
  const bool runouts = frame::Opt.PRINBIEN == 1;
  if (runouts && code == 0) return frame::FreeGradeIndexBlank;
  if (upper - lower > 1e-5f) return runouts ? code : 0;  // a given tolerance rules
  if (std::fabs(upper) <= 1e-5f && std::fabs(lower) <= 1e-5f) return blank ? frame::FreeGradeIndexBlank : code;
  return kImplausibleDeviations;  // a zero tolerance away from zero
}

float GetGradeSeriesValue2(int index) {
  const int i = index < 1 ? 1 : (index > kGradeSeriesCount ? kGradeSeriesCount : index);
  return kGradeSeries(i);
}

float GetGradeSeriesValue(int surface, int index) {
  if (surface > 200) return 0.1f;  // treatment and coating layers
  return GetGradeSeriesValue2(index);
}

void FindTolSeriesBounds(float value, float& low, float& high) {
  for (std::size_t i = 0; i + 1 < kTolSeries.size(); ++i) {
    if (kTolSeries[i] <= value && value <= kTolSeries[i + 1]) {
      low = kTolSeries[i];
      high = kTolSeries[i + 1];
      return;
    }
  }
  if (value < kTolSeries.front()) low = high = kTolSeries.front();
  else if (value > kTolSeries.back()) low = high = kTolSeries.back();
}

float HKLByKindAndDiameter(std::optional<int> cls, std::optional<int> kind, std::optional<float> diameter) {
  int c = cls.value_or(1);
  if (c < 0) c = 0;
  if (c > 2) c = 2;
  const int k = kind.value_or(15);
  float d = diameter.value_or(300.0f);
  if (d <= 0.0f) d = 100.0f;
  if (d >= 3000.0f) d = 3000.0f;
  const int group = d <= 100.0f ? 0 : (d <= 300.0f ? 1 : (d <= 1000.0f ? 2 : 3));
  switch (k) {
    case 15:
    case 20:
      return frame::GetHKLValue(c);
    case 18:
    case 22:
      return kHklTableA[group][c];
    case 24:
      return kHklTableB[group][c];
    default:
      break;
  }
  frame::printS("HKL_class:" + frame::IntToStr(c));
  ERROUT("E999");
  return frame::GetHKLValue(c);
}

}  // namespace vz::kernel::input
