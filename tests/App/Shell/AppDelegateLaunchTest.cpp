/*
 * Launches the application delegate inside the test process and checks what a launch leaves
 * behind: the root controller, stored settings, the kits' configuration, quick actions and log
 * lines. A second launch in one case follows terminateProcess(), and what the first run stored
 * decides how it goes. Settings and forced device states are read during the launch, so a case
 * puts them in place before it calls launch().
 */
#include "ShellTestFixture.h"

#include "Shell/VLUserGuideViewController.h"
#include "Shell/rootViewController.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/Bundle.h"
#include "Foundation/FileManager.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/CommunityKit.h"
#include "Kits/KitKeys.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginKit.h"
#include "Network/NetworkState.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The request by which a launch would probe the server; cases count it to show that no probe went
// out.
const QString kProbePath = DevServer::longBasePath() + "/recommend/getRecommendPage";

class AppDelegateLaunchTest : public ShellTestFixture {};

// Keeps the ids of the records whose kind is "event", in logged order, so other kinds of record do
// not disturb the comparison.
QStringList launchAnalyticsEvents() {
  QStringList events;
  for (const auto& record : AnalyticsKit::loggedRecords()) {
    if (record.value("kind").toString() == "event") events.append(record.value("id").toString());
  }
  return events;
}

}  // namespace

TEST_F(AppDelegateLaunchTest, FirstLaunchShowsTheGuideAndSetsUpTheFirstRun) {
  const auto delegate = launch();
  auto state = VLCommonSingleValueModel::newinstance();

  EXPECT_TRUE(std::dynamic_pointer_cast<VLUserGuideViewController>(delegate->window()->rootViewController()));
  EXPECT_EQ(UIWindow::keyWindow().get(), delegate->window());
  EXPECT_FALSE(delegate->rootVC());
  EXPECT_TRUE(state->isFirstUsing);
  // The flag reads true once the first launch has happened; cases that want the tabs instead of
  // the guide set it beforehand.
  EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("firstLaunch"));
  EXPECT_TRUE(log_->contains("第一次启动"));
  // The first run's local archives and settings, and nothing posted about the session.
  EXPECT_TRUE(FileManager::fileExistsAtPath(documents("LocalLoginSingle.data")));
  EXPECT_TRUE(FileManager::fileExistsAtPath(documents("LocalThirdType.data")));
  EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey("isOnlyImageInWiFi"));
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("fontSizeStr"), QStringLiteral("中号字体"));
  EXPECT_EQ(state->fontSizeStr, QStringLiteral("中号字体"));
  EXPECT_EQ(posted("LOCAL_RELOGIN"), 0);
  EXPECT_EQ(posted("USER_RELOGIN_SUCCEED"), 0);
  // Nobody is logged in, so no login waits for the server's answer: it is not probed.
  EXPECT_EQ(server().requestCount(kProbePath), 0);

  // A quick action chosen during that run selects nothing (there is no root controller of the delegate's).
  UIApplication::sharedApplication().performShortcutItem(UIApplicationShortcutItem("item2", "话题"));
  EXPECT_FALSE(delegate->rootVC());
}

TEST_F(AppDelegateLaunchTest, SecondLaunchShowsTheRootControllerAndRestoresTheLocalSession) {
  launch();
  terminateProcess();
  // Clears the first launch's counts, so the single LOCAL_RELOGIN below belongs to the second
  // launch.
  resetPosted();

  const auto delegate = launch();
  ASSERT_TRUE(delegate->rootVC());
  EXPECT_EQ(delegate->window()->rootViewController(), delegate->rootVC());
  EXPECT_TRUE(log_->contains("不是第一启动"));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->isFirstUsing);
  EXPECT_EQ(posted("LOCAL_RELOGIN"), 1);
}

