/*
 * Drives an action sheet that slides up from the bottom of the window, from setting its entries
 * through to the tap that takes it away. The `Sheet` helper builds it below the window's edge,
 * gives it titles and image names, shows it and runs the slide to its end. The table adds a spacer
 * and a cancel row after the entries, and its height follows from those rows. Choices come back
 * through a block as title and row, while the sheet and its dimmed background enter and leave the
 * window together.
 */
#include "Community/Feeds/TaviActionStyleTableView.h"

#include "ScreenDriver.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The spacer's colour when there is a single entry; with three entries it is clear.
const QColor kLineGrey = QColor::fromRgbF(0.78, 0.78, 0.80, 1);

// One sheet in its own window. The selection block captures `this`, so a `Sheet` has to stay where
// it was built for as long as it can be tapped.
struct Sheet {
  ScreenDriver screen;
  std::shared_ptr<TaviActionStyleTableView> sheet;
  QStringList chosen;

  explicit Sheet(const QStringList& titles, const QStringList& imageNames) {
    const CGRect window = screen.window()->bounds();
    // Starts just below the window's visible area. The height of 134 does not last: showing sizes
    // the sheet to its rows.
    sheet = TaviActionStyleTableView::make(CGRect(15, window.height(), window.width() - 30, 134));
    sheet->setDidSelectedAtIndexPath([this](const QString& title, const NSIndexPath& indexPath) {
      chosen << QStringLiteral("%1@%2").arg(title).arg(indexPath.row());
    });
    // The entries go in before the sheet is shown, because the height it slides to depends on
    // them.
    sheet->setImageNameList(imageNames, titles);
    show();
  }
  void show() {
    sheet->showActionSheet();
    // Long enough for the slide to finish; frames read earlier would be in motion.
    screen.runFor(0.3);
  }
  UITableViewCell* row(qint64 index) const {
    return sheet->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)).get();
  }
  // Both views have to be in place, so a sheet left without its background, or the reverse, does
  // not count as shown.
  bool isShown() const { return sheet->superview() != nullptr && sheet->bgView()->superview() != nullptr; }
};

TEST(TaviActionStyleTableView, ThreeEntriesEndFlushWithTheWindowBottomAboveTheDimmedBackground) {
  Sheet menu({QStringLiteral("举报"), QStringLiteral("删除"), QStringLiteral("复制")},
             {QStringLiteral("tv_spam"), QStringLiteral("tv_delete"), QStringLiteral("tv_copy")});
  const CGRect window = menu.screen.window()->bounds();
  // Three entries of 40, a spacer of 10 and a cancel row of 40 make 170, and the top lies that far
  // above the window's bottom.
  EXPECT_EQ(menu.sheet->frame(), CGRect(15, window.height() - 170, window.width() - 30, 170));
  const QList<double> heights{40, 40, 40, 10, 40};
  for (qint64 row = 0; row < heights.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(menu.sheet->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)).height(), heights[row]);
  }
  EXPECT_EQ(menu.sheet->bgView()->frame(), window);
  EXPECT_DOUBLE_EQ(menu.sheet->bgView()->alpha(), 0.2);
  EXPECT_FALSE(menu.sheet->bgView()->isHidden());
  const auto& windowViews = menu.screen.window()->subviews();
  // Guards the access to the last two views below.
  ASSERT_GE(windowViews.size(), 2u);
  EXPECT_EQ(windowViews.back().get(), menu.sheet.get()) << "the sheet lies above its background";
  EXPECT_EQ(windowViews[windowViews.size() - 2].get(), menu.sheet->bgView().get());
  EXPECT_NE(menu.screen.findByText(QStringLiteral("删除")), nullptr);
  // The spacer follows the last entry and cancel follows the spacer, so with three entries cancel
  // is row 4.
  EXPECT_EQ(menu.row(4)->textLabel()->text(), QStringLiteral("取消"));
  EXPECT_EQ(menu.row(3)->contentView()->backgroundColor(), UIColor::clearColor()) << "spacer between entries";
  auto icons = menu.screen.findAll<UIImageView>([](const UIImageView& icon) { return icon.image() != nullptr; });
  EXPECT_EQ(icons.size(), 3u) << "each entry shows its icon";
  menu.screen.saveScreenshot(QStringLiteral("TaviActionStyleTableView-three.png"));
}

