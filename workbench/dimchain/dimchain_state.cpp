#include "workbench/dimchain/dimchain_state.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/dimchain/dim_graph.h"
#include "workbench/dimchain/topology_check.h"

namespace vz::dimchain {

void clearDimChainState() {
  TErr::ClearLastError();
  Clear_Graph();
  Topology_Error = {};
  Topology_Sign_Fault = {};
  DimsChain_Model = TDimsChainModel{};
  clearChainMethodsState();
}

}  // namespace vz::dimchain
