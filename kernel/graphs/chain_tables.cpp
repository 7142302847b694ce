/*
 * Defines the shared chain tables and the routine that returns them to their start state of zeros,
 * empty strings and -1 in KCepRSS.
 */
#include "kernel/graphs/chain_tables.h"

namespace vz::kernel::graphs {

VertexMatrix TTREE_ADJ{"TTREE_ADJ"};
VertexMatrix KZ_ADJ{"KZ_ADJ"};
frame::CheckedList<int, 1, kTechDimCapacity> WTMR{"WTMR"};
frame::CheckedList<std::string, 1, kTechDimCapacity> UdBienNote{"UdBienNote"};
IkrTable IKR;

void clearChainTables() {
  // clear() also raises the matrix version, so data derived from the old cells counts as outdated.
  TTREE_ADJ.clear();
  KZ_ADJ.clear();
  WTMR.fill(0);
  UdBienNote.fill(std::string());
  IKR.DET_RING = 0;
  IKR.DET_K_wZ = 0;
  IKR.KKH.fill(0);
  IKR.KKK.fill(0);
  IKR.DopUr.fill(0);
  IKR.DopUrEnd = 0;
  IKR.NRingDir.fill(0);
  IKR.IKRK = 0;
  IKR.NOPKO.fill(0);
  IKR.KOH.fill(0);
  IKR.KOK.fill(0);
  IKR.KCepText.fill(std::string());
  IKR.KCepRSS.fill(-1.0f);
}

}  // namespace vz::kernel::graphs
