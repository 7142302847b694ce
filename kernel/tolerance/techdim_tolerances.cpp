/*
 * Turns one direction's scheme and drawing data into tolerances and deviation limits. PRDOP fills
 * the position tables A5 to A7 in three consecutive blocks: technological dimensions, design
 * dimensions, allowances. From these come the tolerances TexDop and the prescribed closing
 * tolerances ZamDop, less the runout shares; TMNNN then calculates the closing links, and the
 * limits go to A11 and A12. The steps communicate through shared tables, so their order matters.
 * In the runout pass (PRINBIEN 1) the same path carries runouts in place of lengths.
 */
#include "kernel/tolerance/techdim_tolerances.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/kernel_services.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_links.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/scheme_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

RunoutPassSteps runoutPassSteps;

namespace {

constexpr float kNearZero = 1e-6f;
// Stands in A5 for each technological dimension of the runout pass. It lies between kNominalLow
// and kNominalHigh, so the range check does not report it.
constexpr float kRunoutPassNominal = 777.0f;
constexpr float kRunoutValueGiven = 555.0f;  ///< HOZ from here on: the runout value is in BOZ
constexpr float kRunoutCopied = 556.0f;      ///< HOZ of a runout copied from the previous dimension
constexpr float kOwnLayerRunout = 1e-4f;     ///< runout of a surface to its own layer
constexpr int kNoPrevious = -777;
constexpr int kVertexLimit = 4000;
constexpr float kNominalLow = 0.01f;
constexpr float kNominalHigh = 9990.0f;
constexpr int kDopUrScanLimit = 1000;
constexpr float kNinth = 0.11111112f;

bool runoutPass() { return frame::Opt.PRINBIEN == 1; }
// The count is cut to the equation capacity, so loops up to IT stay within tables of that size.
int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }
bool isZero(float v) { return std::fabs(v) <= kNearZero; }

[[noreturn]] void internalStop(const char* textUtf8) {
  frame::printS(frame::utf8To866(textUtf8));
  frame::ERROUT("E999");
  frame::HALT();  // E codes stop in ERROUT already
}

void debugValues(const std::string& format, const std::string& label, const EquationList& list, int from, int to) {
  frame::FmtValues v{frame::FmtValue::A(label)};
  for (int i = from; i <= to; ++i) v.push_back(frame::FmtValue::R(list(i)));
  for (const std::string& l : frame::writeFormatted(format, v).lines) frame::writeDebugLine(l);
}

void debugPositions(const std::string& label, int to) {
  frame::FmtValues v{frame::FmtValue::A(label)};
  for (int i = 1; i <= to; ++i) v.push_back(frame::FmtValue::R(A5(i)));
  for (const std::string& l : frame::writeFormatted("(1x,A,100F10.4)", v).lines) frame::writeDebugLine(l);
}

void reportNominalOutOfRange(int i, float nominal) {
  const auto& t = input::TTR_DIMS;
  frame::ERROUT("W351",
                {frame::ErrR(1, nominal), frame::ErrC(2, techDimName(i)), frame::ErrI(3, t.TH(i)),
                 frame::ErrI(4, t.TK(i)), frame::ErrI(5, t.NOP(i))},
                t.TTR(i), 0);
}

// Both bounds are still in range: 0.01 and 9990 pass.
bool nominalOutOfRange(float v) { return v < kNominalLow || v > kNominalHigh; }

