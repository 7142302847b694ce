/*
 * Settles the nominal PK and the deviations BOK and HOK of one control-card item against the
 * limits its dimension chain allows. The caller prints the given values with debugChainValues,
 * then takes one of three routes: runoutItemValue for runouts, openDeviations when both deviations
 * are zero, givenDeviations otherwise. These overwrite the item in KK_TABLES, and finishItem then
 * corrects the deviations found there, so it has to come last. Mismatches between card and chain
 * are reported as warnings, after which the chain's values replace the card's, except for a
 * runout, which keeps its own.
 */
#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/runout_ring_pairs.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_tolerances.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/control_chains_detail.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/techdim_tolerances.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::tolerance::detail {

namespace {

// Absolute margin for comparing limits that were reached through different 32-bit sums, where
// exact equality would fail by rounding.
constexpr float kDeviationMatch = 1e-5f;
constexpr int kNotFound = -1;

// Capped because the tolerance tables are indexed with this count.
int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

// The scale of the card's values; an item without a kind factor counts as plain.
float scaleOf(int i) {
  // The result is used as a divisor, so an absent factor of 0 must not get through.
  const float c = input::KK_TABLES.TcoffK(i);
  return c == 0.0f ? 1.0f : c;
}

std::vector<frame::ErrParam> itemParams(int i) {
  const auto& kk = input::KK_TABLES;
  return {frame::ErrI(1, kk.THK(i)), frame::ErrI(2, kk.TKK(i)), frame::ErrI(3, kk.NopK(i))};
}

void debugItem(const char* label, int i, int flagNL) {
  if (!frame::DebugSwitch) return;
  const auto& kk = input::KK_TABLES;
  frame::writeDebugLine(frame::FreeLine()
                            .text(label)
                            .real(kk.PK(i))
                            .real(kk.BOK(i))
                            .real(kk.HOK(i))
                            .real(kk.TcoffK(i))
                            .text(" flagNL:")
                            .int2(flagNL)
                            .line());
}

// The states of the two surfaces at the item's row, searched back from the
// row to the root (entry 0).
void surfaceStates(int i, int& jH, int& jK) {
  const auto& kk = input::KK_TABLES;
  const auto& t = input::TTR_DIMS;
  // The loop does not stop at the first match, so n becomes the last dimension whose row is not
  // after the item's. With no such dimension n stays 0 and only the root entry is searched.
  int n = 0;
  for (int k = 1; k <= techCount(); ++k)
    if (t.TTR(k) <= kk.TTRk(i)) n = k;
  jH = kNotFound;
  jK = kNotFound;
  for (int j = n; j >= 0 && (jH == kNotFound || jK == kNotFound); --j) {
    // One entry can serve only one of the surfaces. If the item names the same surface twice, the
    // later state goes to jH and the next earlier one to jK.
    if (jH == kNotFound && t.TK(j) == kk.THK(i)) jH = j;
    else if (jK == kNotFound && t.TK(j) == kk.TKK(i)) jK = j;
  }
}

// Both states must have been found, as they index the coordinate table XV; openDeviations stops
// the run before this call when one is missing.
int allowanceSideFlag(int i, int jH, int jK) {
  const auto& kk = input::KK_TABLES;
  const input::KkItemRecord& rec = input::KK_ITEM_RECORDS(i);
  int flagNL = 0;
  input::GetFlagNL(kk.THK(i), kk.TKK(i), graphs::XV(jH), graphs::XV(jK), rec.RKT, rec.NLitem, flagNL);
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::FreeLine()
                              .text(" PRELIMINARY flagNL3:")
                              .int2(kk.THK(i))
                              .int2(kk.TKK(i))
                              .real(graphs::XV(jH))
                              .real(graphs::XV(jK))
                              .int2(rec.RKT)
                              .int2(rec.NLitem)
                              .int2(flagNL)
                              .line());
  return flagNL;
}

// The deviations from the allowance side and the nominal they give.
float deviationsFromFlag(int i, int flagNL, const ItemChain& c) {
  auto& kk = input::KK_TABLES;
  float up = 0.0f, dn = 0.0f;
  SplitTolByFlagNL(flagNL, c.TexDopR, up, dn);
  kk.BOK(i) = up;
  kk.HOK(i) = dn;
  // The nominal is placed so that nominal plus deviations meets the chain's limits. For limits 9.9
  // and 10.1, a split of 0 / -0.2 gives 10.1, a split of +0.2 / 0 gives 9.9, and +0.1 / -0.1 gives
  // 10.0.
  if (frame::EQreal(kk.BOK(i), 0.0f)) return c.SummaUp;
  if (frame::EQreal(kk.HOK(i), 0.0f)) return c.SummaDn;
  return c.SummaUp - kk.BOK(i);
}

template <class Value>
void debugRow(const char* label, int from, int to, Value value) {
  frame::FreeLine l;
  l.text(label);
  for (int k = from; k <= to; ++k) l.real(value(k));
  frame::writeDebugLine(l.line());
}

