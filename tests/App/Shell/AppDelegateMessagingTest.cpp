// The delegate's side of the messaging kit against the in-process hub: connecting at launch, at a login and at a
// registration, the badge, the forced-offline alert, a tapped chat notification, the voice call that cannot
// start, and pushes through the push kit's own channel (to the user and to the community's alias).
#include "ShellTestFixture.h"

#include "Account/ScreenRegistration.h"
#include "Chat/ChatListViewController.h"
#include "Chat/DmHttpTool.h"
#include "Chat/ZelContactsSession.h"
#include "Chat/ZelChatViewController.h"
#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Other/VLLoginSingle.h"
#include "Shell/AppDelegate.h"
#include "Shell/VLUserGuideViewController.h"
#include "Shell/rootViewController.h"
#include "Other/VLSessionFiles.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunityRoutes.h"
#include "DevServer.h"
#include "Device/Keychain.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/UserDefaults.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UserInput.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginBackend.h"
#include "MessagingHub.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"

#include "AlertDriver.h"
#include "MessagingRoundTrip.h"
#include "TestEnvironment.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The hub and the kit name users by strings, so the literals "1001" and "1101" in the cases must
// follow these two numbers.
constexpr qint64 kDemoUser = 1001;
constexpr qint64 kSecondUser = 1101;

// Drives the application's own messaging kit, push channel and community session against the test
// server. The helpers are static, which lets lambdas without captures, such as the launch scripts,
// call them.
class AppDelegateMessagingTest : public ShellTestFixture {
protected:
  // Runs the main loop until the predicate holds or the time is up, and tells which it was.
  // Callers assert the result, since a false return means only that the time ran out.
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 5.0) {
    RunLoop::main().beginExternalWork();  // frames from the hub are real input
    // Kept in a variable so that endExternalWork() runs on both outcomes; the begin and end calls
    // have to balance.
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }
  // Taken straight from the server's account store, so the hub accepts the token although no login
  // request was made.
  static QString token(qint64 userId) { return server().accounts()->issueToken(userId); }
  // Waits for the connection and does not just look at it, because the hub's answer arrives
  // through the loop.
  static bool kitConnected() {
    return waitFor([] { return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::Connected; });
  }
  // A session that a login left: the user's record and the token in the keychain.
  static void loggedIn(qint64 userId) {
    // Neither posts a notification nor sets isLogined. A case must launch afterwards or post
    // USER_RELOGIN_SUCCEED to make the kit connect, and must set isLogined itself where a screen
    // depends on it.
    VLSessionFiles::saveUserToken(token(userId));
    VLLoginSingle::newinstance()->userID = userId;
  }
  // A reset of the number's password from another device: its SMS code, then the reset.
  static bool resetPassword(const QString& phone, const QString& password) {
    // Puts the request directly to the server object, bypassing the program's network code, so the
    // program learns of the reset only through its own sessions ending.
    const auto ask = [](const QString& path) {
      DevServerRequest request;
      request.method = "POST";
      request.path = path;
      return QJsonDocument::fromJson(server().answer(request).body).object();
    };
    // The code is requested first, and its answer is not looked at.
    ask(DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + phone);
    // A refusal without the field gives an undefined JSON value, which does not equal 1, so it
    // counts as a failed reset.
    return ask(DevServer::longBasePath() + "/user/forgetPass/" + phone + "/" + password).value("forgetPassResult") == 1;
  }
  // The error code of a comment the program's community session posts; 0 when it was taken.
  static int comment(const QString& text) {
    // Empty until the callback has run, which keeps "no answer yet" apart from code 0; running out
    // of time gives -1.
    std::optional<int> code;
    CommunityService::post(QStringLiteral("/feed/comment"), {{"feed_id", "nf3"}, {"content", text}},
                           [&](const QJsonValue&, const NSError& error) { code = int(error.code()); });
    return waitFor([&] { return code.has_value(); }) ? *code : -1;
  }
  static std::unique_ptr<MessagingKit> otherDevice() {
    // A folder of its own keeps this kit's stored messages and login apart from the application's.
    // Two kits made this way in one case would share that folder.
    return std::make_unique<MessagingKit>(Sandbox::temporaryDirectory() + QStringLiteral("/other-device"));
  }
};

}  // namespace

