#pragma once
// The drawing tables of the shipped example's shaft, as the drawing reader
// leaves them: surfaces 1 and 3 at the smaller end, 5 at the larger,
// dimensions 1-5 (120, 0/-0.2) and 1-3 (40, +-0.1).

#include "kernel/input/drawing_tables.h"

namespace vz::kernel::input::testing {

inline void putExampleShaftDrawing() {
  TkrDims& d = TKR_DIMS;
  d.Ik = 2;
  d.KH(1) = 1, d.KK(1) = 5, d.P(1) = 120.0f, d.BO(1) = 0.0f, d.HO(1) = -0.2f;
  d.KH(2) = 1, d.KK(2) = 3, d.P(2) = 40.0f, d.BO(2) = 0.1f, d.HO(2) = -0.1f;
  IL = 2;
  SurfList15(1) = 1;
  SurfList15(2) = 3;
  NSurf68 = 1;
  SurfList68(1) = 5;
}

}  // namespace vz::kernel::input::testing
