/*
 * Finds, for each control-card item of the current direction, the chain of technological
 * dimensions between its two surfaces, and sums that chain into limits for the item. The central
 * loop searches the chain, gives its members their signs, adds them up and hands the result in an
 * ItemChain to the detail functions, which settle the item's values. The order matters, as the
 * sums depend on the final signs and the last correction on the settled deviations. MakeDopUrK
 * uses the same search for the runout chains and stores their members one after another in DopUrK.
 */
#include "kernel/tolerance/control_chains.h"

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
#include "kernel/graphs/tree_chains.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_tolerances.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/control_chains_detail.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/scheme_tables.h"
#include "kernel/tolerance/techdim_tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

using detail::ItemChain;

// Value of DrK that marks an item as a runout instead of a dimension of some direction.
constexpr int kRunoutItemDirection = 99;
constexpr std::size_t kChainTextWidth = 255;
constexpr std::size_t kRunoutPartWidth = 255;

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

int dimsUpToRow(int row) {
  const auto& t = input::TTR_DIMS;
  int n = 0;
  // The last match wins, so the result is the number of the last dimension at or before the row,
  // and 0 if there is none.
  for (int k = 1; k <= techCount(); ++k)
    if (t.TTR(k) <= row) n = k;
  return n;
}

// Vertex 0 stands for a surface that was not found; the range check lets it be reported without
// reading outside the vertex tables.
int vertexSurface(int v) { return v >= 1 && v <= graphs::kVertexCapacity ? graphs::NPOV(v) : 0; }
int vertexStage(int v) { return v >= 1 && v <= graphs::kVertexCapacity ? graphs::ET(v) : 0; }

bool handled(int i) {
  const auto& kk = input::KK_TABLES;
  // Items of the table's direction are always taken; runout items join them only in runout mode.
  return kk.DrK(i) == input::TableDirection || (frame::Opt.PRINBIEN == 1 && kk.DrK(i) == kRunoutItemDirection);
}

void negateMembers(graphs::ChainList& MSU, int ISS) {
  // Members start at entry 2 of a chain, so a length ISS means ISS - 1 members, and a length below
  // 2 leaves nothing to negate.
  for (int s = 2; s <= ISS; ++s) MSU(s) = -MSU(s);
}

void debugMembers(const char* label, const graphs::ChainList& MSU, int ISS) {
  frame::FreeLine l;
  l.text(" ISS=").int2(ISS).text(label);
  for (int s = 2; s <= ISS; ++s) l.int2(MSU(s));
  frame::writeDebugLine(l.line());
}

// The member signs follow the walk from the surface with the smaller
// coordinate to the one with the larger.
void orientChain(int i, ItemChain& c, const graphs::TechnologyVertices& tv) {
  const auto& kk = input::KK_TABLES;
  const float xTH = graphs::KoordOfSurfAtNop(tv, kk.NopK(i), kk.THK(i));
  const float xTK = graphs::KoordOfSurfAtNop(tv, kk.NopK(i), kk.TKK(i));
  const bool flCoordNRKR = xTK > xTH;
  // Equal coordinates give no direction. The item is reported but still calculated, and is treated
  // like one whose end surface has the smaller coordinate.
  if (xTK == xTH) {
    frame::ERROUT("W605", {frame::ErrI(1, kk.THK(i)), frame::ErrI(2, kk.TKK(i)), frame::ErrI(3, kk.NopK(i)),
                           frame::ErrR(4, kk.PK(i))});
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .text(" WARNING KDIM!!!: xTH xTK:")
                                .real(xTH)
                                .real(xTK)
                                .text(" flCoordNRKR:")
                                .logical(flCoordNRKR)
                                .text(" THKsurftype TKKsurftype:")
                                .int2(input::GetSurfType(kk.THK(i)))
                                .int2(input::GetSurfType(kk.TKK(i)))
                                .line());
  }
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::FreeLine()
                              .text(" THK TKK:")
                              .int2(kk.THK(i))
                              .int2(kk.TKK(i))
                              .text(" xTH xTK:")
                              .real(xTH)
                              .real(xTK)
                              .text(" flCoordNRKR:")
                              .logical(flCoordNRKR)
                              .line());
  // The caller has already reversed the signs once. From 0 to 50 that single reversal stands; from
  // 50 to 0 this second one restores the signs as the search returned them.
  if (!flCoordNRKR) {
    negateMembers(c.MSU, c.ISS);
    if (frame::DebugSwitch) debugMembers(" REVERSE MSU AGAIN!!!:", c.MSU, c.ISS);
  }
}