TEST_F(AppDelegateLaunchTest, KitsAreSetUpWithTheConfiguredKeysAndTheLaunchIsLogged) {
  // Has to be set before the launch, which hands the key to the community kit.
  Settings::setValue("communityAppKey", "0123456789abcdef01234567");
  launch();

  EXPECT_EQ(ShareLoginKit::appKey(), KitKeys::vendorAppKey());
  EXPECT_EQ(ShareLoginKit::weChatAppId(), KitKeys::weChatAppId());
  EXPECT_EQ(ShareLoginKit::qqAppId(), KitKeys::qqAppId());
  EXPECT_EQ(ShareLoginKit::shareURL(), rootUrl() + "/vorlaversion1/share/shareApp");
  EXPECT_EQ(ShareLoginKit::sinaRedirectURL(), KitKeys::sinaRedirectURL());
  EXPECT_TRUE(AnalyticsKit::isStarted());
  EXPECT_EQ(AnalyticsKit::channelId(), QStringLiteral("App Store"));
  EXPECT_EQ(AnalyticsKit::reportPolicy(), AnalyticsReportPolicy::Batch);
  EXPECT_TRUE(AnalyticsKit::encryptEnabled());
  EXPECT_EQ(AnalyticsKit::appVersion(), Bundle::mainBundle().shortVersionString());
  // The whole list is compared, so a second event logged at launch would fail as well.
  EXPECT_EQ(launchAnalyticsEvents(), QStringList{"openVorla"});
  EXPECT_EQ(CommunityKit::appKey(), QStringLiteral("0123456789abcdef01234567"));
  EXPECT_TRUE(PushKit::isStarted());

  const QString uuid = VLCommonSingleValueModel::newinstance()->uuid;
  EXPECT_EQ(uuid.size(), 40);
  EXPECT_TRUE(log_->contains("\"oid\": \"" + uuid + "\""));
  // No key or secret reaches the log.
  for (const QString& secret : {KitKeys::vendorAppKey(), KitKeys::weChatAppSecret(), KitKeys::qqAppKey()}) {
    // The lines are joined first, so one search covers the whole log.
    EXPECT_FALSE(log_->lines().join('\n').contains(secret)) << secret.toStdString();
  }
}

TEST_F(AppDelegateLaunchTest, WithoutNetworkNoProbeIsSent) {
  // Forced before the launch, because the decision to probe is taken there.
  NetworkState::force({.reachable = false});
  launch();
  EXPECT_EQ(server().requestCount(kProbePath), 0);
  EXPECT_FALSE(VLWhetherReachableModel::whetherReachable());
}

TEST_F(AppDelegateLaunchTest, StoredSettingsReachTheAppState) {
  // An invalid QVariant stands for a setting without a value, and has to give the same result as a
  // stored false.
  struct Case {
    QVariant stored;
    bool expected;
  } const cases[] = {{QVariant(), false}, {false, false}, {true, true}};
  // Gives the loop a running program, since each round begins by terminating one.
  launch();
  for (const auto& c : cases) {
    terminateProcess();
    // Written between the end of one run and the start of the next, so the value can reach the new
    // state only through the launch.
    UserDefaults::standardUserDefaults().setObject(c.stored, "isOnlyImageInWiFi");
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("大号字体"), "fontSizeStr");
    launch();
    EXPECT_EQ(VLCommonSingleValueModel::newinstance()->isOnlyImageInWiFi, c.expected)
        << c.stored.toString().toStdString();
    EXPECT_EQ(VLCommonSingleValueModel::newinstance()->fontSizeStr, QStringLiteral("大号字体"));
  }
}

