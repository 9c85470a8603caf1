/*
 * Checks how the points shop lays out its zones, with and without banner articles above the first
 * one. Showing the page requests the recommendations, and their answer decides whether the first
 * header grows by the banner's height. The articles live in process-wide home data, which SetUp()
 * empties so that they can only come from the current case's answer.
 */
#include "Activity/VLShopViewController.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Home/VLHomeAllData.h"
#include "Home/VLHomeScrollerView.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kShopRecommendPath = DevServer::longBasePath() + "/recommend/getRecommendPage";

class PointsShopTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    VLHomeAllData::shareInstance()->setDataWithDictionary({});
  }

  std::shared_ptr<VLShopViewController> showShop() {
    auto shop = std::make_shared<VLShopViewController>();
    driver_.show(std::make_shared<UINavigationController>(shop));
    // The request has to be seen first; only then does waiting for outstanding work mean that the
    // answer was handled.
    RunLoop::main().runUntil([] { return server().requestCount(kShopRecommendPath) > 0; }, 5);
    EXPECT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the shop's answers handled";
    return shop;
  }

  // Asks the shop for the size directly instead of measuring a drawn header. The result is
  // dereferenced, so the shop must give one for the section.
  static CGFloat headerHeight(VLShopViewController& shop, qint64 section) {
    auto& list = *shop.collectionView();
    return shop.referenceSizeForHeaderInSection(list, *list.collectionViewLayout(), section)->height();
  }

  ScreenDriver driver_;
};

}  // namespace

TEST_F(PointsShopTest, TheBannerArticlesTopTheFirstZoneAndThePrizesAreFixed) {
  auto shop = showShop();
  ASSERT_FALSE(VLHomeAllData::shareInstance()->homeTopData.isEmpty());
  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a screen of 320 by 480 this is 180 for the banner, 72 for the share of the height and 80
  // fixed, 332 in all. The second zone has no banner and gets 152.
  EXPECT_DOUBLE_EQ(headerHeight(*shop, 0), screen.width() * 9 / 16 + 0.15 * screen.height() + 80);
  EXPECT_DOUBLE_EQ(headerHeight(*shop, 1), 0.15 * screen.height() + 80);
  auto& list = *shop->collectionView();
  const CGSize item =
      *shop->sizeForItemAtIndexPath(list, *list.collectionViewLayout(), NSIndexPath::indexPathForItem(0, 0));
  EXPECT_EQ(item, CGSize(118, 236));
  EXPECT_EQ(list.numberOfItemsInSection(1), 3);
  EXPECT_TRUE(driver_.findByText(QStringLiteral("大奖专区")));
  // The banner sits inside a direct child of the list, so it scrolls along with the content.
  EXPECT_EQ(shop->scrollerView()->superview()->superview(), &list);
  driver_.saveScreenshot(QStringLiteral("activity-shop.png"));
}

TEST_F(PointsShopTest, WithoutBannerArticlesTheFirstZoneStandsAtTheTop) {
  // An empty list of articles takes the banner's 9/16 of the width out of the first header and
  // leaves the banner view without a parent.
  server().setOverride(kShopRecommendPath, DevServerReply::json(QJsonObject{{"confirmList", QJsonArray{}}}));
  auto shop = showShop();
  EXPECT_DOUBLE_EQ(headerHeight(*shop, 0), 0.15 * UIScreen::mainScreen().bounds().height() + 80);
  EXPECT_FALSE(shop->scrollerView()->superview());
  auto* zone = driver_.findByText(QStringLiteral("大奖专区"));
  ASSERT_TRUE(zone);
  // The limit lies 40 points below the header's own height: 192 against 152 on a screen 480 high.
  // A gap left for the missing banner would push the title past it.
  EXPECT_LT(zone->convertRectToView(zone->bounds(), nullptr).y(),
            0.15 * UIScreen::mainScreen().bounds().height() + 120);
}
