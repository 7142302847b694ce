#include "kernel/input/technology_line.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/control_card.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/decoders.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/runout_technology.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"

#include <cmath>
#include <optional>
#include <string>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::Opt;

std::function<int(int surface)> drawingDimTypeAtSurface;

namespace {

void msg(std::string_view code, const std::vector<frame::ErrParam>& p, int row, int col) {
  raiseDrawingMessage(code, p, row, col);
}

bool isRunout() { return Opt.PRINBIEN == 1; }

// Latin "A"/"a" typed into a grade text are the Cyrillic letters of the
// accuracy classes.
void latinAToCyrillic(std::string& text) {
  const std::string bigA = frame::utf8To866("А"), smallA = frame::utf8To866("а");
  for (char& c : text) {
    if (c == 'A') c = bigA[0];
    else if (c == 'a') c = smallA[0];
  }
}

// Runout value text: "*" marks a runout that is no member of the calculation.
void runoutValue(std::string text, int BR, int KR, int RNop, int row, float& value, bool& marker) {
  marker = frame::trimBoth(text).find('*') != std::string_view::npos;
  for (char& c : text)
    if (c == '*') c = ' ';
  if (frame::isBlank(text)) {
    marker = false;
    value = 0.0f;
    return;
  }
  float v = 0.0f;
  const bool ok = frame::readFormatted("(F10.4)", frame::fitWidth(text, 10), {&v}) == frame::kReadOk;
  if (ok) v = std::fabs(v) < 0.00001f ? 0.0001f : std::fabs(v);
  if (!ok || v > kRunoutValueMax)
    msg("T202", {ErrC(1, text), ErrI(2, BR), ErrI(3, KR), ErrI(4, RNop)}, row, kTtrColRunout);
  value = v;
}

}  // namespace

bool runoutDirectionFilter() {
  return Opt.PRINBIEN != 0 && frame::FirstDirection != -1 && frame::FirstDirection != -13;
}

float GetNomRoundStep(int surface) {
  if (surface < 0) return 0.01f;
  if (drawingDimTypeAtSurface && drawingDimTypeAtSurface(surface) == 4) return 0.0f;
  return 0.01f;
}

float ScaleAllowance(float value, float factor) {
  if (Opt.ZCHEME == 0 || factor == 0.0f) return value;
  return value / std::fabs(factor);
}

void Get_TTR_IT(int iTTR, int /*RNop*/, std::string_view CKT4, int /*BR*/, int /*KR*/, int /*NR*/, float RBO, float RHO,
                int& RKT, int& NLitem) {
  if (!DeviationsPlausible(RBO, RHO)) {
    RKT = kImplausibleDeviations;
    return;
  }
  NLitem = frame::EMPTY_CELL;
  const std::string text = frame::fitWidth(frame::trimLeft(CKT4), 4);
  int letter = kNoFitOrGrade, grade = kNoFitOrGrade;
  const int cls = DecodFitGrade2(Opt.ISO_OCT, text, letter, grade);
  auto setLetters = [&] {
    std::string letters;
    NLitem = FitLetterByCode(letter, letters);
    TTR_DIMS.cKTarr(iTTR) = frame::fitWidth(letters, 2);
    if (iTTR <= kTtrNlCapacity) TTR_DIMS.NL(iTTR) = NLitem;
  };
  switch (cls) {
    case kFitGradeGradeOnly:
      RKT = TestAndFindQualitet(text.substr(0, 2), RBO, RHO);
      break;
    case kFitGradeNothing:
      if (RBO - RHO <= 0.00001f) RKT = frame::FreeGradeIndexBlank;
      else if (isRunout()) RKT = TestAndFindQualitet("  ", RBO, RHO);
      else RKT = 0;
      break;
    case kFitGradeLetterOnly:
      setLetters();
      RKT = frame::FreeGradeIndexBlank;
      break;
    case kFitGradeLetterGrade:
      setLetters();
      RKT = grade;
      if (RBO - RHO > 0.00001f) RKT = 0;
      break;
    default:
      RKT = kUnknownGradeText;
      break;
  }
  if (iTTR <= kTtrNlCapacity && cls != kFitGradeLetterOnly && cls != kFitGradeLetterGrade) TTR_DIMS.NL(iTTR) = NLitem;
}

