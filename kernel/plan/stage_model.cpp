/*
 * Prepares the stage technology rows and the plan settings for a run. The rows come either from
 * the built-in table or from option text laid over a copy of it, and a text that cannot be used
 * brings the built-in rows back with a warning. The grade steps and two numeric options are
 * handled on each call, whether or not the rows were loaded. Results go to shared state:
 * technologyET, PlanGradeSteps, operStepByContour and corrected values in Opt itself.
 */
#include "kernel/plan/stage_model.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/plan/plan_tables.h"

#include <string>
#include <vector>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

constexpr int kFirstTableRow = etM1;
constexpr int kLastTableRow = etGLV;
/// Marks row etM4 as not reached by the option table.
constexpr std::int32_t kRowNotReached = -1;

void copyBuiltInTable() {
  for (int k = 1; k <= kStageCount; ++k) technologyET(k) = kBuiltInStageTechnology(k);
}

void traceTableRows() {
  for (int k = 1; k <= kStageCount; ++k) {
    const StageTechnologyRow& r = technologyET(k);
    frame::writeDebugLine(frame::formatLine(
        "(I3,I3,F7.3,F7.3,F7.3)",
        {frame::FmtValue::I(r.gradeFrom), frame::FmtValue::I(r.gradeTo), frame::FmtValue::R(r.roughFrom),
         frame::FmtValue::R(r.roughTo), frame::FmtValue::R(r.ZminOnly)}));
  }
}

// Rows etM1..etGLV from the option text, five fields a row; fields the text
// does not reach keep what they hold. True when the read had no conversion
// error; `complete` tells whether all 55 values were there.
bool readOptionTable(bool& complete) {
  std::vector<frame::ReadTarget> targets;
  for (int k = kFirstTableRow; k <= kLastTableRow; ++k) {
    StageTechnologyRow& r = technologyET(k);
    // The targets point straight into technologyET, so values read before a conversion error may
    // already be in the table; the caller has to restore the rows on failure.
    targets.insert(targets.end(), {&r.gradeFrom, &r.gradeTo, &r.roughFrom, &r.roughTo, &r.ZminOnly});
  }
  const int status = frame::readFree(Opt.ETPTABLE, targets);
  complete = status == frame::kReadOk;
  return status != frame::kReadBadValue;
}

void loadOptionTable() {
  ERROUT("WP20", {frame::ErrC(1, Opt.ETPTABLENAME)});
  copyBuiltInTable();
  // The mark must be set after the copy, which would overwrite it, and before the read, which
  // replaces it once the text gets as far as this row.
  technologyET(etM4).gradeFrom = kRowNotReached;
  if (frame::DebugSwitch) frame::writeDebugLine("ETPTABLE:" + std::string(frame::trimRight(Opt.ETPTABLE)));
  bool complete = false;
  const bool readOk = readOptionTable(complete);
  // A short text is accepted if it reaches etM4, and the rows after it keep their built-in values.
  // A text that gives -1 as this grade is treated like one that ended too early.
  if (readOk && technologyET(etM4).gradeFrom != kRowNotReached) {
    if (frame::DebugSwitch && complete) traceTableRows();
    frame::printS_MSG(frame::FOUT_Line(7, 70));
    return;
  }
  copyBuiltInTable();
  ERROUT("WP21", {frame::ErrC(1, Opt.ETPTABLENAME)});
}

void printTechnologyTable() {
  for (const std::string& l : frame::FOUT_Records(113, 120, {})) frame::writeLogLine(frame::trimRight(l));
  frame::FmtValues values;
  // The order of the rows and of the five fields in each must match the format record that
  // consumes these 30 values. Other loaded rows are not printed.
  for (int k : {etM1, etM2, etMxto, etM3, etMc, etM4}) {
    const StageTechnologyRow& r = technologyET(k);
    values.push_back(frame::FmtValue::I(r.gradeFrom));
    values.push_back(frame::FmtValue::I(r.gradeTo));
    values.push_back(frame::FmtValue::R(r.roughFrom));
    values.push_back(frame::FmtValue::R(r.roughTo));
    values.push_back(frame::FmtValue::R(r.ZminOnly));
  }
  for (const std::string& l : frame::FOUT_Records(113, 121, values)) frame::writeLogLine(frame::trimRight(l));
}

// The grade steps; WP03 for a conversion error or five values or more (the
// fifth integer is no step).
void readGradeSteps() {
  const std::string text(frame::trimRight(Opt.PLAN_DIFFPROF));
  frame::FreeReader reader(text);
  for (std::int16_t& step : PlanGradeSteps) {
    const int status = reader.read(step);
    // Running out of text or meeting a slash ends the list normally, so fewer steps than the array
    // holds raise no warning.
    if (status == frame::kReadEnd || reader.slashSeen()) return;
    if (status != frame::kReadOk) break;
  }
  ERROUT("WP03", {frame::ErrC(1, text)});
}

}  // namespace

void InitStageTechnology(bool withTechnology) {
  if (withTechnology) {
    if (Opt.ETPSYSTEMUSE != 0) {
      if (Opt.PLAN_DRAW != 0) ERROUT("WP22");
      copyBuiltInTable();
    } else {
      loadOptionTable();
    }
    if (frame::CommandCode == 4 && Opt.ETPADDZAGTURNING != 0) ERROUT("WP23");
    if (Opt.PLAN_DRAW != 0) printTechnologyTable();
  }
  readGradeSteps();
  // The default is written back to Opt, so later readers see 4 and not the rejected input; both 0
  // and 5 become 4.
  if (Opt.PLAN_CUTITSTEP < 1 || Opt.PLAN_CUTITSTEP > 4) {
    Opt.PLAN_CUTITSTEP = 4;
    ERROUT("WP04", {frame::ErrC(1, "PLAN_CUTITSTEP"), frame::ErrI(2, 4)});
  }
  if (frame::DebugSwitch) {
    frame::FreeLine l;
    l.text("PLAN_CUTITSTEP:").int2(Opt.PLAN_CUTITSTEP).text("PLAN_DIFFPROF:");
    for (int k = 0; k < 4; ++k) l.int2(PlanGradeSteps[k]);
    frame::writeDebugLine(l.line());
  }
  if (Opt.PLAN_OPERSTEP < 2 || Opt.PLAN_OPERSTEP > 70) {
    Opt.PLAN_OPERSTEP = 30;
    ERROUT("WP05", {frame::ErrC(1, "PLAN_OPERSTEP"), frame::ErrI(2, 30)});
  }
  // Computed after the range check so that it divides a corrected step: a rejected PLAN_OPERSTEP
  // becomes 30, and CONTOUR_MAKE 2 then gives 30 / 3 = 10.
  operStepByContour = Opt.CONTOUR_MAKE != 0 ? Opt.PLAN_OPERSTEP / (Opt.CONTOUR_MAKE + 1) : 0;
}

}  // namespace vz::kernel::plan
