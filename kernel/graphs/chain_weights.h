#pragma once
// The weights of the shortest chains of one kind and how they reach the T
// edges: a chain weighs the dimension or allowance it closes against the sum
// of the weights of its members; the chain weights are handed down to the
// member edges by the maximum rule (every edge gets the heaviest chain
// through it) or the spread rule (every group of chains linked by shared
// edges passes its heaviest weight to all its edges); the design-dimension
// weight and the allowance weight of an edge are then combined, the design
// dimensions taking precedence through an offset.
//
// Weights are 32-bit integers kept within 0..kWeightMax.

#include "kernel/graphs/graph_tables.h"

#include <cstdint>
#include <span>

namespace vz::kernel::graphs {

/// sum + w, the member weight taken as a real.
float quasiSumStep(float sum, int w);

/// The weight of a chain whose members weigh `sum` in all, closing a link of
/// weight w: the nearest whole number to w * scale / sum, at most
/// kWeightMax. scale receives kChainScale; t numbers the chain among the
/// chains of its link (work printouts only).
int chainWeight(float sum, int w, std::int32_t& scale, int t);

/// The maximum rule over the chain store into the weight column W (1-based
/// by T edge): every member edge gets the largest weight of its chains.
void maximumRule(CepTable& store, std::span<int> W);
/// The spread rule: the heaviest chain fixes its edges first, every chain
/// sharing an edge with it is lifted to its weight and fixed next. Consumes
/// the store.
void spreadRule(CepTable& store, std::span<int> W);

/// The precedence offset: 0 with switch 6 on, scale + KMAX otherwise.
std::int32_t precedenceOffset(std::int32_t scale, std::int32_t KMAX, bool switch6);

/// The final weight of one T edge from its design weight w2 (raised by the
/// offset and kept there when not 0) and its allowance weight w3; 1 when
/// neither carries weight.
int combineEdgeWeight(std::int32_t ffIPOST, int& w2, int w3);

}  // namespace vz::kernel::graphs
