#pragma once
// The nominal values of the technological dimensions of one direction: the
// chain equations solved for the middle values, the nominals prescribed by
// the technology imposed, then the other dimensions fixed one at a time and,
// with APROXNOM on, rounded to the normal series of nominals so that every
// closing link keeps within the room its tolerance leaves.

#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vz::kernel::tolerance {

void NORMEND();

/// Gaussian elimination with partial pivoting on the n x n 16-bit matrix A
/// stored column by column; B becomes the solution. KS = 1 when singular.
void Simq(frame::Span<std::int16_t> A, frame::Span<float> B, std::int32_t n, int& KS);
/// Solves TMR(1..n, 1..n) X = B; a singular system stops the run (E001).
void DataSimq(int n, frame::Span<float> X, frame::Span<const float> B);

/// The nominal whose deviations up and low put its middle value at mid.
float NomFromMid(float mid, float up, float low);
/// A value between x and y with as few decimals as possible.
float CosmeticRound(float x, float y);

/// Reports prescribed nominals that disagree with the solved middle values X
/// and the failure of equation J; mode '-', 'K' or any other character.
void CheckNomDeviations(int c, int J, char mode);

}  // namespace vz::kernel::tolerance
