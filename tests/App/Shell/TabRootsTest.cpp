/*
 * Checks how the four tab roots under rootViewController share one VLCommonSingleValueModel record
 * and the app-wide notifications. Showing a tab sets its flag in the record, and the flags decide
 * which root acts when a notification reaches them all. The cases drive a real root on a
 * ScreenDriver, by taps, posted notifications or a button's action, then read the navigation
 * stacks, the record and the analytics log. The last one asks a VLMainViewController of its own
 * which channel pages are due for a refresh.
 */
#include "Foundation/NotificationCenter.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLVisibleTab.h"
#include "ScreenDriver.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIViewAnimation.h"

#include <gtest/gtest.h>

namespace {

// Null when the controller at that index is not a navigation controller; the index itself is not
// checked.
std::shared_ptr<UINavigationController> tab(const rootViewController& root, size_t index) {
  return std::dynamic_pointer_cast<UINavigationController>(root.rootTabBarController()->viewControllers()[index]);
}

// isMain, isTopic, isVorlaAdd, isMyView.
std::array<bool, 4> flags() {
  auto record = VLCommonSingleValueModel::newinstance();
  return {record->isMain, record->isTopic, record->isVorlaAdd, record->isMyView};
}

// The ids come in logged order and cover all that the kit still holds, so a case compares only
// what was added after its own starting point.
QStringList analyticsEvents() {
  QStringList ids;
  for (const QJsonObject& record : AnalyticsKit::loggedRecords())
    if (record.value("kind").toString() == "event") ids << record.value("id").toString();
  return ids;
}

}  // namespace

TEST(TabRoots, TheShowingRootAloneIsMarkedVisible) {
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  EXPECT_EQ(flags(), (std::array<bool, 4>{true, false, false, false}));

  const std::pair<QString, std::array<bool, 4>> cases[] = {
      {"Vorla+", {false, false, true, false}},
      {"话题", {false, true, false, false}},
      {"我", {false, false, false, true}},
      {"精选", {true, false, false, false}},
  };
  // The first tab comes last, so its flag is seen to go out and to come back. Comparing whole
  // arrays also catches a flag left on by the tab before.
  for (const auto& [title, expected] : cases) {
    driver.tapText(title);
    EXPECT_EQ(flags(), expected) << title.toStdString();
  }
}

TEST(TabRoots, ClickOneRemoteIsHandledByTheVisibleRootOnly) {
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  auto record = VLCommonSingleValueModel::newinstance();

  for (size_t visible = 0; visible < 4; ++visible) {
    SCOPED_TRACE(testing::Message() << "visible tab " << visible);
    root->rootTabBarController()->setSelectedIndex(qint64(visible));
    driver.runFor(0.1);
    // Stands for an article waiting to be opened. The root that opens it clears the flag, so each
    // round sets it anew.
    record->TitleIsroot = true;
    NotificationCenter::defaultCenter().postNotificationName("ClickOneRemote");
    // Read with no run-loop time in between: the flag is cleared while the notification is being
    // posted.
    EXPECT_FALSE(record->TitleIsroot);
    for (size_t other = 0; other < 4; ++other) {
      auto stack = tab(*root, other)->viewControllers();
      // A stack of 2 is the root with the article on it, and 1 is the root alone; a hidden root
      // that also acted would show 2.
      EXPECT_EQ(stack.size(), other == visible ? 2u : 1u) << "one article page, from one root: tab " << other;
    }
    auto article = tab(*root, visible)->topViewController();
    EXPECT_EQ(article->className(), QStringLiteral("VLInfoWebViewController"));
    EXPECT_TRUE(article->hidesBottomBarWhenPushed());
    ASSERT_TRUE(article->isViewLoaded());
    // This has to be asked before the clock runs on, as the slide is over after the second that
    // follows.
    EXPECT_TRUE(UIViewAnimation::isAnimating(*article->view())) << "the article slides in";
    driver.runFor(1.0);
    // Popped without animation, so that the next round finds every stack at its root.
    tab(*root, visible)->popToRootViewControllerAnimated(false);
  }

  // Without an article waiting the notification changes nothing.
  NotificationCenter::defaultCenter().postNotificationName("ClickOneRemote");
  // The flag is already false here, cleared in the last round.
  for (size_t other = 0; other < 4; ++other) EXPECT_EQ(tab(*root, other)->viewControllers().size(), 1u);
}

