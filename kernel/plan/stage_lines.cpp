/*
 * Turns a range of plan stages into the generated lines of VORTENA.TTP. Heat treatment gives one
 * line for the whole part or one per treated surface, and leaves its allowance in inheritedZmin
 * for the next machining of the row; machining gives one line per usable base variant of a
 * surface. Operation numbers come from ETOPERATIONSLAYOUT plus the row steps in noper_Profile, so
 * loadOperationsLayout and ProfileOperationList have to run before Add_lines_to_VORTENA_TTP.
 * Writing lines also changes shared state: allowances in arrPLAN, stage bases and, on request, the
 * list of existing bases.
 */
#include "kernel/plan/stage_lines.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/base_variants.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/plan_trace.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

constexpr int kLineFormatGroup = 13;
constexpr int kLineFormatNumber = 4545;
/// Dimension type letter of each surface kind 1..27.
constexpr std::string_view kTypeLetters = " DD D DD D  DD D         * ";
constexpr float kPlatingAllowance = 0.001f;  ///< prints as 0.00
constexpr float kAllowanceEpsilon = 0.00001f;
// An allowance counts as empty when it lies below this limit, which avoids comparing a float for
// equality with -10000.
constexpr float kEmptyAllowanceLimit = -9999.0f;
// The end marker needs one more element: 39 notes fill indices 0 to 38 and "@@@" goes to 39.
constexpr int kMissingListRoom = 39;  ///< surfaces the missing-base note lists
constexpr std::size_t kOperationWidth = 10;
constexpr std::size_t kTypeWidth = 11;
constexpr std::size_t kGradeWidth = 4;
constexpr std::size_t kAllowanceWidth = 11;
constexpr std::size_t kBlankDeviationWidth = 7;
constexpr std::size_t kTailWidth = 50;

/// The 14 fields of one generated line, as texts where the field may be blank.
struct TtpLine {
  std::string operation;   ///< field 1
  std::string runoutBase;  ///< field 2, 4 characters
  int base = 0;            ///< field 4
  int surface = 0;         ///< field 5
  int direction = 0;       ///< field 6
  std::string type;        ///< field 7
  std::string grade;       ///< field 10
  std::string allowance;   ///< field 11
};

const std::string& lineFormat() {
  // The asterisk means not fetched yet. The catalogue is asked once and the text kept; if the
  // entry is absent the asterisk stays and the next line asks again.
  if (ttpLineFormat == "*" && frame::hasFOUT(kLineFormatGroup, kLineFormatNumber))
    ttpLineFormat = frame::FOUT(kLineFormatGroup, kLineFormatNumber);
  return ttpLineFormat;
}

std::string allowanceText(float z) { return frame::editFixed(z, 6, 2); }

int rowCount() { return planRowCount(); }
int seqSize() { return std::clamp(contour::surfSeqForPLANsize, 0, contour::kChainCapacity); }
/// Contour entries by absolute value (a mirrored main contour carries its
/// axis negated); 0 past the sequence, where the passes end.
int seqEntry(int p) { return p >= 1 && p <= seqSize() ? std::abs(static_cast<int>(contour::surfSeqForPLAN(p))) : 0; }

bool isLayer(int s) { return input::Is_surf_XTO_COATING(s) != 0; }

std::string typeLetter(int kind) {
  // Kind 2 reads index 1 and gives "D"; kind 0, which treatSurface uses for layers, and kinds
  // above 27 give a blank.
  const std::string letter =
      kind >= 1 && kind <= static_cast<int>(kTypeLetters.size()) ? std::string(1, kTypeLetters[kind - 1]) : " ";
  return frame::fitWidth(letter, kTypeWidth);
}

/// Slot count of the row's base variants before the first free slot.
int variantCount(int r) {
  // Counting ends at the first free slot, so a row has to stay packed: 3, 8, free, 5 counts as 2.
  // A row without a free slot counts 100.
  const BaseRow& row = TKTHbasesArr(r);
  for (int k = 1; k <= kBaseSlots; ++k)
    if (row(k) == EMPTY_CELL) return k - 1;
  return kBaseSlots;
}

bool treatedInPass(int surf, int e) {
  if (e == surf) return true;
  // A contour entry brings its layers along: entry 12 covers the surfaces 12, 212 and 412 in one
  // pass. Above 3600 an entry covers only itself.
  return e <= kLayerBaseLimit && (surf == e + kXtoLayerShift || surf == e + kCoatLayerShift);
}

