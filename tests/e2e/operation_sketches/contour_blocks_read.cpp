// Reads the contour file and the dimension record file of a sketch run back
// with the workbench's own readers and lists what they found, one block per
// line: "CTR <operation> <lines>: <surface>/<contour>/<attribute> ...", then
// "DIM <operation> <records>" for every block of the dimension file. The
// end-to-end script compares the list with the files' own text.
//   contour_blocks_read <VORTENA.CTR> <VORTENA.DIM>

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"

#include <cstdio>
#include <map>
#include <string>

int main(int argc, char** argv) {
  using namespace vz::model;
  if (argc != 3) {
    std::fprintf(stderr, "usage: contour_blocks_read <VORTENA.CTR> <VORTENA.DIM>\n");
    return 2;
  }
  const std::string ctr = argv[1], dim = argv[2];
  int code = 0;
  const auto opers = Get_OperIDs_From_CTR_File(ctr, &code);
  if (code != 0) {
    std::fprintf(stderr, "the contour file does not read back: %d\n", code);
    return 1;
  }
  for (const std::string& op : opers) {
    TCTRheader last;
    std::string error;
    const int found = readCtrBlock(ctr, std::stoi(op), last, &error);
    if (found != CTR_BLOCK_FOUND) {
      std::fprintf(stderr, "block %s: %d %s\n", op.c_str(), found, error.c_str());
      return 1;
    }
    std::printf("CTR %s %zu:", op.c_str(), modelState().SurfsCTR_ONE_oper_Data.size());
    for (const TCTRline& l : modelState().SurfsCTR_ONE_oper_Data) std::printf(" %d/%d/%d", l.sID, l.sContour, l.sAttr);
    std::printf("\n");
  }
  const int records = Load_ALL_Dims_and_Biens_From_DIM_File(dim, false);
  if (records < 0) {
    std::fprintf(stderr, "the dimension file does not read back: %d\n", records);
    return 1;
  }
  // The records of each block, in the order of the blocks.
  std::map<int, int> perOper;
  for (int i = 1; i <= records; ++i) ++perOper[modelState().DIM_File_Set.at(i).NOP];
  for (const std::string& op : Get_OperIDs_From_DIM_File(dim))
    std::printf("DIM %s %d\n", op.c_str(), perOper[std::stoi(op)]);
  return 0;
}
