// The application object: life cycle as the host drives it, badge, status bar during a call, opened URLs,
// notification registration, local notifications and quick actions.
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UIViewController.h"
#include "UIKit/WindowLifeCycle.h"

#include <gtest/gtest.h>

namespace {

// Logs the life-cycle callbacks in the order they arrive and keeps the arguments of the others.
// Three callbacks also act on the application or the notification center, so the tests can see at
// which moment they run and that such calls work from inside them.
class RecordingAppDelegate : public UIApplicationDelegate {
public:
  bool didFinishLaunchingWithOptions(UIApplication& app, const QVariantMap& options) override {
    calls.append(QStringLiteral("launch"));
    launchOptions = options;
    return true;
  }
  void applicationWillResignActive(UIApplication&) override { calls.append(QStringLiteral("resign")); }
  void applicationDidEnterBackground(UIApplication& app) override {
    calls.append(QStringLiteral("background"));
    // The test reads this value back after enterBackground(), which shows that a badge set during
    // the callback is kept.
    app.setApplicationIconBadgeNumber(5);
  }
  void applicationWillEnterForeground(UIApplication&) override { calls.append(QStringLiteral("foreground")); }
  void applicationDidBecomeActive(UIApplication& app) override {
    calls.append(QStringLiteral("active"));
    // Serves as a marker among the posted notifications: its place in their order shows when the
    // delegate was called.
    NotificationCenter::defaultCenter().postNotificationName(UIApplicationWillChangeStatusBarFrameNotification);
  }
  void applicationWillTerminate(UIApplication&) override { calls.append(QStringLiteral("terminate")); }
  void didReceiveLocalNotification(UIApplication&, const QVariantMap& userInfo) override {
    localNotifications.append(userInfo);
  }
  void didRegisterUserNotificationSettings(UIApplication& app, const UIUserNotificationSettings& settings) override {
    registeredTypes = settings.types;
    // Asks for the remote registration as soon as the settings are answered, so a single call in
    // the test leads through both steps to the device token.
    app.registerForRemoteNotifications();
  }
  void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const QByteArray& token) override {
    deviceToken = token;
  }
  // The URL is stored before the answer is worked out, so refused ones are counted too. The
  // comparison ignores case because QUrl keeps schemes in lower case.
  bool handleOpenURL(UIApplication&, const QUrl& url) override {
    handled.append(url);
    return url.scheme().compare(QStringLiteral("Vorla"), Qt::CaseInsensitive) == 0;
  }
  void performActionForShortcutItem(UIApplication&, const UIApplicationShortcutItem& item,
                                    const std::function<void(bool)>&) override {
    shortcuts.append(item.type());
  }

  QStringList calls;
  QVariantMap launchOptions;
  // No valid set of types is negative, so -1 means that no answer has come yet, whereas 0 would be
  // an empty set.
  int registeredTypes = -1;
  QByteArray deviceToken;
  QList<QUrl> handled;
  QStringList shortcuts;
  QList<QVariantMap> localNotifications;
};

}  // namespace

TEST(UIApplicationTest, HostDrivesTheLifeCycleInThePhonesOrder) {
  auto& app = UIApplication::sharedApplication();
  auto delegate = std::make_shared<RecordingAppDelegate>();
  // The application is one shared object, so each test that looks at callbacks installs a delegate
  // of its own.
  app.setDelegate(delegate);
  QStringList posted;
  // An empty name and a null object subscribe to all notifications; the prefix check keeps those
  // of the application. The subscription is held in a variable so that it lasts through the whole
  // sequence.
  auto subscription = NotificationCenter::defaultCenter().addObserverForName({}, nullptr, [&](const Notification& n) {
    if (n.name.startsWith(QStringLiteral("UIApplication"))) posted.append(n.name);
  });

  EXPECT_TRUE(app.launch({{UIApplicationLaunchOptionsURLKey, QUrl(QStringLiteral("Vorla://x"))}}));
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  app.enterBackground();
  EXPECT_EQ(app.applicationState(), UIApplicationState::Background);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 5);
  app.enterForeground();
  app.terminate();
  EXPECT_TRUE(app.isTerminated());
  // Going to the background resigns first, and coming back enters the foreground before becoming
  // active. Terminating from the active state adds a single call, without a resign before it.
  EXPECT_EQ(delegate->calls,
            (QStringList{"launch", "active", "resign", "background", "foreground", "active", "terminate"}));
  EXPECT_EQ(delegate->launchOptions.value(UIApplicationLaunchOptionsURLKey).toUrl(), QUrl(QStringLiteral("Vorla://x")));
  // The two status bar entries come from the delegate's applicationDidBecomeActive. Each stands
  // just before the did-become-active notification, so the delegate is called first and the
  // notification is posted after it.
  EXPECT_EQ(posted,
            (QStringList{UIApplicationDidFinishLaunchingNotification, UIApplicationWillChangeStatusBarFrameNotification,
                         UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
                         UIApplicationDidEnterBackgroundNotification, UIApplicationWillEnterForegroundNotification,
                         UIApplicationWillChangeStatusBarFrameNotification, UIApplicationDidBecomeActiveNotification,
                         UIApplicationWillTerminateNotification}));
  // A negative badge number is stored as 0.
  app.setApplicationIconBadgeNumber(-3);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