/// The contour-group code of a surface for the trace's operation number.
int traceGroup(int s) {
  for (int i = 1; i <= std::min(surfUnicListByContoursize, kSurfByContourCapacity); ++i)
    if (surfUnicListByContour(i) == s) {
      const int code = surfUnicListByContourCNT(i);
      return code > 10 ? code / 10 : code;
    }
  return Opt.CONTOUR_MAKE + 1;
}

class StageLineWriter {
 public:
  StageLineWriter(frame::KernelFile& ttp, bool addBases, bool zagMode, int forcedNop)
      : m_ttp(ttp), m_addBases(addBases), m_zagMode(zagMode), m_forcedNop(forcedNop) {}

  bool run(int etBEGIN, int etEND) {
    const int passes = seqSize() + 1;  // the bound as the call starts
    for (int iet = etBEGIN; iet <= etEND; ++iet) {
      bool done = false;
      if (iet == etTO1 || iet == etTO2) {
        if (!heatTreatmentStage(iet, done)) return false;
        // A heat treatment stage without a complete cell is not done here and goes on to the
        // machining path, where rows that name a surface but have no grade still get their lines.
        if (done) continue;
      }
      if (!machiningStage(iet, passes)) return false;
    }
    reportMissingBases();
    return true;
  }

 private:
  // ---- heat treatment
  bool heatTreatmentStage(int iet, bool& done) {
    // Drops what an earlier heat treatment left unused. The table is global, so an allowance set
    // here also survives until a later call that writes the following stages.
    inheritedZmin.fill(0.0f);
    const PlanStage& st = arrPLAN(iet);
    const float zmin = technologyET(iet).ZminOnly;
    std::vector<int> counted;
    for (int r = 1; r <= rowCount(); ++r) {
      if (st.IT(r) == EMPTY_CELL || st.sID(r) == EMPTY_CELL) continue;
      counted.push_back(r);
      inheritedZmin(r) = zmin;
    }
    done = !counted.empty();
    if (!done) return true;
    const std::string label = iet == etTO1 ? "TO1" : "TO2";
    const std::string allowance = allowanceText(zmin);
    TtpLine line;
    line.operation = frame::fitWidth(label, kOperationWidth);
    line.runoutBase = std::string(4, ' ');
    line.type = std::string(kTypeWidth, ' ');
    line.grade = std::string(kGradeWidth, ' ');
    line.allowance = frame::fitWidth(allowance, kAllowanceWidth);
    // With 6 plan rows, 4 treated ones give 4 lines, while 6 treated ones give a single line with
    // surface and direction 0.
    if (static_cast<int>(counted.size()) < rowCount()) {
      for (int r : counted) {
        line.surface = st.sID(r);
        line.direction = contour::GetDirBySurf(line.surface);
        if (!writeLine(line)) return false;
      }
    } else if (!writeLine(line)) {  // the whole part: no surface, no direction
      return false;
    }
    if (zmin > kAllowanceEpsilon) ERROUT("WP30", {frame::ErrC(1, label), frame::ErrC(2, allowance)});
    return true;
  }

  // ---- machining
  bool machiningStage(int iet, int passes) {
    std::vector<int> handled;  // the surfaces of this stage already treated
    const bool bySequence = seqSize() != 0;
    for (int p = 1; p <= passes; ++p) {
      for (int r = 1; r <= rowCount(); ++r) {
        const int surf = arrPLAN(iet).sID(r);
        if (surf == EMPTY_CELL || std::find(handled.begin(), handled.end(), surf) != handled.end()) continue;
        if (bySequence) {
          const int e = seqEntry(p);
          if (e == 0) break;
          if (!treatedInPass(surf, e)) continue;
        }
        if (!treatSurface(iet, r, surf, bySequence ? p : 0)) return false;
        // The surface itself is recorded, also after several variant lines:
        // no later pass of the stage writes it again.
        handled.push_back(surf);
      }
      if (!bySequence) break;
    }
    return true;
  }

