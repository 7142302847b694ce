#pragma once
// The chain equations of the machining direction being computed: one
// equation per closing link (a design dimension or an allowance), stored as
// a row of coefficients +1 / -1 / 0 over the technological dimensions.
//
// Dimension positions number every dimension of the direction once:
// 1..IT the technological dimensions, IT+1..IT+IK the design dimensions,
// IT+IK+1..IT+IK+IZ the allowances. IKLIST / IZLIST tie each equation to the
// position of its closing link. Only the chain-equation steps write these
// tables; clearChainEquationTables resets them (through clearToleranceTables:
// start-up and every test fixture).

#include "kernel/frame/checked_list.h"
#include "kernel/input/dim_types.h"

#include <cstdint>
#include <span>

namespace vz::kernel::tolerance {

inline constexpr int kEquationCapacity = 400;         ///< equations = technological dimensions
inline constexpr int kTmrColumns = 800;               ///< 1..400 coefficients, 401..800 solver work
inline constexpr int kEquationListCapacity = 3500;    ///< pairs in IKLIST and in IZLIST
inline constexpr int kPositionCapacity = 8000;        ///< dimension positions
inline constexpr float kDesignKindValue = 0.0f;       ///< kind value of a design dimension
inline constexpr float kAllowanceKindValue = 1.0f;    ///< kind value of an allowance
inline constexpr float kDesignKindLimit = 0.05f;      ///< kind values up to this close design dimensions
inline constexpr float kRunoutAllowanceMark = 50.0f;  ///< allowance ending at a surface of revolution with a runout
inline constexpr int kTmrRecordEntries = 400;         ///< 16-bit entries of one scratch record
inline constexpr const char* kTmrScratchName = "$TMR.TMP";

/// An equation-by-column matrix of 16-bit coefficients, checked in both indices.
template <int Cols>
class EquationMatrix {
 public:
  explicit EquationMatrix(const char* name) : m_cells(name) {}
  std::int16_t& operator()(int J, int I) {
    ++m_version;
    return m_cells(index(J, I));
  }
  std::int16_t operator()(int J, int I) const { return m_cells(index(J, I)); }
  void clear() {
    ++m_version;
    m_cells.fill(0);
  }
  /// Changes with every access that may write a cell: what is derived from
  /// the matrix stays valid while the version does.
  std::uint64_t version() const { return m_version; }

 private:
  static long index(int J, int I) {
    if (J < 1 || J > kEquationCapacity || I < 1 || I > Cols) return -1;  // stops in the list
    return static_cast<long>(J - 1) * Cols + (I - 1);
  }
  frame::CheckedList<std::int16_t, 0, kEquationCapacity * Cols - 1> m_cells;
  std::uint64_t m_version = 0;
};

/// TMR(J, I): coefficient of technological dimension I in equation J, with
/// the sign that makes |closing link| = sum of TMR(J, I) x dimension I.
extern EquationMatrix<kTmrColumns> TMR;
/// TMR2(J, I): the row as the chain search found it (before the runout
/// removal and the sign adjustment).
extern EquationMatrix<kEquationCapacity> TMR2;
/// TMRSIGN(J): +1 when the oriented value of the closing link is not
/// negative (sign bit clear), -1 otherwise.
extern frame::CheckedList<int, 1, kEquationCapacity + 1> TMRSIGN;

/// (equation, position of its closing link) for the equations closed by a
/// design dimension (IKLIST) and by an allowance (IZLIST), in equation order.
extern frame::CheckedList<input::TmrPair, 1, kEquationListCapacity> IKLIST;
extern frame::CheckedList<input::TmrPair, 1, kEquationListCapacity> IZLIST;
extern int IKLISTCount;
extern int IZLISTCount;

/// Work values per dimension position while the equations are made: the
/// oriented value (signed nominal or minimum allowance), the kind value
/// (grade of a technological dimension, 0 design dimension, 1 allowance) and
/// the runout mark of an allowance in the runout pass.
extern frame::CheckedList<float, 1, kPositionCapacity> PositionValue;
extern frame::CheckedList<float, 1, kPositionCapacity> PositionKind;
extern frame::CheckedList<float, 1, kPositionCapacity> PositionRunoutMark;

void clearChainEquationTables();

}  // namespace vz::kernel::tolerance
