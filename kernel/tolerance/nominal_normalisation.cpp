/*
 * Turns the solved mid values of the technological dimensions into rounded nominals while tracking
 * what each rounding does to the chain equations. NORMEND drives it: margins sets the room and
 * right-hand side of every equation, solvedMiddles solves the system through DataSimq and Simq,
 * then a loop fixes one dimension per pass. Prescribed nominals go first, then those picked by
 * chooseDimension and handled by fixByRounding. After each pass propagate updates TotalPogr and
 * EqFreeCount, which steer the next choice and its rounding room.
 */
#include "kernel/tolerance/nominal_normalisation.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr float kGivenAllowanceVariation = 1e-5f;
constexpr float kMaxZstep = 0.7f;
constexpr float kMinUpMargin = 0.01f;
constexpr float kRangeLimit = 100.0f;
constexpr float kFarFromGiven = 0.3f;
constexpr float kSmallestNominal = 0.01f;
constexpr float kNearNormal = 0.005f;
constexpr float kNegativeLimit = -1e-6f;
constexpr float kDeviationRoom = 100.0f;
constexpr int kCellsPerRow = 3;
constexpr std::size_t kCellWidth = 26;
constexpr std::size_t kFirstCellColumn = 2;  // column 3, counted from 0

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }
int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
void debugLine(const std::string& l) {
  if (frame::DebugSwitch) frame::writeDebugLine(frame::utf8To866(l));
}

float truncTo(float v, int d) {
  const float p = std::pow(10.0f, static_cast<float>(d));
  return std::trunc(v * p) / p;
}

float nominalGiven(int i) { return i <= input::kTtrNomtCapacity ? input::TTR_DIMS.NOMT(i) : 0.0f; }

std::string dimName(int c) { return c >= 1 ? techDimName(c) : std::string(4, ' '); }

void addListRow(int n, std::string_view text) {
  frame::AddListForERROUT[n] = frame::fitWidth(text, frame::kAddListWidth);
}

void sendAddRow(const std::string& row) {
  addListRow(0, row);
  addListRow(1, "@@@");
  frame::ERROUT("W000");
}

// One pass over the prescribed nominals; true when one deviates.
bool deviationPass(int J, bool members, char firstCode) {
  const auto& t = input::TTR_DIMS;
  const int IT = techCount();
  bool found = false;
  int cells = 0;
  std::string row(frame::kAddListWidth, ' ');
  for (int i = 1; i <= IT; ++i) {
    if (NomFixed(i) != -1 || (members && TMR(J, i) == 0)) continue;
    const float v = NomFromMid(SimqNom(i), A11(i), A12(i));
    // The limit is half the tolerance width plus 100: deviations of 0.1 and -0.1 report a
    // difference above 100.1.
    if (!((A11(i) - A12(i)) / 2.0f + kDeviationRoom < std::fabs(v - nominalGiven(i)))) continue;
    if (!found) {
      if (firstCode == '1') frame::ERROUT("W530", {frame::ErrC(1, GetCepEquationText(J))});
      else if (W531Pending) {
        W531Pending = false;
        frame::ERROUT("W531");
      }
    }
    found = true;
    const std::string cell = frame::formatLine("(A4,F9.3,'(',F9.3,')')",
                                               {frame::FmtValue::A(techDimName(i)), frame::FmtValue::R(nominalGiven(i)),
                                                frame::FmtValue::R(std::fabs(t.KPR(i)) * v)});
    // A cell fills 4 + 9 + 1 + 9 + 1 = 24 of its 26 characters, so two blanks part neighbours; the
    // cells start at offsets 2, 28 and 54.
    row.replace(kFirstCellColumn + kCellWidth * frame::toSize(cells), cell.size(), cell);
    if (++cells == kCellsPerRow) {
      sendAddRow(row);
      row.assign(frame::kAddListWidth, ' ');
      cells = 0;
    }
  }
  if (cells > 0) sendAddRow(row);
  return found;
}

