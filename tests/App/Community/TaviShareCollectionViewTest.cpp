// The share panel on a 320-point screen: tile size and row position, sideways scrolling, the dimmed area, and
// the platform name each tile hands to the community login handler.
#include "Community/Feeds/TaviCollectionViewCell.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviShareCollectionView.h"
#include "Other/VLPalette.h"

#include "ScreenDriver.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the community login handler and records each platform choice it is given. It
// claims the one operation it implements, DidSelectPlatform.
class SharingHandler : public TaviLoginDelegate {
public:
  bool answers(TaviLoginOperation operation) const override {
    return operation == TaviLoginOperation::DidSelectPlatform;
  }
  void didSelectPlatform(const QString& platform, const CommunityFeedRef& feed, UIViewController& screen) override {
    shared.append({platform, feed, &screen});
  }
  struct Share {
    QString platform;
    CommunityFeedRef feed;
    // Compared by address with the fixture's screen, which the fixture keeps alive for the whole
    // test, so a plain pointer is enough here.
    UIViewController* screen;
  };
  QList<Share> shared;
};

class TaviShareCollectionViewTest : public ::testing::Test {
protected:
  // The screen size is set before the driver shows anything, because the positions checked below
  // hold for 320 by 480 points.
  void SetUp() override {
    UIScreen::mainScreen().setSize(CGSize(320, 480));
    driver_ = std::make_unique<ScreenDriver>();
    driver_->show(screen_);
    feed_->feedId = QStringLiteral("f1");
  }
  // Creates the panel just below the visible screen (y 480) and lets it slide up. Feed and
  // controller are set before showing because a tapped tile must hand both to the handler. The
  // half second lets the slide end, so callers see the resting frame: 480 - 120 = 360.
  std::shared_ptr<TaviShareCollectionView> showPanel() {
    auto panel = TaviShareCollectionView::create(CGRect(0, 480, 320, TaviShareCollectionView::kPanelHeight));
    panel->setFeed(feed_);
    panel->setShareViewController(screen_);
    panel->shareViewShow();
    driver_->runFor(0.5);
    return panel;
  }
  // A closed panel is one that has left its superview, so a panel merely moved off the screen
  // would still count as shown.
  static bool isShown(const TaviShareCollectionView& panel) { return panel.superview() != nullptr; }

  std::unique_ptr<ScreenDriver> driver_;
  std::shared_ptr<UIViewController> screen_ = std::make_shared<UIViewController>();
  CommunityFeedRef feed_ = std::make_shared<CommunityFeed>();
};

}  // namespace

TEST_F(TaviShareCollectionViewTest, FiveSquareTilesScrollSidewaysUnderTheTitle) {
  auto panel = showPanel();
  EXPECT_EQ(panel->frame(), CGRect(0, 360, 320, 120)) << "slid up to the bottom edge";
  EXPECT_EQ(panel->titleLabel()->text(), "分享至");
  const CGRect row = panel->shareCollectionView()->frame();
  // Tile height and row position add up to 40.29 + 69.41 = 109.70, which keeps the row inside the
  // 120-point panel.
  EXPECT_NEAR(row.height(), 69.41, 0.01);
  EXPECT_NEAR(row.y(), 40.29, 0.01);
  EXPECT_EQ(panel->shareCollectionView()->numberOfItemsInSection(0), 5);
  EXPECT_GT(panel->shareCollectionView()->contentSize().width(), 320) << "5 x 69.4 + 8 does not fit";
  EXPECT_EQ(panel->dimmingView()->backgroundColor(), VLPalette::kDimmed);
}

// The point (160, 100) lies above the panel's top edge at 360, so the tap lands on the dimmed
// area. A handler is installed so that an empty list really shows that nothing was shared.
TEST_F(TaviShareCollectionViewTest, TheDimmedAreaClosesWithoutSharing) {
  auto handler = std::make_shared<SharingHandler>();
  TaviLoginManager::setLoginHandler(handler);
  auto panel = showPanel();
  driver_->tap(CGPoint(160, 100));
  driver_->runFor(0.5);
  EXPECT_FALSE(isShown(*panel));
  EXPECT_TRUE(handler->shared.isEmpty());
}

TEST_F(TaviShareCollectionViewTest, EachTileHandsItsPlatformThenCloses) {
  auto handler = std::make_shared<SharingHandler>();
  TaviLoginManager::setLoginHandler(handler);
  const QStringList titles{"新浪微博", "朋友圈", "微信", "Qzone", "QQ"};
  const QStringList platforms{"sina", "wxtimeline", "wxsession", "qzone", "qq"};
  // Each round opens a new panel but keeps the same handler, so the handler's list grows by one
  // per tile while the list of selected rows starts empty.
  for (qsizetype i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i].toStdString());
    auto panel = showPanel();
    QList<qint64> selected;
    panel->setDidSelectedIndex([&](const NSIndexPath& path) { selected.append(path.row()); });
    // The row scrolls sideways: the tile is brought into view first.
    panel->shareCollectionView()->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0),
                                                          UICollectionViewScrollPosition::CenteredHorizontally, false);
    // Lets the row lay itself out at the new offset before the tile is asked for; the lookup can
    // give null for a tile that is not visible.
    driver_->runFor(0.2);
    auto tile = std::dynamic_pointer_cast<TaviCollectionViewCell>(
        panel->shareCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->titleLabel()->text(), titles[i]);
    driver_->tap(tile.get());
    driver_->runFor(0.5);
    // Stops the test on a wrong count, since last() below needs a non-empty list.
    ASSERT_EQ(handler->shared.size(), i + 1);
    EXPECT_EQ(handler->shared.last().platform, platforms[i]);
    EXPECT_EQ(handler->shared.last().feed, feed_);
    EXPECT_EQ(handler->shared.last().screen, screen_.get());
    EXPECT_EQ(selected, QList<qint64>{i});
    EXPECT_FALSE(isShown(*panel));
  }
}

// Installs no handler of its own; the first tile needs no scrolling, and tapping it must still
// take the panel off the screen.
TEST_F(TaviShareCollectionViewTest, WithoutAHandlerATileOnlyCloses) {
  auto panel = showPanel();
  auto tile = panel->shareCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
  ASSERT_TRUE(tile);
  driver_->tap(tile.get());
  driver_->runFor(0.5);
  EXPECT_FALSE(isShown(*panel));
}
