#include "kernel/input/runout_table.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/kernel_services.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/decoders.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_set_checks.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tolerance_lookup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::FmtValue;
using frame::FreeLine;
using frame::Opt;

BienTables BIEN_TABLES;
frame::CheckedList<int, 1, kRunoutSpecCapacity> nums{"nums", drawingListOutOfRange};
int RunoutSpecsRead = 0;
RunoutBaseChoice runoutBaseChoice;

namespace {

/// Label and kind of the repeated-dimension test of the runout pass.
constexpr int kRunoutPassLabel = 99;
constexpr int kRunoutDoubleDimKind = 101;
constexpr int kFitLetterJs = 3;

// The table full: said once per call, the rows beyond it are not stored.
bool g_saidSpecsFull = false;
bool g_saidDimsFull = false;

void debugLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(line);
}

void reportLines(int group, int number, const frame::FmtValues& values) {
  for (const std::string& line : frame::FOUT_Records(group, number, values)) frame::writeLogLine(line);
}

/// The runout value as the report and the records show it.
std::string valueText(float v) { return frame::RealToStrFmt("F9.3", v, true, false).substr(0, 10); }

std::string deviationText(float v) { return std::string(frame::trimBoth(frame::RealToStrFmt("F7.3", v, false, true))); }

/// A surface the pre-read took as the end surface of a dimension row.
bool isDrawingSurface(int s) { return partSurfaceKind(s).has_value(); }

void clearPass() {
  TkrDims& t = TKR_DIMS;
  t.Ik = 0;
  t.KH.fill(0);
  t.KK.fill(0);
  t.MZLS.fill(0);
  t.P.fill(0.0f);
  t.TKR.fill(0);
  t.TKRROW.fill(0);
  BIEN_TABLES.KV.fill(0);
  nums.fill(0);
  RunoutSpecsRead = 0;
  IL = 0;
  g_saidSpecsFull = g_saidDimsFull = false;
}

struct RowValues {
  float value = 0.0f;
  float factor = 1.0f;
  int grade = -1;
  int letter = 0;
};

/// The surface checks of a row taken; the line data keep its surfaces.
void checkRowSurfaces(int r, int s1, int s2) {
  if (std::abs(s2 - s1) > 200 && std::abs(s2 - s1) < 400)
    raiseDrawingMessage("K013", {ErrI(1, s1), ErrI(2, s2)}, r, kColEnd);
  if (Opt.NOVARILMODE != 0 && r <= kTkrLineDataLast) {
    TKR_LINE_DATA(r).LineStartSurf = s1;
    TKR_LINE_DATA(r).LineEndSurf = s2;
  }
  if (s2 == 0) raiseDrawingMessage("K119", {}, r, kColEnd);
  if (s1 == s2) raiseDrawingMessage("K118", {ErrI(1, s1), ErrI(2, s2)}, r, kColEnd);
}

/// The value of a row's designation: a nominal with its fit (or a range)
/// for a dimension row, the runout value for a runout row.
RowValues decodeRowValues(int r, int s1, int s2, bool runout, const std::string& designation) {
  RowValues v;
  if (!runout) {
    float upper = 0.0f, lower = 0.0f;
    if (DecodRange(designation, v.factor, v.value, upper, lower) == 1) {
      v.letter = kFitLetterJs;
    } else if (DecodNomFit(Opt.ISO_OCT, designation, v.factor, v.value, v.letter, v.grade) != 1 &&
               !(s1 == 0 && frame::isBlank(designation))) {
      // (the root row of a direction carries no designation)
      raiseDrawingMessage("K201", {ErrC(1, designation), ErrI(2, s1), ErrI(3, s2)}, r, kColDesignation);
    }
  } else if (DecodNom(designation, v.factor, v.value) != 1) {
    raiseDrawingMessage("K701", {ErrI(1, s2), ErrC(2, designation)}, r, kColDesignation);
  }
  return v;
}

