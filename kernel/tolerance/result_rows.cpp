/*
 * Builds one row of the result printout from the dimension tables and prints it. techDimRow
 * gathers and scales the numbers, formats their texts, derives the grade and picks one of two
 * report layouts depending on whether the dimension removes an allowance. It then runs the
 * allowance and repeat checks. writeResultTableRow takes the finished row and sends the same texts
 * to the table file. The repeat check shares its lists with the whole run, so the order of the
 * calls decides which of two equal rows counts as the repeat.
 */
#include "kernel/tolerance/result_rows.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/decoders.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_surfaces.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_check.h"
#include "kernel/tolerance/result_tables.h"

#include <cmath>
#include <string>

namespace vz::kernel::tolerance::detail {

namespace {

constexpr std::size_t kTextWidth = 13;
constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kSeenNominalWidth = 16;
constexpr float kNoAllowance = -777.0f;
constexpr float kGradeTextEps = 1e-5f;
constexpr int kFallbackGrade = 7;
constexpr int kLowGrade = 4;
// Limits in allowanceCheck: a minimum down to -0.001 still counts as not negative, and a shortfall
// against the prescribed allowance is reported once it exceeds 0.006 + 0.001.
constexpr float kZminNegative = -0.001f;
constexpr float kZminStep = 0.006f;
constexpr float kZminSlack = 0.001f;

// One catalogue entry of group 5 can give several records, and each becomes a log line of its own
// without trailing blanks.
void catalogueLine(int number, const frame::FmtValues& values) {
  for (const std::string& l : frame::FOUT_Records(5, number, values)) frame::writeLogLine(frame::trimRight(l));
}

bool onConeSpec(int surface) { return frame::IsInSet(surface, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0; }

// Trims first, then keeps the leading w characters, then pads on the left: "7" with w = 3 gives "
// 7". The cut must come before the padding, otherwise the unsigned difference w - size would wrap
// for long texts.
std::string rightAdjusted(std::string_view s, std::size_t w) {
  std::string t(frame::trimBoth(s));
  if (t.size() > w) t.resize(w);
  return std::string(w - t.size(), ' ') + t;
}

// Works in two directions: the deviations give a grade, then the grade gives its standard
// tolerance, and the sign tells how the real tolerance BO - HO compares with it. With BO - HO =
// 0.030 and a standard of 0.025 the text starts with "+"; with 0.020 it starts with "-".
void gradeTexts(ResultRow& r, int KT) {
  const int system = frame::Opt.ISO_OCT;
  int status = 0;
  int G = 0;
  input::FindIT_by_DOP(status, system, r.N, r.BO, r.HO, G);
  if (status > 0) {
    frame::ERROUT("W003",
                  {frame::ErrR(1, r.N), frame::ErrR(2, r.BO), frame::ErrR(3, r.HO), frame::ErrC(4, r.designation)},
                  r.row, 0);
    // Without a found grade the row goes on with the fallback, so the standard tolerance, the sign
    // and the grade name below all refer to grade 7.
    G = kFallbackGrade;
  }
  r.grade = G;
  float Tstd = 0.0f;
  int lookup = 0;
  input::FINDDOP_NOERR(lookup, system, G, r.N, r.flagNL, Tstd);
  const float T = r.BO - r.HO;
  std::string sign = " ";
  // Differences below 1e-5 count as equal, so float rounding in BO - HO does not produce a sign.
  if (T >= Tstd + kGradeTextEps) sign = "+";
  else if (T <= Tstd - kGradeTextEps) sign = "-";
  // Trimming turns the blank sign into nothing, so an exact match starts directly with the grade
  // name and the sign takes up a character only when there is one.
  r.GradeText = frame::fitWidth(
      std::string(frame::trimBoth(sign)) + std::string(frame::trimBoth(frame::GetITName(system, G))), kTextWidth);
  r.GivenGrade = frame::fitWidth(frame::trimLeft(frame::GetITName(system, KT)), kTextWidth);
}

// At most one of the three messages appears. A minimum that is not negative can only give W398; a
// negative one gives W399 when adding wZ lifts it back to -0.001 or more, otherwise W400. For Zmin
// = -0.05, wZ = 0.08 leads to 0.03 and W399, while wZ = 0.02 leads to -0.03 and W400.
void allowanceCheck(const ResultRow& r, int J, float Zmin, float wZ) {
  const auto& t = input::TTR_DIMS;
  std::vector<frame::ErrParam> p = {frame::ErrC(1, techDimName(J)),
                                    frame::ErrI(2, t.TH(J)),
                                    frame::ErrI(3, t.TK(J)),
                                    frame::ErrI(4, t.NOP(J)),
                                    frame::ErrC(5, MakeZText(t.NOP(J), t.TK(J))),
                                    frame::ErrR(6, Zmin),
                                    frame::ErrR(7, Zmin + wZ)};
  // For a prescribed Z of 0.50, Zmin = 0.49 is reported (0.496 < 0.499) and Zmin = 0.495 is not
  // (0.501).
  if (Zmin >= kZminNegative && Zmin + kZminStep < t.Z(J) - kZminSlack) {
    std::vector<frame::ErrParam> q = p;
    q.push_back(frame::ErrR(8, t.Z(J)));
    frame::ERROUT("W398", q, r.row, 0);
  }
  if (Zmin < kZminNegative && Zmin + wZ >= kZminNegative) frame::ERROUT("W399", p, r.row, 0);
  if (Zmin < kZminNegative && Zmin + wZ < kZminNegative) frame::ERROUT("W400", p, r.row, 0);
}

// Nominals are compared as printed text, not as floats, so two values that round to the same text
// at the chosen number of decimals count as the same nominal.
bool IsSeenRepeatRow(int operation, int start, int sub, const std::string& nominal) {
  const std::string key(frame::trimBoth(nominal));
  for (int n = 1; n <= SeenRowCount; ++n) {
    const SeenRow& s = SeenRowTable(n);
    if (s.operation == operation && s.startSurface == start && s.subNumber == sub &&
        frame::trimBoth(s.nominalText) == key)
      return true;
  }
  return false;
}

// Marks a repeated row; both run-wide lists stop at their capacity with
// one message each instead of writing past their end.
void repeatCheck(ResultRow& r) {
  // Rows with sub-number 0 are neither remembered nor tested.
  if (r.subNumber == 0) return;
  if (!IsSeenRepeatRow(r.operation, r.TH, r.subNumber, r.NomText)) {
    // Once the table is full, new rows are no longer remembered, so their later repeats go
    // unnoticed; repeats of rows already stored are still found.
    if (SeenRowCount >= kSeenRowCapacity) {
      if (!SeenRowsFullReported)
        frame::ERROUT("W549", {frame::ErrC(1, "SeenRowTable"), frame::ErrI(2, kSeenRowCapacity)});
      SeenRowsFullReported = true;
      return;
    }
    std::string nominal(frame::trimBoth(r.NomText));
    if (nominal.size() > kSeenNominalWidth) nominal.resize(kSeenNominalWidth);
    SeenRowTable(++SeenRowCount) = SeenRow{r.operation, r.TH, r.subNumber, nominal};
    return;
  }
  // The mark is set before the capacity test, so the row itself is marked even when the list has
  // no room for it.
  r.repeated = true;
  if (RepeatRowCount >= kSeenRowCapacity) {
    if (!RepeatRowsFullReported)
      frame::ERROUT("W549", {frame::ErrC(1, "RepeatRowList"), frame::ErrI(2, kSeenRowCapacity)});
    RepeatRowsFullReported = true;
    return;
  }
  RepeatRowList(++RepeatRowCount) = r.row;
}

}  // namespace

std::string nominalDescriptor() { return "F9." + std::to_string(frame::Opt.NOMFORMATSIZE); }

// The descriptor decides the width; substr only limits the length to 13 and adds no padding.
std::string rowText(const char* descriptor, float x, bool blankZero, bool plus) {
  return frame::RealToStrFmt(descriptor, x, blankZero, plus).substr(0, kTextWidth);
}

ResultRow techDimRow(int J, int& seenGrade, int& seenFlag) {
  const auto& t = input::TTR_DIMS;
  ResultRow r;
  r.item = J;
  r.row = t.TTR(J);
  r.operation = t.NOP(J);
  r.subNumber = t.NOPsub(J);
  r.TH = t.TH(J);
  r.TK = t.TK(J);
  r.N = TexNom(J);
  r.BO = A11(J);
  r.HO = A12(J);
  // Scaling comes before the texts and the grade search, because both read N, BO and HO from the
  // row.
  frame::ScaleNomBOHO(r.N, r.BO, r.HO, t.KPR(J));
  r.flagNL = t.NL(J);
  r.designation = frame::fitWidth(techDimName(J), kNameWidth);
  r.operationText = frame::fitWidth(input::MakeNopText(r.operation, r.subNumber), kNameWidth);
  r.NomText = rowText(nominalDescriptor().c_str(), r.N, false, false);
  r.BOText = rowText("F7.3", r.BO, true, true);
  r.HOText = rowText("F7.3", r.HO, true, true);
  gradeTexts(r, t.KT(J));
  // Both output arguments are overwritten on each call, whatever they held before.
  seenGrade = r.grade;
  seenFlag = r.flagNL;
  // The sign counts among the three characters, so a signed grade has two left for its name.
  const std::string grade3 = rightAdjusted(r.GradeText.substr(0, 3), 3);
  const std::string given2 = r.GivenGrade.substr(0, 2);
  const std::string lowGrade = r.grade <= kLowGrade ? "??" : "  ";
  // Floats near 777 lie much further apart than 1e-8, so this amounts to an exact comparison with
  // the marker value. The dimension must also be recorded in SurfFirstUse for its end surface.
  r.allowance = SurfFirstUse(J, t.TK(J)) != 0 && std::fabs(t.Z(J) - kNoAllowance) > 1e-8f;
  // This controls only the report line; the texts, the allowance check and the repeat check run
  // for hidden rows as well.
  const bool shown = !onConeSpec(r.TK) && frame::ResultPrintSwitch != 0;
  r.ZminText6 = std::string(kTextWidth, ' ');
  r.wZText6 = std::string(kTextWidth, ' ');
  if (!r.allowance) {
    if (shown)
      catalogueLine(92, {frame::FmtValue::A(r.operationText), frame::FmtValue::I(r.TH), frame::FmtValue::I(r.TK),
                         frame::FmtValue::A(r.designation), frame::FmtValue::A(r.NomText), frame::FmtValue::A(r.BOText),
                         frame::FmtValue::A(r.HOText), frame::FmtValue::A(grade3), frame::FmtValue::A(given2),
                         frame::FmtValue::A(lowGrade)});
  } else {
    const float Zmin = ZminCalc(J);
    // A7 carries two facts: its magnitude is wZ and a negative sign sets the marker. A7 = -0.12
    // gives wZ = 0.12 and the marker "  wZ".
    const float wZ = std::fabs(A7(J));
    r.ZminText6 = rowText("F6.2", Zmin, true, false);
    r.wZText6 = rowText("F6.2", wZ, true, true);
    if (A7(J) < 0.0f) r.runoutMarker = "  wZ";
    // A negative lower limit puts "?-" before the designation, as with N = 0.1 and HO = -0.2. Only
    // the printed column changes; r.designation stays as it was for the later users of the row.
    const std::string column = r.N + r.HO < 0.0f
                                   ? frame::fitWidth("?-" + std::string(frame::trimRight(r.designation)), kNameWidth)
                                   : r.designation;
    if (shown)
      catalogueLine(91, {frame::FmtValue::A(r.operationText), frame::FmtValue::I(r.TH), frame::FmtValue::I(r.TK),
                         frame::FmtValue::A(column), frame::FmtValue::A(r.NomText), frame::FmtValue::A(r.BOText),
                         frame::FmtValue::A(r.HOText), frame::FmtValue::A(grade3), frame::FmtValue::A(given2),
                         frame::FmtValue::A(rowText("F7.2", Zmin, true, false)),
                         frame::FmtValue::A(rowText("F7.2", wZ, true, true)), frame::FmtValue::A(r.runoutMarker),
                         frame::FmtValue::A(lowGrade)});
    allowanceCheck(r, J, Zmin, wZ);
  }
  repeatCheck(r);
  return r;
}

void writeResultTableRow(const ResultRow& r) {
  if (frame::Opt.EXPORTTABLES != 1) return;
  const std::string designation = directedDesignation(r.designation).substr(0, 6);
  // The eight A9 fields take the texts from NomText to runoutMarker, so the value list must keep
  // the order and count of the descriptor.
  const std::string line = frame::formatLine(
      "(A10,I4,I4,I2,1x,A6,8A9)",
      {frame::FmtValue::A(r.operationText), frame::FmtValue::I(r.TH), frame::FmtValue::I(r.TK),
       frame::FmtValue::I(frame::CurrentDirection), frame::FmtValue::A(designation), frame::FmtValue::A(r.NomText),
       frame::FmtValue::A(r.BOText), frame::FmtValue::A(r.HOText), frame::FmtValue::A(r.GradeText),
       frame::FmtValue::A(r.GivenGrade), frame::FmtValue::A(r.allowance ? r.ZminText6 : ""),
       frame::FmtValue::A(r.allowance ? r.wZText6 : ""), frame::FmtValue::A(r.runoutMarker)});
  resultTableFile().writeLine(line);
  // Flushing after each row hands the finished rows to the file even if the run stops later.
  resultTableFile().flush();
}

}  // namespace vz::kernel::tolerance::detail
