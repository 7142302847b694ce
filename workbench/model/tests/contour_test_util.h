#pragma once
// Small helpers of the contour tests: a scratch folder per test and the
// lines of a contour file built through the codecs.

#include "workbench/model/contour_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vz::model::testing {

// Tests run in parallel processes: each process gets a folder of its own.
inline std::filesystem::path scratchDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("vz_ctr_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline TCTRline ctrLine(std::int32_t id, std::int32_t contour, std::int32_t type, std::int32_t attr, float x1, float y1,
                        float x2, float y2, std::int32_t dir = 0) {
  TCTRline l;
  Make_CTRline(l, id, dir, contour, type, attr, x1, y1, x2, y2);
  return l;
}

inline std::string ctrBlock(std::int32_t oper, const std::vector<TCTRline>& lines, float maxX = 100, float maxY = 50) {
  std::string s = make_CTR_LTR_ETR_file_operHeader(maxX, maxY, oper, static_cast<std::int32_t>(lines.size())) + "\n";
  for (const auto& l : lines) s += make_CTR_LTR_ETR_SurfLine(l) + "\n";
  return s;
}

}  // namespace vz::model::testing
