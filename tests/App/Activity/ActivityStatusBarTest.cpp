/*
 * Runs the activity hub and the activity detail page on a driven screen and measures their lists
 * under each mix of launch flag and in-call status bar. The flag and the call state belong to
 * shared objects, so SetUp saves the flag, and TearDown restores it and ends the call. A test
 * first lets its screen settle, then hands a check to the case loop, which changes the shared
 * state, posts the notice and calls the check with the expected list height.
 */
#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorla_MainViewController.h"

#include "DevServerFixture.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "VLVorlaAddActivityDetailViewControllerTestAPI.h"

#include <gtest/gtest.h>

namespace {

// The room the hub and the detail page leave below their lists: 40 points, 20 more when the in-call bar showed
// at launch, 20 more while the status bar is 40 points high.
struct StatusBarCase {
  bool finishLaunching;
  bool inCall;
  double reserved;
};
// Each of the two flags adds 20 to the base of 40, so the last case reserves 80: on a screen 667
// points high the list would be 587 high.
constexpr StatusBarCase kStatusBarCases[] = {
    {false, false, 40}, {false, true, 60}, {true, false, 60}, {true, true, 80}};

class ActivityStatusBarTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
    launchFlag_ = VLCommonSingleValueModel::newinstance()->isFinishLaunching;
  }
  void TearDown() override {
    UIApplication::sharedApplication().setInCall(false);
    VLCommonSingleValueModel::newinstance()->isFinishLaunching = launchFlag_;
  }

  // Each case as the application brings it: the launch flag, then the status bar's change and its notice.
  template <typename Check>
  void forEachCase(const Check& check) {
    for (const auto& c : kStatusBarCases) {
      SCOPED_TRACE(testing::Message() << "isFinishLaunching " << c.finishLaunching << ", in call " << c.inCall);
      VLCommonSingleValueModel::newinstance()->isFinishLaunching = c.finishLaunching;
      UIApplication::sharedApplication().setInCall(c.inCall);
      // Posted last, so that whatever handles the notice already finds this case's flag and call
      // state.
      NotificationCenter::defaultCenter().postNotificationName(UIApplicationWillChangeStatusBarFrameNotification);
      check(UIScreen::mainScreen().bounds().height() - c.reserved);
    }
  }

  ScreenDriver driver_;
  bool launchFlag_ = false;
};

}  // namespace

TEST_F(ActivityStatusBarTest, TheHubsListLeavesRoomForTheBars) {
  auto hub = std::make_shared<VLVorla_MainViewController>();
  driver_.show(std::make_shared<UINavigationController>(hub));
  driver_.runFor(0.5);
  forEachCase([&](double height) { EXPECT_DOUBLE_EQ(hub->tableView()->frame().height(), height); });
}

TEST_F(ActivityStatusBarTest, TheDetailPagesListAndButtonLeaveRoomForTheBars) {
  auto navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
  driver_.show(navigation);
  auto page = std::make_shared<VLVorlaAddActivityDetailViewController>();
  page->setActivityID(12);
  page->setActivityName(QStringLiteral("校园骑行"));
  navigation->pushViewController(page, false);
  // The title stays empty until the activity's details are there, so this waits for them, at most
  // 5 seconds, before the participant button is asked for.
  RunLoop::main().runUntil([&] { return !page->activity().activityTitle.isEmpty(); }, 5);
  driver_.runFor(0.5);
  ASSERT_TRUE(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page));
  forEachCase([&](double height) {
    EXPECT_DOUBLE_EQ(page->tableView()->frame().height(), height);
    // The button starts 10 points above the reserved room: for an expected height of 607 its top
    // is at 597.
    EXPECT_DOUBLE_EQ(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->frame().y(), height - 10);
  });
}
