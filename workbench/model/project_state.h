#pragma once
// Whether the open project has changes that are not saved yet. Every edit of
// a table sets it, a successful save clears it, opening a project leaves it
// alone; the quit command warns while it is set.

namespace vz::model {

extern bool PROJECT_MODIFIED;

/// PROJECT_MODIFIED := true.
void SetProjectModified();
/// PROJECT_MODIFIED := false (after a successful save).
void ClearProjectModified();

}  // namespace vz::model
