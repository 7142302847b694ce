#include "workbench/dimchain/ui/calc_mode_dialog.h"

#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/dimchain_state.h"

#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace vz::dimchain;
using namespace vz::dimchain::ui;

namespace {

// Closes the next modal dialog, with Esc or with its OK button.
void closeSoon(Tfrm_dimschain_askuser_calcmodeselect& form, bool escape) {
  QTimer::singleShot(0, &form, [&form, escape] {
    if (escape) QTest::keyClick(&form, Qt::Key_Escape);
    else form.BitBtn1->click();
  });
}

}  // namespace

TEST(CalcModeDialog, ProbabilisticDeviationMethodStoresRiskAndLaw) {
  resetDimchainState();
  auto& form = frm_dimschain_askuser_calcmodeselect();
  EXPECT_EQ(form.windowTitle(), "Выбор режима расчета");
  EXPECT_EQ(form.rgCalcMode->itemIndex(), 0);
  EXPECT_EQ(form.rgLaplasRisk->itemIndex(), 8);
  EXPECT_TRUE(form.cbGAUSS->isEnabled());  // design state until the first click

  form.rgCalcMode->item(2)->click();
  form.cbGAUSS->click();
  EXPECT_TRUE(form.rgLaplasRisk->isEnabled());
  form.rgLaplasRisk->item(5)->click();
  form.rgLambdaType->item(2)->click();
  installDimChainAskDialog();
  closeSoon(form, false);
  EXPECT_EQ(dimchainState().DimsChain_Ask_CalcKind(), 3);
  EXPECT_EQ(DimChain_LaplasRisk(), 5);
  EXPECT_EQ(DimChain_LambdaType(), 2);

  form.show();
  const QString png = QString::fromStdString(
      (std::filesystem::temp_directory_path() / ("dimchain_calc_mode_" + std::to_string(::getpid()) + ".png"))
          .string());
  EXPECT_TRUE(form.grab().save(png));
  std::filesystem::remove(png.toStdString());
  form.hide();

  // Without the box the deviation method is the worst-case one; Esc still runs the selection.
  form.cbGAUSS->click();
  EXPECT_FALSE(form.rgLaplasRisk->isEnabled());
  closeSoon(form, true);
  EXPECT_EQ(Ask_DimChainCalcKind(), 2);
  // The box counts only for the deviation method.
  form.cbGAUSS->setChecked(true);
  const std::int32_t kinds[] = {0, 1, 3, 4, 5};
  const int items[] = {0, 1, 2, 3, 4};
  for (int i : items) {
    form.rgCalcMode->item(i)->click();
    if (i == 2) continue;
    closeSoon(form, false);
    EXPECT_EQ(Ask_DimChainCalcKind(), kinds[i]) << i;
  }
  EXPECT_FALSE(form.cbGAUSS->isEnabled());
}
