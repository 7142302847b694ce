#pragma once
// The dimension-chain module's commands reach the calculation runs only
// through the small service tables it declares; these are the real ones,
// for the main window and for batch paths.

#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/runs/calculation_run.h"

namespace vz::runs {

/// The topology check's services: the calculation of the open project in the
/// given mode (as the calculation command runs it, the report going to
/// `rmRezults`) and the contour and dimension files it leaves.
dimchain::TopologyCheckServices topologyCheckServices(TRezultMemo& rmRezults);

/// The dimension-chain command's services: the calculation mode recorded,
/// the result file loaded into `rmRezults`. The board steps stay empty until
/// the technology board fills them.
dimchain::DimChainCommandServices dimChainCommandServices(TRezultMemo& rmRezults);

}  // namespace vz::runs
