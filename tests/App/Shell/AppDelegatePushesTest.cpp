/*
 * Drives the app delegate through a simulated UIApplication and checks how it treats remote
 * pushes, opened URLs, user lookups and push registration. A test launches the app, feeds an event
 * in, presses alert buttons through AlertDriver where an alert is expected, and then reads the
 * outcome from shared state: the VLCommonSingleValueModel flag, the VLWebviewInfoModel article,
 * the posted "ClickOneRemote" count and the PushKit records. Whether the application is active or
 * in the background when a push arrives decides between asking first and opening at once, so
 * enterBackground() has to come before the push.
 */
#include "ShellTestFixture.h"

#include "Shell/TaviZuvoMessageHandler.h"
#include "Shell/VLNotificationManager.h"
#include "Shell/VLShellHooks.h"
#include "Shell/rootViewController.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLWebviewInfoModel.h"

#include "Device/SystemSound.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"
#include "Kits/KitKeys.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITabBarController.h"

#include "AlertDriver.h"

#include <gtest/gtest.h>

namespace {

// The common payload for the article tests. Tests that need a variant copy it and change one key,
// so an expectation such as pageId 112 traces back to here. The image address is on the loopback
// host, so the payload names no outside server.
const QVariantMap kArticlePush = {{"aps", QVariantMap{{"alert", "新文章：开学第一课"}}},
                                  {"pageId", 112},
                                  {"pageTitle", "开学第一课"},
                                  {"imageSrc", "http://127.0.0.1:9/1.png"},
                                  {"secondType", "3"},
                                  {"thirdTypeName", "心理学"}};

// Records the value of TitleIsroot at the moment "ClickOneRemote" is posted. The subscription is
// made in SetUp, before a test body calls launch(), so a post made during the launch itself is
// also caught.
class AppDelegatePushesTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    // The visible tab root consumes the flag as it hears "ClickOneRemote": what it saw is what counts.
    clickSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
        "ClickOneRemote", nullptr,
        [this](const Notification&) { flagsAtClick_.append(VLCommonSingleValueModel::newinstance()->TitleIsroot); });
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  }
  // Launches first and installs the navigation controller afterwards, so a push passed in the
  // options would be handled while the delegate does not yet have this controller. The stack
  // starts with one plain root: a size of 1 later means nothing was pushed on it.
  std::shared_ptr<UINavigationController> launchWithNavigation(const QVariantMap& options = {}) {
    launch(options);
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    delegate_->setNavigationController(navigation);
    return navigation;
  }
  // Gets one entry per post, in order, so a comparison with {true} checks two things at once: the
  // notification was heard exactly once, and the flag was already set by then.
  QList<bool> flagsAtClick_;
  // Declared after flagsAtClick_, so it is destroyed before the list its observer appends to.
  Subscription clickSubscription_;
  // Replaces the reply for one user id and for GET requests: answerUser(26, ...) covers the path
  // ending in getUserInfo/26 and leaves other ids as they were.
  void answerUser(int userId, const QJsonObject& reply) {
    server().setOverride(DevServer::longBasePath() + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId),
                         DevServerReply::json(reply), "GET");
  }
};

}  // namespace

TEST_F(AppDelegatePushesTest, APushWhileActiveAsksFirstAndOpensOnlyOnView) {
  const auto navigation = launchWithNavigation();
  auto& application = UIApplication::sharedApplication();
  // A badge other than zero, so that the 0 expected after the View button shows the badge was
  // really cleared.
  application.setApplicationIconBadgeNumber(4);
  auto state = VLCommonSingleValueModel::newinstance();

  application.receiveRemoteNotification(kArticlePush);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("新文章：开学第一课"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList({"忽略", "查看"}));
  // Receipt is reported to the push kit as soon as the push arrives, before the user answers. The
  // click report follows only after View.
  EXPECT_EQ(PushKit::receivedNotifications().size(), 1);
  EXPECT_FALSE(PushKit::autoAlert());
  EXPECT_EQ(delegate_->userInfo(), kArticlePush);

  // Ignoring must leave no trace: no flag, no post and no click report. The counts of one checked
  // after the second push therefore belong to View alone.
  ASSERT_TRUE(AlertDriver::pressButton("忽略"));
  EXPECT_FALSE(state->TitleIsroot);
  EXPECT_EQ(posted("ClickOneRemote"), 0);
  EXPECT_TRUE(PushKit::clickReports().isEmpty());

  application.receiveRemoteNotification(kArticlePush);
  ASSERT_TRUE(AlertDriver::pressButton("查看"));
  EXPECT_EQ(flagsAtClick_, QList<bool>{true});
  EXPECT_EQ(posted("ClickOneRemote"), 1);
  EXPECT_EQ(PushKit::clickReports(), QList<QVariantMap>{kArticlePush});
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
  EXPECT_EQ(VLWebviewInfoModel::newinstance()->pageId, 112);
  EXPECT_EQ(VLWebviewInfoModel::newinstance()->textString, QStringLiteral("开学第一课"));
  // The tab roots push the article; the delegate pushes nothing on its own navigation controller here.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AppDelegatePushesTest, ATappedPushFromTheBackgroundOpensTheArticleWithoutAsking) {
  const auto navigation = launchWithNavigation();
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  application.receiveRemoteNotification(kArticlePush);

  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->TitleIsroot);
  // With the application in the background, the article goes on the delegate's own navigation
  // controller, unlike the active case, where that stack stays at its root.
  const auto article = navigation->topViewController();
  EXPECT_EQ(article->className(), QStringLiteral("VLInfoWebViewController"));
  EXPECT_TRUE(article->hidesBottomBarWhenPushed());
  EXPECT_EQ(article->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
  EXPECT_EQ(PushKit::clickReports().size(), 1);
  EXPECT_EQ(VLWebviewInfoModel::newinstance()->pageId, 112);
}

