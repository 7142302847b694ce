// The decoders' texts that read the run's options or write to the run's
// debug output; the pure decoding routines (decoders.cpp) stay apart, in a
// target of their own that the workbench links to judge what the kernel reads.
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/decoders.h"

#include <array>

namespace vz::kernel::input {

std::string MakeFitLetters(int gradeIndex, int side) {
  const int system = frame::Opt.ISO_OCT;
  std::string letters = "  ";
  if (system == frame::kGradeSystemIso) {
    if (side == 1) letters = " H";
    else if (side == -1) letters = " h";
    else if (side == 0) letters = "js";
  } else if (system == frame::kGradeSystemClasses) {
    if (side == 1) letters = " \x80";
    else if (side == -1) letters = " \x82";
  }
  return letters + frame::GetITName(system, gradeIndex);
}

void TestDecod() {
  if (!ReferenceDebugLine) return;
  ReferenceDebugLine("  TestDecod()" + std::string(60, '='));
  static constexpr std::array<const char*, 6> kSamples{"  \x80", " 20H01", " 20H7", " 20,1js7", " r20h7", " r207"};
  for (int system = 1; system <= 2; ++system) {
    for (const char* sample : kSamples) {
      int letter = 0, grade = 0;
      const int result = DecodFitGrade(system, sample, letter, grade);
      frame::FreeLine line;
      line.text("PDOP:").int2(system).text(" sNom:").text(sample).text(" IT_ind_type:").int2(letter);
      line.text(" IT_ind_val:").int2(grade).text(" iret:").int2(result);
      ReferenceDebugLine(line.line());
    }
  }
}

}  // namespace vz::kernel::input
