#include "kernel/input/technology_line.h"

#include <cmath>

#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/control_card.h"
#include "kernel/input/decoders.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_technology.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"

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
  if (!ok || v > 12.0f) msg("T202", {ErrC(1, text), ErrI(2, BR), ErrI(3, KR), ErrI(4, RNop)}, row, kTtrColRunout);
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

void Get_TTR_IT(int iTTR, int /*RNop*/, std::string_view CKT4, int /*BR*/, int /*KR*/, int /*NR*/, float RBO,
                float RHO, int& RKT, int& NLitem) {
  if (!DeviationsPlausible(RBO, RHO)) {
    RKT = -213;
    return;
  }
  NLitem = frame::EMPTY_CELL;
  const std::string text = frame::fitWidth(frame::trimLeft(CKT4), 4);
  int letter = kNotSet, grade = kNotSet;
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
      RKT = -392;
      break;
  }
  if (iTTR <= kTtrNlCapacity && cls != kFitGradeLetterOnly && cls != kFitGradeLetterGrade) TTR_DIMS.NL(iTTR) = NLitem;
}

LineEnd treatTechnologyLine(TechnologyRecord& rec, TechReaderState& st) {
  TtrDims& t = TTR_DIMS;
  const int row = st.row();
  const int line = st.lineCounter;
  // 3. The base text of the line belongs to the first direction that reads it.
  TtrLine& data = TTR_LINE_DATA(line);
  if (frame::isBlank(data.BaseText)) {
    data.BaseText = frame::editInteger(rec.BR, 4);
    data.ValueText = frame::fitWidth(rec.SBnom, 10);
  }
  // 4. Operation carry-forward.
  std::string RNOP = frame::fitWidth(rec.RNOP, 10);
  if (!frame::isBlank(RNOP)) st.lastOperationText = RNOP;
  else RNOP = st.lastOperationText;
  // 5. Heat-treatment stages take no dimension.
  if (IsHeatTreatStage(RNOP)) return LineEnd::PassedOver;
  // 6.
  const std::string opText =
      frame::isBlank(RNOP) ? "\"" + frame::utf8To866("Заг.") + "\"" : std::string(frame::trimRight(RNOP));
  int NR = rec.NR, KR = rec.KR, BR = rec.BR;
  // 7.-9. Surfaces and their directions.
  if (NR == 0) msg("T441", {ErrC(1, opText)}, row, kTtrColStart);
  int startDir = GetDirBySurf(NR);
  if (startDir == frame::NO_VALUE) {
    if (runoutDirectionFilter()) return LineEnd::Dropped;
    msg("T442", {ErrI(1, NR), ErrC(2, opText)}, row, kTtrColStart);
    startDir = 0;
  }
  if (KR != 0) {
    int endDir = GetDirBySurf(KR);
    if (endDir == frame::NO_VALUE) {
      if (runoutDirectionFilter()) return LineEnd::Dropped;
      if (!frame::isBlank(RNOP)) msg("T443", {ErrI(1, KR), ErrC(2, opText)}, row, kTtrColEnd);
      else msg("T445", {ErrI(1, KR)}, row, kTtrColEnd);
      endDir = 0;
    }
    if (endDir != startDir) msg("T444", {ErrI(1, NR), ErrI(2, KR), ErrC(3, opText)}, row, kTtrColStart);
  }
  // 10.
  std::string CKT4 = frame::fitWidth(rec.CKT4, 4);
  latinAToCyrillic(CKT4);
  // 11. Layer surfaces.
  const bool coatPair = NormalizeCoatPair(NR, KR);
  if (isRunout()) {
    if (coatPair) BR = NR;
    else BR += CoatShift(BR);
  }
  // 12.
  if (Opt.NOVARILMODE != 0) {
    data.Base = BR;
    data.Start = NR;
    data.End = KR;
  }
  // 13. Operation number.
  int KKType = 0, RNop = 0, RdotNop = 0;
  if (DeCodNop(RNOP, KKType, RNop, RdotNop) != 1) msg("T001", {ErrC(1, frame::trimRight(RNOP))}, row, kTtrColOperation);
  // 14.
  if (Opt.NOVARILMODE != 0) data.Operation = (RNop == 0 && st.currentOperation != 0) ? st.currentOperation : RNop;
  // 15. Operations in ascending order.
  if (RNop != 0 && RNop < st.currentOperation) msg("T002", {ErrC(1, frame::trimRight(RNOP))}, row, kTtrColOperation);
  // 16. The direction is the drawing's, never the file's.
  const int byDrawing = GetDirBySurf(KR);
  int DIR = byDrawing;
  if (byDrawing == frame::NO_VALUE && (KR != 0 || Opt.OPTIMIZATION != 1)) {
    if (RNop == 0 && st.currentOperation != 0) RNop = st.currentOperation;
    if (isRunout() && KR == 0 && t.NTTR > 0 && t.TK(t.NTTR) > 0)
      msg("T143", {ErrI(1, t.TK(t.NTTR)), ErrI(2, RNop)}, row, kTtrColEnd);
    if (Opt.OPTIMIZATION == 0) msg("W142", {}, row, kTtrColEnd);
    msg("T142", {ErrI(1, KR), ErrI(2, RNop)}, row, kTtrColEnd);
    raiseDrawingMessage("E999");
    return LineEnd::Stopped;
  }
  if (byDrawing == frame::NO_VALUE) DIR = st.previousDirection;
  st.previousDirection = DIR;
  st.lastEndDirection = DIR;
  // 17. Allowance.
  float zMin = 0.0f, zSecond = 0.0f;
  {
    std::string rz = frame::fitWidth(rec.RZ, 12);
    const bool star = frame::trimBoth(rz) == "*";
    if (!frame::isBlank(rz) && !star && DecodPlusValue(frame::trimBoth(rz), zMin, zSecond) != 1)
      msg("T004", {ErrC(1, frame::trimRight(rec.RZ))}, row, kTtrColAllowance);
    if (Opt.USEGRIDZMINVALUE == 0 && zMin <= 0.00001f) {
      zMin = GetNomRoundStep(KR);
      zSecond = 0.0f;
    }
  }
  // 18. Operation lines.
  bool hasEnd = true;
  if (KR == 0) {
    if (RNop > st.currentOperation) msg("T660", {ErrI(1, RNop)}, row, kTtrColEnd);
    if (Opt.OPTIMIZATION == 0) return LineEnd::PassedOver;
    hasEnd = false;
  }
  // 19.
  st.currentOperation = std::max(st.currentOperation, RNop);
  RNop = st.currentOperation;
  // 20. Operation lines of optimisation mode have a limit of their own.
  if (!hasEnd) {
    if (st.noticeGiven) return LineEnd::PassedOver;
    if (st.slot - 1 > kTtrOptNoticeSlots) {
      st.noticeGiven = true;
      msg("W250", {ErrI(1, st.slot - 1 - t.NTTR), ErrI(2, t.NTTR)}, row, 0);
      return LineEnd::PassedOver;
    }
  }
  // 21. Grade.
  const int next = t.NTTR + 1;
  if (next > kTtrColumnCapacity) {
    msg("T158", {ErrI(1, TableDirection), ErrI(2, kTtrDimsLimit)}, row, 0);
    return LineEnd::PassedOver;  // the run went on: never written past the table
  }
  int RKT = 0, NLitem = frame::EMPTY_CELL;
  Get_TTR_IT(next, RNop, CKT4, BR, KR, NR, rec.RBO, rec.RHO, RKT, NLitem);
  if (RKT > 17 || (RKT < 0 && RKT != -392 && RKT != -213)) {
    frame::printS(frame::utf8To866(" ACADTTR_M: Ошибка расшифровки квалитета: ") + CKT4);
    raiseDrawingMessage("E999");
    return LineEnd::Stopped;
  }
  if (RKT == -392) {
    if (Opt.ISO_OCT == 1)
      msg("T393", {ErrI(1, NR), ErrI(2, KR), ErrI(3, RNop), ErrC(4, CKT4)}, row, kTtrColGrade);
    else if (Opt.ISO_OCT == 2)
      msg("T391", {ErrI(1, NR), ErrI(2, KR), ErrI(3, RNop), ErrC(4, CKT4)}, row, kTtrColGrade);
  } else if (RKT == -213) {
    msg("T213", {ErrI(1, NR), ErrI(2, KR), ErrI(3, RNop), ErrR(4, rec.RHO), ErrR(5, rec.RBO)}, row,
        kTtrColDeviation);
  }
  // 22. Control-card lines go to the control card only.
  if (KKType == 1) {
    // Items are collected once per run: the main program switches PrinKK
    // from 1 to 2 after the first direction that had a technology.
    if (frame::PrinKK == 1 && (Opt.PRINBIEN == 0 || Opt.PRINBIEN == 1)) {
      const int nl = next <= kTtrNlCapacity ? t.NL(next) : NLitem;
      rozuKK(IKKK, RNop, RdotNop, BR, rec.SBnom, NR, KR, DIR, rec.SNom, rec.RBO, rec.RHO, CKT4, RKT, nl, row);
    }
    return LineEnd::PassedOver;
  }
  // 23. Direction of the line.
  if (isRunout()) {
    if (BR == 0) {
      for (int j = 1; j <= LKCount; ++j) {
        if (LK(j) == KR) {
          if (VL(j) == 0) return LineEnd::PassedOver;
          if (KR > 200 && KR <= 399) {
            BR = NR;
            break;
          }
        } else if (LK(j) == KR + 400) {
          BR = coatPair ? NR : 0;
          break;
        }
      }
    }
  } else {
    if (DIR != TableDirection) return LineEnd::PassedOver;
    if (NOPDIR1 < 0) NOPDIR1 = RNop;
  }
  // 24. Acceptance.
  if (Opt.OPTIMIZATION == 0) {
    t.NTTR = st.slot;
  } else {
    TTR_OPT_LINES.NTTROPT = st.slot;
    if (hasEnd) ++t.NTTR;
  }
  // 25. Limits: the line stays out of the tables beyond them.
  const int limit = isRunout() ? kTtrDimsLimitRunout : kTtrDimsLimit;
  if (t.NTTR > limit) {
    if (isRunout()) msg("T157", {ErrI(1, kTtrDimsLimitRunout)}, row, 0);
    else msg("T158", {ErrI(1, TableDirection), ErrI(2, kTtrDimsLimit)}, row, 0);
    if (t.NTTR > kTtrColumnCapacity - 1 || st.slot > kTtrOptCapacity) {
      --t.NTTR;
      return LineEnd::PassedOver;
    }
  }
  // 26.-27.
  if (NR == 0) msg("T661", {ErrI(1, RNop)}, row, kTtrColStart);
  if (isRunout()) {
    if (BR == KR) msg("T658", {ErrI(1, RNop), ErrI(2, BR), ErrI(3, KR)}, row, kTtrColBase);
    // A base the drawing does not know is no base; WZ01 names the blank.
    const int firstLineOperation = Opt.NOVARILMODE != 0 ? TTR_LINE_DATA(1).Operation : 0;
    BR = runoutBaseCheck(BR, KR, RNop, row, firstLineOperation);
  } else if (NR == KR) {
    msg("T659", {ErrI(1, RNop), ErrI(2, NR), ErrI(3, KR)}, row, kTtrColEnd);
  }
  // 28. Runout value.
  float runout = 0.0f;
  bool runoutMarker = false;
  if (isRunout()) runoutValue(rec.SBnom, BR, KR, RNop, row, runout, runoutMarker);
  // 29. Nominal.
  float factor = 1.0f, nominal = 0.0f;
  float RBO = rec.RBO, RHO = rec.RHO;
  bool fit = false;
  if (!isRunout() || RKT == 0) {
    const std::string snom = std::string(frame::trimBoth(rec.SNom));
    if (DecodNom(snom, factor, nominal) != 1) {
      int letter = kNotSet, grade = kNotSet;
      if (DecodNomFit(Opt.ISO_OCT, snom, factor, nominal, letter, grade) == 1) {
        fit = true;
        float tol = 0.0f;
        int status = 0;
        std::string letters;
        const int side = FitLetterByCode(letter, letters);
        FINDDOP(status, Opt.ISO_OCT, grade, nominal, side > 0 ? 1 : 0, tol);
        if (side > 0) { RBO = tol; RHO = 0.0f; }
        else if (side < 0) { RBO = 0.0f; RHO = -tol; }
        else { RBO = tol / 2; RHO = -tol / 2; }
      } else {
        msg("T201", {ErrC(1, snom), ErrI(2, NR), ErrI(3, KR), ErrI(4, RNop)}, row, kTtrColNominal);
      }
    }
    nominal = std::fabs(nominal);
  }
  // 30. A layer dimension given with a fit.
  if (IsLayerPair(NR, KR) && fit) {
    nominal = std::fabs(nominal - RBO);
    RBO = RBO - RHO;
    RHO = 0.0f;
    RKT = 0;
  }
  // 31. Store.
  const int n = t.NTTR;
  if (Opt.OPTIMIZATION == 1) {
    if (hasEnd) {
      t.NOP(n) = RNop;
      t.NOPsub(n) = RdotNop;
      t.TK(n) = KR;
      t.Z(n) = ScaleAllowance(zMin, factor);
      t.ZMAX(n) = ScaleAllowance(zSecond, factor);
      t.TTR(n) = row;
      if (n <= kTtrNomtCapacity) t.NOMT(n) = nominal;
      st.rememberedStart = NR;
    }
    if (n >= 1 && t.TTR(n) < line && (nominal > 0.0f || t.NOMT(n) > 0.0f)) {
      if (t.NOMT(n) > 0.0f) t.NOMT(n) = 0.0f;
      else st.rememberedStart = NR;
      msg("W010", {ErrI(1, st.rememberedStart), ErrI(2, t.TK(n)), ErrI(3, RNop)}, row, 0);
    }
    TtrOptLines& o = TTR_OPT_LINES;
    const int s = st.slot;
    o.OPT_NOP(s) = RNop;
    o.OPT_NR(s) = NR;
    o.OPT_NTTR(s) = n;
    o.OPT_RBO(s) = RBO;
    o.OPT_RHO(s) = RHO;
    o.OPT_IT(s) = RKT;
    o.OPT_LINE(s) = line;
    o.OPT_KPR(s) = factor;
    o.cKTarrOPT(s) = t.cKTarr(std::max(n, 0));
    o.NLopt(s) = n <= kTtrNlCapacity ? t.NL(std::max(n, 0)) : NLitem;
    o.KTopt(s) = RKT;
  }
  if (hasEnd || Opt.OPTIMIZATION == 0) {
    t.NOP(n) = RNop;
    t.NOPsub(n) = RdotNop;
    t.TK(n) = KR;
    t.Z(n) = ScaleAllowance(zMin, factor);
    t.ZMAX(n) = ScaleAllowance(zSecond, factor);
    t.KT(n) = RKT;
    t.TTR(n) = row;
    t.KPR(n) = factor;
    if (isRunout()) {
      t.TH(n) = BR;
      t.BOZ(n) = runout;
      t.HOZ(n) = runoutMarker ? 555.0f : 0.0f;
      // The blank's value and grade, the bases of the other operations.
      RunoutOperationBase opBase{st.operationBase, st.operationOfBase};
      runoutLineStored(n, NR, KR, BR, RNop, row, opBase);
      st.operationBase = opBase.base;
      st.operationOfBase = opBase.operation;
    } else {
      t.TH(n) = NR;
      if (n <= kTtrNomtCapacity) t.NOMT(n) = nominal;
      t.BOZ(n) = RBO;
      t.HOZ(n) = RHO;
    }
  }
  // 32.
  t.IDTTRRAW(std::max(n, 0)) = row;
  ++st.slot;
  return LineEnd::Accepted;
}

}  // namespace vz::kernel::input
