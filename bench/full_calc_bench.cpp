// The full calculation (mode 0) of the shipped example and of a synthetic
// part: the stepped shaft of the part-dimension benchmark (the axis, 75
// faces 10 apart, 74 shafts of falling radius: 150 surfaces) with a length
// from the left face to every face and a diameter of every shaft on the
// drawing, and a technology of a blank and two operations that machine every
// surface twice (445 technological dimensions in five operations, nominals left to the
// calculation). Each project is prepared once through the workbench's batch
// mode; then the kernel runs as a process of its own on a fresh copy of the
// work folder, and the median wall time and the peak memory of those runs
// are printed against the targets. Not a test.
//   full_calc_bench [runs]    (VZ_BENCH_KEEP=1 keeps the work folders)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFaces = 75;
constexpr int kShafts = 74;
constexpr double kExampleTargetMs = 20.0, kExampleTargetMb = 20.0, kSyntheticTargetMs = 200.0;

float faceX(int i) { return 10.0f * static_cast<float>(i); }
float shaftY(int i) { return 200.0f - 2.0f * static_cast<float>(i); }
int faceId(int i) { return 2 + i; }
int shaftId(int i) { return 1 + kFaces + i; }

std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

std::string key(int op, int row, int s1, int s2) {
  char b[32];
  std::snprintf(b, sizeof b, "%05d%04d%04d%04d", op, row, s1, s2);
  return b;
}

// A technology line: operation, sub-number, base, start, end, nominal,
// deviations, grade, minimal allowance.
std::string techLine(int op, int sub, int row, int from, int to, const char* nominal, float up, float low, int grade,
                     const char* zmin) {
  char opText[8];
  std::snprintf(opText, sizeof opText, op ? "%03d" : "%d", op);
  const std::string subText = sub ? std::to_string(sub) : " ", baseText = op ? std::to_string(from) : " ";
  char b[256];
  std::snprintf(b, sizeof b, "%s=%s, %s, %s , , %d , %d , %s , %s , %s , %d , %s , , , , , , , , \n",
                key(op, row, from, to).c_str(), opText, subText.c_str(), baseText.c_str(), from, to, nominal,
                num(up).c_str(), num(low).c_str(), grade, zmin);
  return b;
}

// The example project with its part, drawing and technology replaced.
std::string syntheticProject(const std::string& example) {
  std::ostringstream surfs, dims, tech;
  surfs << "[surfsPARAM]\n";
  surfs << "1=4 , 1 , 0 , , 0 , 0 , " << num(faceX(kFaces - 1)) << " , 0 , , , , , \n";
  std::string seq = "-1";
  for (int i = 0; i < kFaces; ++i) {
    if (i > 0) {
      surfs << shaftId(i) << "=7 , 1 , 0 , Ra3.2, " << num(faceX(i - 1)) << " , " << num(shaftY(i)) << " , "
            << num(faceX(i)) << " , " << num(shaftY(i)) << " , , , , , \n";
      seq += "," + std::to_string(shaftId(i));
    }
    const float top = i == 0 ? shaftY(1) : shaftY(i);
    const float bottom = i == 0 ? 0.0f : (i < kShafts ? shaftY(i + 1) : 0.0f);
    surfs << faceId(i) << "=" << (i == 0 ? 1 : 6) << " , 0 , 0 , Ra6.3, " << num(faceX(i)) << " , " << num(bottom)
          << " , " << num(faceX(i)) << " , " << num(top) << " , , , , , \n";
    seq += "," + std::to_string(faceId(i));
  }
  dims << "[dimsPARAM]\n";
  int row = 0;
  for (int k = 1; k < kFaces; ++k)
    dims << key(0, ++row, faceId(0), faceId(k)) << "= " << faceId(0) << " , " << faceId(k) << " , " << num(faceX(k))
         << " , 0 , -0.2 , , , , , , \n";
  for (int i = 1; i <= kShafts; ++i)
    dims << key(0, ++row, 1, shaftId(i)) << "= 1 , " << shaftId(i) << " , D" << num(2.0f * shaftY(i))
         << " , 0 , -0.1 , , , , , , \n";
  tech << "[dimsPARAM.T]\n";
  row = 0;
  const int left = faceId(0), right = faceId(kFaces - 1);
  for (int k = 1; k < kFaces; ++k) tech << techLine(0, 0, ++row, left, faceId(k), "0", 0.5f, -0.5f, 14, "");
  for (int i = 1; i <= kShafts; ++i) tech << techLine(0, 0, ++row, 1, shaftId(i), "D0", 0.4f, -0.7f, 15, "");
  int sub = 0;
  tech << techLine(10, ++sub, ++row, right, left, "0", 0.0f, -0.4f, 12, "0.5");
  for (int k = 1; k < kFaces; ++k) tech << techLine(10, ++sub, ++row, left, faceId(k), "0", 0.0f, -0.25f, 12, "0.5");
  // Sub-numbers stop at 99: the faces and the diameters of a stage are
  // operations of their own.
  sub = 0;
  for (int i = 1; i <= kShafts; ++i) tech << techLine(15, ++sub, ++row, 1, shaftId(i), "D0", 0.0f, -0.25f, 12, "1.0");
  sub = 0;
  for (int k = 1; k < kFaces; ++k) tech << techLine(20, ++sub, ++row, left, faceId(k), "0", 0.0f, -0.1f, 11, "0.2");
  sub = 0;
  for (int i = 1; i <= kShafts; ++i) tech << techLine(25, ++sub, ++row, 1, shaftId(i), "D0", 0.0f, -0.05f, 9, "0.3");

  // Keep the example's sections and options, the contour sequence aside.
  std::istringstream in(example);
  std::ostringstream out;
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      section = line;
      if (section == "[surfsPARAM]") out << surfs.str();
      else if (section == "[dimsPARAM]") out << dims.str();
      else if (section == "[dimsPARAM.T]") out << tech.str();
      else if (section == "[TABLPLN]") out << "[TABLPLN]\n";
      if (section == "[surfsPARAM]" || section == "[dimsPARAM]" || section == "[dimsPARAM.T]" || section == "[TABLPLN]")
        continue;
    } else if (section == "[surfsPARAM]" || section == "[dimsPARAM]" || section == "[dimsPARAM.T]" ||
               section == "[TABLPLN]") {
      if (line.empty()) out << "\n";
      continue;
    }
    if (line.rfind("CONTOUR_SEQ0=", 0) == 0) line = "CONTOUR_SEQ0=" + seq;
    out << line << "\n";
  }
  return out.str();
}