// The room of every equation's closing link and the right-hand sides.
void margins(int IT) {
  for (int J = 1; J <= IT; ++J) {
    bool allowance = false;
    const int k = GetTMR(J, allowance);
    // The system is solved in mid values, so the right-hand side is the middle of the closing
    // link: 50 with deviations 0.3 and -0.1 gives 50.1.
    WorkNom(J) = A5(k) + (A11(k) + A12(k)) / 2.0f;
    if (allowance) {
      const float step = ZamDopGiven(J) <= kGivenAllowanceVariation ? kMaxZstep : 0.0f;
      DnMargin(J) = 0.0f;
      // An allowance may only grow: A5 = 0.5 gets 0.7 * 0.5 = 0.35 upwards, or just 0.01 when
      // ZamDopGiven exceeds its threshold.
      UpMargin(J) = std::max(step * A5(k), kMinUpMargin);
    } else {
      const float hi = std::min(A11(k), A6(k));
      const float lo = std::max(A12(k), A7(k));
      const float w = (hi - lo) * frame::Opt.POGR / 100.0f;
      // The room is the unused part on each side plus POGR percent of the overlap. With A6 = 0.2,
      // A7 = -0.2, A11 = 0.15, A12 = -0.1 and POGR = 10, the overlap is 0.25 and w is 0.025, so
      // the margins are -0.125 and 0.075.
      DnMargin(J) = -std::fabs(A7(k) - lo) - w;
      UpMargin(J) = std::fabs(A6(k) - hi) + w;
    }
  }
}

void solvedMiddles(int IT) {
  frame::Vector<float> X(IT), B(IT);
  for (int J = 1; J <= IT; ++J) B(J) = WorkNom(J);
  DataSimq(IT, X, B);
  for (int i = 1; i <= IT; ++i) SimqNom(i) = X(i);
  // For a single equation chooseDimension ends the run at once, so without this line a mid value
  // that is not prescribed would stay at 0.
  if (IT == 1) TexNomMid(1) = WorkNom(1);
  const auto& t = input::TTR_DIMS;
  for (int i = 1; i <= IT; ++i) {
    if (SimqNom(i) < 0.0f)
      frame::ERROUT("W642",
                    {frame::ErrR(1, SimqNom(i)), frame::ErrC(2, techDimName(i)), frame::ErrI(3, t.TH(i)),
                     frame::ErrI(4, t.TK(i)), frame::ErrI(5, t.NOP(i))},
                    t.TTR(i), 0);
    TexNom(i) = NomFromMid(SimqNom(i), A11(i), A12(i));
  }
}

// A prescribed nominal fixes dimension c.
void imposeGiven(int c) {
  const auto& t = input::TTR_DIMS;
  NomFixed(c) = -1;
  // Brings the given value to the scale of the solved ones: 50 with KPR = -2 becomes 25. KPR must
  // not be 0.
  const float g = nominalGiven(c) / std::fabs(t.KPR(c));
  if (std::fabs(g - TexNom(c)) / TexNom(c) > kFarFromGiven && g > kSmallestNominal)
    frame::ERROUT("WR40",
                  {frame::ErrR(1, nominalGiven(c)), frame::ErrC(2, techDimName(c)), frame::ErrI(3, t.TH(c)),
                   frame::ErrI(4, t.TK(c)), frame::ErrI(5, t.NOP(c)), frame::ErrR(6, std::fabs(t.KPR(c)) * TexNom(c))},
                  t.TTR(c), input::kTtrColNominal);
  TexNom(c) = g;
  TexNomMid(c) = g + (A11(c) + A12(c)) / 2.0f;
}

struct Choice {
  int e = 0;
  int c = 0;
  bool end = false;
};

int highestFreeMember(int J, int IT) {
  for (int I = IT; I >= 1; --I)
    if (NomFixed(I) == 0 && TMR(J, I) != 0) return I;
  return 0;
}

