#pragma once
// The lines of the stages in the technological table by stages: for every
// machining stage one technological dimension per surface the stage
// machines, measured from a base, numbered from the stage's operation base
// and the profile increments of the rows; heat-treatment lines for the
// heat-treatment stages, whose allowance is carried over to the next
// machining stage of the row.

#include "kernel/frame/file_layer.h"

#include <cstddef>
#include <string_view>

namespace vz::kernel::plan {

/// Characters of a generated line: the 14 fields of a technology line.
inline constexpr std::size_t kTtpLineWidth = 144;

/// Writes the lines of stages etBEGIN..etEND to the open table. fl_ADD_BASES:
/// machined surfaces become bases of later stages (with option addBASES > 1);
/// ZAGMODE: the blank's lines (main base only); forcedNop: an operation
/// number for every line, 0 for none. The caller text is traced only.
/// False when a line could not be written (then E999 has been raised).
bool Add_lines_to_VORTENA_TTP(frame::KernelFile& ttp, int etBEGIN, int etEND, bool fl_ADD_BASES, bool ZAGMODE,
                              int forcedNop, std::string_view caller);

/// Operation number of a plan row in a stage; raises the next stage's base
/// when the number reaches it.
int CalculateOperNumberViaProfile(int iet, int isurf);

/// Keeps the bases of the stage and of the one after it above their predecessors.
void ShfitProfileOperationList(int iet);

/// ETOPERATIONSLAYOUT from the option's stage layout; a base the option did
/// not give continues from the base before it.
void loadOperationsLayout();

}  // namespace vz::kernel::plan