namespace {

// What one line of the table carries from step to step: the record as read,
// the values derived from it, and the row and line the messages name.
struct LineValues {
  LineValues(TechnologyRecord& r, TechReaderState& s)
      : rec(r), st(s), row(s.row()), line(s.lineCounter), NR(r.NR), KR(r.KR), BR(r.BR), RBO(r.RBO), RHO(r.RHO) {}
  TechnologyRecord& rec;
  TechReaderState& st;
  int row;
  int line;
  std::string operationField;  ///< the operation field after the carry-forward
  std::string opText;          ///< the operation as the messages name it
  int NR, KR, BR;
  std::string CKT4;
  bool coatPair = false;
  int KKType = 0, RNop = 0, RdotNop = 0;
  int DIR = 0;
  float zMin = 0.0f, zSecond = 0.0f;
  bool hasEnd = true;
  int gradeIndex = 0;  ///< the table index the grade is found for
  int RKT = 0, NLitem = frame::EMPTY_CELL;
  float runout = 0.0f;
  bool runoutMarker = false;
  float factor = 1.0f, nominal = 0.0f;
  float RBO, RHO;
  bool fit = false;
};

// A step either lets the line go on (nothing) or ends it.
using StepEnd = std::optional<LineEnd>;

// The base text of the line belongs to the first direction that reads it.
void keepFirstBaseText(const LineValues& v) {
  TtrLine& data = TTR_LINE_DATA(v.line);
  if (frame::isBlank(data.BaseText)) {
    data.BaseText = frame::editInteger(v.rec.BR, 4);
    data.ValueText = frame::fitWidth(v.rec.SBnom, 10);
  }
}

// A blank operation field repeats the last one given; heat-treatment stages
// take no dimension.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
StepEnd takeOperationField(LineValues& v) {
  v.operationField = frame::fitWidth(v.rec.RNOP, 10);
  if (!frame::isBlank(v.operationField)) v.st.lastOperationText = v.operationField;
  else v.operationField = v.st.lastOperationText;
  if (IsHeatTreatStage(v.operationField)) return LineEnd::PassedOver;
  v.opText = frame::isBlank(v.operationField) ? "\"" + frame::utf8To866("Заг.") + "\""
                                              : std::string(frame::trimRight(v.operationField));
  return std::nullopt;
}
#pragma GCC diagnostic pop

// Both surfaces must be the drawing's and lie in one direction.
StepEnd checkSurfaceDirections(const LineValues& v) {
  if (v.NR == 0) msg("T441", {ErrC(1, v.opText)}, v.row, kTtrColStart);
  int startDir = GetDirBySurf(v.NR);
  if (startDir == frame::NO_VALUE) {
    if (runoutDirectionFilter()) return LineEnd::Dropped;
    msg("T442", {ErrI(1, v.NR), ErrC(2, v.opText)}, v.row, kTtrColStart);
    startDir = 0;
  }
  if (v.KR == 0) return std::nullopt;
  int endDir = GetDirBySurf(v.KR);
  if (endDir == frame::NO_VALUE) {
    if (runoutDirectionFilter()) return LineEnd::Dropped;
    if (!frame::isBlank(v.operationField)) msg("T443", {ErrI(1, v.KR), ErrC(2, v.opText)}, v.row, kTtrColEnd);
    else msg("T445", {ErrI(1, v.KR)}, v.row, kTtrColEnd);
    endDir = 0;
  }
  if (endDir != startDir) msg("T444", {ErrI(1, v.NR), ErrI(2, v.KR), ErrC(3, v.opText)}, v.row, kTtrColStart);
  return std::nullopt;
}

// Coating and layer surfaces, then the surfaces kept per line in NOVARIL mode.
void settleLayerSurfaces(LineValues& v) {
  v.coatPair = NormalizeCoatPair(v.NR, v.KR);
  if (isRunout()) {
    if (v.coatPair) v.BR = v.NR;
    else v.BR += CoatShift(v.BR);
  }
  if (Opt.NOVARILMODE != 0) {
    TtrLine& data = TTR_LINE_DATA(v.line);
    data.Base = v.BR;
    data.Start = v.NR;
    data.End = v.KR;
  }
}

// The operation number of the field; the table lists operations in ascending order.
void decodeOperation(LineValues& v) {
  const int current = v.st.currentOperation;
  if (DeCodNop(v.operationField, v.KKType, v.RNop, v.RdotNop) != 1)
    msg("T001", {ErrC(1, frame::trimRight(v.operationField))}, v.row, kTtrColOperation);
  if (Opt.NOVARILMODE != 0) TTR_LINE_DATA(v.line).Operation = (v.RNop == 0 && current != 0) ? current : v.RNop;
  if (v.RNop != 0 && v.RNop < current)
    msg("T002", {ErrC(1, frame::trimRight(v.operationField))}, v.row, kTtrColOperation);
}

// The direction is the drawing's, never the file's.
StepEnd takeDirectionOfDrawing(LineValues& v) {
  const TtrDims& t = TTR_DIMS;
  const int byDrawing = GetDirBySurf(v.KR);
  if (byDrawing == frame::NO_VALUE && (v.KR != 0 || Opt.OPTIMIZATION != 1)) {
    if (v.RNop == 0 && v.st.currentOperation != 0) v.RNop = v.st.currentOperation;
    if (isRunout() && v.KR == 0 && t.NTTR > 0 && t.TK(t.NTTR) > 0)
      msg("T143", {ErrI(1, t.TK(t.NTTR)), ErrI(2, v.RNop)}, v.row, kTtrColEnd);
    if (Opt.OPTIMIZATION == 0) msg("W142", {}, v.row, kTtrColEnd);
    msg("T142", {ErrI(1, v.KR), ErrI(2, v.RNop)}, v.row, kTtrColEnd);
    raiseDrawingMessage("E999");
    return LineEnd::Stopped;
  }
  v.DIR = byDrawing == frame::NO_VALUE ? v.st.previousDirection : byDrawing;
  v.st.previousDirection = v.DIR;
  v.st.lastEndDirection = v.DIR;
  return std::nullopt;
}

void decodeAllowance(LineValues& v) {
  const std::string rz = frame::fitWidth(v.rec.RZ, 12);
  const bool star = frame::trimBoth(rz) == "*";
  if (!frame::isBlank(rz) && !star && DecodPlusValue(frame::trimBoth(rz), v.zMin, v.zSecond) != 1)
    msg("T004", {ErrC(1, frame::trimRight(v.rec.RZ))}, v.row, kTtrColAllowance);
  if (Opt.USEGRIDZMINVALUE == 0 && v.zMin <= 0.00001f) {
    v.zMin = GetNomRoundStep(v.KR);
    v.zSecond = 0.0f;
  }
}

// A line without end surface is an operation line: passed over outside
// optimisation mode, and with a limit of its own inside it. A line with
// operation 0 belongs to the current operation.
StepEnd settleOperationLine(LineValues& v) {
  TechReaderState& st = v.st;
  if (v.KR == 0) {
    if (v.RNop > st.currentOperation) msg("T660", {ErrI(1, v.RNop)}, v.row, kTtrColEnd);
    if (Opt.OPTIMIZATION == 0) return LineEnd::PassedOver;
    v.hasEnd = false;
  }
  st.currentOperation = std::max(st.currentOperation, v.RNop);
  v.RNop = st.currentOperation;
  if (v.hasEnd) return std::nullopt;
  if (st.noticeGiven) return LineEnd::PassedOver;
  if (st.slot - 1 > kTtrOptNoticeSlots) {
    st.noticeGiven = true;
    msg("W250", {ErrI(1, st.slot - 1 - TTR_DIMS.NTTR), ErrI(2, TTR_DIMS.NTTR)}, v.row, 0);
    return LineEnd::PassedOver;
  }
  return std::nullopt;
}

StepEnd decodeGrade(LineValues& v) {
  v.gradeIndex = TTR_DIMS.NTTR + 1;
  if (v.gradeIndex > kTtrColumnCapacity) {
    msg("T158", {ErrI(1, TableDirection), ErrI(2, kTtrDimsLimit)}, v.row, 0);
    return LineEnd::PassedOver;  // the run went on: never written past the table
  }
  Get_TTR_IT(v.gradeIndex, v.RNop, v.CKT4, v.BR, v.KR, v.NR, v.rec.RBO, v.rec.RHO, v.RKT, v.NLitem);
  if (v.RKT > 17 || (v.RKT < 0 && v.RKT != kUnknownGradeText && v.RKT != kImplausibleDeviations)) {
    frame::printS(frame::utf8To866(" ACADTTR_M: Ошибка расшифровки квалитета: ") + v.CKT4);
    raiseDrawingMessage("E999");
    return LineEnd::Stopped;
  }
  if (v.RKT == kUnknownGradeText) {
    if (Opt.ISO_OCT == 1)
      msg("T393", {ErrI(1, v.NR), ErrI(2, v.KR), ErrI(3, v.RNop), ErrC(4, v.CKT4)}, v.row, kTtrColGrade);
    else if (Opt.ISO_OCT == 2)
      msg("T391", {ErrI(1, v.NR), ErrI(2, v.KR), ErrI(3, v.RNop), ErrC(4, v.CKT4)}, v.row, kTtrColGrade);
  } else if (v.RKT == kImplausibleDeviations) {
    msg("T213", {ErrI(1, v.NR), ErrI(2, v.KR), ErrI(3, v.RNop), ErrR(4, v.rec.RHO), ErrR(5, v.rec.RBO)}, v.row,
        kTtrColDeviation);
  }
  return std::nullopt;
}

// Control-card lines go to the control card only.
StepEnd handOverControlCard(const LineValues& v) {
  if (v.KKType != 1) return std::nullopt;
  // Items are collected once per run: the main program switches PrinKK
  // from 1 to 2 after the first direction that had a technology.
  if (frame::PrinKK == 1 && (Opt.PRINBIEN == 0 || Opt.PRINBIEN == 1)) {
    const int next = v.gradeIndex;
    const int nl = next <= kTtrNlCapacity ? TTR_DIMS.NL(next) : v.NLitem;
    const TechnologyRecord& r = v.rec;
    rozuKK(IKKK, v.RNop, v.RdotNop, v.BR, r.SBnom, v.NR, v.KR, v.DIR, r.SNom, r.RBO, r.RHO, v.CKT4, v.RKT, nl, v.row);
  }
  return LineEnd::PassedOver;
}

// In runout mode the drawing's surfaces decide whether the line counts and
// which base it has; otherwise only lines of the current direction count.
StepEnd passOverOtherDirections(LineValues& v) {
  if (!isRunout()) {
    if (v.DIR != TableDirection) return LineEnd::PassedOver;
    if (NOPDIR1 < 0) NOPDIR1 = v.RNop;
    return std::nullopt;
  }
  if (v.BR != 0) return std::nullopt;
  for (int j = 1; j <= LKCount; ++j) {
    if (LK(j) == v.KR) {
      if (VL(j) == 0) return LineEnd::PassedOver;
      if (v.KR > 200 && v.KR <= 399) {
        v.BR = v.NR;
        break;
      }
    } else if (LK(j) == v.KR + 400) {
      v.BR = v.coatPair ? v.NR : 0;
      break;
    }
  }
  return std::nullopt;
}

// The line takes the slot; beyond the limits it stays out of the tables.
StepEnd acceptIntoSlot(const LineValues& v) {
  TtrDims& t = TTR_DIMS;
  if (Opt.OPTIMIZATION == 0) {
    t.NTTR = v.st.slot;
  } else {
    TTR_OPT_LINES.NTTROPT = v.st.slot;
    if (v.hasEnd) ++t.NTTR;
  }
  const int limit = isRunout() ? kTtrDimsLimitRunout : kTtrDimsLimit;
  if (t.NTTR <= limit) return std::nullopt;
  if (isRunout()) msg("T157", {ErrI(1, kTtrDimsLimitRunout)}, v.row, 0);
  else msg("T158", {ErrI(1, TableDirection), ErrI(2, kTtrDimsLimit)}, v.row, 0);
  if (t.NTTR > kTtrColumnCapacity - 1 || v.st.slot > kTtrOptCapacity) {
    --t.NTTR;
    return LineEnd::PassedOver;
  }
  return std::nullopt;
}

// A dimension needs a start surface other than its end; in runout mode a
// base other than the end surface, and one the drawing knows.
void checkSurfacePair(LineValues& v) {
  if (v.NR == 0) msg("T661", {ErrI(1, v.RNop)}, v.row, kTtrColStart);
  if (isRunout()) {
    if (v.BR == v.KR) msg("T658", {ErrI(1, v.RNop), ErrI(2, v.BR), ErrI(3, v.KR)}, v.row, kTtrColBase);
    // A base the drawing does not know is no base; WZ01 names the blank.
    const int firstLineOperation = Opt.NOVARILMODE != 0 ? TTR_LINE_DATA(1).Operation : 0;
    v.BR = runoutBaseCheck(v.BR, v.KR, v.RNop, v.row, firstLineOperation);
  } else if (v.NR == v.KR) {
    msg("T659", {ErrI(1, v.RNop), ErrI(2, v.NR), ErrI(3, v.KR)}, v.row, kTtrColEnd);
  }
}

// The deviations of a nominal given with a fit. A fit letter without a grade
// takes the grade of free dimensions, as a drawing dimension does, and says so.
void deviationsOfFit(LineValues& v, const std::string& snom, int letter, int grade) {
  if (letter > 0 && grade == kNoFitOrGrade) {
    grade = frame::FreeGradeIndex;
    msg("W202", {ErrI(1, v.NR), ErrI(2, v.KR), ErrI(3, v.RNop), ErrC(4, snom), ErrI(5, grade)}, v.row, kTtrColNominal);
  }
  float tol = 0.0f;
  std::string letters;
  const int side = FitLetterByCode(letter, letters);
  FINDDOP(DBF_STATUS, Opt.ISO_OCT, grade, v.nominal, side > 0 ? 1 : 0, tol);
  if (side > 0) {
    v.RBO = tol;
    v.RHO = 0.0f;
  } else if (side < 0) {
    v.RBO = 0.0f;
    v.RHO = -tol;
  } else {
    v.RBO = tol / 2;
    v.RHO = -tol / 2;
  }
}

// The nominal with its kind factor; a nominal given with a fit brings its
// deviations along. A layer dimension given with a fit is measured from the
// smaller limit.
void decodeNominal(LineValues& v) {
  if (!isRunout() || v.RKT == 0) {
    const std::string snom = std::string(frame::trimBoth(v.rec.SNom));
    if (DecodNom(snom, v.factor, v.nominal) != 1) {
      int letter = kNoFitOrGrade, grade = kNoFitOrGrade;
      if (DecodNomFit(Opt.ISO_OCT, snom, v.factor, v.nominal, letter, grade) == 1) {
        v.fit = true;
        deviationsOfFit(v, snom, letter, grade);
      } else {
        msg("T201", {ErrC(1, snom), ErrI(2, v.NR), ErrI(3, v.KR), ErrI(4, v.RNop)}, v.row, kTtrColNominal);
      }
    }
    v.nominal = std::fabs(v.nominal);
  }
  if (IsLayerPair(v.NR, v.KR) && v.fit) {
    v.nominal = std::fabs(v.nominal - v.RBO);
    v.RBO = v.RBO - v.RHO;
    v.RHO = 0.0f;
    v.RKT = 0;
  }
}

// What both modes store of a line with an end surface at index n: its
// operation, end surface, scaled allowances and row.
void storeOperationAndAllowance(TtrDims& t, int n, const LineValues& v) {
  t.NOP(n) = v.RNop;
  t.NOPsub(n) = v.RdotNop;
  t.TK(n) = v.KR;
  t.Z(n) = ScaleAllowance(v.zMin, v.factor);
  t.ZMAX(n) = ScaleAllowance(v.zSecond, v.factor);
  t.TTR(n) = v.row;
}

// Optimisation mode: the dimension part of a line with an end surface, the
// warning for a nominal on an operation line, and the slot's own entries.
void storeOptimisationSlot(LineValues& v) {
  TtrDims& t = TTR_DIMS;
  TechReaderState& st = v.st;
  const int n = t.NTTR;
  if (v.hasEnd) {
    storeOperationAndAllowance(t, n, v);
    if (n <= kTtrNomtCapacity) t.NOMT(n) = v.nominal;
    st.rememberedStart = v.NR;
  }
  if (n >= 1 && t.TTR(n) < v.line && (v.nominal > 0.0f || t.NOMT(n) > 0.0f)) {
    if (t.NOMT(n) > 0.0f) t.NOMT(n) = 0.0f;
    else st.rememberedStart = v.NR;
    msg("W010", {ErrI(1, st.rememberedStart), ErrI(2, t.TK(n)), ErrI(3, v.RNop)}, v.row, 0);
  }
  TtrOptLines& o = TTR_OPT_LINES;
  const int s = st.slot;
  o.OPT_NOP(s) = v.RNop;
  o.OPT_NR(s) = v.NR;
  o.OPT_NTTR(s) = n;
  o.OPT_RBO(s) = v.RBO;
  o.OPT_RHO(s) = v.RHO;
  o.OPT_IT(s) = v.RKT;
  o.OPT_LINE(s) = v.line;
  o.OPT_KPR(s) = v.factor;
  o.cKTarrOPT(s) = t.cKTarr(std::max(n, 0));
  o.NLopt(s) = n <= kTtrNlCapacity ? t.NL(std::max(n, 0)) : v.NLitem;
  o.KTopt(s) = v.RKT;
}

// The technological dimension at index NTTR; a runout line stores its base,
// value and marker instead of start surface and deviations.
void storeDimension(LineValues& v) {
  TtrDims& t = TTR_DIMS;
  const int n = t.NTTR;
  storeOperationAndAllowance(t, n, v);
  t.KT(n) = v.RKT;
  t.KPR(n) = v.factor;
  if (isRunout()) {
    t.TH(n) = v.BR;
    t.BOZ(n) = v.runout;
    t.HOZ(n) = v.runoutMarker ? kRunoutOutsideCalculation : 0.0f;
    // The blank's value and grade, the bases of the other operations.
    RunoutOperationBase opBase{v.st.operationBase, v.st.operationOfBase};
    runoutLineStored(n, v.NR, v.KR, v.BR, v.RNop, v.row, opBase);
    v.st.operationBase = opBase.base;
    v.st.operationOfBase = opBase.operation;
  } else {
    t.TH(n) = v.NR;
    if (n <= kTtrNomtCapacity) t.NOMT(n) = v.nominal;
    t.BOZ(n) = v.RBO;
    t.HOZ(n) = v.RHO;
  }
}

}  // namespace