// The runout of a technological dimension of the runout pass that has no
// deviations of its own.
void runoutPassDeviations(int i, int prevOperation, int prevBase) {
  auto& t = input::TTR_DIMS;
  // The runout and its given deviations, before ("0") and after ("1") they are set.
  const auto trace = [&](const char* stage) {
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .text(std::string(stage) + " NUBIEN  A6(I):")
                                .int2(i)
                                .real(A6(i))
                                .int2(t.KT(i))
                                .text(" BOZ(I) HOZ(I):")
                                .real(t.BOZ(i))
                                .real(t.HOZ(i))
                                .line());
  };
  trace("0");
  // From 555 upwards HOZ is a marker and not a deviation, so it must be tested before anything
  // treats it as a number.
  if (t.HOZ(i) >= kRunoutValueGiven) {
    A6(i) = t.BOZ(i);
  } else if (const int d = std::abs(t.TH(i) - t.TK(i)); d == 200 || d == 400) {
    // Surface numbers 200 or 400 apart, such as 30 and 230, take this fixed small runout instead
    // of the patron class value.
    A6(i) = kOwnLayerRunout;
    t.BOZ(i) = -kOwnLayerRunout;
  } else {
    A6(i) = frame::PatronClassBienValue(frame::Opt.BIEN_PATRON_CLASS);
    // A dimension from the same base in the same operation as the one before shares its runout.
    // This relies on the caller going through the rows in ascending order, so that A6(i - 1) is
    // already set.
    if (t.TH(i) == prevBase && t.NOP(i) == prevOperation && i > 1) {
      A6(i) = A6(i - 1);
      // The marker 556 is also above the 555 threshold, so toleranceAndSign counts this row as
      // assigned and keeps its TexNom positive.
      t.HOZ(i) = kRunoutCopied;
    }
  }
  // With a zero lower deviation the difference A6 - A7, from which the tolerance is made, is the
  // runout itself.
  A7(i) = 0.0f;
  trace("1");
}

// The deviations of a technological dimension from the grade tables.
void gradeDeviations(int i, frame::Vector<bool>& reported) {
  const auto& t = input::TTR_DIMS;
  float v = A5(i);
  // An out-of-range nominal is reported once: the flag keeps PRDOP's later check from repeating
  // it. Only the table lookup goes on with 0.01; A5 keeps the real value.
  if (nominalOutOfRange(v)) {
    reportNominalOutOfRange(i, v);
    reported[i] = true;
    v = kNominalLow;
  }
  // The lookup is made in the drawing scale: a nominal of 50 with KPR 2 is looked up as 100.
  // toleranceAndSign divides by KPR again to return to the dimension's own scale.
  const float key = v * std::fabs(t.KPR(i));
  float D = 0.0f;
  input::FINDDOP_NOERR(input::DBF_STATUS, frame::Opt.ISO_OCT, t.KT(i), key, t.NL(i), D);
  if (frame::DebugSwitch)
    frame::writeDebugLine(
        frame::formatLine("(1x,A,I4,2F10.3)", {frame::FmtValue::A(" K R*ABS(TCoff(I)) D:"), frame::FmtValue::I(t.KT(i)),
                                               frame::FmtValue::R(key), frame::FmtValue::R(D)}));
  if (input::DBF_STATUS != 0) frame::ERROUT("E355");
  float upper = 0.0f, lower = 0.0f;
  SplitTolByFlagNL(t.NL(i), D, upper, lower);
  A6(i) = upper;
  A7(i) = lower;
}

void technologicalPositions(int IT, frame::Vector<bool>& reported) {
  auto& t = input::TTR_DIMS;
  for (int i = 1; i <= IT; ++i) {
    const int prevOperation = i == 1 ? kNoPrevious : t.NOP(i - 1);
    const int prevBase = i == 1 ? kNoPrevious : t.TH(i - 1);
    if (VTH(i) > kVertexLimit || VTK(i) > kVertexLimit)
      internalStop(" PRDOP_M: Переполнение внутренних массивов по количеству биений");
    // The absolute difference makes the nominal independent of which end of the dimension has the
    // higher vertex.
    A5(i) = runoutPass() ? kRunoutPassNominal : std::fabs(graphs::X(VTH(i)) - graphs::X(VTK(i)));
    const bool noDeviations = frame::EQreal(t.BOZ(i), 0.0f) && frame::EQreal(t.HOZ(i), 0.0f);
    // A marked row of the runout pass has to take this branch although HOZ is not zero; otherwise
    // the marker 555 would enter A7 as a deviation and give a huge tolerance.
    if (noDeviations || (runoutPass() && t.HOZ(i) >= kRunoutValueGiven)) {
      if (runoutPass()) runoutPassDeviations(i, prevOperation, prevBase);
      else gradeDeviations(i, reported);
    } else {
      A6(i) = t.BOZ(i);
      A7(i) = t.HOZ(i);
    }
  }
}