  bool treatSurface(int iet, int r, int surf, int pass) {
    // Called even if a forced number replaces the result, since the call may also raise the base
    // of the next stage.
    int nop = CalculateOperNumberViaProfile(iet, r);
    if (m_forcedNop != 0) nop = m_forcedNop;
    const bool layer = isLayer(surf);
    const int kind = layer ? 0 : input::GetSurfType(surf);
    const float zmin = settleAllowance(iet, r, kind);
    TtpLine line;
    line.operation = operationText(iet, nop);
    line.direction = contour::GetDirBySurf(surf);
    line.type = layer ? std::string(kTypeWidth, ' ') : typeLetter(kind);
    const int grade = arrPLAN(iet).IT(r);
    line.grade = frame::fitWidth(grade == EMPTY_CELL ? "" : frame::trimLeft(frame::editInteger(grade, 2)), kGradeWidth);
    line.allowance = frame::fitWidth(allowanceText(zmin), kAllowanceWidth);
    traceSurface(iet, surf, nop, pass, layer);

    int n = m_zagMode ? 1 : variantCount(r);
    if (n > Opt.maxOPTIM_VARIANTS) {
      n = Opt.maxOPTIM_VARIANTS;
      // The flag belongs to the writer, so the cut is reported once per call of
      // Add_lines_to_VORTENA_TTP, however many surfaces it affects.
      if (!m_variantsCut) ERROUT("WP16", {frame::ErrI(1, Opt.maxOPTIM_VARIANTS)});
      m_variantsCut = true;
    }
    const BaseRow& bases = TKTHbasesArr(r);
    bool written = false;
    // Only bases that exist at this moment give a line, except for layers, which accept any. The
    // surface number stands on the first line written and 0 on the further variants: for bases 3,
    // 8, 11 with 8 missing, the lines are 3 with the surface and 11 with 0. If none of the
    // variants exists, the surface is noted once, at the last one.
    for (int k = 1; k <= n && bases(k) != EMPTY_CELL; ++k) {
      const int base = bases(k);
      if (input::IsIn_existsBASES(base) || layer) {
        line.base = base;
        line.surface = written ? 0 : surf;
        line.runoutBase = runoutBaseText(nop, base, surf, layer, kind);
        if (!writeLine(line)) return false;
        written = true;
      } else if (!written && k == n) {
        noteMissingBase(surf, iet);
      }
    }
    // A row without any base variant is named as well: its surface must not
    // drop out of the table unseen.
    if (!written && bases(1) == EMPTY_CELL) noteMissingBase(surf, iet);
    // Comes after the surface's own lines, so its registration as a base can only affect surfaces
    // treated later. The order of the passes therefore influences which bases are found.
    addAsBase(surf, layer);
    return true;
  }

  // Settles the allowance in the plan itself and not just in the printed text, so later readers of
  // arrPLAN see the changed value. In a graded cell an empty allowance first becomes 0, then the
  // waiting heat treatment allowance is added: 0.3 with 0.5 waiting becomes 0.8. Resetting
  // inheritedZmin makes sure that a later stage does not add it a second time. Axes take nothing,
  // and the amount stays waiting.
  float settleAllowance(int iet, int r, int kind) {
    PlanStage& st = arrPLAN(iet);
    if (st.IT(r) != EMPTY_CELL && st.Zmin(r) < kEmptyAllowanceLimit) st.Zmin(r) = 0.0f;
    if (inheritedZmin(r) > kAllowanceEpsilon && !input::IsAxeType(kind)) {
      st.Zmin(r) += inheritedZmin(r);
      inheritedZmin(r) = 0.0f;
    }
    // Plating and a forced operation number override only the printed value; the plan keeps what
    // was settled above.
    if (iet == etGLV) return kPlatingAllowance;
    if (m_forcedNop != 0) return technologyET(etM1).ZminOnly;
    // A cell without grade keeps its empty allowance in the plan; the line
    // says 0.00 rather than a field of asterisks.
    return st.Zmin(r) < kEmptyAllowanceLimit ? 0.0f : st.Zmin(r);
  }

  std::string operationText(int iet, int nop) const {
    // For command 5 the field shows the stage index in place of the operation number. Otherwise
    // the number is right-aligned in 4 places, with leading zeros (15 as 0015) only in blank mode
    // with a forced number.
    if (frame::CommandCodeAsRead == 5) return frame::fitWidth(frame::editInteger(iet, 4), kOperationWidth);
    const bool leadingZeros = m_zagMode && m_forcedNop != 0;
    return frame::fitWidth(frame::editInteger(nop, 4, leadingZeros ? 4 : -1), kOperationWidth);
  }

  static std::string runoutBaseText(int nop, int base, int surf, bool layer, int kind) {
    if (nop == 0) return std::string(4, ' ');
    int runout = 0;
    // A layer is looked up without regard to its kind, which is only a placeholder 0. For an axis,
    // or with the option off, the field shows 0; it is blank only when the operation number is 0.
    if (!(!layer && input::IsAxeType(kind)) && Opt.AUTOGENERBIENBASE == 1)
      runout = input::GetBIENbase_from_BienBaseList_and_ExistSurfs(base, surf, "Add_lines_to_VORTENA_TTP");
    return frame::editInteger(runout, 4);
  }

