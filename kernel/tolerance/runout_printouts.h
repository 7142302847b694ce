#pragma once
// Two report sections of the tolerance calculation that the user asks for:
// the runout of every technological dimension of the runout pass with the
// mark of where it came from, and the chain equations one per line with the
// runout pairs dropped from them or the runout chains that act on them.

namespace vz::kernel::tolerance {

/// Runout pass with PRINDAN on. Makes the blank's runouts of the first
/// operation (given negative) positive.
void PrintTexBienTable();
/// PRINEQV on, in the runout pass and in every direction.
void PrintCepEquations();

}  // namespace vz::kernel::tolerance
