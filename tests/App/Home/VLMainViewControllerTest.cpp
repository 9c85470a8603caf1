#include "Home/VLMainViewController.h"
#include "Home/VLAbilityTableViewController.h"
#include "Home/VLInterestCollectionViewController.h"
#include "Home/VLSubjectTableViewController.h"
#include "Home/navViews.h"
#include "Other/VLPalette.h"

#include "../Shell/ShellTestFixture.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/AnalyticsKit.h"
#include "Network/NetworkState.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

class ChannelContainerTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    NetworkState::force({});
    for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
      focusSubscriptions_.push_back(NotificationCenter::defaultCenter().addObserver(
          this, QStringLiteral("FOCUS_UPDATE_%1").arg(page), nullptr,
          [this, page](const Notification&) { focused_.push_back(page); }));
    }
    launch();
    RunLoop::main().runFor(1);
    auto root = std::dynamic_pointer_cast<rootViewController>(UIWindow::keyWindow()->rootViewController());
    ASSERT_TRUE(root);
    container_ = root->mainViewController();
    ASSERT_TRUE(container_ && container_->scrol());
  }
  void TearDown() override {
    focusSubscriptions_.clear();
    container_.reset();
    ShellTestFixture::TearDown();
  }
  // Moves the pager to `pages` screen widths, as a finger does on its way.
  void moveTo(double pages) {
    container_->scrol()->setContentOffset(CGPoint(pages * UIScreen::mainScreen().bounds().width(), 0));
  }
  std::vector<int> takeFocused() { return std::exchange(focused_, {}); }

  std::shared_ptr<VLMainViewController> container_;
  std::vector<int> focused_;
  std::vector<Subscription> focusSubscriptions_;
};

}  // namespace

TEST_F(ChannelContainerTest, PagesBecomingCurrentAnnounceTheirReloadOnceAfterEachStateChange) {
  moveTo(0.2);
  moveTo(0);
  EXPECT_TRUE(takeFocused().empty()) << "page 0 never hears of a reload";

  // A swipe from page 1 to page 3 passes page 2 half way.
  for (double at : {0.6, 1.0, 1.4, 1.6, 2.2, 2.6, 3.0}) moveTo(at);
  EXPECT_EQ(takeFocused(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->FindContentOffSet, 3);
  EXPECT_EQ(container_->oldButton(), container_->navView()->buttonArray().at(3));
  EXPECT_EQ(container_->oldButton()->titleColorForState(UIControlState::Normal), VLPalette::kAccentText);
  moveTo(1);
  EXPECT_TRUE(takeFocused().empty()) << "each page once";

  // A login while page 1 is current reloads it at the next small drag, and the other pages as they come.
  VLLoginSingle::newinstance()->isLogined = true;
  NotificationCenter::defaultCenter().postNotificationName("USER_RELOGIN_SUCCEED");
  EXPECT_TRUE(takeFocused().empty());
  moveTo(1.05);
  moveTo(2);
  EXPECT_EQ(takeFocused(), (std::vector<int>{1, 2}));

  VLLoginSingle::newinstance()->isLogined = false;
  NotificationCenter::defaultCenter().postNotificationName("LOCAL_RELOGIN");
  moveTo(2.05);
  EXPECT_EQ(takeFocused(), std::vector<int>{2});

  // Without the network the lost-network list decides, set at start and by "NotReachable".
  NetworkState::force({.reachable = false});
  RunLoop::main().runFor(0.5);
  moveTo(4);
  EXPECT_EQ(takeFocused(), std::vector<int>{4});
  NotificationCenter::defaultCenter().postNotificationName("NotReachable");
  moveTo(3.9);
  moveTo(0);
  EXPECT_EQ(takeFocused(), std::vector<int>{4}) << "page 0 is cleared without a post";
}

TEST_F(ChannelContainerTest, ChannelButtonsScrollThePagerOnTouchDownAndLogTheirEvent) {
  const qsizetype before = AnalyticsKit::loggedRecords().size();
  auto buttons = container_->navView()->buttonArray();
  buttons.at(3)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  EXPECT_EQ(container_->scrol()->contentOffset().x(), 3 * UIScreen::mainScreen().bounds().width());
  const std::vector<int> focused = takeFocused();
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.back(), 3);
  buttons.at(0)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  EXPECT_EQ(container_->scrol()->contentOffset().x(), 0);
  QStringList events;
  for (const auto& record : AnalyticsKit::loggedRecords().mid(before)) {
    if (record.value("kind").toString() == "event") events << record.value("id").toString();
  }
  EXPECT_EQ(events, QStringList{"main_plan"}) << "the recommend button logs nothing";
}

TEST_F(ChannelContainerTest, AChannelPageIsMadeWhenThePagerFirstShowsAnyOfIt) {
  const auto& pages = container_->tableVCArray();
  ASSERT_TRUE(pages[0]);
  for (int page = 1; page < VLMainViewController::kPageCount; ++page) EXPECT_FALSE(pages[size_t(page)]) << page;

  // A drag that shows a strip of page 1 makes it; its first showing as the current page reloads it.
  moveTo(0.2);
  EXPECT_TRUE(pages[1] && std::dynamic_pointer_cast<VLSubjectTableViewController>(pages[1]));
  EXPECT_FALSE(pages[2]);
  moveTo(1);
  EXPECT_EQ(takeFocused(), std::vector<int>{1});

  // A swipe on to the last page makes the pages it passes, each the right kind in its own slot.
  for (double at : {1.5, 2.0, 2.5, 3.0, 3.5, 4.0}) moveTo(at);
  EXPECT_TRUE(std::dynamic_pointer_cast<VLAbilityTableViewController>(pages[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLSubjectTableViewController>(pages[3]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLInterestCollectionViewController>(pages[4]));
  EXPECT_EQ(takeFocused(), (std::vector<int>{2, 3, 4}));
  const auto planning = pages[3];
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const auto& children = container_->childViewControllers();
  EXPECT_NE(std::find(children.begin(), children.end(), planning), children.end());
  auto planningList = std::dynamic_pointer_cast<VLChannelTableViewController>(planning)->tableView();
  EXPECT_EQ(planningList->frame().left(), 3 * W) << "each page in its own slot of the pager";
  EXPECT_EQ(planningList->superview(), container_->scrol().get());

  // Made once: going back and forth keeps the same controllers.
  moveTo(3);
  EXPECT_EQ(pages[3], planning);
}
