#pragma once
// The stage technology table and the plan settings, loaded and checked at the
// start of every plan run (the synthesis of the plan and the environment of a
// plan read back from its file).

namespace vz::kernel::plan {

/// Loads `technologyET` (when withTechnology) from the built-in rows or from
/// option ETPTABLE, reads the grade steps of PLAN_DIFFPROF, checks
/// PLAN_CUTITSTEP and PLAN_OPERSTEP and sets operStepByContour. Failures are
/// warnings; the run goes on with the defaults.
void InitStageTechnology(bool withTechnology);

}  // namespace vz::kernel::plan