// Picks an equation with the fewest free members and its highest free dimension. Design equations
// go before allowance equations, unless even the shortest design equation still has all IT
// dimensions free and an allowance equation is open. The end is reported when no equation has a
// free member, and for a single equation.
Choice chooseDimension(int IT) {
  // Called once per fixed dimension, each call over every equation.
  const ClosingLinkIndex closing;
  int design = 0, designCount = 0, allowanceEq = 0, allowanceCount = 0;
  for (int J = 1; J <= IT; ++J) {
    if (EqFreeCount(J) <= 0) continue;
    bool allowance = false;
    closing.get(J, allowance);
    int& eq = allowance ? allowanceEq : design;
    int& count = allowance ? allowanceCount : designCount;
    if (eq == 0 || EqFreeCount(J) <= count) {
      eq = J;
      count = EqFreeCount(J);
    }
  }
  if (design == 0 && allowanceEq == 0) return {0, 0, true};
  const bool takeDesign = design != 0 && (designCount < IT || allowanceEq == 0) && !(IT == 1 && designCount >= IT);
  if (!takeDesign) {
    if (IT == 1) return {0, 0, true};
    return {allowanceEq, highestFreeMember(allowanceEq, IT), false};
  }
  Choice ch;
  const auto& k = input::TKR_DIMS;
  const auto& t = input::TTR_DIMS;
  for (int J = 1; J <= IT; ++J) {
    bool allowance = false;
    const int p = closing.get(J, allowance);
    if (allowance || EqFreeCount(J) != designCount) continue;
    ch.e = J;
    ch.c = highestFreeMember(J, IT);
    const int d = p - IT;
    // Among equally short design equations, one whose candidate joins the same two surfaces as its
    // drawing dimension, in either direction, is preferred; if none does, the last one scanned
    // stays chosen.
    if (ch.c != 0 &&
        ((t.TH(ch.c) == k.KH(d) && t.TK(ch.c) == k.KK(d)) || (t.TH(ch.c) == k.KK(d) && t.TK(ch.c) == k.KH(d))))
      break;
  }
  return ch;
}

// The nominal of dimension c rounded to the normal series within the room.
float roundedNominal(int c, int e, float CurrentPogr, float rDn, float rUp, bool feasible) {
  const auto& t = input::TTR_DIMS;
  // Taking off CurrentPogr cancels the shift equation e has already gathered, so rounding errors
  // do not pile up in it.
  float NomR = NomFromMid(SimqNom(c), A11(c), A12(c)) - CurrentPogr;
  // The smallest size, nominal plus lower deviation, would be negative; deviating prescribed
  // nominals are listed and the search goes on from 0.01.
  if (A12(c) + NomR < kNegativeLimit) {
    CheckNomDeviations(c, e, '-');
    NomR = kSmallestNominal;
  }
  const float DCoff = std::fabs(t.KPR(c));
  std::vector<std::int16_t> shafts;
  for (int n = 1; n <= std::min(input::NSurf68, input::kSurfListCapacity); ++n)
    shafts.push_back(static_cast<std::int16_t>(input::SurfList68(n)));
  float NomLE = 0.0f, NomNea = 0.0f, NomGE = 0.0f;
  // The series is searched at the scaled value and the results are scaled back: with DCoff = 2 and
  // NomR = 12.4 the search runs at 24.8, and a hit of 25 becomes 12.5.
  input::FindNormNom(std::fabs(DCoff * NomR),
                     input::NormSeriesKind(t.KPR(c), t.TK(c), shafts, static_cast<int>(shafts.size())), NomLE, NomNea,
                     NomGE);
  if (frame::EQreal(DCoff, 2.0f)) {
    NomLE /= DCoff;
    NomNea /= DCoff;
    NomGE /= DCoff;
  }
  const float rLE = NomLE - NomR, rGE = NomGE - NomR;
  const bool leFits = rLE >= rDn, geFits = rGE <= rUp;
  if (leFits && geFits) {
    debugLine(std::fabs(rGE) <= std::fabs(rLE) ? "Округляем по NomGE (1)" : "Округляем по NomLE (1)");
    return std::fabs(rGE) <= std::fabs(rLE) ? NomGE : NomLE;
  }
  if (!leFits && geFits) {
    debugLine("Округляем по NomGE (2)");
    return NomGE;
  }
  if (leFits && !geFits) {
    debugLine("Округляем по NomLE (2)");
    return NomLE;
  }
  debugLine("Используем косметическое округление");
  // With no common room left, rDn and rUp are useless as a range, so a band of 0.005 each way
  // around NomR replaces them.
  if (!feasible) {
    debugLine("Warning of Margins !!!");
    return CosmeticRound(NomR - kNearNormal, NomR + kNearNormal);
  }
  const float cosmetic = CosmeticRound(NomR + rDn, NomR + rUp);
  return std::fabs(cosmetic - NomNea) <= kNearNormal ? NomNea : cosmetic;
}

