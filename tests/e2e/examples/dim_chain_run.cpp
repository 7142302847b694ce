// The main window's command "Расчет конструкторской размерной цепи" without
// its window, for the examples' end-to-end case: the design chain of a
// project file solved by the workbench's chain library as the command solves
// the copy of its tables (no method dialog: the dialog's default method),
// its result text written as the command writes it.
//   dim_chain_run <project file> <result file>
// Exit status 0 when the chain was solved, 1 otherwise (its code printed).
#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_run.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <project file> <result file>\n", argv[0]);
    return 2;
  }
  std::string text;
  const std::int32_t code =
      vz::dimchain::Run_DimsChain_Calc_From_Project_File(argv[1], text, vz::dimchain::NeedUserAskAbout_DimCalc);
  vz::dimchain::Write_DimsChain_Rezult_File(argv[2], text);
  if (code != 0) {
    std::printf("design chain: code %d\n", static_cast<int>(code));
    return 1;
  }
  return 0;
}
