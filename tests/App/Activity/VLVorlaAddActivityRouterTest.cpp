#include "TestResets.h"
#include "Activity/VLVorlaAddActivityRouter.h"

#include "ScreenDriver.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

class RoutedScreen : public UIViewController {
public:
  RoutedScreen(qint64 routedId, VLVorlaAddActivityRouter::Destination destination, bool fromDetail)
      : routedId(routedId), destination(std::move(destination)), fromDetail(fromDetail) {}
  qint64 routedId;
  VLVorlaAddActivityRouter::Destination destination;
  bool fromDetail;
};

class ActivityRouterTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (qint64 id : {11, 12, 16}) {
      VLVorlaAddActivityRouter::setScreenMaker(id, [id](const auto& destination, bool fromDetail) {
        return std::make_shared<RoutedScreen>(id, destination, fromDetail);
      });
    }
    root_ = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root_);
    driver_.show(navigation_);
  }
  void TearDown() override { VLVorlaAddActivityRouter::reset(TestResets::key()); }

  std::shared_ptr<RoutedScreen> pushed() const {
    return std::dynamic_pointer_cast<RoutedScreen>(navigation_->topViewController());
  }

  ScreenDriver driver_;
  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(ActivityRouterTest, JoinedCardsOpenTheirCheckInScreenAndOtherIdsNothing) {
  struct Case {
    qint64 id;
    qint64 screen;  // 0: nothing pushed
    qint64 givenId;
    QString givenName;
  };
  const Case cases[] = {
      {11, 11, 11, QStringLiteral("公益跑")},
      {12, 12, 12, QStringLiteral("公益跑")},
      {16, 16, 13, QStringLiteral("平板支撑")},
      {13, 0, 0, {}},
      {99, 0, 0, {}},
      // Read as a 32-bit integer, as the server's ids are.
      {(qint64(1) << 32) + 12, 12, (qint64(1) << 32) + 12, QStringLiteral("公益跑")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    navigation_->popToRootViewControllerAnimated(false);
    const bool routed = VLVorlaAddActivityRouter::route(*root_, c.id, QStringLiteral("公益跑"), true);
    EXPECT_EQ(routed, c.screen != 0);
    if (c.screen == 0) {
      EXPECT_EQ(navigation_->topViewController(), root_);
      continue;
    }
    auto screen = pushed();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->routedId, c.screen);
    EXPECT_EQ(screen->destination.activityID, c.givenId);
    EXPECT_EQ(screen->destination.activityName, c.givenName);
    EXPECT_TRUE(screen->fromDetail);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  }
}

namespace {

class ListStandIn : public VLVorlaLaunchSucceedDelegate {
public:
  void launchSucceed() override {}
};

}  // namespace

TEST_F(ActivityRouterTest, TheUsersOwnListHandsEveryScreenTheRowsOwnIdAndItselfAsDelegate) {
  auto list = std::make_shared<ListStandIn>();
  const std::pair<qint64, qint64> cases[] = {{11, 11}, {12, 12}, {13, 16}, {14, 16}, {15, 16}};
  for (const auto& [id, screenId] : cases) {
    navigation_->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(VLVorlaAddActivityRouter::routeJoined(*root_, id, QStringLiteral("仰卧起坐"), list));
    auto screen = pushed();
    ASSERT_TRUE(screen) << id;
    EXPECT_EQ(screen->routedId, screenId);
    EXPECT_EQ(screen->destination.activityID, id);
    EXPECT_EQ(screen->destination.activityName, QStringLiteral("仰卧起坐"));
    EXPECT_EQ(screen->destination.delegate.lock(), list);
    EXPECT_FALSE(screen->fromDetail);
  }
}

TEST_F(ActivityRouterTest, AScreenThatIsNotRegisteredPushesNothing) {
  VLVorlaAddActivityRouter::reset(TestResets::key());
  EXPECT_FALSE(VLVorlaAddActivityRouter::route(*root_, 11, QStringLiteral("公益跑"), false));
  EXPECT_EQ(navigation_->topViewController(), root_);
}