// A push names its article by a 64-bit id, as a number or as text: the article opened is that one, never the one
// its low 32 bits name; an id that fits no 64 bits names none.
TEST_F(AppDelegatePushesTest, APushsPageIdIsKeptWhole) {
  launchWithNavigation();
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  // 4294967408 is 2^32 + 112, so cutting it to 32 bits would give 112, the id of the ordinary
  // article push. 1e30 lies far above the 64-bit limit of about 9.2e18. It comes last on purpose
  // of order: the previous case leaves 4294967408 in the model, so reading 0 shows the old id was
  // replaced and not merely kept.
  const struct {
    QVariant pageId;
    qint64 opened;
  } cases[] = {{QVariant(4294967408LL), 4294967408LL}, {QVariant("4294967408"), 4294967408LL}, {QVariant(1e30), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageId.toString().toStdString());
    QVariantMap push = kArticlePush;
    push["pageId"] = c.pageId;
    application.receiveRemoteNotification(push);
    EXPECT_EQ(VLWebviewInfoModel::newinstance()->pageId, c.opened);
  }
}

TEST_F(AppDelegatePushesTest, WithoutItsOwnNavigationControllerTheDelegateOpensOnTheVisibleTab) {
  // Plain launch(), so the fixture gives the delegate no navigation controller and the article has
  // to land on the selected tab's.
  launch();
  auto tabs = delegate_->rootVC()->rootTabBarController();
  ASSERT_TRUE(tabs);
  tabs->setSelectedIndex(2);
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  application.receiveRemoteNotification(kArticlePush);
  auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController());
  // The cast gives null if the selected tab is not a navigation controller; stopping here keeps
  // the next line from dereferencing it.
  ASSERT_TRUE(navigation);
  EXPECT_EQ(navigation->topViewController()->className(), QStringLiteral("VLInfoWebViewController"));
}

TEST_F(AppDelegatePushesTest, ACommunityPushAlsoGoesToTheCommunityLayer) {
  QList<QVariantMap> handed;
  launchWithNavigation();
  // In place of the message manager that the launch connected.
  VLShellHooks::setCommunityRemoteNotificationHandler([&](const QVariantMap& p) { handed.append(p); });
  QVariantMap community = kArticlePush;
  // This key is the only difference between the two payloads, so it alone decides whether the
  // community handler is called.
  community["tvwsq"] = 1;

  UIApplication::sharedApplication().receiveRemoteNotification(kArticlePush);
  EXPECT_TRUE(handed.isEmpty());
  ASSERT_TRUE(AlertDriver::pressButton("忽略"));
  UIApplication::sharedApplication().receiveRemoteNotification(community);
  // The handler has the whole payload while the delegate's own alert is still unanswered: handing
  // over does not wait for a button.
  EXPECT_EQ(handed, QList<QVariantMap>{community});
}

TEST_F(AppDelegatePushesTest, ACommunityPushWhileActiveShowsBothAlerts) {
  // The community layer forwards community pushes to its message handler.
  auto handler = TaviZuvoMessageHandler::makeForClassName("TaviZuvoMessageHandler");
  VLShellHooks::setCommunityRemoteNotificationHandler(
      [handler](const QVariantMap& p) { handler->didReceiveRemoteNotification(p); });
  launchWithNavigation();
  QVariantMap community = kArticlePush;
  community["tvwsq"] = 1;
  UIApplication::sharedApplication().receiveRemoteNotification(community);
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
  // Both alerts come from one push, but one shows at a time. The delegate's is on top, and the
  // community one becomes visible once it is dismissed.
  ASSERT_TRUE(AlertDriver::pressButton("忽略"));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("收到一条通知"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("新文章：开学第一课"));
}