  void addAsBase(int surf, bool layer) {
    if (!m_addBases || Opt.addBASES <= 1 || layer) return;
    // Surfaces that the user excluded as bases are not added, even though they have been machined.
    for (int i = 1; i <= std::min(NOTdimBASESsize, input::kBaseListCapacity); ++i)
      if (NOTdimBASES(i) == surf) return;
    add_base_TKTHlist({surf}, 1, "REDOVU-PHASE4");
    input::add_existBASES(surf, "REDOVU459");
  }

  bool writeLine(const TtpLine& l) {
    // The order has to match the 14 fields of the catalogue format. Fields 3, 8, 9 and 12 to 14
    // are always blank here, but they must be passed so that the later fields keep their columns.
    const frame::FmtValues values{frame::FmtValue::A(l.operation),
                                  frame::FmtValue::A(l.runoutBase),
                                  frame::FmtValue::A(std::string(kOperationWidth, ' ')),
                                  frame::FmtValue::I(l.base),
                                  frame::FmtValue::I(l.surface),
                                  frame::FmtValue::I(l.direction),
                                  frame::FmtValue::A(l.type),
                                  frame::FmtValue::A(std::string(kBlankDeviationWidth, ' ')),
                                  frame::FmtValue::A(std::string(kBlankDeviationWidth, ' ')),
                                  frame::FmtValue::A(l.grade),
                                  frame::FmtValue::A(l.allowance),
                                  frame::FmtValue::A(std::string(kOperationWidth, ' ')),
                                  frame::FmtValue::A(std::string(kOperationWidth, ' ')),
                                  frame::FmtValue::A(std::string(kTailWidth, ' '))};
    const frame::WriteResult w = frame::writeFormatted(lineFormat(), values);
    const std::string text = w.ok() && !w.lines.empty() ? frame::fitWidth(w.lines.front(), kTtpLineWidth) : "";
    // A failed edit and a failed write are treated alike: E999 is raised and false travels up
    // through run, which ends without the remaining stages and without the missing-base note.
    if (!w.ok() || !m_ttp.writeLine(text)) {
      frame::printS(frame::utf8To866(" REDOVU: Ошибка обработки внутренних файла(ов) системы: VORTENA.TTP"));
      ERROUT("E999");
      return false;
    }
    if (frame::DebugSwitch) frame::writeDebugLine("TTP:" + text);
    return true;
  }

  // ---- surfaces without an existing base
  void noteMissingBase(int surf, int iet) {
    // Each case is counted but only the first 39 are listed; the count merely decides whether the
    // note appears.
    ++m_missingCount;
    if (static_cast<int>(m_missingLines.size()) >= kMissingListRoom) return;
    // Stages after the named ones (etFin) have no short name.
    const std::string name = iet >= 1 && iet <= kNamedStageCount ? StageShortNames(iet) : std::string(8, ' ');
    m_missingLines.push_back(frame::utf8To866("      пов.") + frame::IntToStr(surf) + frame::utf8To866(" этап: ") +
                             name);
  }

  // The note goes through the message's add-on lines; the lines held there
  // for the plan warnings at the end of the command are put back after it.
  void reportMissingBases() {
    if (m_missingCount == 0) return;
    // This is a copy, not a reference, because the loop below overwrites the shared lines.
    const auto kept = frame::AddListForERROUT;
    std::size_t i = 0;
    for (const std::string& l : m_missingLines) frame::AddListForERROUT[i++] = frame::fitWidth(l, frame::kAddListWidth);
    frame::AddListForERROUT[i] = frame::fitWidth("@@@", frame::kAddListWidth);
    std::vector<std::int16_t> bases;
    for (int k = 1; k <= std::min(input::existsBASESCount, input::kBaseListCapacity); ++k)
      bases.push_back(static_cast<std::int16_t>(input::existsBASES(k)));
    ERROUT("WP10", {frame::ErrC(1, frame::Int2ArrToCommaList(bases, static_cast<int>(bases.size())))});
    ERROUT("wP10");
    frame::AddListForERROUT = kept;
  }

