#pragma once
// The debug printout of the whole plan, written only when option DEBUG_PRN is
// set.

#include <string_view>

namespace vz::kernel::plan {

/// A heading with the title, three caption lines and one line per plan row.
void TracePLAN(std::string_view title);

}  // namespace vz::kernel::plan