TEST(TaviActionStyleTableView, OneEntryShowsAGreySpacerAndMissingImageNamesShowNoIcon) {
  Sheet lone({QStringLiteral("举报")}, {});
  const CGRect window = lone.screen.window()->bounds();
  // One entry, the spacer and cancel: 40 + 10 + 40.
  EXPECT_EQ(lone.sheet->frame().height(), 90);
  EXPECT_EQ(lone.sheet->frame().y(), window.height() - 90);
  EXPECT_EQ(lone.row(1)->contentView()->backgroundColor(), kLineGrey);
  EXPECT_NE(lone.screen.findByText(QStringLiteral("举报")), nullptr);
  // An image list shorter than the titles is accepted, and the row then has no icon.
  EXPECT_EQ(lone.screen.find<UIImageView>([](const UIImageView& icon) { return icon.image() != nullptr; }), nullptr);
}

// With two entries the rows are 0 and 1 for the entries, 2 for the spacer and 3 for cancel. Each
// case gets a fresh sheet, so a choice cannot leak into the next.
TEST(TaviActionStyleTableView, EveryTapSlidesTheSheetAwayAndOnlyEntriesCallTheBlock) {
  struct Case {
    const char* name;
    qint64 row;  // -1: the dimmed background
    QStringList chosen;
    QString selectedTitle;
  };
  const QList<Case> cases{
      {"entry", 1, {QStringLiteral("复制@1")}, QStringLiteral("复制")},
      {"spacer", 2, {}, QString()},
      {"cancel", 3, {}, QString()},
      {"background", -1, {}, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet menu({QStringLiteral("删除"), QStringLiteral("复制")}, {QStringLiteral("tv_delete"), QStringLiteral("tv_copy")});
    if (c.row < 0) {
      // The sheet begins at x 15 and lies at the bottom, so this corner belongs to the background.
      menu.screen.tap(CGPoint(10, 10));
    } else {
      menu.screen.tap(menu.row(c.row));
    }
    // A tenth of a second falls inside the slide and a further 0.2 s passes its end, which
    // separates removal at the end from removal at the tap.
    menu.screen.runFor(0.1);
    EXPECT_TRUE(menu.isShown()) << "taken out only when the slide ends";
    menu.screen.runFor(0.2);
    EXPECT_FALSE(menu.isShown());
    EXPECT_EQ(menu.sheet->frame().y(), menu.screen.window()->bounds().height());
    EXPECT_EQ(menu.chosen, c.chosen);
    EXPECT_EQ(menu.sheet->selectedTitle(), c.selectedTitle);
    // The index is recorded for the spacer and cancel rows too, although they leave the title
    // empty and do not call the block.
    if (c.row >= 0) { EXPECT_EQ(menu.sheet->selectedIndex(), c.row); }
  }
}

TEST(TaviActionStyleTableView, ShowingTwiceAddsItOnceAndNewEntriesReplaceTheRows) {
  Sheet menu({QStringLiteral("删除")}, {QStringLiteral("tv_delete")});
  menu.show();
  const auto& views = menu.screen.window()->subviews();
  // A second show of a sheet that is already up must not insert it or its background again.
  EXPECT_EQ(std::count_if(views.begin(), views.end(), [&](const auto& view) { return view == menu.sheet; }), 1);
  EXPECT_EQ(std::count_if(views.begin(), views.end(), [&](const auto& view) { return view == menu.sheet->bgView(); }),
            1);

  menu.screen.tap(menu.row(0));
  menu.screen.runFor(0.3);
  menu.sheet->setImageNameList({QStringLiteral("tv_spam"), QStringLiteral("tv_copy")},
                               {QStringLiteral("举报"), QStringLiteral("复制")});
  menu.show();
  EXPECT_TRUE(menu.isShown());
  // Two entries now: 2 × 40 + 10 + 40.
  EXPECT_EQ(menu.sheet->frame().height(), 130);
  EXPECT_EQ(menu.sheet->selectedTitle(), QStringLiteral("删除")) << "kept until the next choice";
  menu.screen.tap(menu.row(0));
  menu.screen.runFor(0.3);
  // Row 0 reports the new title the second time, so the replaced entries are used for the choice
  // as well as for drawing.
  EXPECT_EQ(menu.chosen, (QStringList{QStringLiteral("删除@0"), QStringLiteral("举报@0")}));
}

}  // namespace
