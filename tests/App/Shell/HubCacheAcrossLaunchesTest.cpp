/*
 * Runs several launches over one sandbox and checks when the hub's cached list stays and when it
 * is deleted. Each test first opens the hub tab so that a reply fills the cache file, then ends
 * the process and launches again under another login outcome. Posted notifications mark when a
 * session has been restored, and only after them is the file checked.
 */
#include "ShellTestFixture.h"

#include "Activity/VLVorla_MainViewController.h"
#include "Other/VLSessionFiles.h"
#include "Shell/rootViewController.h"

#include "AccountRoutes.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Network/NetworkState.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kHubPrefix = DevServer::shortBasePath() + "/activity/main/";
constexpr qint64 kHubTab = 2;

// The hub's list survives the launches and regained networks that bring back the same user, and goes when
// another user (or nobody) takes over.
class HubCacheAcrossLaunchesTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    NetworkState::force({});
  }

  // Needs a launch first, since it walks from the root controller's tab bar to the bottom of the
  // hub tab's navigation stack.
  std::shared_ptr<VLVorla_MainViewController> hub() const {
    auto tabs = delegate_->rootVC()->rootTabBarController();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[kHubTab]);
    return std::dynamic_pointer_cast<VLVorla_MainViewController>(navigation->viewControllers().front());
  }
  // Opens the hub tab (its view loads and asks for the list).
  std::shared_ptr<VLVorla_MainViewController> openHub() {
    delegate_->rootVC()->rootTabBarController()->setSelectedIndex(kHubTab);
    RunLoop::main().runFor(0.5);
    return hub();
  }
  static bool cached() { return QFile::exists(VLVorla_MainViewController::cacheFilePath()); }
  void waitForHubReply(qint64 userId) {
    // The request count alone is not enough, because a request is counted before its reply has
    // been stored; the file must exist too.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return server().requestCount(kHubPrefix + QString::number(userId)) >= 1 && cached(); }, 5));
    RunLoop::main().runFor(0.5);
  }
};

}  // namespace

TEST_F(HubCacheAcrossLaunchesTest, ALoggedOutUserKeepsTheCacheAcrossLaunchesAndARegainedNetwork) {
  launch();
  openHub();
  waitForHubReply(-1);

  terminateProcess();
  resetPosted();
  // The server stays silent for the logged-out user's list from here on, so activities shown later
  // can only come from the cache.
  server().setOverride(kHubPrefix + "-1", DevServerReply::silence());
  launch();
  ASSERT_GE(posted("LOCAL_RELOGIN"), 1) << "the launch restores the local session";
  EXPECT_TRUE(cached());
  NetworkState::force({.reachable = false});
  RunLoop::main().runFor(0.5);
  // The launch has already posted this at least once, so the regained network is recognised by one
  // post more than the count taken here.
  const int before = posted("LOCAL_RELOGIN");
  NetworkState::force({});
  ASSERT_TRUE(waitForPosted("LOCAL_RELOGIN", before + 1));
  EXPECT_TRUE(cached());
  auto shown = openHub();
  EXPECT_FALSE(shown->vorlaAddAllData().activities.isEmpty()) << "the last reply shows first";
}

TEST_F(HubCacheAcrossLaunchesTest, TheSameUserLoggedInAgainKeepsItAndAFailedLoginDropsIt) {
  writeLocalArchives();
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword));
  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));
  openHub();
  waitForHubReply(AccountRoutes::kSampleUserId);

  terminateProcess();
  resetPosted();
  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));
  EXPECT_TRUE(cached()) << "the same user came back";

  terminateProcess();
  resetPosted();
  // The stored login is still there, but the server now answers it with an error, so the launch
  // falls back to the logged-out session.
  server().setOverride(DevServer::longBasePath() + "/user/login", DevServerReply::error(500), "POST");
  launch();
  ASSERT_TRUE(waitForPosted("LOCAL_RELOGIN"));
  EXPECT_FALSE(cached()) << "the logged-out user must not see the list of the one before";
}
