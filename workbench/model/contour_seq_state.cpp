/*
 * Gives the shared contour sequences and main axis their one definition; an axis counts as loaded
 * exactly while MainAxe_ID differs from NOT_SET_INT, which is also its start value.
 */
#include "workbench/model/contour_seq_state.h"

#include "workbench/model/markers.h"

namespace vz::model {

TALL_OPERS_CONTOUR_SEQs CONTOUR_SEQs;
std::array<TIntArr, CONTOUR_SEQ_Count> CONTOUR_SEQ_Surfs;
std::vector<std::string> CONTOUR_SEQ_Texts;
std::int32_t MainAxe_ID = NOT_SET_INT;
bool MainAxe_Horizontal = true;
GenerateContourSeqsRoutine GenerateAllOperContourSeqs;

bool Is_MainAxe_Defined() { return MainAxe_ID != NOT_SET_INT; }

void clearContourSeqState() {
  CONTOUR_SEQs.clear();
  for (auto& s : CONTOUR_SEQ_Surfs) s.clear();
  CONTOUR_SEQ_Texts.clear();
  MainAxe_ID = NOT_SET_INT;
  MainAxe_Horizontal = true;
}

}  // namespace vz::model
