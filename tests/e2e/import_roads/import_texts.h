#pragma once
// What the import road tests read back: the files' bytes, their lines and
// fields, and the boxes the main window showed on the way.

#include "workbench/os/dialog_service.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vz::import_roads_e2e {

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

inline std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

/// Keeps the text of every box and question, and answers each «Да».
struct YesToAll : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    texts.emplace_back(text);
    return vz::os::mrYes;
  }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    return vz::os::mrYes;
  }
};

}  // namespace vz::import_roads_e2e