struct Run {
  int status = -1;
  double ms = 0.0;
  long maxRssKb = 0;
};

Run runProgram(const std::vector<std::string>& args, const fs::path& cwd) {
  std::fflush(stdout);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "r", stdin);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  Run r;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.maxRssKb = ru.ru_maxrss;
  return r;
}

bool measure(const char* name, const std::string& project, const fs::path& root, int runs, double targetMs,
             double targetMb) {
  const fs::path dir = root / name;
  fs::create_directories(dir);
  { std::ofstream(dir / "P.VORz") << project; }
  const std::string bin = VZ_BIN_DIR;
  const Run prep = runProgram(
      {bin + "/vortena-z", "--load-prepare-tkr-ttr=" + (dir / "P.VORz").string(), "--exec-kernod-silence=1"}, dir);
  if (prep.status != 0) {
    std::printf("%-10s the batch calculation ended with status %d (see %s)\n", name, prep.status, dir.c_str());
    return false;
  }
  std::vector<double> ms;
  long rss = 0;
  int status = 0;
  for (int k = 0; k < runs; ++k) {
    const fs::path work = dir / "run";
    fs::remove_all(work);
    fs::copy(dir / "VORz.tmp", work);
    const Run r = runProgram({bin + "/kernodLIN.exe", work.string(), "REZ.TXT"}, dir);
    status = std::max(status, r.status);
    ms.push_back(r.ms);
    rss = std::max(rss, r.maxRssKb);
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], mb = static_cast<double>(rss) / 1024.0;
  std::printf("%-10s kernel status %d, median %.1f ms (target %.0f ms, ratio %.2f), peak %.1f MB", name, status, median,
              targetMs, median / targetMs, mb);
  if (targetMb > 0) std::printf(" (target %.0f MB, ratio %.2f)", targetMb, mb / targetMb);
  std::printf("\n");
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::ifstream in(std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA.ETA");
  const std::string example((std::istreambuf_iterator<char>(in)), {});
  char pattern[] = "/tmp/vz_full_calc_bench.XXXXXX";
  const char* tmp = mkdtemp(pattern);
  if (!tmp) return 2;
  const fs::path root = tmp;
  setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  std::printf("full calculation, %d kernel runs each:\n", runs);
  // What starting any process costs here, for scale.
  std::vector<double> base;
  for (int k = 0; k < runs; ++k) base.push_back(runProgram({"/bin/true"}, root).ms);
  std::sort(base.begin(), base.end());
  std::printf("%-10s median %.1f ms\n", "/bin/true", base[base.size() / 2]);
  bool ok = measure("example", example, root, runs, kExampleTargetMs, kExampleTargetMb);
  ok = measure("synthetic", syntheticProject(example), root, runs, kSyntheticTargetMs, 0.0) && ok;
  if (ok && !std::getenv("VZ_BENCH_KEEP")) fs::remove_all(root);
  else std::printf("work folders kept in %s\n", root.c_str());
  return ok ? 0 : 1;
}
