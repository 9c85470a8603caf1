// A window left alone after a road through the screens wakes for nothing: what the screens out of sight keep
// (banners, their turns' frames) neither runs nor asks the window host for frames, while the banner in sight
// still turns on its own period.
#include "Shell/ShellTestFixture.h"
#include "Shell/rootViewController.h"

#include "../Account/ScreenLogin.h"
#include "AccountRoutes.h"

#include "Home/VLMainViewController.h"
#include "Other/BnrCycleScrollView.h"

#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/WindowHost.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

void collectCarousels(UIView& view, std::vector<std::shared_ptr<BnrCycleScrollView>>& found) {
  if (auto* carousel = dynamic_cast<BnrCycleScrollView*>(&view))
    found.push_back(std::static_pointer_cast<BnrCycleScrollView>(carousel->sharedView()));
  for (const auto& subview : view.subviews()) collectCarousels(*subview, found);
}

// The banner a carousel shows, in items of its endless strip.
double shownItem(BnrCycleScrollView& carousel) {
  for (const auto& subview : carousel.subviews()) {
    if (auto* strip = dynamic_cast<UICollectionView*>(subview.get()))
      return strip->contentOffset().x() / strip->bounds().width();
  }
  return -1;
}

class WindowAtRestTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    launch();
    host_.start();
    waitForAnswers();
    // Logged in, every channel has its categories and their banner.
    auto channels = delegate_->rootVC()->mainViewController();
    ASSERT_TRUE(ScreenLogin::logIn(*channels, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword));
    if (channels->presentedViewController()) channels->dismissViewControllerAnimated(false);
    waitForAnswers();
  }
  void TearDown() override {
    carousels_.clear();
    ShellTestFixture::TearDown();
  }

  static void waitForAnswers() {
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10);
    RunLoop::main().runFor(1);
  }
  void showTab(int index) {
    delegate_->rootVC()->rootTabBarController()->setSelectedIndex(index);
    waitForAnswers();
  }
  void showChannel(int page) {
    const auto pager = delegate_->rootVC()->mainViewController()->scrol();
    pager->setContentOffset(CGPoint(page * UIScreen::mainScreen().bounds().width(), 0));
    waitForAnswers();
  }
  // Every channel of 精选, each long enough for its banner to turn, then the other tabs, ending on 我.
  void walkTheTabs() {
    for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
      showChannel(page);
      RunLoop::main().runFor(6);
    }
    collectCarousels(*delegate_->rootVC()->mainViewController()->view(), carousels_);
    showTab(2);
    RunLoop::main().runFor(6);
    collectCarousels(*delegate_->rootVC()->rootTabBarController()->selectedViewController()->view(), carousels_);
    showTab(1);
    showTab(3);
  }
  // Tasks the loop runs in `seconds` of its clock.
  static quint64 tasksRunIn(double seconds) {
    const quint64 before = RunLoop::main().tasksRun();
    RunLoop::main().runFor(seconds);
    return RunLoop::main().tasksRun() - before;
  }

  WindowHost host_;
  std::vector<std::shared_ptr<BnrCycleScrollView>> carousels_;
};

}  // namespace

TEST_F(WindowAtRestTest, BackOnMineAfterEveryTabNothingTicks) {
  walkTheTabs();
  ASSERT_EQ(carousels_.size(), size_t(VLMainViewController::kPageCount + 1)) << "a banner on every channel and 活动";
  std::vector<double> shown;
  for (const auto& carousel : carousels_) shown.push_back(shownItem(*carousel));
  RunLoop::main().runFor(1);

  EXPECT_EQ(tasksRunIn(30), 0u);
  for (size_t i = 0; i < carousels_.size(); ++i) EXPECT_EQ(shownItem(*carousels_[i]), shown[i]) << "banner " << i;
}

// Back on 精选, the channel shown turns every 5 s as ever; the channels beside it, in the window but out of sight,
// do not.
TEST_F(WindowAtRestTest, BackOnTheChannelsOnlyTheBannerInSightTurns) {
  walkTheTabs();
  showTab(0);
  showChannel(0);
  ASSERT_GE(carousels_.size(), size_t(VLMainViewController::kPageCount));
  std::vector<double> shown;
  for (const auto& carousel : carousels_) shown.push_back(shownItem(*carousel));

  RunLoop::main().runFor(30);
  EXPECT_EQ(shownItem(*carousels_[0]), shown[0] + 6) << "the banner in sight turned every 5 s";
  for (size_t i = 1; i < carousels_.size(); ++i) EXPECT_EQ(shownItem(*carousels_[i]), shown[i]) << "banner " << i;
}