TEST_F(AppDelegateMessagingTest, ConnectOutcomesAtLaunchAreLogged) {
  struct Case {
    std::function<void()> script;
    QString line;
  } const cases[] = {
      {[] { VLSessionFiles::saveUserToken(token(kDemoUser)); }, "Login successfully with userId: 1001."},
      {[] {
         VLSessionFiles::saveUserToken(token(kDemoUser));
         server().messagingHub()->forceCode("auth", 30002);
       },
       "login error status: 30002."},
      {[] { VLSessionFiles::saveUserToken("never-issued"); },
       "token 无效 ，请确保生成token 使用的appkey 和初始化时的appkey 一致"},
  };
  // Each round is a whole run of the program. The three expected lines differ, so a line left by
  // an earlier round cannot satisfy a later one.
  for (const auto& c : cases) {
    c.script();
    launch();
    EXPECT_TRUE(waitFor([&] { return log_->contains(c.line); })) << c.line.toStdString();
    // Takes back the forced code, which would otherwise also answer the next round's login.
    server().messagingHub()->clearScripts();
    terminateProcess();
  }
}

// A launch whose chat cannot log in (a dropped network gives the same code): 我 → 会话 lists what the store holds,
// and the chat comes back after its back-off and receives what was sent meanwhile.
TEST_F(AppDelegateMessagingTest, AChatThatCannotLogInAtLaunchListsTheStoreAndComesBack) {
  auto& kit = MessagingKit::sharedKit();
  // The count of stored conversations and the screen's list are compared below, so both have to
  // cover the same conversation types.
  const QList<int> listed = {1, 2, 7, 8, 3, 6};
  loggedIn(kDemoUser);
  launch();
  ASSERT_TRUE(kitConnected());
  ASSERT_TRUE(waitFor([&] { return kit.getConversationList(listed).size() >= 7; })) << "the seeded history";
  ASSERT_TRUE(MessagingRoundTrip::completes(kit)) << "the rest of it";
  // Taken only after the round trip, when the seeded history is complete; an earlier count could
  // be lower than what the store ends up with.
  const qsizetype stored = kit.getConversationList(listed).size();
  terminateProcess();

  loggedIn(kDemoUser);
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));  // the tab root, not the guide
  // Set before the launch, so that its first login is the one refused.
  server().messagingHub()->forceCode("auth", 30002);
  launch();
  ASSERT_TRUE(waitFor([&] { return log_->contains("login error status: 30002."); }));
  VLLoginSingle::newinstance()->isLogined = true;  // as the launch's login leaves the session
  auto tabs = AppDelegate::shared()->rootVC()->rootTabBarController();
  tabs->setSelectedIndex(3);
  auto mine = std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(mine);
  mine->topViewController()->navigationItem()->rightBarButtonItem()->performAction();
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  RunLoop::main().runFor(0.5);  // the push
  auto list = std::dynamic_pointer_cast<ChatListViewController>(mine->topViewController());
  ASSERT_TRUE(list) << "会话 opens the conversation list";
  // The screen lists as many conversations as the first run stored, although this run has no
  // connection to fetch them.
  EXPECT_EQ(qsizetype(list->conversationListDataSource().size()), stored);

  // The refusal has to be lifted before the kit tries again, or it would be turned away once more.
  server().messagingHub()->clearScripts();
  auto second = otherDevice();
  second->connectWithToken(token(kSecondUser), {}, {}, {});
  ASSERT_TRUE(waitFor([&] { return second->connectionStatus() == MessagingConnectionStatus::Connected; }));
  // Sent to 1001 while that user's chat is offline. On the receiving side the conversation is
  // named after the sender, so the text is looked up under "1101".
  second->sendTextMessage(1, "1001", "网络回来了吗", {}, {});
  // The clock leaps over the back-off; the hub holds the text until the chat is back.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return kit.getLatestMessages(1, "1101", 1).value(0).text() == QStringLiteral("网络回来了吗"); }, 120.0));
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected);
}

TEST_F(AppDelegateMessagingTest, ALoginConnectsOnceAndALogoutForgetsTheUser) {
  launch();
  auto& kit = MessagingKit::sharedKit();
  // The launch's connect runs on the loop's first turn; a refusal would come on a later one.
  RunLoop::main().runFor(1.0);
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  // Unconnected is the state before a user was ever given; after a logout the state is SignUp
  // instead.
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Unconnected) << "nobody to connect as";
  EXPECT_FALSE(log_->contains("token 无效")) << "no connect without a token";
  EXPECT_FALSE(log_->contains("did not open")) << "no push channel without a token";
  loggedIn(kDemoUser);
  // The login notification is what makes the kit connect, with the token loggedIn() has just
  // saved.
  NotificationCenter::defaultCenter().postNotificationName("USER_RELOGIN_SUCCEED");
  ASSERT_TRUE(kitConnected());
  EXPECT_EQ(kit.currentUserId(), "1001");
  NotificationCenter::defaultCenter().postNotificationName("USER_RELOGIN_SUCCEED");
  // Checked without running the loop, so a second login notification that dropped the connection
  // to build a new one would show here.
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected) << "connected as that user already";

  // LOCAL_RELOGIN marks the return to the local session. The kit has forgotten its user as soon as
  // the post returns, with no wait.
  NotificationCenter::defaultCenter().postNotificationName("LOCAL_RELOGIN");
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::SignUp);
  EXPECT_TRUE(kit.currentUserId().isEmpty());
  // The same process goes on with another user, so nothing of the first login may hold the kit
  // back.
  loggedIn(kSecondUser);
  NotificationCenter::defaultCenter().postNotificationName("USER_RELOGIN_SUCCEED");
  ASSERT_TRUE(kitConnected());
  EXPECT_EQ(kit.currentUserId(), "1101") << "a new login needs no restart";
}