void fixByRounding(int c, int e, int IT) {
  NomFixed(c) = 1;
  float lo = -kRangeLimit, hi = kRangeLimit;
  for (int J = 1; J <= IT; ++J) {
    const int s = sign(TMR(J, c));
    if (s == 0) continue;
    const float cp = TotalPogr(J) * static_cast<float>(s);
    if (s > 0) {
      lo = std::max(lo, cp + DnMargin(J));
      hi = std::min(hi, cp + UpMargin(J));
    } else {
      lo = std::max(lo, -UpMargin(J) - cp);
      hi = std::min(hi, -DnMargin(J) - cp);
    }
  }
  const bool feasible = !(lo > hi);
  const float s = static_cast<float>(sign(TMR(e, c)));
  const float CurrentPogr = TotalPogr(e) * s;
  // For equation e the gathered shift cancels out: TotalPogr(e) = 0.02, s = 1 and margins -0.1 and
  // 0.05 give lo = -0.08 and hi = 0.07 if no other equation narrows them, hence rDn = -0.1 and rUp
  // = 0.05.
  const float rDn = lo - s * CurrentPogr, rUp = hi - s * CurrentPogr;
  if (frame::Opt.APROXNOM == 0) {
    // The mid value stays as solved, so propagate adds a zero shift, and TexNom keeps its value
    // from solvedMiddles.
    TexNomMid(c) = SimqNom(c);
    return;
  }
  const float NomNew = roundedNominal(c, e, CurrentPogr, rDn, rUp, feasible);
  TexNom(c) = NomNew;
  TexNomMid(c) = NomNew + (A11(c) + A12(c)) / 2.0f;
}

// Must run once per fixed dimension, after TexNomMid(c) is set. A mid value moved from 12.37 to
// 12.5 adds 0.13 to equations holding c with a plus sign and -0.13 to those with a minus sign.
void propagate(int c, int IT) {
  for (int J = 1; J <= IT; ++J) {
    const int s = sign(TMR(J, c));
    if (s == 0) continue;
    TotalPogr(J) = TotalPogr(J) + (TexNomMid(c) - SimqNom(c)) * static_cast<float>(s);
    EqFreeCount(J) = EqFreeCount(J) - 1;
  }
}

}  // namespace

float NomFromMid(float mid, float up, float low) {
  return std::nextafter(mid - (up - low) / 2.0f - low, std::numeric_limits<float>::infinity());
}

// Looks for a short decimal between x and y. d is the largest number of decimals, up to 4, at
// which y cut off does not exceed x. For 12.341 and 12.368, d is 1 and the half step 12.35 lies
// between them; for 12.361 and 12.388 it is too low, so y cut to two decimals gives 12.38.
float CosmeticRound(float x, float y) {
  if (x >= y) return y;
  int d = 0;
  float t = 0.0f;
  for (int k = 4; k >= 1 && d == 0; --k) {
    t = truncTo(y, k);
    if (t > x) continue;
    if (std::fabs(x - t) <= 1e-5f) return x;
    d = k;
  }
  if (d == 0) return truncTo(y, 1);
  const float a = truncTo(x, d);
  const float h = 5.0f * std::pow(10.0f, static_cast<float>(-(d + 1)));
  if (a + h > x && t + h < y) return a + h;
  return truncTo(y, d + 1);
}