// The texts of the control-card runout chains of the item's operation and
// surfaces, joined (directions after the runout pass).
std::string runoutPart(int i) {
  const auto& kk = input::KK_TABLES;
  const auto& ikr = graphs::IKR;
  if (frame::Opt.PRINBIEN != 2 || ikr.IKRK <= 0) return {};
  std::string joined;
  for (int r = 1; r <= std::min(ikr.IKRK, graphs::kControlRunoutTextCapacity); ++r)
    if (ikr.NOPKO(r) == kk.NopK(i) && ikr.KOH(r) == kk.THK(i) && ikr.KOK(r) == kk.TKK(i))
      joined += frame::trimBoth(ikr.KCepText(r));
  if (joined.size() > kRunoutPartWidth) joined.resize(kRunoutPartWidth);
  if (frame::isBlank(joined)) return {};
  return " + {" + std::string(frame::trimBoth(joined)) + "}";
}

void chainSums(ItemChain& c) {
  const int IT = techCount();
  // Indexed by dimension number and not by place in the chain, so it needs an entry for every
  // dimension; those outside the chain stay 0.
  c.memberTolerance.assign(std::max(IT, 1), 0.0f);
  float running = 0.0f;
  for (int s = 2; s <= c.ISS; ++s) {
    const int m = std::abs(c.MSU(s));
    if (m < 1 || m > IT) continue;
    const float znak = (frame::Opt.PRINBIEN == 1 || c.MSU(s) >= 0) ? 1.0f : -1.0f;
    // Half the tolerance widens both limits whatever the member's sign, while the middle value
    // moves them with it. Middle 50 with +0.1 / -0.1 minus middle 20 with 0 / -0.1 gives 30 + 0.15
    // and 30 - 0.15, so TexDopR is 0.3, the sum of the tolerances 0.2 and 0.1.
    const float h = (A11(m) - A12(m)) / 2.0f;
    c.TexNomR += znak * TexNom(m);
    c.SummaUp += h + znak * TexNomMid(m);
    c.SummaDn += znak * TexNomMid(m) - h;
    c.memberTolerance(m) = A11(m) - A12(m);
    running += A11(m) - A12(m);
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .text(" iTexR:")
                                .int2(m)
                                .text(" TT=")
                                .real(running)
                                .real(A11(m) - A12(m))
                                .real(A11(m))
                                .real(A12(m))
                                .line());
  }
  c.TexDopR = c.SummaUp - c.SummaDn;
  // Needs at least one member, and the tolerances collected in the loop above. finishItem later
  // scales the deviations with P.
  if (c.ISS >= 2) c.P = graphs::CalcProbDopCepK(c.ISS, c.MSU.fromOne(), c.memberTolerance);
}

}  // namespace

int VertexOfSurfBefore(int n, int surface) {
  const auto& t = input::TTR_DIMS;
  // Looks for the most recent dimension that ends at the surface, and only if there is none for
  // one that starts there. The start column therefore serves surfaces that no dimension up to n
  // ends at; 0 means that the surface is in neither column.
  const int a = frame::IsInSetFromEnd(surface, t.TK.fromOne(), n);
  if (a > 0) return VTK(a);
  const int b = frame::IsInSetFromEnd(surface, t.TH.fromOne(), n);
  return b > 0 ? VTH(b) : 0;
}

namespace {

// The chain of a control-card dimension of surfaces `start` and `end` at a
// technology row; `i` names the item for the runout removal.
void chainAtRow(int i, int row, int start, int end, graphs::ChainList& MSU, int& ISS) {
  const int n = dimsUpToRow(row);
  const int A = VertexOfSurfBefore(n, start);
  const int B = VertexOfSurfBefore(n, end);
  // ISS works in both directions: it carries the request into the search and the chain's length
  // out of it, so it must be set anew before each call.
  ISS = graphs::kSignModeRequest;
  graphs::FindTreeChain(-i, A, B, MSU, ISS, techCount());
  if (ISS < 1) {
    // A surface without a state before the row has no vertex: its surface
    // and stage are reported as 0.
    frame::ERROUT("T331", {frame::ErrI(1, vertexSurface(A)), frame::ErrI(2, vertexStage(A)),
                           frame::ErrI(3, vertexSurface(B)), frame::ErrI(4, vertexStage(B))});
    // With length 0 the callers' loops, which begin at 2, do nothing, and the item goes on with an
    // empty chain.
    ISS = 0;
  }
  if (frame::Opt.PRINBIEN > 0) graphs::PRUDBIEN(-1000 * i, 1, ISS, MSU, graphs::WTMR);
}

}  // namespace

void FindCntrlChain(int i, graphs::ChainList& MSU, int& ISS) {
  const auto& kk = input::KK_TABLES;
  chainAtRow(i, kk.TTRk(i), kk.THK(i), kk.TKK(i), MSU, ISS);
}