TEST_F(AppDelegatePushesTest, CommunityHandlerShowsItsOwnAlertAndHandsBackOnView) {
  QList<QVariantMap> opened;
  launch();
  VLShellHooks::setCommunityUserInfoHandler([&](const QVariantMap& p) { opened.append(p); });
  auto handler = TaviZuvoMessageHandler::makeForClassName("TaviZuvoMessageHandler");
  ASSERT_TRUE(handler);
  // A class name the factory does not know yields a null handler.
  EXPECT_FALSE(TaviZuvoMessageHandler::makeForClassName("Other"));
  const QVariantMap community = {{"aps", QVariantMap{{"alert", "有人评论了你"}}}, {"tvwsq", 1}, {"feed_id", "f1"}};

  // Calls the handler directly, without the application, so the delegate's alert does not appear
  // and the one shown is the handler's own.
  handler->didReceiveRemoteNotification(community);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("收到一条通知"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("有人评论了你"));
  ASSERT_TRUE(AlertDriver::pressButton("关闭"));
  EXPECT_TRUE(opened.isEmpty());
  handler->didReceiveRemoteNotification(community);
  ASSERT_TRUE(AlertDriver::pressButton("查看"));
  EXPECT_EQ(opened, QList<QVariantMap>{community});
}

TEST_F(AppDelegatePushesTest, ALaunchPushWaitsForTheTabRoots) {
  launch({{UIApplicationLaunchOptionsRemoteNotificationKey, kArticlePush}});
  // The post has been heard, with the flag set, by the time launch() returns, and no alert button
  // had to be pressed.
  EXPECT_EQ(flagsAtClick_, QList<bool>{true});
  EXPECT_EQ(posted("ClickOneRemote"), 1);
  EXPECT_EQ(PushKit::clickReports().size(), 1);
  EXPECT_EQ(VLWebviewInfoModel::newinstance()->pageId, 112);
  EXPECT_TRUE(log_->contains("userinfo:"));
}

TEST_F(AppDelegatePushesTest, ALaunchWithoutPushLeavesTheFlag) {
  launch();
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->TitleIsroot);
  EXPECT_EQ(posted("ClickOneRemote"), 0);
}

// The host %E4%BD%A0%E5%A5%BD is the percent-encoded UTF-8 of 你好, which is the text the alert must
// show. The older callback answers the application's own scheme itself, so the kit's list is still
// empty after it.
TEST_F(AppDelegatePushesTest, OwnSchemeURLsShowTheirDecodedHostAndOthersGoToTheShareKit) {
  launch();
  auto& application = UIApplication::sharedApplication();
  // The older callback: the application's own scheme shows its host.
  EXPECT_TRUE(delegate_->handleOpenURL(application, QUrl::fromEncoded("Vorla://%E4%BD%A0%E5%A5%BD")));
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("新消息"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("你好"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{"知道了"});
  ASSERT_TRUE(AlertDriver::pressButton("知道了"));
  EXPECT_TRUE(ShareLoginKit::handledURLs().isEmpty());

  const QUrl weChat(QStringLiteral("%1://oauth?code=abc123").arg(ShareLoginKit::weChatAppId()));
  EXPECT_TRUE(delegate_->handleOpenURL(application, weChat));
  EXPECT_FALSE(delegate_->handleOpenURL(application, QUrl("other://x")));
  EXPECT_EQ(ShareLoginKit::handledURLs(), QList<QUrl>{weChat});
  EXPECT_FALSE(AlertDriver::isShowing());
  // The newer callback (with the source application) hands every URL to the kit, its own scheme included.
  EXPECT_FALSE(application.openURLFromApplication(QUrl("Vorla://x"), "com.example"));
  EXPECT_TRUE(application.openURLFromApplication(weChat, "com.tencent.xin"));
  EXPECT_EQ(ShareLoginKit::handledURLs().size(), 2);
  EXPECT_FALSE(AlertDriver::isShowing());
  // The login code travels in the URL's query and must not reach the log.
  EXPECT_FALSE(log_->lines().join('\n').contains("abc123"));
}

TEST_F(AppDelegatePushesTest, TheMessagingKitsUserLookupsAnswerWithNameAndPortrait) {
  launch();
  delegate_->Imkit();
  answerUser(26, {{"code", 1}, {"userName", "阿华"}, {"userPhoto", "http://img.example/a.png"}});
  answerUser(30, {{"code", 2}});
  server().setOverride(DevServer::longBasePath() + "/thirdPart/user/getUserInfo/31", DevServerReply::error(500));

  QList<MessagingUserInfo> answers;
  // Answers are appended as callbacks arrive. Each lookup is waited for before the next begins, so
  // answers[0] belongs to user 26 and answers[1] to user 30.
  auto ask = [&](const QString& id) {
    MessagingKit::sharedKit().requestUserInfo(id, [&](const MessagingUserInfo& info) { answers.append(info); });
  };
  ask("26");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers.size() == 1; }, 10.0));
  EXPECT_EQ(answers[0].name, QStringLiteral("阿华"));
  EXPECT_EQ(answers[0].portraitUri, QStringLiteral("http://img.example/a.png"));
  EXPECT_FALSE(MessagingKit::sharedKit().currentUserInfo().has_value()) << "another user's record is no current user";

  // A reply whose code is 2 still gets an answer, with a stock name and an empty portrait.
  ask("30");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers.size() == 2; }, 10.0));
  EXPECT_EQ(answers[1].name, QStringLiteral("Vorla小伙伴"));
  EXPECT_TRUE(answers[1].portraitUri.isEmpty());

  ask("31");
  RunLoop::main().runUntil(
      [&] { return server().requestCount(DevServer::longBasePath() + "/thirdPart/user/getUserInfo/31") > 0; }, 10.0);
  // A failed request gives no answer at all. Absence can't be waited for, so the loop first runs
  // until the server has seen the request and then one more second, in which a late callback would
  // show up as a third answer.
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(answers.size(), 2);
}

