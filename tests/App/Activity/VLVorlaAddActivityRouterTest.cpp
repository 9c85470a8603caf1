/*
 * Checks where an activity id leads when it is routed onto a navigation stack. Each case pops back
 * to the root controller, routes one id, and reads the screen now on top, so a reading belongs to
 * the id just routed. One test covers route, which may refuse an id or swap the id and name it
 * hands over; the other covers routeJoined, which passes both on unchanged along with a delegate.
 */
#include "Activity/VLVorlaAddActivityRouter.h"

#include "CheckInScreenReader.h"
#include "DevServerFixture.h"
#include "Foundation/Settings.h"
#include "ScreenDriver.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

class ActivityRouterTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    root_ = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root_);
    driver_.show(navigation_);
  }

  std::optional<CheckInScreenReading> pushed() const {
    return CheckInScreenReader::read(navigation_->topViewController());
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
  // Id 16 opens screen 16 but is given id 13 and the name 平板支撑, not the name passed in. In the
  // last row (1 << 32) + 12 keeps only 12 in 32 bits, which picks screen 12, while the activity
  // keeps the full 64-bit id.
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
    EXPECT_EQ(screen->activityID, c.givenId);
    EXPECT_EQ(screen->activityName, c.givenName);
    EXPECT_TRUE(screen->fromDetail);
    EXPECT_TRUE(screen->hidesBottomBar);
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
  // Pairs of row id and screen: 13, 14 and 15 share screen 16, yet each arrives with its own
  // activityID.
  const std::pair<qint64, qint64> cases[] = {{11, 11}, {12, 12}, {13, 16}, {14, 16}, {15, 16}};
  for (const auto& [id, screenId] : cases) {
    navigation_->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(VLVorlaAddActivityRouter::routeJoined(*root_, id, QStringLiteral("仰卧起坐"), list));
    auto screen = pushed();
    ASSERT_TRUE(screen) << id;
    EXPECT_EQ(screen->routedId, screenId);
    EXPECT_EQ(screen->activityID, id);
    EXPECT_EQ(screen->activityName, QStringLiteral("仰卧起坐"));
    EXPECT_EQ(screen->delegate.lock(), list);
    EXPECT_FALSE(screen->fromDetail);
  }
}
