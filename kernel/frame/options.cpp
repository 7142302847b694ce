#include "kernel/frame/options.h"

#include "kernel/frame/contour_seq.h"

namespace vz::kernel::frame {

KernelOptions Opt;
std::array<int, kDirectionListSize> DirectionList;
int FirstDirection = -1;
std::string DirectionsText;
int FreeGradeIndex = 0;
int FreeGradeIndexBlank = 0;
std::string NominalFormat = "F9.2";
std::array<int, kOptimisationWeightCount> OptimisationWeights;
std::array<int, kSuppressedWarningLevelCount> SuppressedWarningLevels;
std::array<std::string, kContourSeqCount> ContourSeqText;
std::array<std::string, kContourSeqCount> ContourSeqList;
std::array<int, kStageLayoutSize> StageLayoutTable;
int PrinKK = 1;
int CommandCode = 0;
int CommandCodeAsRead = 0;
bool DebugSwitch = false;
std::string OptionsText;

namespace {
// Runs at load time so that the option set holds its defaults before any
// start-up code reads it.
const bool kCleared = (clearOptions(), true);
}  // namespace

void clearOptions() {
  Opt = KernelOptions{};
  DirectionList.fill(NO_VALUE);
  FirstDirection = -1;
  DirectionsText.clear();
  FreeGradeIndex = 0;
  FreeGradeIndexBlank = 0;
  NominalFormat = "F9.2";
  OptimisationWeights = {5, 5, 3, 3, 3, 3, 3};
  SuppressedWarningLevels.fill(EMPTY_CELL);
  for (auto& s : ContourSeqText) s.clear();
  for (auto& s : ContourSeqList) s.clear();
  StageLayoutTable = {0, 5, 55, 60, 110, 115, 120, 125, 175, 180, 185, 235, 250};
  PrinKK = 1;
  CommandCode = 0;
  CommandCodeAsRead = 0;
  DebugSwitch = false;
  OptionsText.clear();
  clearContourSurfaces();
}

void read_project_options() { clearOptions(); }

std::string optionsFilePath() { return kOptionsFileName; }

}  // namespace vz::kernel::frame