/// A coated surface: the value takes the sign of the layer, and a start
/// surface of an outer coating is moved to the coating's numbers.
void applyCoating(int r, int& s1, int s2, int kind, RowValues& v) {
  const int layer = Is_XTO_COATING(s1, s2, kind, r, v.value);
  if (layer != 0) v.value = layer > 0 ? std::fabs(v.value) : -std::fabs(v.value);
  if (std::abs(layer) == 200 && frame::IsInSet(s1, COATlist.fromOne(), COATCount) > 0) s1 += 400;
}

/// The deviations of a row as given.
struct RowDeviations {
  float BO = 0.0f;
  float HO = 0.0f;
};

/// A runout row into the runout table (none beyond its capacity, said once).
void storeRunout(int r, int s1, int s2, int kind, RowValues v, RowDeviations dev, bool halve) {
  TkrDims& t = TKR_DIMS;
  if (t.Ik >= kRunoutSpecCapacity) {
    if (!g_saidSpecsFull) raiseDrawingMessage("K158", {ErrI(1, kRunoutSpecCapacity)}, r, 0);
    g_saidSpecsFull = true;
    return;
  }
  const int k = ++t.Ik;
  if (v.value > kRunoutValueMax || v.value < kRunoutValueMin)
    raiseDrawingMessage(
        "K121", {ErrI(1, s1), ErrI(2, s2), ErrR(3, v.value), ErrR(4, kRunoutValueMin), ErrR(5, kRunoutValueMax)}, r,
        kColDesignation);
  if (s1 == 0) raiseDrawingMessage("K117", {}, r, kColStart);
  t.KH(k) = s1;
  t.KK(k) = s2;
  for (int q = 1; q < k; ++q)
    if (t.KK(q) == s2) {
      raiseDrawingMessage("K052", {ErrI(1, s2)}, r, kColEnd);
      break;
    }
  t.MZLS(k) = kind;
  t.TKR(k) = r;
  if (halve) frame::ScaleNomBOHO(v.value, dev.BO, dev.HO, 0.5f);
  t.P(k) = v.value;
}

/// The grade of dimension l from its deviations: a fit given as well is
/// reported and its deviations dropped; deviations out of range are
/// reported; without deviations a nominal takes the free grade.
void gradeFromDeviations(int l, int r, int s1, int s2, const std::string& designation, const RowValues& v,
                         RowDeviations& dev) {
  BienTables& b = BIEN_TABLES;
  float& BO = dev.BO;
  float& HO = dev.HO;
  if (std::fabs(BO) >= 1e-6f || std::fabs(HO) >= 1e-6f) {
    if (std::fabs(HO) <= 61.0f && HO < BO && std::fabs(BO) <= 61.0f) {
      if (v.grade > 0) {
        std::string letters;
        FitLetterByCode(v.letter, letters);
        const std::string fit = frame::fitWidth(
            std::string(frame::trimBoth(letters)) + std::string(frame::trimLeft(frame::IntToStr(v.grade))), 12);
        raiseDrawingMessage("WBIT",
                            {ErrC(1, designation),
                             ErrC(2, frame::fitWidth(deviationText(BO) + ".." + deviationText(HO), 24)), ErrC(3, fit)},
                            r, kColDesignation);
        BO = HO = 0.0f;
      }
      int found = 0;
      FindIT_by_DOP(DBF_STATUS, Opt.ISO_OCT, v.value, BO, HO, found);
      if (b.KV(l) == 0) b.KV(l) = found;
    } else {
      raiseDrawingMessage("K123", {ErrI(1, s1), ErrI(2, s2), ErrR(3, HO), ErrR(4, BO)}, r, kColUpper);
    }
  } else if (std::fabs(v.value) >= 0.01f) {
    if (b.KV(l) == 0) b.KV(l) = frame::FreeGradeIndex;
  } else {
    b.KV(l) = 0;
  }
}