TEST_F(AppDelegateMessagingTest, TheBadgeCountsDispatchedMessagesAndTheUnreadCountInTheBackground) {
  loggedIn(kDemoUser);
  launch();
  ASSERT_TRUE(kitConnected());
  auto& application = UIApplication::sharedApplication();
  // No loop runs between this reading and the adding of the observer, so no message can reach the
  // badge without being counted as well.
  const qint64 before = application.applicationIconBadgeNumber();
  int dispatched = 0;
  const auto counting = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::dispatchMessageNotification, nullptr, [&](const Notification& n) {
        ++dispatched;
        // The message with nothing left after it adds 1000 as an end mark. After 12 messages the
        // sum is 1012, the wait for more than 1000 ends, and the badge must have grown by 1012 -
        // 1000 = 12. This works for a single batch of fewer than 1000 messages.
        if (n.userInfo.value("left").toInt() == 0) dispatched += 1000;
      });
  ASSERT_TRUE(waitFor([&] { return dispatched > 1000; })) << "the seeded history arrives";
  EXPECT_EQ(application.applicationIconBadgeNumber(), before + dispatched - 1000);
  auto& kit = MessagingKit::sharedKit();
  application.enterBackground();
  // Going to the background replaces the running tally with the unread count of these five
  // conversation types.
  EXPECT_EQ(application.applicationIconBadgeNumber(), kit.unreadCount({1, 2, 7, 8, 3}));
  // Type 6 has something unread, and that is what makes the strict comparison with the total count
  // below meaningful.
  EXPECT_GT(kit.unreadCount({6}), 0) << "the friend request";
  EXPECT_LT(application.applicationIconBadgeNumber(), kit.getTotalUnreadCount()) << "system messages do not count";
}

TEST_F(AppDelegateMessagingTest, LoggingInElsewhereShowsTheForcedOfflineAlert) {
  loggedIn(kDemoUser);
  launch();
  ASSERT_TRUE(kitConnected());
  auto other = otherDevice();
  // A second kit logs in as the same user; the application's kit is the one put offline and has to
  // raise the alert.
  other->connectWithToken(token(kDemoUser), {}, {}, {});
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("您的帐号在别的设备上登录，您被迫下线！"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{"知道了"});
}

TEST_F(AppDelegateMessagingTest, ATappedChatNotificationOpensItsChat) {
  loggedIn(kDemoUser);
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));  // the tab root, not the guide
  launch();
  ASSERT_TRUE(kitConnected());
  auto& application = UIApplication::sharedApplication();
  // Lets the seeded messages arrive while the program is active, so that the notification found
  // later belongs to the new text.
  ASSERT_TRUE(MessagingRoundTrip::completes(MessagingKit::sharedKit())) << "the seeded history";
  // The text has to arrive in the background to be presented as a local notification.
  application.enterBackground();
  auto second = otherDevice();
  second->connectWithToken(token(kSecondUser), {}, {}, {});
  ASSERT_TRUE(waitFor([&] { return second->connectionStatus() == MessagingConnectionStatus::Connected; }));
  second->sendTextMessage(1, "1001", "到了吗", {}, {});
  ASSERT_TRUE(waitFor([&] { return !application.presentedLocalNotifications().empty(); }));
  // A copy, because the identifier is used again after the tap, when the notification can no
  // longer be tapped.
  const UILocalNotification notification = application.presentedLocalNotifications().back();
  EXPECT_TRUE(notification.alertBody.contains("到了吗"));
  const QVariantMap rc = notification.userInfo.value("rc").toMap();
  // "PR" goes with conversation type 1 and tId with the sender; the tap must turn the pair into
  // the chat checked at the end.
  EXPECT_EQ(rc.value("cType").toString(), "PR");
  EXPECT_EQ(rc.value("tId").toString(), "1101");
  ASSERT_TRUE(application.tapLocalNotification(notification.identifier));
  EXPECT_EQ(application.applicationState(), UIApplicationState::Active);
  EXPECT_TRUE(log_->contains("收到本地推送消息"));
  EXPECT_EQ(MessagingKit::sharedKit().localNotificationEvents().size(), 1);
  EXPECT_FALSE(application.tapLocalNotification(notification.identifier)) << "tapped once";
  auto root = AppDelegate::shared()->rootVC();
  ASSERT_TRUE(root);
  // The chat is pushed on whichever tab is selected, so the search goes from the root through that
  // tab to its top screen.
  auto tab = std::dynamic_pointer_cast<UINavigationController>(root->rootTabBarController()->selectedViewController());
  ASSERT_TRUE(tab);
  auto chat = std::dynamic_pointer_cast<ZelChatViewController>(tab->topViewController());
  ASSERT_TRUE(chat) << "the chat with the sender is open";
  EXPECT_EQ(chat->conversationType(), 1);
  EXPECT_EQ(chat->targetId(), "1101");
}

