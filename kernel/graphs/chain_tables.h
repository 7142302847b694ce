#pragma once
// The tables the chain search works on: the tree of technological dimensions
// and the closing links as vertex-by-vertex matrices, the coefficient row of
// the chain found last, the notes of the runout pairs dropped from each
// equation, and the runout pair table of the part with its chain lists.
//
// The chain-equation matrix of the tolerance library fills the two matrices
// and reads the coefficient row; the chain search of this library walks
// them. They live here, below the tolerance library, because the search and
// the control-card chains of this library read them too. Only the kernel's
// chain steps write them; clearChainTables resets them (through
// clearGraphsTables: start-up and every test fixture).

#include "kernel/frame/checked_list.h"

#include <cstdint>
#include <string>

namespace vz::kernel::graphs {

inline constexpr int kSchemeVertexCapacity = 401;  ///< vertices of a scheme (IT + 1 at most)
inline constexpr int kTechDimCapacity = 400;       ///< technological dimensions of a direction
inline constexpr int kChainListSize = 401;         ///< entries of a chain list (MSU)
inline constexpr int kSignModeRequest = 500;       ///< ISS on entry: the search stores signed members
inline constexpr std::size_t kUdBienNoteWidth = 40;
inline constexpr int kRunoutPairCapacity = 100;  ///< KKH, KKK
inline constexpr int kDopUrCapacity = 1000;
inline constexpr int kControlRunoutChainCapacity = 400;
inline constexpr int kControlRunoutTextCapacity = 200;
inline constexpr int kChainEndMark = -1;  ///< ends each member run of DopUr

/// A square matrix over the scheme vertices 0..401, checked in both indices.
/// Row and column 0 stay empty: a surface without a vertex (vertex 0) is
/// joined to nothing.
class VertexMatrix {
 public:
  static constexpr int kSide = kSchemeVertexCapacity + 1;
  explicit VertexMatrix(const char* name) : m_cells(name) {}
  std::int16_t& operator()(int a, int b) {
    ++m_version;
    return m_cells(index(a, b));
  }
  std::int16_t operator()(int a, int b) const { return m_cells(index(a, b)); }
  void clear() {
    ++m_version;
    m_cells.fill(0);
  }
  /// Changes with every access that may write a cell: what is derived from
  /// the matrix stays valid while the version does.
  std::uint64_t version() const { return m_version; }
  /// Calls f(a, b, value) for every cell that is not 0, row by row.
  template <class F>
  void forEachNonZero(F&& f) const {
    // Cells after the last one stored hold the value of the last clear, 0.
    const long stored = m_cells.lastStored() + 1;
    for (long i = 0; i < stored; ++i)
      if (const std::int16_t v = m_cells(i); v != 0) f(static_cast<int>(i / kSide), static_cast<int>(i % kSide), v);
  }

 private:
  long index(int a, int b) const {
    // A position outside the matrix must not fold into another cell.
    if (a < 0 || a >= kSide || b < 0 || b >= kSide) return -1;
    return static_cast<long>(a) * kSide + b;
  }
  frame::CheckedList<std::int16_t, 0, kSide * kSide - 1> m_cells;
  std::uint64_t m_version = 0;
};

/// TTREE_ADJ(a, b): the technological dimension whose ends are the vertices
/// a and b (symmetric); 0 none.
extern VertexMatrix TTREE_ADJ;
/// KZ_ADJ(s, e): the closing link (design dimension d, or IK + allowance z)
/// that runs from vertex s to vertex e; 0 none.
extern VertexMatrix KZ_ADJ;
/// Coefficient row of the chain found last: +1 / -1 per member, 0 otherwise.
extern frame::CheckedList<int, 1, kTechDimCapacity> WTMR;
/// Per equation: the runout pairs dropped from its row, "[b7,b5]" each.
extern frame::CheckedList<std::string, 1, kTechDimCapacity> UdBienNote;

/// A chain list: entry 1 the closing link (or nothing), entries 2..ISS the
/// members.
using ChainList = frame::CheckedList<int, 1, kChainListSize>;

/// The runout pair table of the part and the member lists of its chains.
struct IkrTable {
  int DET_RING = 0;  ///< runout pairs of the part
  int DET_K_wZ = 0;  ///< runout chains: the pairs and the entries the equations append
  frame::CheckedList<int, 1, kRunoutPairCapacity> KKH{"KKH"};  ///< reference surface; appended: technology row
  frame::CheckedList<int, 1, kRunoutPairCapacity> KKK{"KKK"};  ///< surface with the runout; appended: 0
  frame::CheckedList<int, 1, kDopUrCapacity> DopUr{"DopUr"};   ///< member runs, each ended by -1
  int DopUrEnd = 0;                                            ///< entries of DopUr in use
  frame::CheckedList<int, 1, 10> NRingDir{"NRingDir"};         ///< runout pairs per direction index
  int IKRK = 0;                                                ///< control-card runout chains
  frame::CheckedList<int, 1, kControlRunoutChainCapacity> NOPKO{"NOPKO"};
  frame::CheckedList<int, 1, kControlRunoutChainCapacity> KOH{"KOH"};
  frame::CheckedList<int, 1, kControlRunoutChainCapacity> KOK{"KOK"};
  frame::CheckedList<std::string, 1, kControlRunoutTextCapacity> KCepText{"KCepText"};
  frame::CheckedList<float, 1, kControlRunoutTextCapacity> KCepRSS{"KCepRSS"};  ///< -1 until computed
};
extern IkrTable IKR;

void clearChainTables();

}  // namespace vz::kernel::graphs
