/*
 * Holds one process-wide flag, so repeated sets need only one clear.
 */
#include "workbench/model/project_state.h"

namespace vz::model {

bool PROJECT_MODIFIED = false;

void SetProjectModified() { PROJECT_MODIFIED = true; }
void ClearProjectModified() { PROJECT_MODIFIED = false; }

}  // namespace vz::model
