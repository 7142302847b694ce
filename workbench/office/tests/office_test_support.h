#pragma once
// What the office-document tests share: a scratch folder of their own per
// test, and Debian's python readers of workbooks and documents.

#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::office::testing {

/// A scratch folder made for one test and removed after it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vz_office_XXXXXX").string();
    if (::mkdtemp(tmpl.data())) m_dir = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path(const std::string& name) const { return m_dir + "/" + name; }
  const std::string& dir() const { return m_dir; }

 private:
  std::string m_dir;
};

/// Records every message and answers every question with a set result.
struct RecordingPresenter : vz::os::DialogPresenter {
  std::vector<std::string> texts;
  int answer = vz::os::mrYes;
  int showDialog(std::string_view, std::string_view t, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    texts.emplace_back(t);
    return answer;
  }
  void showNotice(std::string_view, std::string_view t) override { texts.emplace_back(t); }
  int askQuestion(std::string_view, std::string_view t, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(t);
    return answer;
  }
  int messageBox(std::string_view, std::string_view t, int) override {
    texts.emplace_back(t);
    return answer;
  }
};

/// Runs a python program with Debian's interpreter (the one with python3-xlrd
/// and python3-docx); its standard output without the last line break.
inline std::string runPython(const ScratchDir& dir, const std::string& program) {
  const std::string file = dir.path("check.py");
  std::ofstream(file) << program;
  std::string out;
  if (FILE* p = ::popen(("/usr/bin/python3 '" + file + "' 2>&1").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace vz::office::testing