void designPositions(int IT) {
  const auto& k = input::TKR_DIMS;
  for (int d = 1; d <= k.Ik; ++d) {
    A5(IT + d) = std::fabs(k.P(d));
    // In the runout pass the design value P is itself the permitted runout: with A7 zero,
    // closingTolerances obtains |P| as the prescribed tolerance.
    A6(IT + d) = runoutPass() ? k.P(d) : k.BO(d);
    A7(IT + d) = runoutPass() ? 0.0f : k.HO(d);
  }
}

void toleranceAndSign(int IT) {
  const auto& t = input::TTR_DIMS;
  // Dividing by KPR gives the tolerance in the dimension's own scale: deviations 0.1 and -0.1 with
  // KPR 2 give 0.1. KPR must not be zero.
  for (int i = 1; i <= IT; ++i) TexDop(i) = std::fabs((A6(i) - A7(i)) / t.KPR(i));
  if (frame::DebugSwitch) debugValues("(1x,A,100F8.4)", "TexDop:", TexDop, 1, std::min(IT, 10));
  for (int i = 1; i <= IT; ++i) {
    // The sign of TexNom is a flag: positive where the tolerance came from a grade or a runout,
    // negative where it is held. A nominal of 50 with given deviations +-0.01 is stored as -50. A
    // row with neither deviations nor a grade is negative too, unless the runout marker applies.
    const bool graded = frame::EQreal(t.BOZ(i), 0.0f) && frame::EQreal(t.HOZ(i), 0.0f) && t.KT(i) != 0;
    const bool assigned = graded || (runoutPass() && t.HOZ(i) >= kRunoutValueGiven);
    TexNom(i) = assigned ? A5(i) : -A5(i);
  }
}

bool runoutKindSurface(int surface) {
  const int kind = GetKType(surface);
  return kind == 2 || kind == 3 || kind == 7 || kind == 8;
}

void closingTolerances(int IT) {
  const auto& t = input::TTR_DIMS;
  // Both tables start from zero, so equations that are in neither list, or whose allowance chain
  // has no member, keep no prescribed tolerance and no share.
  ZamDop.fill(0.0f);
  ZamBien.fill(0.0f);
  for (int n = 1; n <= IKLISTCount; ++n) {
    const input::TmrPair pair = IKLIST(n);
    // The pair links an equation number to a position. Design deviations 0.5 and -0.5 give a
    // prescribed tolerance of 1.0.
    ZamDop(pair.number) = std::fabs(A6(pair.value) - A7(pair.value));
  }
  const int IK = input::TKR_DIMS.Ik;
  for (int n = 1; n <= IZLISTCount; ++n) {
    const input::TmrPair pair = IZLIST(n);
    const int J = pair.number;
    const int m = LastTMRMember(J);
    if (m == 0) continue;
    // Turns the position back into the allowance number: with 3 technological dimensions and 1
    // design dimension, position 5 is allowance 1.
    const int z = pair.value - IT - IK;
    // Runout shares of allowances are taken only with PRINBIEN 2; otherwise ZMAX of the chain's
    // last member is the prescribed tolerance unchanged.
    if (frame::Opt.PRINBIEN != 2) {
      ZamDop(J) = t.ZMAX(m);
      continue;
    }
    if (t.ZMAX(m) > 0.0f) ZamDop(J) = t.ZMAX(m);
    if (!runoutKindSurface(t.TK(m))) continue;
    int q = 0;
    const float share = runoutShareOfRow(t.TTR(m), &q);
    if (q == 0) continue;
    // A tolerance of 0.2 with a share of 0.03 leaves 0.17, and half the share raises a minimum of
    // 0.5 to 0.515. ZMINA is changed in place, so a further call would add to the raised value.
    ZamDop(J) = ZamDop(J) - share;
    ZamBien(J) = share;
    graphs::ZMINA(z) = graphs::ZMINA(z) + share / 2.0f;
  }
}

