// What a logged-out student does is kept as it is done: a process killed afterwards (a desktop's logout) loses
// none of it, and the next launch brings it back as it would after the window was closed.
#include "Article/ArticlePageFixture.h"

#include "Article/VLInfoWebViewController.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSortDetailViewControl.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

const QString kCategory = QStringLiteral("求职简历");

class SessionThroughAKillTest : public ArticlePageFixture {
protected:
  void SetUp() override {
    ArticlePageFixture::SetUp();
    VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
  }
  // The category's page, pushed as a channel opens it.
  std::shared_ptr<VLSortDetailViewControl> openCategory() {
    const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(kCategory);
    EXPECT_TRUE(node);
    auto page = std::dynamic_pointer_cast<VLSortDetailViewControl>(
        VLRoutes::make(VLCategoryRoute{.thirdTypeName = kCategory,
                                       .firstTypeId = node ? node->TypeOneID : 0,
                                       .secondTypeID = node ? node->TypeTowID : 0,
                                       .thirdTypeId = node ? node->TypeThreeID : 0,
                                       .whetherFromInfoTable = false}));
    navigation_->pushViewController(page, false);
    driver_.runFor(0.01);
    return page;
  }
  void tap(const std::shared_ptr<UIButton>& button) {
    driver_.tap(button.get());
    driver_.runFor(0.01);
  }
  // A new process's screens in front of its launched application's window.
  void showScreensAgain() {
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
    driver_.window()->makeKeyAndVisible();
  }
};

}  // namespace

TEST_F(SessionThroughAKillTest, ASubscriptionAndACollectionOutliveAKill) {
  auto page = openCategory();
  tap(page->rightBarButton());
  ASSERT_EQ(page->rightBarButton()->currentTitle(), QStringLiteral("已订阅"));
  navigation_->popViewControllerAnimated(false);
  auto article = open(12);
  tap(article->collectButton());
  ASSERT_EQ(article->collectState(), 0);

  killProcess();
  launch();
  showScreensAgain();
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(kCategory));
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("12,"));
  EXPECT_EQ(open(12)->collectState(), 0) << "the star stays filled";

  // Undone as it is done, too.
  auto again = open(12);
  tap(again->collectButton());
  ASSERT_EQ(again->collectState(), 1);
  killProcess();
  launch();
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QString());
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(kCategory));
}
