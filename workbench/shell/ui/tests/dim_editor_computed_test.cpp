// The dimension editor says which of the values it shows are the
// calculation's: the grade and the minimal allowance the table leaves empty
// are shown as the kernel took them, with their captions marked.

#include "workbench/shell/ui/record_editor_windows.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::shell::ui {
namespace {

QString captionOf(const Tfrm_DimEdit& w, QLineEdit* e) {
  auto* label = qobject_cast<QLabel*>(w.fields->labelForField(e));
  return label ? label->text() : QString();
}

#pragma GCC diagnostic push
// GCC 12 takes the short-string buffer of a fresh std::string for uninitialised once the assignment is inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(DimEditorCaptions, ComputedValuesAreMarkedAndGivenOnesAreNot) {
  vz::dialogs::testing::testApp();
  struct Case {
    bool it, zmin;
    const char *itCaption, *zminCaption;
  };
  const Case cases[] = {
      {false, false, "Экономический квалитет IT", "Минимальный припуск Zmin"},
      {true, false, "Экономический квалитет IT (расчетное значение)", "Минимальный припуск Zmin"},
      {false, true, "Экономический квалитет IT", "Минимальный припуск Zmin (расчетное значение)"},
      {true, true, "Экономический квалитет IT (расчетное значение)", "Минимальный припуск Zmin (расчетное значение)"},
  };
  Tfrm_DimEdit w;  // one window shown again and again: a mark does not stay
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.it) + std::to_string(c.zmin));
    tables::TDimEditState st;
    st.edIT = c.it ? "js" : "12";
    st.edZmin = c.zmin ? "0.60" : "0.5";
    st.computedIT = c.it;
    st.computedZmin = c.zmin;
    w.showState(st);
    EXPECT_EQ(captionOf(w, w.edIT), QString(c.itCaption));
    EXPECT_EQ(captionOf(w, w.edZmin), QString(c.zminCaption));
    EXPECT_EQ(w.edIT->text(), QString::fromStdString(st.edIT));
    if (c.it && !c.zmin) {
      const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
      std::filesystem::create_directories(dir);
      w.adjustSize();
      EXPECT_TRUE(w.grab().save(QString::fromStdString((dir / "dim_editor_computed.png").string())));
    }
  }
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::shell::ui
