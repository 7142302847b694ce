#pragma once
// Corrections that keep the plan machinable: a diameter surface's base is on
// the blank or machined no later than the first main stage of the surface,
// and the two surfaces of a cone side are machined in the same stages.

namespace vz::kernel::plan {

void profile_PLAN_by_LeftAXEs();
void profile_PLAN_by_UpAXEs();
void CheckPLANviaConeside();

}  // namespace vz::kernel::plan
