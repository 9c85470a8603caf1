/*
 * Drives the column page's banner header on a test screen, with pictures served by the local test
 * server or placed in the banner cache beforehand. Articles become models, the header splits them
 * into parallel lists of picture addresses, titles and categories for its carousel, and taps on
 * the carousel come back to the delegate as article indexes. One test follows that path through an
 * automatic scroll, the other checks that replacing the articles redraws the visible banner within
 * the same call.
 */
#include "Home/VLColumnModel.h"
#include "Home/VLColumnScrollerView.h"

#include "../Other/BnrCycleScrollViewTestAPI.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "Network/ByteCache.h"
#include "Other/BnrCollectionViewCell.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIPageControl.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Records the reported indexes in order, so a test can compare the whole tap history at once.
struct BannerOwner : BnrCycleScrollViewDelegate {
  std::vector<qint64> taps;
  void cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) override {
    taps.push_back(didSelectItemAtIndex);
  }
};

// The three lists are parallel and imageUrls sets the length, so titles and categories need at
// least as many entries, because at() requires a valid index.
VLColumnItemList articlesWith(const QStringList& imageUrls, const QStringList& titles, const QStringList& categories) {
  VLColumnItemList articles;
  for (qsizetype i = 0; i < imageUrls.size(); ++i) {
    QJsonObject article;
    article.insert("imageSrc", imageUrls.at(i));
    article.insert("pageTitle", titles.at(i));
    article.insert("thirdTypeName", categories.at(i));
    articles << VLColumnModel::arcticleModelWithDictionary(article);
  }
  return articles;
}

// Puts a picture of one colour in the banner cache under `url`.
void cachePicture(const QString& url, const QColor& color) {
  BnrCycleScrollView::bannerCache()->save(url, pngBytes(color));
}

}  // namespace

class VLColumnScrollerViewTest : public DevServerFixture {};

TEST_F(VLColumnScrollerViewTest, ShowsChannelArticlesAsBannersWithCategoryOverlays) {
  const double W = 375;
  ScreenDriver driver;
  auto owner = std::make_shared<BannerOwner>();
  auto header = std::make_shared<VLColumnScrollerView>(CGRect(0, 0, W, W * 9 / 16), owner);
  auto carousel = header->scrollerView();
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->superview(), header.get());
  EXPECT_EQ(header->subviews().size(), 1u);
  EXPECT_EQ(carousel->autoScrollTimeInterval(), 5.0);
  EXPECT_EQ(carousel->pageControlAliment(), 0);
  EXPECT_EQ(carousel->pageControlStyle(), 0);
  EXPECT_EQ(carousel->dotColor(), QColor(255, 209, 69));
  EXPECT_FALSE(carousel->isHomeScroller());

  VLColumnItemList articles;
  QJsonObject first;
  first.insert("imageSrc", QString(rootUrl() + "/banners/a.png"));
  first.insert("pageTitle", QStringLiteral("社团招新"));
  first.insert("thirdTypeName", QStringLiteral("社团"));
  QJsonObject second;
  second.insert("imageSrc", QString(rootUrl() + "/banners/b.png"));
  // This article has no thirdTypeName. The category list must still get an entry for it, an empty
  // string, or later categories would slip onto the wrong banners.
  second.insert("pageTitle", QStringLiteral("考研经验"));
  articles << VLColumnModel::arcticleModelWithDictionary(first) << VLColumnModel::arcticleModelWithDictionary(second);
  header->buildScrollerViewImagesWith(articles);
  EXPECT_EQ(carousel->imageURLStringsGroup(),
            (QStringList{rootUrl() + "/banners/a.png", rootUrl() + "/banners/b.png"}));
  EXPECT_EQ(carousel->defineNewTitleArray(), (QStringList{"社团招新", "考研经验"}));
  EXPECT_EQ(carousel->defineNewTypeButtonArray(), (QStringList{"社团", ""}));

  driver.show(header);
  BnrCycleScrollViewTestAPI api(*carousel);
  // Two articles give 200 items, 100 per article, which lets the carousel scroll on past the last
  // article.
  ASSERT_EQ(api.totalItemsCount(), 200);
  auto* control = dynamic_cast<UIPageControl*>(api.pageControl().get());
  ASSERT_TRUE(control);
  // The page control is 24 by 10 and sits 10 points from the right and bottom edges: with W = 375,
  // x is 341 and y is 210.9375 - 20 = 190.9375.
  EXPECT_EQ(control->frame(), CGRect(W - 24 - 10, W * 9 / 16 - 20, 24, 10));
  EXPECT_TRUE(driver.findByText(QStringLiteral("社团招新")));
  driver.tap(carousel.get());
  // With an interval of 5 seconds, 5.5 seconds hold exactly one automatic scroll, so the second
  // tap must report index 1.
  driver.runFor(5.5);
  driver.tap(carousel.get());
  EXPECT_EQ(owner->taps, (std::vector<qint64>{0, 1}));
  // Loading runs asynchronously, so the loop turns until the server has seen the request. The
  // count of 1 also means that the many items sharing this picture did not ask for it again by
  // then.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().requests("/banners/b.png").size() == 1; }));
}

TEST_F(VLColumnScrollerViewTest, ANewListShowsItsTitleCategoryAndCachedPictureOnTheVisibleBannerAtOnce) {
  const double W = 375;
  ScreenDriver driver;
  auto header = std::make_shared<VLColumnScrollerView>(CGRect(0, 0, W, W * 9 / 16), std::make_shared<BannerOwner>());
  const QString oldUrl = rootUrl() + "/banners/old.png", newUrl = rootUrl() + "/banners/new.png";
  // Both pictures must be cached before the first build, as the checks below leave no time for a
  // download.
  cachePicture(oldUrl, Qt::red);
  cachePicture(newUrl, Qt::blue);
  // Both articles are alike, so the expected texts hold whichever of the two the carousel is
  // showing.
  header->buildScrollerViewImagesWith(articlesWith({oldUrl, oldUrl}, {"旧标题", "旧标题"}, {"旧分类", "旧分类"}));
  driver.show(header);
  auto carousel = header->scrollerView();
  BnrCycleScrollViewTestAPI api(*carousel);
  // Looks the cell up afresh on every call, because a reload may put another cell at the current
  // item. The result is null when there is no cell there or it has another type.
  const auto visibleCell = [&] {
    auto cell = api.mainView().cellForItemAtIndexPath(NSIndexPath::indexPathForItem(qint64(api.currentItem()), 0));
    return std::dynamic_pointer_cast<BnrCollectionViewCell>(cell);
  };
  ASSERT_TRUE(visibleCell());
  ASSERT_EQ(visibleCell()->scrollerViewLabel()->text(), QStringLiteral("旧标题"));

  // No run-loop turn and no layout pass in between: what the reload drew is what the user sees.
  header->buildScrollerViewImagesWith(articlesWith({newUrl, newUrl}, {"新标题", "新标题"}, {"新分类", "新分类"}));
  auto cell = visibleCell();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->scrollerViewLabel()->text(), QStringLiteral("新标题"));
  EXPECT_EQ(cell->scrollerViewTypeButton()->titleForState(UIControlState::Normal), QStringLiteral("新分类"));
  const QImage shown = cell->imageView()->image()->qImage();
  // The old picture is solid red and the new one solid blue, so a single centre pixel tells which
  // one is drawn.
  EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::blue));
  // No request for the new address has reached the server, so the blue picture came from the
  // cache.
  EXPECT_TRUE(server().requests("/banners/new.png").isEmpty());
}
