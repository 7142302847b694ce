// The state object of the model's windows: reset, install, and the options
// window leaving the state when it goes away.

#include "workbench/model/ui/model_ui_state.h"

#include "workbench/model/model_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/model/ui/tests/qt_test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace vz::model::ui {
namespace {

using testing::app;

// Each test starts from an empty state object, with the application made first because no widget
// can be built without one.
struct ModelUiStateTest : ::testing::Test {
  void SetUp() override {
    app();
    resetModelUiState();
  }
  void TearDown() override {
    // Goes before the reset: the object a test installed may be a local that has already ended,
    // and the reset must not reach it.
    installModelUiState(nullptr);
    resetModelUiState();
    Reset_Options_State();
  }
};

TEST_F(ModelUiStateTest, ResetForgetsTheWindow) {
  auto window = std::make_unique<Tfrm_all_Options>();
  modelUiState().frm_all_Options = window.get();
  EXPECT_FALSE(modelUiState() == ModelUiState{});
  // The window is still alive here, so the cleared pointer is the work of the reset and not of the
  // window's destructor.
  resetModelUiState();
  EXPECT_TRUE(modelUiState() == ModelUiState{});
}

TEST_F(ModelUiStateTest, InstalledObjectIsReachedAndTheWindowLeavesItWhenDestroyed) {
  ModelUiState own;
  installModelUiState(&own);
  EXPECT_EQ(&modelUiState(), &own);
  auto window = std::make_unique<Tfrm_all_Options>();
  modelUiState().frm_all_Options = window.get();
  EXPECT_EQ(own.frm_all_Options, window.get());
  // Destroyed while its state object is still installed, so the destructor can find the pointer to
  // itself and clear it.
  window.reset();
  EXPECT_EQ(own.frm_all_Options, nullptr) << "the window clears the one it was set as";

  installModelUiState(nullptr);
  EXPECT_NE(&modelUiState(), &own);
  EXPECT_TRUE(modelUiState() == ModelUiState{});
}

TEST_F(ModelUiStateTest, AnotherWindowGoingAwayLeavesTheStateAlone) {
  auto window = std::make_unique<Tfrm_all_Options>();
  auto other = std::make_unique<Tfrm_all_Options>();
  modelUiState().frm_all_Options = window.get();
  // The destructor must compare the stored pointer with its own window; clearing it
  // unconditionally would lose the window that is still open.
  other.reset();
  EXPECT_EQ(modelUiState().frm_all_Options, window.get());
}

}  // namespace
}  // namespace vz::model::ui
