/*
 * Opens the assembly preprocessor window on a description written to a temporary folder, then
 * checks its caption and labels, the list its button produces and that it can be drawn to a
 * picture.
 */
#include "workbench/dimchain/ui/assembly_window.h"

#include "workbench/dimchain/assembly_preproc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vz::dimchain::ui;

TEST(AssemblyWindow, ButtonListsTheFilesOfTheDescription) {
  // The process id keeps runs that go on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vz_asm_window_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string desc = (dir / "unit.ini").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the form is given its path.
  std::ofstream(desc) << "[ALIASES]\n1=missing\n[MASTER_LINKS]\n1.1-1.2\n";

  Tfrm_DimsChain_preproc form({desc, "/RECALC_ALIASIDBASESURF"});
  EXPECT_EQ(form.windowTitle().toStdString(), "Макет препроцессора сборки: " + desc);
  EXPECT_EQ(form.Label1->text().toStdString(), "С пересчетом номеров поверхностей");
  EXPECT_EQ(form.mFiles->toPlainText().toStdString(), "Список IN/OUT файлов");
  form.btRecalcNumbers->click();
  // The part's files are missing: the description's line and the merged files are listed.
  const std::string listed = form.mFiles->toPlainText().toStdString();
  EXPECT_NE(listed.find("1=missing"), std::string::npos);
  EXPECT_NE(listed.find(vz::dimchain::Assembly_Out_Stem(desc) + ".CTR"), std::string::npos);
  form.show();
  EXPECT_TRUE(form.grab().save(QString::fromStdString((dir / "dimchain_assembly.png").string())));
  std::filesystem::remove_all(dir);
}
