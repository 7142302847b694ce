/*
 * Forwards each call to one function-local slot, built on first use, so the state is ready even
 * for callers that run during static initialisation.
 */
#include "workbench/model/model_state.h"

namespace vz::model {

namespace {

os::StateSlot<ModelState>& slot() {
  static os::StateSlot<ModelState> s;
  return s;
}

}  // namespace

ModelState& modelState() { return slot().get(); }
void resetModelState() { slot().reset(); }
void installModelState(ModelState* state) { slot().install(state); }

void SetProjectModified() { modelState().PROJECT_MODIFIED = true; }
void ClearProjectModified() { modelState().PROJECT_MODIFIED = false; }

bool Is_MainAxe_Defined() { return modelState().MainAxe_ID != NOT_SET_INT; }

void clearContourSeqState() {
  ModelState& st = modelState();
  st.CONTOUR_SEQs.clear();
  // The array keeps its fixed five entries; only the sets inside are emptied.
  for (auto& s : st.CONTOUR_SEQ_Surfs) s.clear();
  st.CONTOUR_SEQ_Texts.clear();
  st.MainAxe_ID = NOT_SET_INT;
  st.MainAxe_Horizontal = true;
}

}  // namespace vz::model