/// A dimension row into the surface table (none beyond its capacity, said
/// once); nonAxis counts the rows whose kind is not an axis.
void storeDimension(int r, int s1, int s2, int kind, const DrawingRecord& rec, const std::string& designation,
                    const RowValues& v, RowDeviations dev, bool halve, int& nonAxis) {
  BienTables& b = BIEN_TABLES;
  if (IL >= kRunoutDimCapacity) {
    if (!g_saidDimsFull) raiseDrawingMessage("K159", {ErrI(1, kRunoutDimCapacity)}, r, 0);
    g_saidDimsFull = true;
    return;
  }
  const int l = ++IL;
  b.LDIR(l) = rec.dir;
  b.LH(l) = s1;
  LK(l) = s2;
  b.LROW(l) = r;
  VL(l) = GetVLFlag(kind);
  if (VL(l) != 0) ++nonAxis;
  b.LP(l) = v.value;
  if (std::fabs(v.value) < 0.01f && s1 != 0)
    raiseDrawingMessage("K201", {ErrC(1, designation), ErrI(2, s1), ErrI(3, s2)}, r, kColDesignation);
  if (v.grade > 0) b.KV(l) = v.grade;
  gradeFromDeviations(l, r, s1, s2, designation, v, dev);
  if (halve) {
    float P = b.LP(l);
    frame::ScaleNomBOHO(P, dev.BO, dev.HO, 0.5f);
    b.LP(l) = P;
  }
}

// Steps 7 and 8 for one row taken: its checks, its values and its place in
// one of the two tables.
void takeRow(int r, int s1, int s2, int kind, bool runout, const DrawingRecord& rec, std::string designation,
             int& nonAxis) {
  checkRowSurfaces(r, s1, s2);
  frame::LatinAToCyrillic(designation);
  RowValues v = decodeRowValues(r, s1, s2, runout, designation);
  applyCoating(r, s1, s2, kind, v);
  const bool halve = frame::EQreal(std::fabs(v.factor), 2.0f);
  const RowDeviations dev{rec.upper, rec.lower};
  if (runout) storeRunout(r, s1, s2, kind, v, dev, halve);
  else storeDimension(r, s1, s2, kind, rec, designation, v, dev, halve, nonAxis);
}

void axisTests() {
  TkrDims& t = TKR_DIMS;
  for (int k = 1; k <= t.Ik; ++k) {
    if (t.MZLS(k) == 17) {
      ErroutForSurf("K048", t.KH(k), t.KH(k), t.KK(k), 0, t.TKR(k), kColStart);
      ErroutForSurf("K048", t.KK(k), t.KH(k), t.KK(k), 0, t.TKR(k), kColEnd);
    } else {
      ErroutForSurf("K049", t.KH(k), t.KH(k), t.KK(k), 0, t.TKR(k), kColStart);
      ErroutForSurf("K050", t.KK(k), t.KH(k), t.KK(k), 0, t.TKR(k), kColEnd);
    }
  }
}

void gradesFromFollowers() {
  BienTables& b = BIEN_TABLES;
  for (int l = 1; l <= IL; ++l) {
    if (b.KV(l) != 0) continue;
    int best = 0;
    for (int j = 1; j <= IL; ++j)
      if (b.LH(j) == LK(l)) best = std::max(best, b.KV(j));
    b.KV(l) = best;
    debugLine(FreeLine().text("KV(i)=").int2(l).int2(best).line());
  }
}

/// Position of the entry reported as number j; 0 (and the
/// diagnostic) when the base choice left the number out.
int positionOf(int j) {
  TkrDims& t = TKR_DIMS;
  const int i = frame::IsInSet(j, nums.fromOne(), t.Ik);
  if (i >= 1) return i;
  frame::writeLogLine(FreeLine()
                          .text("@@@ DETAIL_3D_TYPE:")
                          .int2(Opt.DETAIL_3D_TYPE)
                          .text(" @ I=IsInSet(j, nums, IK):")
                          .int2(i)
                          .int2(j)
                          .int2(nums(std::clamp(j, 1, kRunoutSpecCapacity)))
                          .int2(t.Ik)
                          .line());
  if (Opt.DETAIL_3D_TYPE != 1) {
    // The runout that got no number: the j-th of the table, at its own row.
    const int k = std::clamp(j, 1, kRunoutSpecCapacity);
    raiseDrawingMessage("K069", {ErrI(1, t.KH(k)), ErrI(2, t.KK(k))}, t.TKR(k), kColEnd);
  }
  return 0;
}