// The chain and the tables its sums are made of.
void debugChainTables(const ItemChain& c) {
  const int IT = techCount();
  frame::writeDebugLine(frame::FreeLine().text(" ISS=      ").int2(c.ISS).line());
  frame::FreeLine msu;
  msu.text(" MSU=      ");
  for (int s = 2; s <= c.ISS; ++s) msu.int2(c.MSU(s));
  frame::writeDebugLine(msu.line());
  debugRow(" TNO=      ", 1, IT, [](int k) { return TexNom(k); });
  debugRow(" A11=      ", 1, IT, [](int k) { return A11(k); });
  debugRow(" A12=      ", 1, IT, [](int k) { return A12(k); });
  debugRow(" TexNomMid=", 1, IT, [](int k) { return TexNomMid(k); });
  frame::FreeLine signs;
  signs.text("1  TexNomR:").real(c.TexNomR).text(" ZnakMSU(j):");
  // Same sign rule as in chainSums: in runout mode every member counts as positive, whatever its
  // sign in MSU.
  for (int s = 2; s <= c.ISS; ++s) signs.int2(frame::Opt.PRINBIEN == 1 || c.MSU(s) >= 0 ? 1 : -1);
  frame::writeDebugLine(signs.line());
}

}  // namespace

// Has to run before the item is settled, since it prints PK, BOK and HOK as the card gave them.
void debugChainValues(int i, const ItemChain& c) {
  if (!frame::DebugSwitch) return;
  const auto& kk = input::KK_TABLES;
  debugChainTables(c);
  frame::writeDebugLine(frame::utf8To866(" CNTRLCHAINS.CntrlCalc_DIM_and_BIEN_KK Заданные значения размера с КК "));
  frame::writeDebugLine("      PK       BOK       HOK     TCoffK dimKKSeq(i)%RKT_KK, dimKKSeq(i)%NIL_KK:");
  const input::KkItemRecord& rec = input::KK_ITEM_RECORDS(i);
  frame::writeDebugLine(frame::formatLine(
      "(1x,4F10.3,2I12)",
      {frame::FmtValue::R(kk.PK(i)), frame::FmtValue::R(kk.BOK(i)), frame::FmtValue::R(kk.HOK(i)),
       frame::FmtValue::R(kk.TcoffK(i)), frame::FmtValue::I(rec.RKT), frame::FmtValue::I(rec.NLitem)}));
  frame::writeDebugLine(frame::FreeLine()
                            .text(frame::utf8To866("Расчетные значения размера с КК "))
                            .int2(kk.THK(i))
                            .text("-")
                            .int2(kk.TKK(i))
                            .text("OP=")
                            .int2(kk.NopK(i))
                            .line());
  frame::writeDebugLine("   TexNomR   SummaUp   SummaDn   TexDopR");
  frame::writeDebugLine(
      frame::formatLine("(1x,4F10.3)", {frame::FmtValue::R(c.TexNomR), frame::FmtValue::R(c.SummaUp),
                                        frame::FmtValue::R(c.SummaDn), frame::FmtValue::R(c.TexDopR)}));
}

void runoutItemValue(int i, const ItemChain& c) {
  auto& kk = input::KK_TABLES;
  // A zero PK means that the card prescribes no runout, so the calculated one is entered. A
  // prescribed value is never changed: 0.05 against a calculated 0.08 brings the warning but stays
  // 0.05.
  if (frame::EQreal(kk.PK(i), 0.0f)) {
    kk.PK(i) = c.TexDopR;
    return;
  }
  if (kk.PK(i) < c.TexDopR) {
    std::vector<frame::ErrParam> p = itemParams(i);
    p.push_back(frame::ErrR(4, kk.PK(i)));
    p.push_back(frame::ErrR(5, c.TexDopR));
    frame::ERROUT("W603", p);
  }
}

// Chooses the deviations for an item whose card gives none. The allowance side first yields a
// split and the nominal X that belongs to it; the card's nominal then decides whether that split
// stands.
void openDeviations(int i, const ItemChain& c) {
  auto& kk = input::KK_TABLES;
  int jH = kNotFound, jK = kNotFound;
  surfaceStates(i, jH, jK);
  if (jH == kNotFound || jK == kNotFound || jH == jK) {
    frame::printS(
        frame::utf8To866(" CNTRLCHAINS: Поверхности с контрольной карты нет выше в технологии. Ошибка TESTKK/CNTRL!"));
    frame::ERROUT("E999");
    frame::HALT();
  }
  const int flagNL = allowanceSideFlag(i, jH, jK);
  // Besides returning X this already writes BOK and HOK, so the branches below start from the
  // split and not from the card's zeros.
  const float X = deviationsFromFlag(i, flagNL, c);
  debugItem(" PRELIMINARY PK(i),BOK(i),HOK(i),TCoffK(i): flagNL:", i, flagNL);
  if (frame::EQreal(kk.PK(i), 0.0f)) {
    kk.PK(i) = X;
    deviationsFromFlag(i, flagNL, c);
    debugItem("ZERRO NOM PK(i),BOK(i),HOK(i),TCoffK(i):", i, flagNL);
    return;
  }
  // The card gives its nominal in its own scale; the chain's limits are in
  // the chain's scale, so the test and the item's nominal use the nominal
  // brought to that scale.
  const float v = kk.PK(i) / scaleOf(i);
  // With limits 9.9 and 10.1 and X = 10.1, a card nominal of 10.1 keeps the split 0 / -0.2. A
  // nominal of 10.0 lies inside the limits and gets +0.1 / -0.1 measured from itself. A nominal of
  // 10.3 lies outside, is reported and gives way to X.
  if (frame::EQreal(v, X)) {
    kk.PK(i) = v;
    deviationsFromFlag(i, flagNL, c);
    debugItem("EQ    NOM PK(i),BOK(i),HOK(i),TCoffK(i):", i, flagNL);
  } else if (v >= c.SummaDn && v <= c.SummaUp) {
    kk.PK(i) = v;
    kk.BOK(i) = c.SummaUp - v;
    kk.HOK(i) = c.SummaDn - v;
    debugItem("NO BOKHOK PK(i),BOK(i),HOK(i),TCoffK(i):", i, flagNL);
  } else {
    frame::ERROUT("W604", itemParams(i));
    kk.PK(i) = X;
    deviationsFromFlag(i, flagNL, c);
    debugItem("NEQ   NOM PK(i),BOK(i),HOK(i),TCoffK(i):", i, flagNL);
  }
}