TEST_F(AppDelegateMessagingTest, AVoiceCallTellsTheUserItIsNotAvailable) {
  // No login is needed: the refusal is shown without the hub.
  launch();
  MessagingKit::sharedKit().startVoiceCall("1101");
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }, 1.0));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("暂不支持语音通话"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{"确定"});
}

TEST_F(AppDelegateMessagingTest, APushForTheUserTakesThePhonesRoads) {
  loggedIn(kDemoUser);
  launch();
  ASSERT_TRUE(kitConnected());
  auto& application = UIApplication::sharedApplication();
  const QJsonObject push{
      {"aps", QJsonObject{{"alert", "新文章：开学第一课"}}}, {"pageId", 112}, {"pageTitle", "开学第一课"}};
  // In the foreground a push is shown as an alert; the second half of the case sends the same push
  // to the background.
  application.becomeActive();
  server().messagingHub()->queuePushToUser("1001", push);
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("新文章：开学第一课"));
  // Closes the alert, so that the check after the tap can tell whether the tap raised another one.
  AlertDriver::pressButton(QStringLiteral("忽略"));

  application.enterBackground();
  server().messagingHub()->queuePushToUser("1001", push);
  // The sample conversations' messages may be shown too: look for the push among them.
  const auto pushShown = [&]() -> std::optional<UILocalNotification> {
    for (const UILocalNotification& notification : application.presentedLocalNotifications())
      if (notification.remote) return notification;
    return std::nullopt;
  };
  ASSERT_TRUE(waitFor([&] { return pushShown().has_value(); }));
  const UILocalNotification shown = *pushShown();
  EXPECT_EQ(shown.alertBody, QStringLiteral("新文章：开学第一课"));
  // Reports are compared with the count before the tap, so what the first push left does not
  // matter.
  const auto reportsBefore = PushKit::clickReports().size();
  ASSERT_TRUE(application.tapLocalNotification(shown.identifier));
  EXPECT_EQ(PushKit::clickReports().size(), reportsBefore + 1) << "delivered as the tapped push";
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_EQ(application.applicationState(), UIApplicationState::Active);
}

TEST_F(AppDelegateMessagingTest, TheCommunityUsersAliasIsBoundAtTheHubAndItsPushesReachTheProgram) {
  loggedIn(kDemoUser);
  launch();
  // The alias travels over the push channel, so the channel is awaited before the community login
  // that asks for the binding.
  ASSERT_TRUE(waitFor(&PushKit::isChannelOpen));
  CommunityAccount account;
  account.usid = QString::number(kDemoUser);
  account.name = QStringLiteral("小薇");
  account.token = token(kDemoUser);
  // Empty until the callback comes; after that a null error means success, which is why the wait
  // and the result are checked separately.
  std::optional<NSError> loggedIntoCommunity;
  CommunityActions::login(account, [&](const QList<CommunityUserRef>&, const NSError& error) {
    loggedIntoCommunity = error;
  });
  ASSERT_TRUE(waitFor([&] { return loggedIntoCommunity.has_value(); }));
  ASSERT_TRUE(loggedIntoCommunity->isNull());
  // The alias is the community's own uid, not the account number given as usid.
  const QString uid = CommunitySession::sharedSession().uid();
  auto& hub = *server().messagingHub();
  // The hub knows of the binding first and the kit only after the answer has come back, hence two
  // waits.
  ASSERT_TRUE(waitFor([&] { return hub.isAliasBound(uid); })) << "bound through the application's message handler";
  EXPECT_TRUE(waitFor([&] { return PushKit::isAliasBound(uid, "TV_COMMUNITY"); })) << "once the hub's answer arrives";

  UIApplication::sharedApplication().becomeActive();
  hub.queuePushToAlias(uid, {{"aps", QJsonObject{{"alert", "阿杰赞了你的帖子"}}}, {"pageId", 7}});
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("阿杰赞了你的帖子"));

  // The alias belongs to the community session: ending that session must release it at the hub,
  // although the user's main login goes on.
  CommunitySession::sharedSession().logout();
  EXPECT_TRUE(waitFor([&] { return !hub.isAliasBound(uid); })) << "a community logout removes the alias";
}

