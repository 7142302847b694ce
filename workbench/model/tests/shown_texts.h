#pragma once
// A dialog presenter for the model's tests that keeps every text shown and
// answers as a user who agrees would.

#include "workbench/os/dialog_service.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz::model::testing {

class Shown : public os::DialogPresenter {
 public:
  int showDialog(std::string_view, std::string_view text, os::TMsgDlgType, os::TMsgDlgButtons, int) override {
    texts.emplace_back(text);
    return os::mrOK;
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    return os::mrYes;
  }
  int messageBox(std::string_view, std::string_view text, int) override {
    texts.emplace_back(text);
    return os::mrOK;
  }
  std::string all() const {
    std::string r;
    for (const auto& t : texts) r += t + "\n";
    return r;
  }
  std::vector<std::string> texts;
};

}  // namespace vz::model::testing