void reportTable(int Kread) {
  TkrDims& t = TKR_DIMS;
  reportLines(1, 12, {});
  for (int j = 1; j <= Kread; ++j) {
    const int i = positionOf(j);
    if (i < 1) continue;
    reportLines(1, 13, {FmtValue::I(t.KH(i)), FmtValue::I(t.KK(i)), FmtValue::A(valueText(t.P(i)))});
  }
  if (Kread >= t.Ik) return;
  reportLines(1, 14, {FmtValue::A(frame::BienClassText(Opt.BIEN_DET_CLASS_HKL, Opt.BIEN_DET_VALUE))});
  for (int j = Kread + 1; j <= t.Ik; ++j) {
    const int i = positionOf(j);
    if (i < 1 || Is_XTO_COATING(t.KH(i), t.KK(i), 7, 0) != 0) continue;
    reportLines(1, 13, {FmtValue::I(t.KH(i)), FmtValue::I(t.KK(i)), FmtValue::A(valueText(t.P(i)))});
  }
}

void exportAddedRunouts(int Kread) {
  TkrDims& t = TKR_DIMS;
  frame::KernelFile ndb;
  frame::OpenWriteFile(ndb, frame::WorkDir + "VORTENA.NDB");
  for (int j = Kread + 1; j <= t.Ik; ++j) {
    const int i = positionOf(j);
    if (i < 1) continue;
    const frame::FmtValues values{
        FmtValue::I(t.KH(i)), FmtValue::I(t.KK(i)),           FmtValue::A(SurfKindCode(t.MZLS(i))),
        FmtValue::I(0),       FmtValue::A(valueText(t.P(i))), FmtValue::R(0.0f),
        FmtValue::R(0.0f),    FmtValue::A("FNAME"),           FmtValue::A("HANDLE")};
    for (const std::string& line : frame::FOUT_Records(1, 7, values)) ndb.writeLine(line);
  }
  ndb.close();
}

}  // namespace

bool IsBienKind(int kind) { return kind >= kFirstLocationKind && kind <= kLastLocationKind; }