// Must follow closingTolerances, because the nominal is the minimum with the half share already
// added. The deviations stay zero; deviationLimits later takes the allowance's limits from the
// closing-link result.
void allowancePositions(int IT) {
  const int base = IT + input::TKR_DIMS.Ik;
  for (int z = 1; z <= graphs::IZ; ++z) {
    A5(base + z) = graphs::ZMINA(z);
    A6(base + z) = 0.0f;
    A7(base + z) = 0.0f;
  }
}

// The member list of runout pair r: the entries after the (r-1)-th end mark.
std::vector<int> runoutPairMembers(int r) {
  // The chains lie one after another in DopUr, each closed by -1: from 2, 1, -1, 2, -1 pair 1 gets
  // {2, 1} and pair 2 gets {2}. Two end marks in a row give an empty chain.
  const auto& ikr = graphs::IKR;
  std::vector<int> members;
  int ends = 0;
  for (int n = 1;; ++n) {
    // Stops the run when the r-th end mark is not found within the list, instead of reading beyond
    // it.
    if (n > kDopUrScanLimit || n > ikr.DopUr.last)
      internalStop(" PRDOP_M: Переполнение внутренних массивов по количеству дополнительных уравнений!");
    const int v = ikr.DopUr(n);
    if (v == -1) {
      if (++ends == r) return members;
      continue;
    }
    if (ends == r - 1) members.push_back(v);
  }
}

// Equations follow the vertex order and not the design dimension numbers, so the equation has to
// be searched for by position. Design dimension 2 may well own equation 1.
int designEquation(int IT, int d) {
  for (int n = 1; n <= IKLISTCount; ++n)
    if (IKLIST(n).value == IT + d && IKLIST(n).number >= 1 && IKLIST(n).number <= IT) return IKLIST(n).number;
  internalStop(" PRDOP_M: Внутрення ошибка при поиске замыкающего звена!");
}

// Takes the runout shares out of the design closing links; true when one was taken.
bool runoutSharesOfDesignLinks(int IT) {
  const auto& ikr = graphs::IKR;
  const auto& k = input::TKR_DIMS;
  bool taken = false;
  for (int d = 1; d <= k.Ik; ++d) {
    // r is both the result and the loop's stop: the first pair with the same two surfaces, in the
    // same order, wins. Zero means no runout pair, and the design link keeps its full tolerance.
    int r = 0;
    for (int p = 1; p <= ikr.DET_RING && r == 0; ++p)
      if (ikr.KKK(p) == k.KK(d) && ikr.KKH(p) == k.KH(d)) r = p;
    if (r == 0) continue;
    const std::vector<int> members = runoutPairMembers(r);
    float S = 0.0f;
    for (int m : members) {
      if (m < 1 || m > kEquationCapacity)
        internalStop(" PRDOP_M: Переполнение внутренних массивов по количеству технологических параметров!");
      // Each member enters as (T/3) squared, and the root is multiplied by 3 below, so the share
      // is the root of the sum of squares: 0.03 and 0.04 give 0.05.
      S += BienTexDop(m) * BienTexDop(m) * kNinth;
    }
    // An empty chain has a zero share and does not count as taken, so it alone does not cause the
    // extra log lines in PRDOP.
    if (!members.empty()) {
      S = 3.0f * std::sqrt(S);
      taken = true;
    }
    const int J = designEquation(IT, d);
    ZamBien(J) = S;
    ZamDop(J) = ZamDop(J) - S;
    // The share alone uses up the whole tolerance, leaving nothing for the dimensions themselves.
    // The message lines are filled in before ERROUT is called.
    if (ZamDop(J) <= 0.0f) {
      frame::AddListForERROUT[0] = frame::fitWidth(GetCepEquationText(J), frame::kAddListWidth);
      frame::AddListForERROUT[1] =
          frame::fitWidth(std::string(14, ' ') + GetBienCepText(k.KH(d), k.KK(d)), frame::kAddListWidth);
      frame::AddListForERROUT[2] = frame::fitWidth("@@@", frame::kAddListWidth);
      frame::ERROUT("K420", {frame::ErrR(1, ZamBien(J)), frame::ErrI(2, k.KH(d)), frame::ErrI(3, k.KK(d))}, k.TKRROW(d),
                    0);
    }
  }
  return taken;
}