void MakeDopUrK() {
  auto& kk = input::KK_TABLES;
  const auto& ikr = graphs::IKR;
  int end = 0;
  bool fullReported = false;
  auto append = [&](int v) {
    // Once the table is full, further values are dropped and the warning is given a single time
    // for the whole run of this function.
    if (end >= input::kKkRingCapacity) {
      if (!fullReported) frame::ERROUT("W549", {frame::ErrC(1, "DopUrK"), frame::ErrI(2, input::kKkRingCapacity)});
      fullReported = true;
      return;
    }
    kk.DopUrK(++end) = static_cast<float>(v);
  };
  // The chains are searched at the rows their operations name, as the
  // control-card runout chains keep no row of their own.
  for (int r = 1; r <= std::min(ikr.IKRK, graphs::kControlRunoutTextCapacity); ++r) {
    graphs::ChainList MSU("MSU");
    MSU.fill(0);
    int ISS = 0;
    chainAtRow(r, ikr.NOPKO(r), ikr.KOH(r), ikr.KOK(r), MSU, ISS);
    for (int s = 2; s <= ISS; ++s) append(MSU(s));
    // The mark is also written for a chain that was not found, so the n-th section still belongs
    // to the n-th runout chain. Members 3 and -5 are stored as 3, -5, mark.
    append(graphs::kChainEndMark);
  }
}

std::string MakeCntrlChainText(int i, int ISS, const graphs::ChainList& MSU) {
  const auto& kk = input::KK_TABLES;
  const bool runout = frame::Opt.PRINBIEN == 1;
  std::string text = std::string(runout ? " B" : " K") + "(" + frame::editInteger(kk.THK(i), 3) + " -" +
                     frame::editInteger(kk.TKK(i), 3) + ")= ";
  // Every member takes five columns: its sign and its designation. A chain
  // longer than the text's 48 members lengthens the text rather than losing
  // members.
  for (int s = 2; s <= ISS; ++s) {
    // Matches the sums: runout members all add up, so their stored sign is not shown.
    const char sign = runout ? '+' : (MSU(s) < 0 ? '-' : '+');
    text += sign;
    text += frame::fitWidth(techDimName(std::abs(MSU(s))), 4);
  }
  // Short texts are filled up to 255 columns; the caller trims them again before adding the runout
  // part.
  return frame::fitWidth(text, std::max(kChainTextWidth, text.size()));
}

void CntrlCalc_DIM_and_BIEN_KK() {
  auto& kk = input::KK_TABLES;
  const graphs::TechnologyVertices tv = graphs::currentTechnologyVertices();
  graphs::PrintKoord(tv);
  for (int i = 1; i <= std::min(kk.IKK, input::kKkCapacity); ++i) {
    if (!handled(i)) continue;
    if (frame::DebugSwitch)
      frame::writeDebugLine(
          frame::FreeLine().text(" THK, TKK:").int2(kk.THK(i)).text(" -CTRL-").int2(kk.TKK(i)).line());
    // A new chain for each item, since chainSums adds to the sums it finds and would otherwise
    // carry over those of the previous item.
    ItemChain c;
    c.MSU.fill(0);
    FindCntrlChain(i, c.MSU, c.ISS);
    // Reversed for every item, before orientChain decides whether the signs have to be turned
    // back.
    negateMembers(c.MSU, c.ISS);
    if (frame::DebugSwitch) debugMembers(" REVERSE MSU:", c.MSU, c.ISS);
    orientChain(i, c, tv);
    // A length of 2 is a single member, where the item coincides with one technological dimension;
    // only chains of two or more members are reported.
    if (c.ISS > 2)
      frame::ERROUT(
          "W600", {frame::ErrI(1, kk.THK(i)), frame::ErrI(2, kk.TKK(i)), frame::ErrI(3, kk.NopK(i)),
                   frame::ErrC(4, std::string(frame::trimRight(MakeCntrlChainText(i, c.ISS, c.MSU))) + runoutPart(i))});
    chainSums(c);
    detail::debugChainValues(i, c);
    // The runout test comes first because a runout item with zero deviations would otherwise be
    // taken for a dimension without deviations and be given a nominal.
    if (kk.DrK(i) == kRunoutItemDirection) detail::runoutItemValue(i, c);
    else if (frame::EQreal(kk.BOK(i), 0.0f) && frame::EQreal(kk.HOK(i), 0.0f)) detail::openDeviations(i, c);
    else detail::givenDeviations(i, c);
    // Runs after whichever branch was taken, as it rescales the BOK and HOK which that branch left
    // in the table.
    detail::finishItem(i, c);
  }
}

}  // namespace vz::kernel::tolerance
