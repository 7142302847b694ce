/*
 * Assigns tolerances to the free technological dimensions so that the closing links keep their
 * prescribed tolerances. TMNNN picks a summing method for each equation, gives every dimension a
 * state, checks the held dimensions, assigns the free ones step by step and then checks all
 * members. The steps communicate through shared tables, chiefly LAMS, DOPSTATE, KPR and TexDop, so
 * each depends on those before it. The same code serves the runout pass, which adds a step that
 * equalizes tolerances.
 */
#include "kernel/tolerance/closing_links.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/closing_check.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_sums.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"

#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr float kPogrFloor = 0.1f;
constexpr float kZkprFloor = 1.0f;
constexpr float kNotCheckedShare = 1e-6f;
constexpr float kNoInmin = 1e8f;
constexpr int kNIMAX = 1;  ///< passes of the coefficient refinement

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }
bool runoutPass() { return frame::Opt.PRINBIEN == 1; }

int memberCount(int J, int IT) {
  int m = 0;
  for (int I = 1; I <= IT; ++I)
    if (TMR(J, I) != 0) ++m;
  return m;
}

void chooseMethods(int IT) {
  NGAUSS = 0;
  for (int J = 1; J <= IT; ++J) {
    const int m = memberCount(J, IT);
    for (int I = 1; I <= IT; ++I) LAMI(I) = kMemberDispersion;
    // With LGAUSS 4, an equation of 3 members is summed by maximum and minimum and one of 4
    // probabilistically. LAMI is filled beforehand because CalcLAMS receives it.
    if (m < frame::Opt.LGAUSS) {
      LAMS(J) = kMaxMinMethod;
    } else {
      CalcLAMS(LAMI, LAMS, IT, J);
      NGAUSS = m;
    }
  }
}

void setStates(int IT) {
  for (int I = 1; I <= IT; ++I) {
    float s = 0.0f;
    for (int J = 1; J <= IT; ++J)
      if (!frame::EQreal(ZamDop(J), 0.0f)) s += std::fabs(TexDop(I) * static_cast<float>(TMR(J, I)));
    DOPSTATE(I) = kStateFree;
    if (s < kNotCheckedShare) DOPSTATE(I) = kStateNotChecked;
    // A negative nominal marks a held dimension, so code that needs the size takes its absolute
    // value. This test comes last because held must override the two states above.
    if (TexNom(I) < 0.0f) DOPSTATE(I) = kStateHeld;
  }
}

bool anyFree(int IT) {
  for (int I = 1; I <= IT; ++I)
    if (DOPSTATE(I) == kStateFree) return true;
  return false;
}

/// The free dimension with the smallest factor (the first of equal ones).
int mostConstrained(int IT) {
  float best = kNoInmin;
  int inmin = 0;
  for (int I = 1; I <= IT; ++I) {
    // The strict comparison keeps the lowest index among equal factors. A factor of 1e8 or more is
    // not chosen, so the result can be 0 even though free dimensions exist.
    if (DOPSTATE(I) != kStateFree || !(KPR(I) < best)) continue;
    best = KPR(I);
    inmin = I;
  }
  return inmin;
}

void assignFreeDimensions(int IT) {
  // Each step starts with fresh equation factors, because the dimensions assigned before change
  // what is left for the others. The loop ends when no dimension is free or when FindKPR returns
  // 1.
  while (anyFree(IT)) {
    KPRJ.fill(kFactorPreset);
    int K = 0;
    if (FindKPR(DOPSTATE, IT, K, LAMI, LAMS, KPR, KPRJ) == 1) break;
    if (runoutPass())
      for (int I = 1; I <= IT; ++I)
        BIENPEND(I) = (DOPSTATE(I) == kStateFree || DOPSTATE(I) == kStateNotChecked) ? 1 : 0;
    const int INMIN = mostConstrained(IT);
    if (INMIN == 0) {
      frame::printS(frame::utf8To866(" TMNNN_M: Не найден INMIN!"));
      frame::ERROUT("E999");
      frame::HALT(frame::kStopStatus);
    }
    TDNNN03(LAMS, KPR, K, DOPSTATE, INMIN);
    if (runoutPass()) EqualizeSamePairTol(INMIN, BIENPEND);
  }
}