// Gaussian elimination with row pivoting, in place: A is destroyed and B becomes the solution. KS
// = 1 means a column had no non-zero pivot, and B is then only partly reduced.
void Simq(frame::Span<std::int16_t> A, frame::Span<float> B, std::int32_t n, int& KS) {
  auto a = [&](std::int32_t i, std::int32_t j) -> std::int16_t& {  // 1-based row i, column j
    return A[(j - 1) * n + (i - 1)];
  };
  auto b = [&](std::int32_t i) -> float& { return B(i); };
  KS = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    std::int16_t biga = 0;
    std::int32_t imax = j;
    for (std::int32_t i = j; i <= n; ++i)
      if (std::abs(biga) < std::abs(a(i, j))) {
        biga = a(i, j);
        imax = i;
      }
    if (biga == 0) {
      KS = 1;
      return;
    }
    for (std::int32_t k = j; k <= n; ++k) {
      std::swap(a(j, k), a(imax, k));
      // This integer division is exact only while the pivot divides its whole row, as 1 and -1 do.
      a(j, k) = static_cast<std::int16_t>(a(j, k) / biga);
    }
    const float save = b(imax);
    b(imax) = b(j);
    b(j) = save / static_cast<float>(biga);
    if (j == n) break;
    // The column below the pivot is not cleared, because back substitution reads only elements
    // right of the diagonal.
    for (std::int32_t ix = j + 1; ix <= n; ++ix) {
      for (std::int32_t jx = j + 1; jx <= n; ++jx)
        a(ix, jx) = static_cast<std::int16_t>(a(ix, jx) - a(ix, j) * a(j, jx));
      b(ix) = b(ix) - b(j) * static_cast<float>(a(ix, j));
    }
  }
  for (std::int32_t i = n - 1; i >= 1; --i)
    for (std::int32_t k = n; k > i; --k) b(i) = b(i) - static_cast<float>(a(i, k)) * b(k);
}

// Copies the coefficients column by column, the layout Simq expects; the copy is needed because
// Simq overwrites its matrix while TMR is still read after the solution.
void DataSimq(int n, frame::Span<float> X, frame::Span<const float> B) {
  frame::Vector<std::int16_t> work(n * n);
  for (int j = 1; j <= n; ++j)
    for (int jp = 1; jp <= n; ++jp) work[(j - 1) * n + jp - 1] = TMR(jp, j);
  std::copy(B.begin(), B.begin() + n, X.begin());
  int KS = 0;
  Simq(work, X, n, KS);
  if (KS != 0) frame::ERROUT("E001");
}

// The second pass covers all prescribed nominals and runs only when no member of equation J
// deviates. The variable found keeps the first result, so W403, W401 and W405 mean that a member
// of J deviates, whatever the second pass lists.
void CheckNomDeviations(int c, int J, char mode) {
  const bool found = deviationPass(J, true, '1');
  if (!found) deviationPass(J, false, '2');
  sendAddRow(std::string());
  addListRow(0, GetCepEquationText(J));
  addListRow(1, "@@@");
  const char* code = nullptr;
  if (mode == '-') code = found ? "W403" : "W404";
  else if (mode == 'K') code = found ? "W401" : "W402";
  else code = found ? "W405" : "W406";
  frame::ERROUT(code, {frame::ErrC(1, dimName(c))});
}

void NORMEND() {
  const int IT = techCount();
  for (auto* t : {&DnMargin, &UpMargin, &TexNomMid, &TotalPogr}) t->fill(0.0f);
  ZamBien.fill(0.0f);  // the rounding shifts take the place of the runout shares
  NomFixed.fill(0);
  for (int J = 1; J <= IT; ++J) {
    int n = 0;
    for (int I = 1; I <= IT; ++I) n += TMR(J, I) != 0 ? 1 : 0;
    EqFreeCount(J) = n;
  }
  if (IT < 1) return;
  margins(IT);
  solvedMiddles(IT);
  int nextGiven = 1;
  for (;;) {
    int c = 0;
    // nextGiven only moves forward, so every prescribed nominal is in place before the first
    // rounding, which can then make up for their shifts.
    while (nextGiven <= IT && c == 0) {
      if (nominalGiven(nextGiven) > 0.0f) c = nextGiven;
      ++nextGiven;
    }
    if (c != 0) {
      imposeGiven(c);
    } else {
      const Choice ch = chooseDimension(IT);
      if (ch.end) return;
      // An equation with a positive EqFreeCount but no free member means the counters and NomFixed
      // disagree; going on would use dimension 0.
      if (ch.c == 0) {
        frame::printS(frame::utf8To866(" NORMEND_M: Внутренняя ошибка в модуле NORMEND!"));
        frame::ERROUT("E999");
        frame::HALT();
      }
      c = ch.c;
      fixByRounding(c, ch.e, IT);
    }
    propagate(c, IT);
  }
}

}  // namespace vz::kernel::tolerance
