#pragma once
// The tolerances of the technological dimensions of one machining
// direction: the nominal and the two deviations of every dimension position
// (technological dimensions from the scheme coordinates and the grade
// tables, design dimensions from the drawing, allowances from their
// minimum), the prescribed closing-link tolerances with the runout shares
// taken out of them, the closing-link calculation, and the deviation limits
// that every tolerance turns into.

#include <functional>

namespace vz::kernel::tolerance {

/// From the tolerance R (own scale), the given deviations U, L (drawing
/// scale) and the coefficient C > 0: the resulting limits A11, A12 (own
/// scale). A given lower limit stays when U > 0, a given upper one when U < 0.
void SetOtkl(float& R, float& U, float& L, float& A11, float& A12, float& C);

void PRDOP();

/// The steps that only the runout calculation makes: its two printouts and
/// the runout-pass results after the closing-link calculation. Until the
/// runout library fills them, a run that needs them stops with the message
/// of a missing step.
struct RunoutPassSteps {
  std::function<void()> printRunoutTable;  ///< runout pass with PRINDAN on
  std::function<void()> printEquations;    ///< PRINEQV on
  std::function<void()> runoutResults;     ///< runout pass, after the closing links
};
extern RunoutPassSteps runoutPassSteps;

}  // namespace vz::kernel::tolerance