void clearRunoutTables() {
  BIEN_TABLES = BienTables{};
  nums.fill(0);
  RunoutSpecsRead = 0;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string runoutRecordLine(int i, int j) {
  TkrDims& t = TKR_DIMS;
  FreeLine l;
  auto key = [&](const char* k) { l.text(std::string("(\"") + k + "\" . "); };
  auto close = [&] { l.text(")"); };
  auto quoted = [&](std::string_view s) { l.text(frame::fitWidth(frame::QuoteStr(s), 12)); };
  l.text("(");
  key("NOP"), l.int2(-1000), close();
  key("DNAME"), quoted("b" + std::string(frame::trimLeft(frame::IntToStr(t.MZLS(i))))), close();
  key("DTYPE"), l.int2(j > RunoutSpecsRead ? 77 : 7), close();
  key("NR"), l.int2(t.KH(i)), close();
  key("KR"), l.int2(t.KK(i)), close();
  key("DIR"), l.int2(kRecordFieldUnset), close();
  key("NOM"), quoted(valueText(t.P(i))), close();
  key("DWGNAME"), quoted("VORTENA-Z"), close();
  key("IDTTRRAW"), l.int2(t.TKRROW(i)), close();
  key("CMD"), l.int2(frame::CommandCodeAsRead), close();
  key("MOD"), l.text("ACADBIEN"), close();
  l.text(")");
  return l.line();
}
#pragma GCC diagnostic pop

void TestBienSurfs() {
  TkrDims& t = TKR_DIMS;
  BienTables& b = BIEN_TABLES;
  if (frame::DebugSwitch) {
    debugLine(FreeLine().text("LH(i), LK(i), i=1,IL").int2(IL).line());
    FreeLine lh, lk;
    for (int l = 1; l <= IL; ++l) lh.int2(b.LH(l)), lk.int2(LK(l));
    debugLine(lh.line());
    debugLine(lk.line());
    debugLine(FreeLine().text("KH(i), KK(i), i=1,IK").int2(t.Ik).line());
    FreeLine kh, kk;
    for (int k = 1; k <= t.Ik; ++k) kh.int2(t.KH(k)), kk.int2(t.KK(k));
    debugLine(kh.line());
    debugLine(kk.line());
  }
  auto known = [&](int s) {
    return frame::IsInSet(s, b.LH.fromOne(), IL) > 0 || frame::IsInSet(s, LK.fromOne(), IL) > 0;
  };
  for (int k = 1; k <= t.Ik; ++k) {
    if (!known(t.KH(k))) raiseDrawingMessage("K053", {ErrI(1, t.KH(k))}, t.TKR(k), 0);
    if (!known(t.KK(k))) raiseDrawingMessage("K053", {ErrI(1, t.KK(k))}, t.TKR(k), 0);
    debugLine(FreeLine().text("KH(i), KK(i)").int2(t.KH(k)).int2(t.KK(k)).line());
  }
}

namespace {

/// What the read of the table counts.
struct RunoutRead {
  int rows = 0;     ///< the rows read, the end of the table included
  int runouts = 0;  ///< the runout rows taken
  int nonAxis = 0;  ///< the dimension rows whose kind is not an axis
};

/// The texts of row r that the line data keep.
void keepLineData(int r, const DrawingRecord& rec) {
  if (r > kTkrLineDataLast) return;
  TkrLineData& d = TKR_LINE_DATA(r);
  d.PlacementText = frame::fitWidth(rec.placement, 10);
  d.AuxText = frame::fitWidth(rec.aux, 10);
  d.DrawingRef = std::string(frame::trimRight(rec.drawingRef));
}

/// One row of the table that holds something: a dimension row marked as
/// runout is read as a runout row; a runout row needs two drawing surfaces,
/// any other row must pass the direction filter.
void takeRecord(int r, const DrawingRecord& rec, RunoutRead& read) {
  const int s1 = rec.NR, s2 = rec.KR;
  std::string designation = std::string(frame::trimRight(rec.designation));
  std::string kindText = rec.kind;
  std::string plain, markKind;
  if (FindRunoutMark(rec.designation, plain, markKind)) {
    if (IsBienMode() && (!isDrawingSurface(s1) || !isDrawingSurface(s2))) return;
    designation = plain;
    kindText = RunoutKindText(s1, s2);
  }
  int kind = 0;
  ffzls(kindText, s2, r, kind, kColKind);
  const bool runout = IsBienKind(kind);
  if (!runout) {
    if (RunoutDirFilter(rec.dir)) return;
  } else {
    if (!isDrawingSurface(s1) || !isDrawingSurface(s2)) {
      raiseDrawingMessage("WK00", {ErrI(1, s1), ErrI(2, s2), ErrI(3, frame::FirstDirection)}, r, kColEnd);
      return;
    }
    const int m = ++read.runouts;
    if (m <= kTkrColumnCapacity) TKR_DIMS.TKRROW(m) = r;
  }
  takeRow(r, s1, s2, kind, runout, rec, designation, read.nonAxis);
}

/// Reads the records of the table to its end. False when a record beyond
/// the limit or one that does not fit the layout stopped the pass (after
/// its message, the file closed).
bool readRunoutRows(frame::KernelFile& file, RunoutRead& read) {
  while (true) {
    const int r = ++read.rows;
    if (r > kRunoutRecordLimit) {
      file.close();
      frame::printS(frame::utf8To866(" ACADBIEN:Переполнение массива kDWG(kDWGs) в п/п ROZUBien!"));
      raiseDrawingMessage("E999");
      return false;
    }
    DrawingRecord rec;
    int badColumn = 0;
    const RecordRead st = readDrawingRecord(file, 13, 7, 10, rec, badColumn);
    if (st == RecordRead::End) return true;
    if (st == RecordRead::Bad) {
      // A record that does not fit the table's layout: named by row and column.
      file.close();
      reportDrawingReadError(r, badColumn);
      return false;
    }
    keepLineData(r, rec);
    if (st != RecordRead::Blank) takeRecord(r, rec, read);  // a blank row holds nothing
  }
}

/// The checks at the end of the table: enough rows, surfaces and non-axis rows.
void checkTableEnd(const RunoutRead& read) {
  if (read.rows < 2) raiseDrawingMessage("K001");
  if (IL < 2) raiseDrawingMessage("K004", {ErrI(1, LK(1)), ErrI(2, BIEN_TABLES.LDIR(1))}, BIEN_TABLES.LROW(1), kColEnd);
  if (read.nonAxis < 2) raiseDrawingMessage("K008");
  debugLine(FreeLine()
                .text(frame::utf8To866("Биений Ik="))
                .int2(TKR_DIMS.Ik)
                .text(frame::utf8To866("  Поверхностей IL="))
                .int2(IL)
                .line());
}

/// The runouts checked, their ring pairs and bases chosen and their grades
/// completed; gives the count of runouts as read.
int numberRunouts() {
  TkrDims& t = TKR_DIMS;
  TestBienSurfs();
  // The ring pairs and the base choice belong to the dimension graphs: a build
  // without them stops here rather than number the runouts as read.
  if (!runoutBaseChoice.MakeIKR) frame::stopAtMissingService("MakeIKR");
  runoutBaseChoice.MakeIKR();
  axisTests();
  TestDoubleDims(kRunoutPassLabel, BIEN_TABLES.LH.fromOne(), LK.fromOne(), IL, BIEN_TABLES.LROW.fromOne(), kColEnd,
                 kRunoutDoubleDimKind);
  gradesFromFollowers();
  const int Kread = t.Ik;
  RunoutSpecsRead = Kread;
  if (!runoutBaseChoice.FFBien) frame::stopAtMissingService("FFBien");
  const int flag = runoutBaseChoice.FFBien(1);
  if (flag != 0) reportLines(1, 25, {});
  return Kread;
}

/// The runout records, the file left open for the later writers.
void writeRunoutRecords() {
  TkrDims& t = TKR_DIMS;
  frame::KernelFile& dim = dimensionRecordFile();
  if (!dim.isOpen()) frame::OpenWriteFile(dim, frame::WorkDir + "VORTENA.DIM");
  for (int j = 1; j <= t.Ik; ++j) {
    const int i = frame::IsInSet(j, nums.fromOne(), t.Ik);
    if (i < 1) continue;  // reported with the table: no record without its runout
    dim.writeLine(runoutRecordLine(i, j));
  }
}

}  // namespace

void ROZUBien() {
  clearPass();
  TableDirection = frame::kRunoutPassDirection;
  frame::KernelFile file;
  if (frame::OpenOldRead(file, frame::WorkDir + kDrawingTableName) != 0) {
    reportDrawingReadError(0, 0);
    return;
  }
  RunoutRead read;
  if (!readRunoutRows(file, read)) return;
  file.close();
  checkTableEnd(read);
  const int Kread = numberRunouts();
  if (Opt.PRINDAN != 0) reportTable(Kread);
  if (Opt.EXPORTTABLES == 1) exportAddedRunouts(Kread);
  writeRunoutRecords();
}

}  // namespace vz::kernel::input
