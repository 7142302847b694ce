#pragma once
// The process-wide state of the dimension-chain library in one object (see
// os/state_slot.h): the chain model, the recorded messages, the one graph,
// the method settings, the topology check's findings and the hooks of the
// method question and the outside program, the assembly merge, the sketch
// counters and the tree order fixed last.

#include "workbench/dimchain/assembly_preproc.h"
#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dim_graph.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/os/state_slot.h"

#include <cstdint>
#include <string>

namespace vz::dimchain {

struct DimchainState {
  TDimsChainModel DimsChain_Model;
  /// The instance the chain modules record through.
  TErr_DimsChain DimsChain_Err;
  /// What the TErr family has recorded.
  detail::ChainErrState errors;
  /// The graph of Build_Graph until Clear_Graph.
  detail::GraphState graph;
  /// The method run last and its probability settings.
  detail::ChainMethodsState methods;
  detail::Topology_ERROR Topology_Error;
  TTopologySignFault Topology_Sign_Fault;
  /// Asks the user for the method kind. The GUI installs the method dialog;
  /// without it the dialog's default item, the limit-value method, is taken.
  os::Hook<std::int32_t()> DimsChain_Ask_CalcKind = askCalcKindWithoutWindow;
  std::string DimsChain_External_Output;
  /// The merge state of the assembly pre-processing under way.
  detail::AssemblyState assembly;
  /// The step and level counters of the sketch written last.
  detail::SketchState sketch;
  /// The points in the order the last tree orientation fixed them.
  TIntArr Sort_PointsTree_Fixed;

  bool operator==(const DimchainState&) const = default;
};

DimchainState& dimchainState();
/// Back to a freshly constructed object (program start and test fixtures).
void resetDimchainState();
/// The program hands its own object; nullptr goes back to the library's own.
void installDimchainState(DimchainState* s);

}  // namespace vz::dimchain
