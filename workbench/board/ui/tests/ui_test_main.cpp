// One application object for the board's window tests, made before the
// first test and torn down after the last.

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UiTestApp : public ::testing::Environment {
 public:
  void SetUp() override {
    // The window tests never need a display, whatever the runner's environment says.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vz_board_ui_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] const auto* const kApp = ::testing::AddGlobalTestEnvironment(new UiTestApp);

}  // namespace
