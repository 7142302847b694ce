#pragma once
// The shortest chains of T edges between two vertices: BUTRIM labels the
// edges by a wave from the start vertex and then follows every shortest way
// back from the end vertex at once, keeping all chains of the smallest
// number of edges. The edges count as undirected; two edges that make the
// same state never follow each other in a chain, so the alternatives of one
// technological dimension never meet in one chain. AddCep appends the chains
// of one design dimension or allowance, with their weights, to CEP_TABLE.

#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vz::kernel::graphs {

inline constexpr int kChainLengthLimit = 100;  ///< edges of one chain
inline constexpr int kChainCountLimit = 1200;  ///< chains of one search

/// The chains of one search: chain c holds its edges from the end vertex
/// (row 0) to the start vertex.
struct ChainSet {
  int L = 0;                             ///< edges of every chain
  std::vector<std::vector<int>> chains;  ///< NCH chains
  int NCH() const { return static_cast<int>(chains.size()); }
};

/// Searches edges 1..n of T_GRAPH from `start` to `end`; the wave takes at
/// most NV reached vertices. status: 0 found, kChainNotReached,
/// kChainNotCompleted. A chain beyond the limits stops the run.
ChainSet BUTRIM(int NV, int n, int start, int end, int& status);

/// The wave of BUTRIM from one start vertex, kept for the searches to many
/// end vertices: to(end) gives what BUTRIM(NV, n, start, end) gives.
class ChainWave {
 public:
  ChainWave(int NV, int n, int start);
  ~ChainWave();
  ChainWave(const ChainWave&) = delete;
  ChainWave& operator=(const ChainWave&) = delete;
  ChainSet to(int end, int& status) const;

 private:
  struct Data;
  std::unique_ptr<Data> m_data;
};

/// Appends the shortest chains of the link (weight, start, end) to CEP_TABLE
/// with their weights; scale receives the chain scale. The status of the
/// search goes to ChainSearchStatus.
void AddCep(int weight, int start, int end, std::int32_t& scale);

}  // namespace vz::kernel::graphs
