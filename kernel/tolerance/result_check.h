#pragma once
// The closing-link check of the result printout and the result table file.

#include "kernel/frame/file_layer.h"

namespace vz::kernel::tolerance {

/// Every chain equation's closing link against its limits: the closing-link
/// section of the report, the guarantee table, the failed equations.
void closingLinkCheck();

/// The result table file of the run; created by the first printout that
/// exports it.
frame::KernelFile& resultTableFile();
void openResultTableFile();

}  // namespace vz::kernel::tolerance