TEST_F(AppDelegatePushesTest, MessagingSetUpFollowsTheScreen) {
  struct Case {
    CGSize size;
    double scale;
    // The larger portrait needs both the 414 by 736 screen and scale 3. The third case keeps that
    // size at scale 2 and gets 46, so size alone does not decide.
    QSizeF portrait;
  } const cases[] = {{{414, 736}, 3, {56, 56}}, {{375, 667}, 2, {46, 46}}, {{414, 736}, 2, {46, 46}}};
  launch();
  for (const auto& c : cases) {
    UIScreen::mainScreen().setSize(c.size);
    UIScreen::mainScreen().setScale(c.scale);
    // The screen is read on each call, so its size and scale must be set beforehand.
    delegate_->Imkit();
    EXPECT_EQ(MessagingKit::sharedKit().globalConversationPortraitSize(), c.portrait);
  }
  EXPECT_EQ(MessagingKit::sharedKit().appKey(), KitKeys::messagingAppKey());
  EXPECT_EQ(MessagingKit::sharedKit().globalMessageAvatarStyle(), 1);
  EXPECT_TRUE(MessagingKit::sharedKit().showUnknownMessageNotification());
  EXPECT_EQ(UINavigationBar::appearance().barTintColor, QColor(49, 110, 214));
}

TEST_F(AppDelegatePushesTest, RegistrationRegistersWithTheCategoryFromSystemEightOn) {
  struct Case {
    QString version;
    QStringList categories;
  } const cases[] = {{"9.3", {"category1"}}, {"7.1", {}}};
  for (const auto& c : cases) {
    // Set before launch(), so the launch and the registration both run under the version of this
    // case.
    Settings::setValue("deviceSystemVersion", c.version);
    launch();
    QList<QByteArray> tokens;
    VLShellHooks::setCommunityDeviceTokenHandler([&](const QByteArray& t) { tokens.append(t); });
    VLNotificationManager::shareInstance()->push();
    EXPECT_EQ(PushKit::registeredCategories(), c.categories);
    // The push kit receives the category with its actions, not only its name.
    const QList<PushNotificationCategory> details = PushKit::registeredCategoryDetails();
    // The sizes must match before details[0] is read; for 7.1 both are zero and the action check
    // is skipped.
    ASSERT_EQ(details.size(), c.categories.size());
    if (!details.isEmpty()) {
      EXPECT_EQ(details[0].actions, VLNotificationManager::categoryActions());
    }
    EXPECT_EQ(PushKit::registeredTypes(), 7);
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !PushKit::deviceToken().isEmpty(); }, 5.0));
    // The token arrives through the run loop, possibly more than once. The extra half second
    // collects later ones, so the log check below covers them too.
    RunLoop::main().runFor(0.5);
    // The launch asks for the token too: each one the system hands over reaches the community, never the log.
    ASSERT_FALSE(tokens.isEmpty());
    EXPECT_TRUE(log_->contains("push: device token registered"));
    for (const QByteArray& token : tokens) EXPECT_FALSE(log_->lines().join('\n').contains(QString::fromLatin1(token.toHex())));
    EXPECT_TRUE(VLNotificationManager::shareInstance()->isAllowedNotification());
    // Ends this case's process so the next version starts from a new launch.
    terminateProcess();
  }
  const auto actions = VLNotificationManager::categoryActions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0].identifier, QStringLiteral("action1_identifier"));
  EXPECT_EQ(actions[0].activationMode, PushNotificationActivationMode::Foreground);
  EXPECT_EQ(actions[1].activationMode, PushNotificationActivationMode::Background);
  EXPECT_EQ(actions[1].title, QStringLiteral("Reject"));
  EXPECT_TRUE(actions[1].destructive && actions[1].authenticationRequired);
}
