// Dimension placement on a synthetic part sketch: a stepped shaft of 150
// surfaces (the axis, 75 faces, 74 shafts of falling radius) as one mirrored
// contour, with 100 drawing dimensions per direction (lengths from the left
// face and between neighbouring faces; diameters of every shaft, some twice).
// Times the whole part sketch with DIM_MAKE = 1 (chain, contour file,
// placement and the dimension record file) and prints the median wall time,
// the peak memory of the process and how many dimensions got a place.
// Not a test.
//   part_dims_bench [runs]

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vz::kernel;
using namespace vz::kernel::contour;

constexpr int kFaces = 75;
constexpr int kShafts = 74;
constexpr int kDimsPerDirection = 100;
constexpr int kAxisKind = 4, kLeftFaceKind = 1, kRightFaceKind = 6, kShaftKind = 7;

int messages = 0;

void addSurface(int& rec, int id, int dir, float coord, int kind) {
  DETAILsurfIT(rec).sID = static_cast<std::int16_t>(id);
  DETAILsurfIT(rec).sType = static_cast<std::int16_t>(kind);
  DETAILsurfIT(rec).coordinate = coord;
  ++rec;
  const int p = surfListIKXY(dir) + 1;
  surfListXY[static_cast<std::size_t>(dir - 1)](p) = id;
  surfCoordXY[static_cast<std::size_t>(dir - 1)](p) = coord;
  surfListIKXY(dir) = static_cast<std::int16_t>(p);
}

void addDim(int NR, int KR, float nominal, int type) {
  dimItem d;
  d.dKTOper = kPartDrawingOper;
  d.dType = static_cast<std::int16_t>(type);
  d.NR = static_cast<std::int16_t>(NR);
  d.KR = static_cast<std::int16_t>(KR);
  d.rdNOM = nominal;
  d.dName = type == 4 ? "D" : "";
  d.IDTTRRAW = static_cast<std::int16_t>(DETdimsSize + 1);
  DETdims(++DETdimsSize) = d;
}

float faceX(int i) { return 10.0f * static_cast<float>(i); }
float shaftY(int i) { return 200.0f - 2.0f * static_cast<float>(i); }

void synthesisePart(const std::string& workDir) {
  frame::clearFrameTables();
  frame::LoadFOUTFormats(VZ_SOURCE_DIR "/EXT/ZUROZAD13.FMT");
  input::clearInputTables();
  clearContourTables();
  frame::WorkDir = workDir;
  contourMessageSink = [](std::string_view, const std::vector<frame::ErrParam>&) {
    ++messages;
    return true;
  };
  frame::Opt.PRINTMSGMODE = 0;  // progress lines stay out of the figures
  frame::Opt.CONTOUR_MAKE = 1;
  frame::Opt.DIM_MAKE = 1;
  frame::Opt.DIM_TXT = kDefaultDimTxt;
  frame::Opt.DIM_DIST = kDefaultDimDist;
  input::DIRlist(1) = 0;
  input::DIRlist(2) = 1;

  int rec = 1;
  addSurface(rec, 1, 2, 0.0f, kAxisKind);
  std::string seq = "-1";
  for (int i = 0; i < kFaces; ++i) {
    if (i > 0) {
      addSurface(rec, 1 + kFaces + i, 2, shaftY(i), kShaftKind);
      seq += "," + std::to_string(1 + kFaces + i);
    }
    addSurface(rec, 2 + i, 1, faceX(i), i == 0 ? kLeftFaceKind : kRightFaceKind);
    seq += "," + std::to_string(2 + i);
  }
  DETAILsurfITsize = rec;
  savedDirCount = 2;
  frame::ContourSeqList[0] = seq;

  for (int k = 1; k < kFaces; ++k) addDim(2, 2 + k, faceX(k), 3);
  for (int k = 0; DETdimsSize < kDimsPerDirection; ++k) addDim(2 + k, 3 + k, 10.0f, 3);
  for (int i = 1; i <= kShafts; ++i) addDim(1, 1 + kFaces + i, 2.0f * shaftY(i), 4);
  for (int i = 1; DETdimsSize < 2 * kDimsPerDirection; ++i) addDim(1, 1 + kFaces + i, 2.0f * shaftY(i) + 0.5f, 4);
}

double runOnce(const std::string& workDir, int& placed) {
  synthesisePart(workDir);
  const auto t0 = std::chrono::steady_clock::now();
  int draw = 0, dimDraw = 0;
  MakeAllContoursOnDetail(draw, dimDraw);
  const auto t1 = std::chrono::steady_clock::now();
  placed = 0;
  for (int i = 1; i <= DETdimsSize; ++i) placed += DETdims(i).METRIX != kNotSetReal ? 1 : 0;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const auto dir = std::filesystem::temp_directory_path() / ("vz_part_dims_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<double> times;
  int placed = 0;
  for (int r = 0; r < runs; ++r) times.push_back(runOnce(dir.string() + "/", placed));
  std::sort(times.begin(), times.end());
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("part sketch with dimensions: %d surfaces, %d dimensions, %d placed, %d messages per run\n",
              DETAILsurfITsize - 1, DETdimsSize, placed, messages / runs);
  std::printf("median %.2f ms over %d runs, peak memory %.1f MB\n", times[times.size() / 2], runs,
              static_cast<double>(ru.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(dir);
  return 0;
}