void debugClosing(const char* prefix, int IT) {
  const auto& t = input::TTR_DIMS;
  frame::FmtValues z{frame::FmtValue::A(std::string(prefix) + "ZamDop:")};
  for (int J = 1; J <= std::min(IT, 10); ++J) z.push_back(frame::FmtValue::R(ZamDop(J)));
  frame::FmtValues w{frame::FmtValue::A(std::string(prefix) + "wZ    :")};
  const int wn = prefix[0] == '0' ? 30 : 10;
  for (int i = 1; i <= wn; ++i) w.push_back(frame::FmtValue::R(t.ZMAX(i)));
  for (const auto* v : {&z, &w})
    for (const std::string& l : frame::writeFormatted("(1x,A10,10F10.4)", *v).lines) frame::writeDebugLine(l);
}

void debugSetOtkl(int IT, const char* title) {
  frame::writeDebugLine(title);
  for (int i = 1; i <= IT; ++i)
    frame::writeDebugLine(frame::formatLine(
        "(1x, 100F8.4)", {frame::FmtValue::R(std::fabs(TexDop(i))), frame::FmtValue::R(A6(i)),
                          frame::FmtValue::R(A7(i)), frame::FmtValue::R(A11(i)), frame::FmtValue::R(A12(i)),
                          frame::FmtValue::R(std::fabs(input::TTR_DIMS.KPR(i)))}));
}

void deviationLimits(int IT) {
  const auto& t = input::TTR_DIMS;
  if (frame::DebugSwitch) debugSetOtkl(IT, " call SetOtkl(R, A6(J), A7(J), A11(J), A12(J), ABS(TCoff(J)))");
  for (int i = 1; i <= IT; ++i) {
    // SetOtkl takes every argument by non-const reference, so it works on local copies and the
    // tables change only through the two assignments below.
    float R = std::fabs(TexDop(i));
    float C = std::fabs(t.KPR(i));
    float U = A6(i), L = A7(i), hi = 0.0f, lo = 0.0f;
    SetOtkl(R, U, L, hi, lo, C);
    A11(i) = hi;
    A12(i) = lo;
  }
  if (!runoutPass())
    for (int n = 1; n <= IZLISTCount; ++n) {
      // The allowance's nominal is its minimum, so the whole resulting spread lies above it: from
      // 0 up to ZamDop as TMNNN left it.
      A11(IZLIST(n).value) = std::fabs(ZamDop(IZLIST(n).number));
      A12(IZLIST(n).value) = 0.0f;
    }
  for (int n = 1; n <= IKLISTCount; ++n) {
    const int J = IKLIST(n).number, p = IKLIST(n).value;
    float S = 0.0f;
    // Member tolerances add up whatever the sign of the member in the chain. The plain sum is then
    // centred on the middle of the given deviations: 0.5 and -0.1 with a sum of 0.4 give limits
    // 0.4 and 0.0.
    for (int m = 1; m <= IT; ++m)
      if (TMR(J, m) != 0) S += std::fabs(TexDop(m));
    const float middle = (A6(p) + A7(p)) / 2.0f;
    A11(p) = middle + S / 2.0f;
    A12(p) = middle - S / 2.0f;
  }
  if (frame::DebugSwitch) debugSetOtkl(IT, " call SetOtkl(R, A6(J), A7(J), A11(J), A12(J), ABS(TCoff(J))) after");
}

void runStep(const std::function<void()>& step, const char* name) {
  // Calling an empty std::function would throw, so an unfilled step stops the run under its own
  // name instead.
  if (step) step();
  else frame::stopAtMissingService(name);
}

}  // namespace