TEST_F(AppDelegateMessagingTest, APushHeldWhileTheProgramWasClosedIsShownOnceAfterTheLaunchsLogin) {
  // A sandbox that a phone login left, and a push for its user while the program was not running.
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(QStringLiteral("13800138001"), QStringLiteral("vorla123")));
  // Kept to show later that the automatic login replaced it.
  const QString storedToken = token(kSecondUser);
  ASSERT_TRUE(VLSessionFiles::saveUserToken(storedToken));
  auto& hub = *server().messagingHub();
  // Queued before the launch, so the hub has to hold it until the user's push channel opens.
  hub.queuePushToUser(QString::number(kSecondUser), {{"aps", QJsonObject{{"alert", "关闭时的推送"}}}, {"pageId", 7}});
  const auto pushesShown = [] {
    int shown = 0;
    // Counts deliveries of this one text, each match adding 1, so a push delivered twice would
    // give 2.
    for (const QVariantMap& received : PushKit::receivedNotifications())
      shown += received.value("aps").toMap().value("alert") == QStringLiteral("关闭时的推送");
    return shown;
  };

  // The launch connects once, with the token its automatic login brings: the messaging kit and the push channel
  // wait for the login's answer instead of presenting the stored token first.
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  EXPECT_NE(VLSessionFiles::userToken(), storedToken);
  ASSERT_TRUE(kitConnected());
  // The hub lets go of a held push once the program has acknowledged it; a count that stayed above
  // 0 would mean another delivery later.
  ASSERT_TRUE(waitFor([&] { return hub.heldPushCountForUser(QString::number(kSecondUser)) == 0; }))
      << "acknowledged by the program";
  ASSERT_TRUE(waitFor(&PushKit::isChannelOpen));
  // Exactly one success line shows that the chat did not connect with the stored token first and
  // then again with the new one.
  EXPECT_EQ(log_->lines().filter("Login successfully with userId").size(), 1);
  EXPECT_FALSE(log_->contains("login error status")) << "no connect cancelled by another";
  EXPECT_FALSE(log_->contains("did not open"));
  EXPECT_EQ(pushesShown(), 1);
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("关闭时的推送"));
}

TEST_F(AppDelegateMessagingTest, ARestartedProgramOpensItsSessionsWithItsNewTokenAndAResetElsewhereEndsThem) {
  // 阿杰's sandbox: a phone login, whose automatic login at each launch ends the token of the launch before.
  const QString phone = AccountRoutes::kSecondPhone;
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(phone, AccountRoutes::kSamplePassword));
  ASSERT_TRUE(VLSessionFiles::saveUserToken(token(kSecondUser)));
  const QString communityLogin = CommunityRoutes::basePath() + "/user/login";
  // Logins are counted from here: the first launch must bring the count to one more, the second to
  // two more.
  const int loginsBefore = server().requestCount(communityLogin);
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  ASSERT_TRUE(waitFor([&] { return server().requestCount(communityLogin) == loginsBefore + 1; }));
  ASSERT_TRUE(waitFor([] { return CommunitySession::sharedSession().loggedInUser() != nullptr; }));

  terminateProcess();
  launch();
  // The posts of the first run are still counted, so the second launch's login is the second post.
  // Waiting for one would return at once.
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED"), 2));
  ASSERT_TRUE(kitConnected());
  ASSERT_TRUE(waitFor([&] { return server().requestCount(communityLogin) == loginsBefore + 2; }))
      << "the community session is opened again with the new token";
  // The server has answered; the program keeps the new session once the answer is in.
  ASSERT_TRUE(waitFor([] {
    const auto& account = CommunitySession::sharedSession().currentAccount();
    // The comment below is sent with the session's token, so the case waits until the session
    // holds the one from the latest login.
    return account && account->token == VLSessionFiles::userToken();
  }));
  EXPECT_EQ(comment(QStringLiteral("重新启动之后")), 0);

  // The reset comes from outside the program and ends both of its sessions: the chat shows the
  // forced-offline alert and the community refuses the next comment.
  ASSERT_TRUE(resetPassword(phone, QStringLiteral("elsewhere1")));
  EXPECT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("您的帐号在别的设备上登录，您被迫下线！"));
  EXPECT_NE(comment(QStringLiteral("重置之后")), 0) << "the old program's session ended with the reset";
  // The stored login of this account uses the sample password, so it is put back for whichever
  // case needs the account next.
  ASSERT_TRUE(resetPassword(phone, AccountRoutes::kSamplePassword));
}

