#pragma once
// What the box of the last refused or failed project write said. A caller
// that wrote a copy for its own use (the calculation) says nothing more than
// that box, and can still put its text where the user looks next.

#include <string>

namespace vz::model {

/// The last write's box text; empty after a write that went well.
std::string& lastSaveFailure();

}  // namespace vz::model
