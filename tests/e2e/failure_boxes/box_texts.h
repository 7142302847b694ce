#pragma once
// The boxes a window run would show, kept as texts and answered as the batch
// answers them, for the tests that count and read them.

#include "workbench/os/dialog_service.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz::testing {

/// Keeps the text of every box and answers each as the batch does.
struct Boxes : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    texts.emplace_back(text);
    return BatchDialogPresenter::showDialog(c, text, k, b, s);
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int askQuestion(std::string_view c, std::string_view text, vz::os::TMsgDlgButtons b) override {
    texts.emplace_back(text);
    return BatchDialogPresenter::askQuestion(c, text, b);
  }
};

/// The same, the plain message boxes kept as well, and all the texts in one.
struct EveryBox : Boxes {
  int messageBox(std::string_view c, std::string_view text, int flags) override {
    texts.emplace_back(text);
    return BatchDialogPresenter::messageBox(c, text, flags);
  }
  std::string all() const {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : "\n---\n") + t;
    return out;
  }
};

}  // namespace vz::testing