// A platform login stays across launches: the next launch logs the account in again with the token the program
// holds (the path names only the account's id there), and opens its sessions with the new token. Once another
// device's login has ended that token, the launch is refused: the failure alert, the local session and no stored
// login left.
TEST_F(AppDelegateMessagingTest, AStoredPlatformLoginLogsInAgainWithItsTokenUntilAnotherDeviceEndsIt) {
  SocialAccount account;
  account.platformName = "qq";
  account.openId = "qq-restart-1";
  account.accessToken = "qq-access";
  // Decides how the platform's login will answer, and so has to be in place before loginWithType()
  // starts it.
  ShareLoginBackend::setLoginOutcome("qq", ShareLoginResponseCode::Success, account);
  writeLocalArchives();
  launch();
  delegate_->loginWithType(1, delegate_->window()->rootViewController());
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  const qint64 user = VLLoginSingle::newinstance()->userID;
  ASSERT_GT(user, AccountRoutes::kPlatformUserId);
  // Kept for two checks: the next launch must present this token, and must hold a different one
  // afterwards.
  const QString firstToken = VLSessionFiles::userToken();
  ASSERT_TRUE(kitConnected());

  const QString storedLogin = DevServer::shortBasePath() + "/user/thirdPart/login/" + account.openId;
  const QString communityLogin = CommunityRoutes::basePath() + "/user/login";
  terminateProcess();
  // Counted between the two runs, so that one more request means the second launch's community
  // login.
  const int communityLoginsBefore = server().requestCount(communityLogin);
  resetPosted();
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  const auto requests = server().requests(storedLogin);
  // The first login registered the account by another path, so the single request here is the
  // second launch's automatic login.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests.first().header(AccountRoutes::kUserTokenField), firstToken.toLatin1());
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, user);
  // Asks the server whose token it is: a new token that still belongs to the same account.
  EXPECT_EQ(server().accounts()->userForToken(VLSessionFiles::userToken()), user);
  EXPECT_NE(VLSessionFiles::userToken(), firstToken);
  ASSERT_TRUE(kitConnected());
  ASSERT_TRUE(waitFor([&] { return server().requestCount(communityLogin) == communityLoginsBefore + 1; }))
      << "the community session is opened again with the new token";
  EXPECT_EQ(comment(QStringLiteral("又登录回来了")), 0);

  terminateProcess();
  DevServerRequest elsewhere;
  elsewhere.method = "POST";
  // The same openId registered from elsewhere leads to the same user, as the returned id shows,
  // and the token it is given ends the one the program has stored.
  elsewhere.path = DevServer::shortBasePath() + "/user/thirdPart/register/qq/" + account.openId + "/other-device";
  ASSERT_EQ(QJsonDocument::fromJson(server().answer(elsewhere).body)["userId"].toInteger(), user);
  // Clears the second launch's login post; the later check for 0 would fail otherwise.
  resetPosted();
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("LOCAL_RELOGIN")));
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("自动登录失败，请重新登录"));
  EXPECT_EQ(posted(QStringLiteral("USER_RELOGIN_SUCCEED")), 0);
  EXPECT_FALSE(VLLoginSingle::newinstance()->isLogined);
  // The session is the local one again, with the local collection list in place of the account's.
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("7,9,"));
  // With login and token both gone, a further launch has nothing to present, so the same failure
  // cannot repeat itself.
  EXPECT_FALSE(VLSessionFiles::hasStoredLogin());
  EXPECT_TRUE(VLSessionFiles::userToken().isEmpty());
}