TEST(UIApplicationTest, CallDoublesTheStatusBarWithNotificationsAroundTheChange) {
  auto& app = UIApplication::sharedApplication();
  auto root = std::make_shared<UIViewController>();
  ScreenDriver driver;
  driver.show(root);
  EXPECT_EQ(app.statusBarFrame(), CGRect(0, 0, 375, 20));
  std::vector<std::pair<QString, double>> seen;
  std::vector<Subscription> subscriptions;
  for (const QString& name :
       {UIApplicationWillChangeStatusBarFrameNotification, UIApplicationDidChangeStatusBarFrameNotification}) {
    // The name is captured by value because the handlers run after this loop has ended. Keeping
    // the subscriptions in a vector outside the loop lets them last until the calls below.
    subscriptions.push_back(
        NotificationCenter::defaultCenter().addObserverForName(name, nullptr, [&, name](const Notification& n) {
          seen.push_back({name, n.userInfo.value(UIApplicationStatusBarFrameUserInfoKey).toRectF().height()});
          // Will-change carries the frame to come, did-change the frame that was: neither is the current one.
          EXPECT_NE(app.statusBarFrame().height(),
                    n.userInfo.value(UIApplicationStatusBarFrameUserInfoKey).toRectF().height());
        }));
  }
  app.setInCall(true);
  EXPECT_EQ(app.statusBarFrame().height(), 40);
  // The bar grows from 20 to 40 points. The root view gives up the extra 20 at the top: it starts
  // at y 20 and is 667 - 20 = 647 high.
  EXPECT_EQ(root->view()->frame(), CGRect(0, 20, 375, 647));
  // Setting the same value again must post nothing. The list below has four entries, two for the
  // real change to 40 and two for the change back to 20.
  app.setInCall(true);
  app.setInCall(false);
  EXPECT_EQ(root->view()->frame(), CGRect(0, 0, 375, 667));
  EXPECT_EQ(seen, (std::vector<std::pair<QString, double>>{{UIApplicationWillChangeStatusBarFrameNotification, 40},
                                                           {UIApplicationDidChangeStatusBarFrameNotification, 20},
                                                           {UIApplicationWillChangeStatusBarFrameNotification, 20},
                                                           {UIApplicationDidChangeStatusBarFrameNotification, 40}}));
}

TEST(UIApplicationTest, OpensOnlyURLsOfInstalledApplicationsAndHandsIncomingOnes) {
  auto& app = UIApplication::sharedApplication();
  auto delegate = std::make_shared<RecordingAppDelegate>();
  app.setDelegate(delegate);
  QList<QUrl> handedToSystem;
  app.setOpenURLHandler([&](const QUrl& url) { handedToSystem.append(url); });
  EXPECT_TRUE(app.openURL(QUrl(QStringLiteral("https://example.org/a"))));
  // Without a setting the web address opens but this scheme does not, as no installed application
  // is known for it.
  EXPECT_FALSE(app.openURL(QUrl(QStringLiteral("weixin://app"))));
  // The setting is a comma-separated list of schemes and takes effect on the next question, with
  // no restart or reload.
  Settings::setValue(QStringLiteral("installedURLSchemes"), QStringLiteral("https,weixin"));
  EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("weixin://app"))));
  // Settings are shared between tests, so the entry is taken out again as soon as it has been
  // used.
  Settings::removeValue(QStringLiteral("installedURLSchemes"));
  // Both openURL() calls are recorded, the refused one included, while canOpenURL() merely asks
  // and adds nothing. The handler below got the accepted URL alone.
  EXPECT_EQ(app.openedURLs().size(), 2);
  EXPECT_EQ(handedToSystem, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});

  // A delegate with only the older callback gets the URL through it.
  EXPECT_TRUE(app.openURLFromApplication(QUrl(QStringLiteral("Vorla://news")), QStringLiteral("com.example.mail")));
  // The delegate refuses this scheme, and its answer becomes the result. It was still asked, which
  // is why two URLs are counted below.
  EXPECT_FALSE(app.openURLFromApplication(QUrl(QStringLiteral("wx123://oauth"))));
  EXPECT_EQ(delegate->handled.size(), 2);
}

