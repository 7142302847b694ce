// Registers the application object of the window tests.
#include "workbench/dimchain/ui/tests/ui_test_app.h"

namespace {
[[maybe_unused]] const auto* const kApp = ::testing::AddGlobalTestEnvironment(new vz::dimchain::ui::testing::UiTestApp);
}