LineEnd treatTechnologyLine(TechnologyRecord& rec, TechReaderState& st) {
  LineValues v(rec, st);
  keepFirstBaseText(v);
  if (StepEnd end = takeOperationField(v)) return *end;
  if (StepEnd end = checkSurfaceDirections(v)) return *end;
  v.CKT4 = frame::fitWidth(rec.CKT4, 4);
  latinAToCyrillic(v.CKT4);
  settleLayerSurfaces(v);
  decodeOperation(v);
  if (StepEnd end = takeDirectionOfDrawing(v)) return *end;
  decodeAllowance(v);
  if (StepEnd end = settleOperationLine(v)) return *end;
  if (StepEnd end = decodeGrade(v)) return *end;
  if (StepEnd end = handOverControlCard(v)) return *end;
  if (StepEnd end = passOverOtherDirections(v)) return *end;
  if (StepEnd end = acceptIntoSlot(v)) return *end;
  checkSurfacePair(v);
  if (isRunout()) runoutValue(rec.SBnom, v.BR, v.KR, v.RNop, v.row, v.runout, v.runoutMarker);
  decodeNominal(v);
  if (Opt.OPTIMIZATION == 1) storeOptimisationSlot(v);
  if (v.hasEnd || Opt.OPTIMIZATION == 0) storeDimension(v);
  TTR_DIMS.IDTTRRAW(std::max(TTR_DIMS.NTTR, 0)) = v.row;
  ++st.slot;
  return LineEnd::Accepted;
}

}  // namespace vz::kernel::input