  void traceSurface(int iet, int surf, int nop, int pass, bool layer) const {
    if (!frame::DebugSwitch) return;
    const int operCoeff = m_zagMode ? 0 : 1;
    const int offset = layer || pass == 0 ? 0 : contour::operSubStepForPLAN(pass) * operCoeff;
    // A separate calculation for the debug line only; the file gets nop. With PLAN_OPERSTEP 100,
    // stage 4, group 2, a contour step of 33 and no offset it gives 400 + 33 = 433.
    const int traceNop =
        offset +
        (iet == etZAG ? 0 : static_cast<int>(Opt.PLAN_OPERSTEP * iet + (traceGroup(surf) - 1) * operStepByContour));
    frame::writeDebugLine(frame::FreeLine()
                              .text("Add_lines_to_VORTENA_TTP et/surf/nop:")
                              .int2(iet)
                              .int2(surf)
                              .int2(nop)
                              .text(" trace nop/offset:")
                              .int2(traceNop)
                              .int2(offset)
                              .line());
  }

  frame::KernelFile& m_ttp;
  const bool m_addBases;
  const bool m_zagMode;
  const int m_forcedNop;
  bool m_variantsCut = false;
  int m_missingCount = 0;
  std::vector<std::string> m_missingLines;
};

}  // namespace

void loadOperationsLayout() {
  for (int k = 1; k <= kFileStageCount; ++k) {
    int base = frame::StageLayoutTable(k);
    // A stage without a base of its own follows 5 after the previous one, so the loop must run
    // upwards: 0, undefined, undefined, 100 becomes 0, 5, 10, 100. Loading again also discards any
    // raises made by CalculateOperNumberViaProfile.
    if (base == kUndefinedLayoutBase) base = k == 1 ? 0 : ETOPERATIONSLAYOUT(k - 1) + PLAN_SUBOPERSTEP;
    ETOPERATIONSLAYOUT(k) = base;
  }
}

// Adds the steps of rows 1 to isurf to the stage base, counting only rows present in this stage.
// With base 100 and steps 0, 5, 5, where row 2 is empty in the stage, row 3 gets 105. The call
// also has a side effect on the next base, so stages must be numbered in ascending order; a number
// taken earlier for a later stage would not include the raise.
int CalculateOperNumberViaProfile(int iet, int isurf) {
  if (iet == etZAG) return ETOPERATIONSLAYOUT(etZAG);
  int sum = 0;
  for (int r = 1; r <= std::min(isurf, kPlanRowCapacity); ++r)
    if (arrPLAN(iet).sID(r) != EMPTY_CELL) sum += noper_Profile(r);
  const int result = ETOPERATIONSLAYOUT(iet) + sum;
  // The last stage has no next base: its numbers run on unbounded.
  if (iet < kFileStageCount && ETOPERATIONSLAYOUT(iet + 1) <= result) {
    // Keeps the next stage above the number just given: a result of 205 against a next base of 200
    // moves that base to 210.
    ETOPERATIONSLAYOUT(iet + 1) = result + PLAN_SUBOPERSTEP;
    ShfitProfileOperationList(iet);
  }
  return result;
}

void ShfitProfileOperationList(int iet) {
  // Compares just two neighbouring pairs, starting at iet and iet + 1. If base 5 was raised to 210
  // and base 6 is 208, base 6 becomes 215; bases further on are not touched by this call.
  for (int j = iet; j <= iet + 1; ++j) {
    if (j < 1 || j + 1 > kFileStageCount) continue;
    if (ETOPERATIONSLAYOUT(j + 1) <= ETOPERATIONSLAYOUT(j))
      ETOPERATIONSLAYOUT(j + 1) = ETOPERATIONSLAYOUT(j) + PLAN_SUBOPERSTEP;
  }
}

bool Add_lines_to_VORTENA_TTP(frame::KernelFile& ttp, int etBEGIN, int etEND, bool fl_ADD_BASES, bool ZAGMODE,
                              int forcedNop, std::string_view caller) {
  if (frame::DebugSwitch) {
    TracePLAN(std::string("Add_lines_to_VORTENA_TTP ") + std::string(caller));
    frame::writeDebugLine(frame::FreeLine()
                              .text("MAKE_TTR_LINES:")
                              .int2(etBEGIN)
                              .int2(etEND)
                              .logical(fl_ADD_BASES)
                              .logical(ZAGMODE)
                              .int2(forcedNop)
                              .text(std::string(caller))
                              .line());
  }
  // Each call makes a new writer, so the variant warning and the list of surfaces without a base
  // start afresh for each range of stages.
  return StageLineWriter(ttp, fl_ADD_BASES, ZAGMODE, forcedNop).run(etBEGIN, etEND);
}

}  // namespace vz::kernel::plan
