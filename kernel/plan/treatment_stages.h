#pragma once
// Heat-treatment and coating stages: a surface with a chemical-thermal
// treatment or a coating is machined before it (etM2, and etM1 when the blank
// is much rougher) and once more after it (etMxto or etMc); the layer surface
// itself stands in etXTO or etCOAT. The roughness field of each such cell
// holds a negative code of the rule that made it.

namespace vz::kernel::plan {

void makeXTO_COATING_PART();

}  // namespace vz::kernel::plan