/// 2 when a coefficient computed anew from the assigned tolerances moves by
/// more than POGR percent, else 1. With one pass allowed nothing else follows.
int refinementPass(int IT) {
  EquationReals fresh{"LAMS*"};
  int pass = 1;
  for (int J = 1; J <= IT; ++J) {
    if (frame::EQreal(LAMS(J), kMaxMinMethod)) continue;
    // The new coefficients go into a local table, so LAMS keeps the values used for the
    // assignment. With an old value of 1.2 and a new one of 1.26 the change is 5 percent, which
    // gives 2 if POGR is 4.
    CalcLAMS(LAMI, fresh, IT, J);
    const float old = LAMS(J);
    if (old != 0.0f && 100.0f * std::fabs(old - fresh(J)) / old > frame::Opt.POGR) pass = 2;
  }
  return pass;
}

void closingNote() {
  if (frame::ResultPrintSwitch == 0) return;
  const int L = frame::Opt.LGAUSS;
  std::vector<std::string> lines;
  // NGAUSS is either 0 or at least L, so for a positive L this branch means that no equation was
  // summed probabilistically.
  if (NGAUSS < L) lines = frame::FOUT_Records(3, 9996, {});
  else if (L > 1) lines = frame::FOUT_Records(3, 9998, {frame::FmtValue::I(L)});
  else lines = frame::FOUT_Records(3, 9994, {});
  for (const std::string& l : lines) frame::writeLogLine(frame::trimRight(l));
}

void debugLine(const std::string& line) { frame::writeDebugLine(line); }

void writeLines(const std::string& format, const frame::FmtValues& values) {
  for (const std::string& l : frame::writeFormatted(format, values).lines) debugLine(l);
}

}  // namespace

void PrintTMRZamDop(int header) {
  const int IT = techCount();
  for (const std::string& l : frame::FOUT_Records(3, 9000, {frame::FmtValue::I(header)})) debugLine(l);
  debugLine(frame::FreeLine().text("(TMR(J,I),I=1,IT),ZamDop(J)").line());
  // The member count becomes the repeat factor of the formats, so that a whole matrix row fits one
  // record.
  const std::string count = frame::editInteger(IT, 3);
  frame::FmtValues numbers;
  for (int I = 1; I <= IT; ++I) numbers.push_back(frame::FmtValue::I(I));
  writeLines("(5x," + count + "I6)", numbers);
  for (int J = 1; J <= IT; ++J) {
    frame::FmtValues row{frame::FmtValue::I(J)};
    for (int I = 1; I <= IT; ++I) row.push_back(frame::FmtValue::I(TMR(J, I)));
    row.push_back(frame::FmtValue::R(ZamDop(J)));
    writeLines("(1x,I3,\":\"," + count + "I6,3x,F7.4)", row);
  }
  frame::FmtValues tol{frame::FmtValue::A(frame::utf8To866(runoutPass() ? "Биения" : "Допуск"))};
  for (int I = 1; I <= IT; ++I) tol.push_back(frame::FmtValue::R(TexDop(I)));
  writeLines("(1x,A6," + count + "F6.2)", tol);
  if (runoutPass()) return;
  frame::FmtValues nom{frame::FmtValue::A(frame::utf8To866("Номин "))};
  for (int I = 1; I <= IT; ++I) nom.push_back(frame::FmtValue::R(std::fabs(TexNom(I))));
  writeLines("(1x,A6," + count + "F6.1)", nom);
}

void TMNNN() {
  const int IT = techCount();
  CEPZTEXT.fill(std::string(kCepZTextWidth, ' '));
  // The lower bounds are written back to the options, so later readers see the raised values too.
  if (frame::Opt.POGR < kPogrFloor) frame::Opt.POGR = kPogrFloor;
  if (frame::Opt.ZKPR < kZkprFloor) frame::Opt.ZKPR = kZkprFloor;
  if (frame::DebugSwitch) PrintTMRZamDop(IT);
  chooseMethods(IT);
  setStates(IT);
  std::vector<int> members;
  // This check must precede the assignment, since it judges the held tolerances alone. The final
  // check repeats it once the free dimensions have tolerances, and it needs LAMS and DOPSTATE from
  // the two calls above.
  CheckZamDop(LAMI, LAMS, kFirstCheck, members, DOPSTATE);
  assignFreeDimensions(IT);
  CheckZamDop(LAMI, LAMS, kFinalCheck, members, DOPSTATE);
  const int pass = refinementPass(IT);
  TDNN05(LAMI, LAMS, IT);
  if (frame::DebugSwitch) PrintTMRZamDop(pass);
  closingNote();
  if (frame::DebugSwitch) {
    debugLine(frame::FreeLine().text("LGAUSS NIMAX   POGR").line());
    debugLine(frame::FreeLine().int2(frame::Opt.LGAUSS).int2(kNIMAX).real(frame::Opt.POGR).line());
  }
}

}  // namespace vz::kernel::tolerance