// The forced-offline road: 阿杰 logged in, his password reset from another device. The alert is answered; 话题,
// whose first ask the service answers 10005, shows its topics as to a logged-out student; a message sent while
// kicked fails and is kept with its failed mark; and the launches after, whose automatic login fails, leave a
// sandbox without the contacts cookie.
TEST_F(AppDelegateMessagingTest, AForcedOfflineKeepsItsFailedMessageAndLeavesNoCookieBehind) {
  const QString phone = AccountRoutes::kSecondPhone;
  const QString user = QString::number(kSecondUser);
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(phone, AccountRoutes::kSamplePassword));
  ASSERT_TRUE(VLSessionFiles::saveUserToken(token(kSecondUser)));
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));  // the tab root
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  ASSERT_TRUE(kitConnected());
  ASSERT_TRUE(waitFor([&] { return ZelContactsSession::shared().signedInUserId() == user; }));
  // The cookie is filed under the service name and the user's id. Its presence is asserted here,
  // since the later checks for its absence would otherwise prove nothing.
  ASSERT_TRUE(Keychain::passwordForService(DmHttpTool::kCookieService, user)) << "the contacts session's cookie";
  ASSERT_TRUE(waitFor([] { return CommunitySession::sharedSession().loggedInUser() != nullptr; }));

  ASSERT_TRUE(resetPassword(phone, QStringLiteral("elsewhere1")));
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
  ASSERT_TRUE(AlertDriver::pressButton(QStringLiteral("知道了")));

  const QString topicsPath = CommunityRoutes::basePath() + "/topics";
  // Marks how many topic requests were made before the tab is opened; the list is cut at this
  // point below.
  const int asked = server().requestCount(topicsPath);
  auto root = std::dynamic_pointer_cast<rootViewController>(delegate_->window()->rootViewController());
  ASSERT_TRUE(root);
  root->rootTabBarController()->setSelectedIndex(1);
  auto tab = std::dynamic_pointer_cast<UINavigationController>(root->rootTabBarController()->selectedViewController());
  ASSERT_TRUE(tab);
  auto topics = std::dynamic_pointer_cast<TaviHomeFeedViewController>(tab->topViewController());
  ASSERT_TRUE(topics);
  ASSERT_TRUE(waitFor([&] { return !topics->dataSource().isEmpty(); })) << "the topics show, not a white page";
  const auto asks = server().requests(topicsPath).mid(asked);
  // At least two: the request with the ended session, which is refused, and the one made again
  // without it. The first and the last are compared for the token header.
  ASSERT_GE(asks.size(), 2);
  EXPECT_TRUE(asks.first().hasHeader(CommunityService::kTokenHeaderField.toLatin1())) << "it carried the ended session";
  EXPECT_FALSE(asks.last().hasHeader(CommunityService::kTokenHeaderField.toLatin1()));
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());

  std::optional<int> failure;
  // The id is handed back at once, before the failure arrives through the callback; it is compared
  // with the stored message after two restarts.
  const qint64 unsentId = MessagingKit::sharedKit().sendTextMessage(1, "1001", QStringLiteral("还在吗"), {},
                                                                    [&](int code) { failure = code; });
  ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));

  terminateProcess();
  launch();
  // The stored login still has the old password, so the automatic login fails and is then removed.
  ASSERT_TRUE(waitFor([] { return !VLSessionFiles::hasStoredLogin(); }, 10.0));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("自动登录失败，请重新登录"));
  // Leaves time for a late contacts login, which could put the cookie back after it was removed.
  RunLoop::main().runFor(1.0);
  EXPECT_FALSE(Keychain::passwordForService(DmHttpTool::kCookieService, user)) << "the contacts cookie stayed";
  terminateProcess();
  // A third run, now without a stored login, must not bring the cookie back either.
  launch();
  RunLoop::main().runFor(1.0);
  EXPECT_FALSE(Keychain::passwordForService(DmHttpTool::kCookieService, user));

  // Logged in again, the message is there with its mark.
  auto& kit = MessagingKit::sharedKit();
  // No login takes place here: naming the user is enough for the kit to read that user's stored
  // messages.
  kit.expectUser(user);
  const auto latest = kit.getLatestMessages(1, "1001", 1);
  ASSERT_EQ(latest.size(), 1);
  EXPECT_EQ(latest.first().text(), QStringLiteral("还在吗"));
  EXPECT_TRUE(latest.first().isUnsent());
  // The same id as when it was sent, so the kept message is the failed one and not a copy written
  // under a new number.
  EXPECT_EQ(latest.first().messageId, unsentId);
  ASSERT_TRUE(resetPassword(phone, AccountRoutes::kSamplePassword));
}

