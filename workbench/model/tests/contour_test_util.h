#pragma once
// Small helpers of the contour tests: a scratch folder per test, the lines
// of a contour file built through the codecs, the numbers of a file read by
// a plain stream, and the example's part outline made by the real programs.

#include "workbench/model/contour_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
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

// The numbers of every line, read by a plain stream: the independent reading.
inline std::vector<std::vector<double>> numbersOfLines(const std::filesystem::path& file) {
  std::vector<std::vector<double>> out;
  std::istringstream in(readText(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::vector<double> v;
    for (double x; ls >> x;) v.push_back(x);
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

// A program folder under tmp with the workbench and the real kernel from bin,
// and the example project of source with its main contour; the workbench's
// batch mode runs mode 1. Returns the kernel's contour file.
inline std::filesystem::path runExampleOutline(const std::filesystem::path& tmp, const std::filesystem::path& bin,
                                               const std::filesystem::path& source) {
  namespace fs = std::filesystem;
  for (const char* d : {"bin", "p", "home"}) fs::create_directories(tmp / d);
  fs::copy(bin / "vortena-z", tmp / "bin" / "vortena-z");
  fs::copy(bin / "kernodLIN.exe", tmp / "bin" / "kernodLIN.exe");
  fs::copy(bin / "EXT", tmp / "bin" / "EXT", fs::copy_options::recursive);
  std::istringstream project(readText(source / "EXT" / "VORTENA.ETA"));
  std::string text;
  for (std::string line; std::getline(project, line);)
    text += (line.rfind("CONTOUR_SEQ0=", 0) == 0 ? std::string("CONTOUR_SEQ0=-6,1,2,3,4,5") : line) + "\n";
  writeText(tmp / "p" / "P.VORz", text);
  const std::string t = tmp.string();
  const std::string cmd = "cd '" + t + "/p' && HOME='" + t + "/home' XDG_CONFIG_HOME='" + t + "/home' TMPDIR='" + t +
                          "/home' '" + t + "/bin/vortena-z' --load-prepare-tkr-ttr='" + t +
                          "/p/P.VORz' --exec-kernod-silence=2 </dev/null >'" + t + "/out.txt' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << readText(tmp / "out.txt");
  return tmp / "p" / "VORz.tmp" / "VORTENA.CTR";
}

}  // namespace vz::model::testing