void SetOtkl(float& R, float& U, float& L, float& A11v, float& A12v, float& C) {
  // The order of the cases matters. When both deviations are zero this first one applies, and the
  // tolerance lies wholly below the nominal.
  if (isZero(U)) {
    A11v = 0.0f;
    A12v = -R;
  } else if (isZero(L)) {
    A11v = R;
    A12v = 0.0f;
  } else if (isZero(U + L)) {
    A11v = R / 2.0f;
    A12v = -R / 2.0f;
  } else if (U > 0.0f) {
    // Also covers unequal deviations on both sides of zero. With U 0.3, L 0.1, C 2 and R 0.1 the
    // lower limit is 0.05 and the upper 0.15.
    A12v = L / C;
    A11v = R + A12v;
  } else {
    // The mirrored case: U -0.1, C 2 and R 0.1 give an upper limit of -0.05 and a lower one of
    // -0.15.
    A11v = U / C;
    A12v = A11v - R;
  }
}

void PRDOP() {
  const int IT = techCount();
  input::DBF_STATUS = 0;
  // One element more than IT, because the flags are indexed by the 1-based dimension number.
  frame::Vector<bool> reported(IT + 1, false);
  technologicalPositions(IT, reported);
  if (frame::DebugSwitch) debugPositions("0-PRDop A5:", IT);
  if (runoutPass() && frame::Opt.PRINDAN != 0) runStep(runoutPassSteps.printRunoutTable, "PrintBienTable");
  if (frame::Opt.PRINEQV != 0) runStep(runoutPassSteps.printEquations, "PrintCepEquations");
  for (int i = 1; i <= IT; ++i)
    if (!reported[i] && nominalOutOfRange(A5(i))) reportNominalOutOfRange(i, A5(i));
  designPositions(IT);
  toleranceAndSign(IT);
  closingTolerances(IT);
  if (frame::DebugSwitch) debugPositions("1-PRDop A5:", std::min(IT, 10));
  allowancePositions(IT);
  if (frame::DebugSwitch) debugPositions("2-PRDop A5:", std::min(IT, 10));
  const int savedLgauss = frame::Opt.LGAUSS;
  const float savedZkpr = frame::Opt.ZKPR;
  if (runoutPass()) {
    // A chain is summed probabilistically once it has at least LGAUSS members, so the value 1
    // applies this to every non-empty chain of the runout pass.
    frame::Opt.LGAUSS = 1;
    frame::Opt.ZKPR = 1.0f;
  }
  // The call changes ZamDop and ZamBien, and the short-circuit keeps it from running in the runout
  // pass or without runout pairs. PRINBIEN 0 is enough for it, unlike for the allowance shares.
  const bool shareTaken = frame::Opt.PRINBIEN != 1 && graphs::IKR.DET_RING > 0 && runoutSharesOfDesignLinks(IT);
  // Has to be copied before TMNNN, which overwrites ZamDop with the resulting tolerances; the
  // prescribed ones, less their shares, survive only here.
  for (int J = 1; J <= kEquationCapacity; ++J) ZamDopGiven(J) = ZamDop(J);
  if (frame::DebugSwitch) debugClosing("0", IT);
  TMNNN();
  if (frame::DebugSwitch) debugClosing("1", IT);
  if (shareTaken && frame::Opt.PRINBIEN != 1)
    for (const std::string& l : frame::FOUT_Records(3, 9997, {})) frame::writeLogLine(frame::trimRight(l));
  // The options are put back before runoutResults, so that step already sees the caller's LGAUSS
  // and ZKPR.
  if (runoutPass()) {
    frame::Opt.LGAUSS = savedLgauss;
    frame::Opt.ZKPR = savedZkpr;
    runStep(runoutPassSteps.runoutResults, "BienResults");
  }
  // Comes last because it reads TexDop and ZamDop as the closing-link calculation leaves them.
  deviationLimits(IT);
}

}  // namespace vz::kernel::tolerance
