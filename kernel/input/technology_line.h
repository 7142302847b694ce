#pragma once
// One line of the technology table inside the reading loop of the
// technology reader: the carry-forward of the operation, the checks of
// surfaces, directions, operation order, allowance, grade, deviations and
// nominal (each fault reported with the line's row and the column of the
// field), the hand-over of control-card lines, the acceptance of the line into
// the current slot and the storing of its values. Also the grade of a
// technological dimension, the rounding step of a nominal and the scaling of
// allowances.
#include "kernel/input/technology_preread.h"

#include <functional>
#include <string>
#include <string_view>

namespace vz::kernel::input {

/// Values the reader keeps from one line to the next (reset per call).
struct TechReaderState {
  int slot = 1;            ///< table slot being filled, 1..4002
  int lineCounter = 0;     ///< lines read, dropped lines not counted
  int droppedCounter = 0;  ///< lines dropped in runout mode
  std::string lastOperationText = std::string(10, ' ');
  int currentOperation = 0;  ///< largest operation number met so far
  int previousDirection = -1;
  bool noticeGiven = false;  ///< W250 given
  int operationBase = 0;     ///< runout mode: base of the operation
  int operationOfBase = -1;
  int lastEndDirection = -1;  ///< direction of the end surface of the last line read
  int rememberedStart = 0;    ///< optimisation mode: start surface of the last dimension
  int row() const { return lineCounter + droppedCounter; }
};

/// How a line ends.
/// Stopped: a stopping message was given (the reading ends when the message
/// system lets the run go on, as a test's message log does).
enum class LineEnd { Accepted, PassedOver, Dropped, Stopped };

/// Treats one line read into the current slot (the line counter already
/// counts it). Stores an accepted line at index NTTR and moves the slot on.
LineEnd treatTechnologyLine(TechnologyRecord& rec, TechReaderState& st);

/// Grade of a technological dimension: RKT (IT number, 0 for none,
/// kImplausibleDeviations or kUnknownGradeText); writes NL(iTTR) and cKTarr(iTTR).
void Get_TTR_IT(int iTTR, int RNop, std::string_view CKT4, int BR, int KR, int NR, float RBO, float RHO, int& RKT,
                int& NLitem);

/// Type of the drawing dimension that ends at a surface (0 when none is
/// known); the tolerance library installs the real look-up.
extern std::function<int(int surface)> drawingDimTypeAtSurface;

/// Rounding step of a nominal: 0.01, or 0 for an end surface whose drawing
/// dimension has type 4. surface < 0: no surface given.
float GetNomRoundStep(int surface = -1);

/// The allowance value, divided by |factor| under option ZCHEME.
float ScaleAllowance(float value, float factor);

/// True in runout mode when the first direction of NOMDIR names a direction.
bool runoutDirectionFilter();

}  // namespace vz::kernel::input