// Checks the card's deviations first and its nominal second, because the nominal test needs
// deviations already brought to the chain's scale.
void givenDeviations(int i, const ItemChain& c) {
  auto& kk = input::KK_TABLES;
  const float coef = scaleOf(i);
  // Only the width of the field is compared here, not its position. Deviations of +0.2 / -0.2 with
  // factor 2 give 0.4 / 2 = 0.2; if the chain's tolerance is 0.2 as well, they are kept as +0.1 /
  // -0.1.
  if (std::fabs(c.TexDopR - (kk.BOK(i) - kk.HOK(i)) / coef) <= kDeviationMatch) {
    kk.BOK(i) = kk.BOK(i) / coef;
    kk.HOK(i) = kk.HOK(i) / coef;
  } else {
    frame::ERROUT("W601", itemParams(i));
    float R = c.TexDopR, U = kk.BOK(i), L = kk.HOK(i), C = std::fabs(coef), up = 0.0f, dn = 0.0f;
    SetOtkl(R, U, L, up, dn, C);
    kk.BOK(i) = up;
    kk.HOK(i) = dn;
  }
  if (frame::EQreal(kk.PK(i), 0.0f)) {
    // The upper limit fixes the nominal, so PK + BOK equals SummaUp.
    kk.PK(i) = c.SummaUp - kk.BOK(i);
    return;
  }
  const float w = kk.PK(i) / coef;
  // Both limits have to agree, which is stricter than in openDeviations, where lying between them
  // is enough. A card nominal of 20 with factor 2 becomes 10, and with +0.1 / -0.1 it fits the
  // limits 10.1 and 9.9.
  if (std::fabs(c.SummaDn - (kk.HOK(i) + w)) <= kDeviationMatch &&
      std::fabs(c.SummaUp - (kk.BOK(i) + w)) <= kDeviationMatch) {
    kk.PK(i) = w;
  } else {
    frame::ERROUT("W602", itemParams(i));
    kk.PK(i) = c.SummaUp - kk.BOK(i);
  }
}

void finishItem(int i, const ItemChain& c) {
  auto& kk = input::KK_TABLES;
  if (frame::DebugSwitch) {
    frame::writeDebugLine(frame::utf8To866("Полученные значения размера с КК "));
    frame::writeDebugLine(frame::formatLine(
        "(1x, 3(A,F10.3))",
        {frame::FmtValue::A("PK="), frame::FmtValue::R(kk.PK(i)), frame::FmtValue::A("   BOK="),
         frame::FmtValue::R(kk.BOK(i)), frame::FmtValue::A("   HOK="), frame::FmtValue::R(kk.HOK(i))}));
    frame::writeDebugLine("---------------------------------");
  }
  // A chain without tolerance has nothing to scale by: its deviations stay
  // as the sums gave them.
  if (c.ISS > frame::Opt.LGAUSS && c.TexDopR != 0.0f) {
    kk.BOK(i) = kk.BOK(i) / c.TexDopR * c.P;
    kk.HOK(i) = kk.HOK(i) / c.TexDopR * c.P;
  }
  if (frame::Opt.PRINBIEN == 0) return;
  const int r = graphs::FindCepK(kk.NopK(i), kk.THK(i), kk.TKK(i), graphs::IKR.IKRK);
  // The upper bound protects the index into KCepRSS; an item without a matching runout chain ends
  // here unchanged.
  if (r <= 0 || r > graphs::kControlRunoutTextCapacity) return;
  // Half of the runout is added on each side, so 0.04 moves the limits by +0.02 and -0.02. It
  // follows the scaling above so that the runout itself is not reduced by P.
  kk.BOK(i) = kk.BOK(i) + graphs::IKR.KCepRSS(r) / 2.0f;
  kk.HOK(i) = kk.HOK(i) - graphs::IKR.KCepRSS(r) / 2.0f;
}

}  // namespace vz::kernel::tolerance::detail
