/*
 * Exercises the interest channel, a cascade of cards that take their height from their pictures,
 * with a banner above and an empty state when nothing is subscribed. A case that needs articles
 * subscribes to a category before it makes the page, because without a subscription the page sends
 * no request. Pull gestures then load the first page again or append the next, and the cases
 * compare requested paths, articles and layout frames. The last case shows a single cell without a
 * page and counts its resize requests through a delegate.
 */
#include "Home/CascadeFlowLayout.h"
#include "VLInterestCollectionViewControllerTestAPI.h"
#include "Home/VLColumnModel.h"
#include "Home/VLColumnScrollerView.h"
#include "Home/VLInterestCollectionViewController.h"
#include "Home/VLInterestViewCell.h"
#include "Home/VLNoSubscriptionImageView.h"
#include "Home/VLSortDetailModel.h"

#include "ChannelRoutes.h"
#include "ChannelPageFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Overrides take the full path with this base, while channelPaths() lists paths without it.
const QString kInterestBase = DevServer::longBasePath();

// Counts the cards that ask to be laid out again.
class InterestResizeCounter : public VLInterestViewCellDelegate {
public:
  // Keeps the item and not just a tally, so a case can check which card asked as well as how
  // often.
  void setCellSizeWithIndexPath(const NSIndexPath& indexPath) override { items.append(indexPath.item()); }
  QList<qint64> items;
};

// The interest page (item number 5).
class InterestPageTest : public ChannelPageFixture {
protected:
  std::shared_ptr<VLInterestCollectionViewController> makePage() {
    auto page = std::make_shared<VLInterestCollectionViewController>(std::make_shared<CascadeFlowLayout>());
    page->setItemNumber(5);
    page->setIsFirstAddTable(true);
    driver_.show(std::make_shared<UINavigationController>(page));
    return page;
  }
  void focus(VLInterestCollectionViewController& page) {
    // Pulling down asks for page 1 again, whose answer replaces the banner as well as the cards.
    pullDown(*page.collectionView());
    driver_.runFor(0.7);
  }
  void loadMore(VLInterestCollectionViewController& page) {
    pullUp(*page.footer());
    driver_.runFor(0.7);
  }
};

}  // namespace

TEST_F(InterestPageTest, WithoutSubscriptionsShowsTheEmptyStateAndAsksNothing) {
  auto page = makePage();
  page->updateFocus();
  driver_.runFor(0.5);
  EXPECT_TRUE(channelPaths().isEmpty());
  EXPECT_EQ(page->noSubscriptionImageview()->superview(), page->collectionView().get());
  // Centred across the screen, 187.5 - 80 = 107.5 from the left, but its middle lies 70 points
  // above the screen's: 333.5 - 170 + 100 = 263.5.
  EXPECT_EQ(page->noSubscriptionImageview()->frame(), CGRect(375 / 2.0 - 80, 667 / 2.0 - 170, 160, 200));
  EXPECT_FALSE(page->collectionView()->bounces());
  EXPECT_FALSE(page->collectionView()->refreshFooter());
}

TEST_F(InterestPageTest, CardsMeasureThemselvesAndPagesAppend) {
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("电影频道"));
  auto page = makePage();
  // Before any picture arrives every card is 150 x 185 scaled to the 172-point column.
  page->updateFocus();
  RunLoop::main().runUntil([&] { return !page->resultArray().isEmpty(); });
  page->collectionView()->layoutIfNeeded();
  const auto unmeasured = VLInterestCollectionViewControllerTestAPI::cascadeLayout(*page)
                              ->layoutAttributesForItemAtIndexPath({0, 0})
                              ->frame();
  // 185 * 172 / 150 is 212.13, laid out as a whole 212.
  EXPECT_EQ(unmeasured.size(), CGSize(172, 212));
  // A 16:9 banner across 375 points is 210.94 high; with the 10-point margin the cards start at
  // 220.94.
  EXPECT_NEAR(unmeasured.top(), 375 * 9 / 16.0 + 10, 0.01) << "the banner's room above the cards";
  ASSERT_EQ(page->resultArray().size(), 4);
  EXPECT_TRUE(RunLoop::main().runUntil([&] {
    // A width of 172.5 marks a measured card, since the placeholder is 172 wide.
    return std::all_of(page->resultArray().cbegin(), page->resultArray().cend(),
                       [](const auto& article) { return article->imageSize.width() == 172.5; });
  })) << "every card measures itself once its picture arrives";
  driver_.runFor(0.5);
  EXPECT_EQ(page->scrollerView()->superview(), page->collectionView().get());
  driver_.saveScreenshot(QStringLiteral("home-interest.png"));

  loadMore(*page);
  EXPECT_EQ(page->resultArray().size(), 7);
  // Names the next page to ask for: 1 and 2 are in, so it stands at 3.
  EXPECT_EQ(page->pageNumber(), 3);
  EXPECT_EQ(channelPaths(), QStringList({"/page/mainPageNoLogin/5/1/0", "/page/mainPageNoLogin/5/2/0"}));
  EXPECT_FALSE(QFile::exists(page->filename()));
}

TEST_F(InterestPageTest, AFirstPageWithoutBannersTakesTheBannerAwayAndItsRoom) {
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("电影频道"));
  auto page = makePage();
  // Loads the normal reply first, so that the banner missing later was taken away and not just
  // never added.
  focus(*page);
  QJsonObject reply = ChannelRoutes::channelPage(5, 1, rootUrl());
  reply.insert("title", QJsonArray());
  server().setOverride(kInterestBase + "/page/mainPageNoLogin/5/1/0", DevServerReply::json(reply));
  focus(*page);
  EXPECT_FALSE(page->scrollerView()->superview());
  page->collectionView()->layoutIfNeeded();
  // Only the 10-point margin is left once the banner's 210.94 points are given up.
  EXPECT_EQ(VLInterestCollectionViewControllerTestAPI::cascadeLayout(*page)
                ->layoutAttributesForItemAtIndexPath({0, 0})
                ->frame()
                .top(),
            10);
}

TEST_F(InterestPageTest, ACardOfA600By400PictureResizesOnceToItsPicture) {
  auto counter = std::make_shared<InterestResizeCounter>();
  auto model = std::make_shared<VLColumnModel>();
  model->pageTitle = QStringLiteral("电影频道：入门指南");
  model->imageSrc = rootUrl() + QStringLiteral("/channel-images/channel0.png");
  auto cell = std::make_shared<VLInterestViewCell>(CGRect(0, 0, 172, 212));
  cell->setDelegate(counter);
  driver_.show(std::static_pointer_cast<UIView>(cell));
  cell->setInterestCellWithModel(model, NSIndexPath(0, 3));
  RunLoop::main().runUntil([&] { return !counter->items.isEmpty(); });
  EXPECT_EQ(counter->items, QList<qint64>({3}));
  // The title starts 10 points below the picture, so its top less 10 is the picture's height:
  // 172.5 * 400 / 600 = 115.
  const CGFloat title = cell->artTitleLabel()->frame().top() - 10;
  EXPECT_DOUBLE_EQ(title, 115) << "the picture is 172.5 x 115";
  EXPECT_DOUBLE_EQ(model->imageSize.width(), 172.5);
  // The cell writes the size of the whole card into the model, so the height exceeds the picture's
  // 115.
  EXPECT_GT(model->imageSize.height(), 165);
  // The reload finds the picture in the cache and the same size: nothing more.
  cell->setInterestCellWithModel(model, NSIndexPath(0, 3));
  // A full second gives an unwanted second resize request time to show up.
  driver_.runFor(1.0);
  EXPECT_EQ(counter->items.size(), 1);
}
