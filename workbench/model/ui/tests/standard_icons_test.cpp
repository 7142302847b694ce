// The application's style keeps its standard icons: a question asked again
// gets the icon kept from the first time, and every kept icon paints what
// the wrapped style itself paints, for each direction of text.

#include "workbench/model/ui/standard_icons.h"

#include "workbench/model/ui/tests/qt_test_app.h"

#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace vz::model::ui {
namespace {

QImage picture(const QIcon& icon, int size) { return icon.pixmap(size).toImage(); }

TEST(StandardIconStyle, KeepsEachIconAndPaintsItAsTheWrappedStyle) {
  testing::app();
  StandardIconStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
  struct Case {
    QStyle::StandardPixmap icon;
    bool withOption;
    Qt::LayoutDirection direction;
  };
  const Case cases[] = {
      {QStyle::SP_DialogOpenButton, false, Qt::LeftToRight},
      {QStyle::SP_DialogSaveButton, false, Qt::LeftToRight},
      {QStyle::SP_FileDialogDetailedView, false, Qt::LeftToRight},
      // A tool bar's extension button asks with its own option.
      {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::LeftToRight},
      {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::RightToLeft},
      {QStyle::SP_ToolBarVerticalExtensionButton, true, Qt::LeftToRight},
      {QStyle::SP_ArrowBack, true, Qt::LeftToRight},
      {QStyle::SP_ArrowBack, true, Qt::RightToLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "icon " << c.icon << ", direction " << c.direction);
    QStyleOption option;
    option.direction = c.direction;
    const QStyleOption* asked = c.withOption ? &option : nullptr;
    const QIcon first = kept.standardIcon(c.icon, asked);
    EXPECT_EQ(kept.standardIcon(c.icon, asked).cacheKey(), first.cacheKey()) << "asked again: the kept icon";
    const QIcon own = plain->standardIcon(c.icon, asked);
    ASSERT_FALSE(own.isNull());
    for (int size : {16, 20, 24, 32}) EXPECT_EQ(picture(first, size), picture(own, size)) << size << " px";
  }
  // The two directions are kept apart: the extension button of a tool bar
  // in a right-to-left window points the other way.
  QStyleOption ltr, rtl;
  ltr.direction = Qt::LeftToRight;
  rtl.direction = Qt::RightToLeft;
  EXPECT_NE(picture(kept.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &ltr), 16),
            picture(kept.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl), 16));
  EXPECT_NE(picture(kept.standardIcon(QStyle::SP_ArrowBack, &ltr), 16),
            picture(kept.standardIcon(QStyle::SP_ArrowBack, &rtl), 16));
}

}  // namespace
}  // namespace vz::model::ui
