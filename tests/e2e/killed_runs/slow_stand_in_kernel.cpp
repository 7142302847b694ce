// A stand-in for the kernel that takes its time, for the runs whose workbench
// is killed meanwhile. Started as the kernel is (the work folder, the report),
// it tells the test that it runs by writing its process id into the named
// pipe VZ_STAND_IN_PIPE, when that is set; sleeps VZ_STAND_IN_MS milliseconds;
// and then writes its report and a work file, both naming VZ_STAND_IN_TAG.
// With VZ_STAND_IN_STAYS=1 it first gives up being ended with its workbench,
// as a kernel would go on where the system has no such request.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string tag = env("VZ_STAND_IN_TAG");
  if (env("VZ_STAND_IN_STAYS") == "1") ::prctl(PR_SET_PDEATHSIG, 0);
  if (const std::string pipe = env("VZ_STAND_IN_PIPE"); !pipe.empty()) {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd < 0) return 3;
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::write(fd, id.data(), id.size()) != static_cast<ssize_t>(id.size())) return 3;
    ::close(fd);
  }
  const std::string ms = env("VZ_STAND_IN_MS");
  if (!ms.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms.c_str())));
  std::ofstream(std::string(argv[2]), std::ios::binary) << " VORTENA: stand-in kernel " << tag << "\n~\n";
  std::ofstream(std::string(argv[1]) + "/STAND_IN.TXT", std::ios::binary) << tag << "\n";
  return 0;
}
