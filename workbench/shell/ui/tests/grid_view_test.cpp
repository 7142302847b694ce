// The grid views do each piece of work once: the repaints a grid asks for in
// one turn of the event loop share one refresh, a fixed column is widened
// for its texts as they change, a header is measured again only when its
// text has changed, and the style's standard icons are looked up once per
// style.

#include "workbench/shell/ui/grid_view.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/ui/standard_icons.h"

#include <QApplication>
#include <QCommonStyle>
#include <QSignalSpy>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

namespace vz::shell::ui {
namespace {

class GridViewWork : public ::testing::Test {
 protected:
  void SetUp() override { vz::dialogs::testing::testApp(); }
};

TEST_F(GridViewWork, RepaintsOfOneTurnShareOneRefresh) {
  vz::model::GridModel grid("Grid", 4, 6);
  GridView view(grid);
  QSignalSpy refreshed(view.gridModel(), &QAbstractItemModel::dataChanged);
  // A table filled row by row asks for a repaint after every row.
  for (int i = 0; i < 50; ++i) grid.OnRepaint(grid);
  QCoreApplication::processEvents();
  EXPECT_EQ(refreshed.count(), 1);
  // A request of a later turn gets a refresh of its own.
  grid.OnRepaint(grid);
  QCoreApplication::processEvents();
  EXPECT_EQ(refreshed.count(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(refreshed.count(), 2);
}

TEST_F(GridViewWork, FixedColumnFollowsItsTextsAfterEachChange) {
  vz::model::GridModel grid("Grid", 3, 4);
  grid.setColWidth(0, 10);
  GridView view(grid);
  const int empty = view.columnWidth(0);
  // A longer name in the fixed column widens it on the next refresh; asked
  // again with nothing changed, the width stays.
  grid.setCell(0, 2, "D5 10 и еще длинное имя размера");
  grid.OnRepaint(grid);
  QCoreApplication::processEvents();
  const int wide = view.columnWidth(0);
  EXPECT_GT(wide, empty);
  EXPECT_EQ(view.fixedColumnTextWidth(0), wide);
  grid.OnRepaint(grid);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.columnWidth(0), wide);
  // A still longer one widens it again: what was measured before is not kept
  // for texts that changed.
  grid.setCell(0, 3, "D5 10 и еще более длинное имя размера, чем прежнее");
  grid.OnRepaint(grid);
  QCoreApplication::processEvents();
  EXPECT_GT(view.columnWidth(0), wide);
}

TEST_F(GridViewWork, HeaderWidthFollowsItsTextAfterEachChange) {
  vz::model::GridModel grid("Grid", 3, 4);
  grid.setColWidth(1, 10);
  grid.setCell(1, 0, "Верх. откл.");
  GridView view(grid);
  const QFont headFont = view.gridModel()->index(0, 1).data(Qt::FontRole).value<QFont>();
  const QFontMetrics fm(headFont);
  // Each header word must fit whole: the column is at least its longest word.
  const int first = view.headerWordsWidth(1);
  EXPECT_GE(first, fm.horizontalAdvance(QStringLiteral("откл.")));
  EXPECT_EQ(view.headerWordsWidth(1), first) << "asked again with nothing changed";
  grid.setCell(1, 0, "Верх. отклонение");
  const int longer = view.headerWordsWidth(1);
  EXPECT_GE(longer, fm.horizontalAdvance(QStringLiteral("отклонение")));
  EXPECT_GT(longer, first) << "a changed header is measured again";
  grid.setCell(1, 0, "Верх. откл.");
  EXPECT_EQ(view.headerWordsWidth(1), first);
  // The widths applied after a load or reset take the header's new text.
  grid.setCell(1, 0, "Верх. отклонение");
  view.applyColumnWidths();
  EXPECT_EQ(view.columnWidth(1), longer);
}

TEST_F(GridViewWork, StandardIconsAreLookedUpOncePerStyle) {
  const QStyle* style = QApplication::style();
  const QIcon open = vz::model::ui::standardIcon(style, QStyle::SP_DialogOpenButton);
  const QIcon save = vz::model::ui::standardIcon(style, QStyle::SP_DialogSaveButton);
  // The style's own look-up makes a new icon every time: the same icon
  // again is the one kept.
  EXPECT_NE(style->standardIcon(QStyle::SP_DialogOpenButton).cacheKey(), open.cacheKey());
  EXPECT_EQ(vz::model::ui::standardIcon(style, QStyle::SP_DialogOpenButton).cacheKey(), open.cacheKey());
  EXPECT_EQ(vz::model::ui::standardIcon(style, QStyle::SP_DialogSaveButton).cacheKey(), save.cacheKey());
  EXPECT_NE(open.cacheKey(), save.cacheKey());
  // Another style keeps icons of its own.
  auto other = std::make_unique<QCommonStyle>();
  const QIcon otherOpen = vz::model::ui::standardIcon(other.get(), QStyle::SP_DialogOpenButton);
  EXPECT_NE(otherOpen.cacheKey(), open.cacheKey());
  EXPECT_EQ(vz::model::ui::standardIcon(other.get(), QStyle::SP_DialogOpenButton).cacheKey(), otherOpen.cacheKey());
}

}  // namespace
}  // namespace vz::shell::ui