TEST(UIApplicationTest, RegistrationAnswersOnALaterTurnAndShortcutsReachTheDelegate) {
  auto& app = UIApplication::sharedApplication();
  auto delegate = std::make_shared<RecordingAppDelegate>();
  app.setDelegate(delegate);
  app.registerUserNotificationSettings(
      {UIUserNotificationSettings::Badge | UIUserNotificationSettings::Sound | UIUserNotificationSettings::Alert,
       {QStringLiteral("category1")}});
  // The call has returned but the delegate has not been told yet: the answer waits for the run
  // loop.
  EXPECT_EQ(delegate->registeredTypes, -1);
  // A run of zero length is enough for the whole chain: the settings answer, the remote
  // registration made from inside it, and the token.
  RunLoop::main().runFor(0);
  // Badge, sound and alert are separate bits, 1, 2 and 4, which combine to 7.
  EXPECT_EQ(delegate->registeredTypes, 7);
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
  EXPECT_EQ(delegate->deviceToken.size(), 32);
  EXPECT_EQ(app.currentUserNotificationSettings().categoryIdentifiers, QStringList{QStringLiteral("category1")});

  app.setShortcutItems({{QStringLiteral("item1"), QStringLiteral("精选"), {}, QStringLiteral("select_gray")},
                        {QStringLiteral("item2"), QStringLiteral("话题"), {}, QStringLiteral("topic_gray")}});
  EXPECT_EQ(app.shortcutItems().size(), 2u);
  app.performShortcutItem(app.shortcutItems()[1]);
  // Index 1 is the second item set above, and the delegate recorded its type, not its title.
  EXPECT_EQ(delegate->shortcuts, QStringList{QStringLiteral("item2")});
  app.setNetworkActivityIndicatorVisible(true);
  EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
}

TEST(UIApplicationTest, DeviceValuesComeFromTheSettings) {
  auto& device = UIDevice::currentDevice();
  EXPECT_GE(device.systemVersionNumber(), 8.0);
  // The device object was obtained before these values were set, so the expectations also show
  // that it reads the settings at the time of each question.
  Settings::setValue(QStringLiteral("deviceSystemVersion"), QStringLiteral("7.1.2"));
  Settings::setValue(QStringLiteral("deviceMachineName"), QStringLiteral("iPhone6,2"));
  EXPECT_EQ(device.systemVersion(), QStringLiteral("7.1.2"));
  // The number keeps the first two parts of the version, so 7.1.2 becomes 7.1.
  EXPECT_DOUBLE_EQ(device.systemVersionNumber(), 7.1);
  EXPECT_EQ(device.machineName(), QStringLiteral("iPhone6,2"));
  // Removed so that later tests see the default values again; the model checked below does not
  // depend on either setting.
  Settings::removeValue(QStringLiteral("deviceSystemVersion"));
  Settings::removeValue(QStringLiteral("deviceMachineName"));
  EXPECT_EQ(device.model(), QStringLiteral("iPhone"));
}