TEST(TabRoots, MainRootOpensTheArticleOfALaunchPushWhenItLoads) {
  auto record = VLCommonSingleValueModel::newinstance();
  // Set before the root exists, as the article has to be waiting when the main root's view loads.
  record->TitleIsroot = true;
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  ASSERT_EQ(root->mainNavigationController()->viewControllers().size(), 2u);
  EXPECT_EQ(root->mainNavigationController()->topViewController()->className(),
            QStringLiteral("VLInfoWebViewController"));
  // Opening at load leaves the flag set, unlike opening on ClickOneRemote, which clears it.
  EXPECT_TRUE(record->TitleIsroot) << "left for the visible root";
}

TEST(TabRoots, MainRootPresentsTheLoginScreenOnChongxindenglu) {
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  NotificationCenter::defaultCenter().postNotificationName("chongxindenglu");
  driver.runFor(1);
  // The cast gives null both when nothing is presented and when it is another screen.
  auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(root->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
  EXPECT_EQ(login->loginStyle(), 0);
  EXPECT_TRUE(login->hidesBottomBarWhenPushed());
  EXPECT_EQ(login->view()->backgroundColor(), QColor(Qt::white));
}

TEST(TabRoots, SubscribeButtonRecordsItsEventAndOpensTheChannelsSegment) {
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  auto main = root->mainViewController();
  auto button = main->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->image()) << "bundle picture \"subscribe\"";

  auto record = VLCommonSingleValueModel::newinstance();
  const std::pair<bool, QString> cases[] = {{true, "firstSubscribe"}, {false, "subscribe"}};
  for (const auto& [justRegistered, event] : cases) {
    record->whetherRegisterSuccess = justRegistered;
    // With 3 events logged before, mid(3) holds just the new ones; comparing with a list of one
    // also fails if the press logs twice.
    const qsizetype before = analyticsEvents().size();
    button->action()(*button);
    driver.runFor(1);
    EXPECT_EQ(analyticsEvents().mid(before), QStringList{event});
    // The press uses the flag up, so a later one counts as a plain "subscribe".
    EXPECT_FALSE(record->whetherRegisterSuccess);
    auto subscriptions = std::dynamic_pointer_cast<VLSubcriptionMainViewController>(
        root->mainNavigationController()->topViewController());
    ASSERT_TRUE(subscriptions);
    EXPECT_EQ(subscriptions->segmentIndex(), 0);
    EXPECT_TRUE(subscriptions->hidesBottomBarWhenPushed());
    // Back to the root, so that the next round's top page can only come from its own press.
    root->mainNavigationController()->popToRootViewControllerAnimated(false);
  }
}

TEST(TabRoots, ReloginAndNetworkLossMarkTheChannelPagesStale) {
  VLMainViewController main;
  // All pages start stale in each list; taking a refresh clears only the list it used.
  for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
    // Staleness is kept apart for each pair of reachable and logged in, and asking also clears it.
    // The three pairs asked here are true once each; the repeat of the first is then false.
    // Unreachable and logged out has no list, so it is false from the start.
    EXPECT_TRUE(main.takePageRefresh(page, true, true));
    EXPECT_TRUE(main.takePageRefresh(page, true, false));
    EXPECT_TRUE(main.takePageRefresh(page, false, true));
    EXPECT_FALSE(main.takePageRefresh(page, true, true));
    EXPECT_FALSE(main.takePageRefresh(page, false, false));
  }
  EXPECT_FALSE(main.takePageRefresh(5, true, true));
  EXPECT_FALSE(main.takePageRefresh(-1, true, true));

  struct Case {
    const char* name;
    bool reachable;
    bool loggedIn;
  };
  const Case cases[] = {
      {"USER_RELOGIN_SUCCEED", true, true}, {"LOCAL_RELOGIN", true, false}, {"NotReachable", false, true}};
  // The loop above took every refresh, so a true answer from here on comes from a notification
  // posted here.
  for (const Case& posted : cases) {
    SCOPED_TRACE(posted.name);
    NotificationCenter::defaultCenter().postNotificationName(posted.name);
    for (const Case& asked : cases) {
      // Compares addresses, which works because both loops go over the same array by reference; a
      // copy in either would never match.
      const bool marked = &asked == &posted;
      EXPECT_EQ(main.takePageRefresh(3, asked.reachable, asked.loggedIn), marked) << asked.name;
    }
    // Page 3's refresh was taken just above, yet page 1 is still due: the notification marks the
    // pages one by one.
    EXPECT_EQ(main.takePageRefresh(1, posted.reachable, posted.loggedIn), true) << "every page";
  }
}