TEST_F(AppDelegateLaunchTest, QuickActionsAreInstalledOnForceTouchDevicesAndSelectTabs) {
  UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  const auto delegate = launch();
  const auto items = UIApplication::sharedApplication().shortcutItems();
  ASSERT_EQ(items.size(), 3u);
  const std::vector<UIApplicationShortcutItem> expected = {{"item1", "精选", "", "select_gray"},
                                                           {"item2", "话题", "", "topic_gray"},
                                                           {"item3", "Vorla+", "", "vorlaAdd_gray"}};
  EXPECT_EQ(items, expected);

  auto tabs = delegate->rootVC()->rootTabBarController();
  ASSERT_TRUE(tabs);
  // The order matters, because an unknown type must leave the tab alone: item3 selects 2, item2
  // selects 1, "nothing" stays at 1, item1 selects 0, and "ITEM2" stays at 0 because types are
  // compared with their case.
  struct Case {
    QString type;
    qint64 tab;
  } const cases[] = {{"item3", 2}, {"item2", 1}, {"nothing", 1}, {"item1", 0}, {"ITEM2", 0}};
  for (const auto& c : cases) {
    bool completed = false;
    UIApplication::sharedApplication().performShortcutItem(UIApplicationShortcutItem(c.type, "x"),
                                                           [&](bool) { completed = true; });
    EXPECT_EQ(tabs->selectedIndex(), c.tab) << c.type.toStdString();
    // The completion handler is not called, for known and unknown types alike.
    EXPECT_FALSE(completed);
  }
}

TEST_F(AppDelegateLaunchTest, DevicesWithoutForceTouchGetNoQuickActions) {
  Settings::setValue("deviceForceTouch", false);
  launch();
  EXPECT_TRUE(UIApplication::sharedApplication().shortcutItems().empty());
}

TEST_F(AppDelegateLaunchTest, EveryActivationPostsBothStatusBarNotificationsAndKeyboardsAreRefused) {
  const auto delegate = launch();
  QStringList order;
  auto subscription =
      NotificationCenter::defaultCenter().addObserverForName(QString(), nullptr, [&](const Notification& n) {
        // The observer takes notifications of any name, so the two status bar ones are picked out
        // here. It is added after the launch, and the list therefore holds just what the return to
        // the foreground posts, in order.
        if (n.name.contains("StatusBarFrame")) order.append(n.name);
      });
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  application.enterForeground();
  EXPECT_EQ(order, QStringList({UIApplicationWillChangeStatusBarFrameNotification,
                                UIApplicationDidChangeStatusBarFrameNotification}));
  EXPECT_FALSE(delegate->shouldAllowExtensionPointIdentifier(application, "com.apple.keyboard-service"));
  EXPECT_FALSE(delegate->shouldAllowExtensionPointIdentifier(application, "anything"));
}

TEST_F(AppDelegateLaunchTest, VersionCheckRemovesTheHistoryStoreOnlyAfterAnUpdate) {
  const QString current = Bundle::mainBundle().shortVersionString();
  struct Case {
    std::optional<QString> stored;
    bool sqliteKept;
  } const cases[] = {{std::nullopt, true}, {current, true}, {QStringLiteral("0.9"), false}};
  // updateVersion() works on a bare delegate; no launch is needed.
  AppDelegate delegate;
  for (const auto& c : cases) {
    // Each round starts without a version file. With none stored, or with the current version, the
    // history store stays; "0.9" differs and the store is removed. In all three cases the current
    // version is written afterwards.
    FileManager::removeItemAtPath(VLSessionFiles::versionPath());
    if (c.stored) PropertyList::writeToFile(QVariantMap{{"version", *c.stored}}, VLSessionFiles::versionPath());
    FileManager::writeToFile("sqlite", VLSessionFiles::footerPath());
    delegate.updateVersion();
    EXPECT_EQ(FileManager::fileExistsAtPath(VLSessionFiles::footerPath()), c.sqliteKept);
    const auto written = PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::versionPath());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value("version").toString(), current);
  }
}

TEST(AppDelegateCrashTest, AnUncaughtExceptionLogsItselfThenItsStack) {
  // The threadsafe style runs the test binary anew for the child process, so threads already
  // started here cannot upset it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        AppDelegate delegate;
        delegate.topic();
        try {
          throw std::runtime_error("boom");
        } catch (...) {
          // Called inside the catch block, where the exception is still the current one and a
          // terminate handler can read its text. The pattern expects that text first and the stack
          // after it.
          std::terminate();
        }
      },
      "CRASH: boom.*Stack Trace: ");
}