TEST(UIApplicationTest, TheWindowsStateDrivesTheLifeCycle) {
  auto& app = UIApplication::sharedApplication();
  auto delegate = std::make_shared<RecordingAppDelegate>();
  app.setDelegate(delegate);
  app.launch({});
  // The steps form one sequence: each starts in the state the previous one left, so their order
  // matters. Restoring a minimised window without focus passes through active and resigns at once,
  // giving three calls. Minimising it from there gives the background call alone, because the
  // application has already resigned.
  const struct {
    bool minimised;
    bool focused;
    UIApplicationState state;
    QStringList calls;
  } steps[] = {
      {false, false, UIApplicationState::Inactive, {"resign"}},
      {false, true, UIApplicationState::Active, {"active"}},
      {true, false, UIApplicationState::Background, {"resign", "background"}},
      {false, false, UIApplicationState::Inactive, {"foreground", "active", "resign"}},
      {true, false, UIApplicationState::Background, {"background"}},
      {false, true, UIApplicationState::Active, {"foreground", "active"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.calls.join(' ').toStdString());
    // Also drops the calls made by launch() before the first step, so each comparison covers a
    // single change of the window.
    delegate->calls.clear();
    WindowLifeCycle::follow(step.minimised, step.focused);
    EXPECT_EQ(app.applicationState(), step.state);
    EXPECT_EQ(delegate->calls, step.calls);
  }
}

TEST(UIApplicationTest, APresentedNotificationIsTappedOnceAndBringsTheApplicationForward) {
  auto& app = UIApplication::sharedApplication();
  auto delegate = std::make_shared<RecordingAppDelegate>();
  app.setDelegate(delegate);
  app.launch({});
  QList<qint64> shownOnTheDesktop;
  app.setLocalNotificationPresenter([&](const UILocalNotification& n) { shownOnTheDesktop.append(n.identifier); });
  app.enterBackground();
  // The notification is handed over with identifier 0, and the application gives it a number of
  // its own when presenting it.
  app.presentLocalNotificationNow({QStringLiteral("阿杰: 在吗"), {{"rc", QVariantMap{{"cType", "PR"}}}}, 0});
  app.presentLocalNotificationNow({QStringLiteral("第二条"), {}, 0});
  ASSERT_EQ(app.presentedLocalNotifications().size(), 2u);
  const qint64 first = app.presentedLocalNotifications().front().identifier;
  // The presenter saw both notifications in order, with consecutive identifiers.
  EXPECT_EQ(shownOnTheDesktop, (QList<qint64>{first, first + 1}));
  delegate->calls.clear();
  // Tapping does the work of enterForeground() as well: the state goes from background to active
  // and the delegate gets the user info, nested map included.
  EXPECT_TRUE(app.tapLocalNotification(first));
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  EXPECT_EQ(delegate->calls, (QStringList{"foreground", "active"}));
  EXPECT_EQ(delegate->localNotifications, (QList<QVariantMap>{{{"rc", QVariantMap{{"cType", "PR"}}}}}));
  // The first tap took the notification off the list, so its identifier is no longer known. The
  // second notification stays presented.
  EXPECT_FALSE(app.tapLocalNotification(first));
  EXPECT_EQ(app.presentedLocalNotifications().size(), 1u);
}

TEST(UIApplicationTest, ANotificationThatReplacesAnotherTakesItsPlace) {
  auto& app = UIApplication::sharedApplication();
  app.launch({});
  QList<qint64> replacedOnTheDesktop;
  app.setLocalNotificationPresenter([&](const UILocalNotification& n) { replacedOnTheDesktop.append(n.replaces); });
  app.enterBackground();
  const qint64 first = app.presentLocalNotificationNow({QStringLiteral("阿杰: 一"), {}, 0});
  const qint64 other = app.presentLocalNotificationNow({QStringLiteral("小B: 在吗"), {}, 0});
  UILocalNotification newer{QStringLiteral("阿杰: 二"), {}, 0};
  // Names the presented notification that this one supersedes; the two above leave the field at 0,
  // which stands for none.
  newer.replaces = first;
  const qint64 second = app.presentLocalNotificationNow(newer);
  EXPECT_EQ(replacedOnTheDesktop, (QList<qint64>{0, 0, first}));
  ASSERT_EQ(app.presentedLocalNotifications().size(), 2u);
  // The replaced entry is removed and the new one is added at the end, so the untouched
  // notification moves to the front and the count stays at two.
  EXPECT_EQ(app.presentedLocalNotifications().front().identifier, other);
  EXPECT_EQ(app.presentedLocalNotifications().back().identifier, second);
  EXPECT_EQ(app.presentedLocalNotifications().back().alertBody, QStringLiteral("阿杰: 二"));
  EXPECT_FALSE(app.tapLocalNotification(first)) << "replaced";
  // The presenter holds a local list by reference, so it is taken off the shared application
  // before that list goes out of scope.
  app.setLocalNotificationPresenter(nullptr);
}
