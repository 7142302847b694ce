#include "workbench/app/windows_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string_view>

namespace vz::app {

namespace {

/// The options of the batch steps that draw nothing.
constexpr std::array<std::string_view, 3> kGuiFreeOptions = {"load-prepare-tkr-ttr", "exec-kernod-silence",
                                                             "covert-vork"};

bool isGuiFreeOption(std::string_view name) {
  for (std::string_view o : kGuiFreeOptions)
    if (name == o) return true;
  return false;
}

}  // namespace

bool needsWindows(const std::vector<std::string>& params) {
  if (params.empty()) return true;
  // A value after a blank belongs to the "-name" before it; anything else
  // that is no option (a project to open, a stray word) goes to the
  // workbench that has its windows, which opens or refuses it as it always did.
  bool valueMayFollow = false;
  for (const std::string& p : params) {
    if (p.size() < 2 || p[0] != '-') {
      if (!valueMayFollow || p.empty()) return true;
      valueMayFollow = false;
      continue;
    }
    const bool longForm = p[1] == '-';
    std::string_view name = std::string_view(p).substr(longForm ? 2 : 1);
    const size_t eq = name.find('=');
    const bool hasValue = eq != std::string_view::npos;
    if (hasValue) name = name.substr(0, eq);
    if (!isGuiFreeOption(name)) return true;
    valueMayFollow = !longForm && !hasValue;
  }
  return false;
}

std::string windowsModulePath() {
  std::array<char, PATH_MAX> buf{};
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/EXT/" + VZ_WINDOWS_MODULE;
}

WindowsMain loadWindowsModule(std::string& why) {
  const std::string path = windowsModulePath();
  if (path.empty()) {
    why = "оконная часть программы не найдена: не удалось узнать папку программы (/proc/self/exe)";
    return nullptr;
  }
  // Never unloaded: its windows and its state live to the end of the process.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = ::dlerror();
    why = "оконная часть программы не загружена: " + (e ? std::string(e) : path);
    return nullptr;
  }
  void* entry = ::dlsym(module, WINDOWS_MAIN_SYMBOL);
  if (!entry) {
    why = "в оконной части программы нет точки входа " + std::string(WINDOWS_MAIN_SYMBOL) + ": " + path;
    return nullptr;
  }
  return reinterpret_cast<WindowsMain>(entry);
}

}  // namespace vz::app