// A logout in a run whose kit never connected (the hub refused it) still removes the contacts cookie an earlier
// run kept for the user.
TEST_F(AppDelegateMessagingTest, ALogoutRemovesTheContactsCookieAnEarlierRunKept) {
  loggedIn(kDemoUser);
  VLLoginSingle::newinstance()->isLogined = true;
  const QString user = QString::number(kDemoUser);
  // Put there by hand in place of an earlier run, because this run's chat will not connect and so
  // cannot obtain one.
  ASSERT_TRUE(Keychain::setPassword(QStringLiteral("JSESSIONID=earlier"), DmHttpTool::kCookieService, user));
  server().messagingHub()->forceCode("auth", 30002);
  launch();
  ASSERT_TRUE(waitFor([&] { return log_->contains("login error status: 30002."); }));
  // The kit knows the user even though the hub refused the login, so the logout can tell whose
  // cookie to remove.
  ASSERT_EQ(MessagingKit::sharedKit().currentUserId(), user);
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("LOCAL_RELOGIN"));
  RunLoop::main().runFor(1.0);
  EXPECT_FALSE(Keychain::passwordForService(DmHttpTool::kCookieService, user));
  // The forced code belongs to the hub, not to this run of the program, so it is taken back at the
  // end.
  server().messagingHub()->clearScripts();
}

// A new student registers in the window and gets pushes and the chat at once, without a restart: the registration's
// login opens them with its token, whether the first-use guide or the login form led there, and the first profile
// opens the community session, whose alias then takes the community's pushes.
class NewStudentPushesTest : public AppDelegateMessagingTest {
protected:
  static void openRegistrationFromTheGuide() {
    auto guide = std::dynamic_pointer_cast<VLUserGuideViewController>(
        UIApplication::sharedApplication().delegate()->window()->rootViewController());
    ASSERT_TRUE(guide);
    // Three page heights down is the fourth page, where the register button can be tapped; with
    // pages 667 high the offset is 2001.
    guide->scrollView()->setContentOffset(CGPoint(0, 3 * guide->view()->bounds().height()), false);
    RunLoop::main().runFor(0.5);
    UserInput().tap(guide->registerButton().get());
  }
  static void openRegistrationFromTheLoginForm() {
    const auto root = UIApplication::sharedApplication().delegate()->window()->rootViewController();
    root->presentViewController(VLRoutes::make(VLLoginRoute{}), false);
    RunLoop::main().runFor(0.5);
    // Finds the link by the text on the screen, so the form has to be laid out first; the half
    // second before gives it that time.
    UserInput().tap(UserInput::findByText(QStringLiteral("没有账号？")));
  }
  // The part both roads share. It expects the registration form to be open and checks two things
  // in turn: the registration alone opens chat and pushes, and the first profile then opens the
  // community session with its alias.
  void registerAndReceivePushes() {
    ASSERT_TRUE(ScreenRegistration::registerNumber(ScreenRegistration::unusedPhone()));
    // Read after the registration, when the session carries the number the server gave the new
    // student.
    const QString user = QString::number(VLLoginSingle::newinstance()->userID);
    // Both pushes are checked through their alerts, which appear only while the program is active.
    UIApplication::sharedApplication().becomeActive();

    // On the first profile's page, the registration's login has connected the chat and the push channel.
    ASSERT_TRUE(kitConnected());
    EXPECT_EQ(MessagingKit::sharedKit().currentUserId(), user);
    auto& hub = *server().messagingHub();
    hub.queuePushToUser(user, {{"aps", QJsonObject{{"alert", "新文章"}}}, {"pageId", 112}});
    ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
    EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("新文章"));
    // The alert must be gone before the profile is filled in, and the second wait for an alert
    // would otherwise be met by this one.
    AlertDriver::pressButton(QStringLiteral("忽略"));

    ASSERT_TRUE(ScreenRegistration::sendFirstProfile(QStringLiteral("新生")));
    ASSERT_TRUE(waitFor([] { return CommunitySession::sharedSession().isLoggedIn(); }));
    // usid is the same number the chat uses, while the uid read next is the community's own and
    // serves as the alias.
    EXPECT_EQ(CommunitySession::sharedSession().currentAccount()->usid, user);
    const QString alias = CommunitySession::sharedSession().uid();
    ASSERT_TRUE(waitFor([&] { return hub.isAliasBound(alias); }));
    hub.queuePushToAlias(alias, {{"aps", QJsonObject{{"alert", "阿杰评论了你"}}}, {"pageId", 7}});
    ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("阿杰评论了你"));
    EXPECT_EQ(MessagingKit::sharedKit().currentUserId(), user) << "the chat stays connected as the new student";
  }
};

TEST_F(NewStudentPushesTest, FromTheFirstUseGuide) {
  // No firstLaunch flag is set, so the launch shows the guide that the next step looks for.
  launch();
  RunLoop::main().runFor(1.0);
  openRegistrationFromTheGuide();
  registerAndReceivePushes();
}

TEST_F(NewStudentPushesTest, FromTheLoginForm) {
  // With the flag set the launch skips the guide and shows the tabs, over which the login form is
  // presented.
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));
  launch();
  RunLoop::main().runFor(1.0);
  openRegistrationFromTheLoginForm();
  registerAndReceivePushes();
}
