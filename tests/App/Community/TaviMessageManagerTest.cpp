// The community push glue through the program's own launch: which payloads open a post (and how), where it
// opens, the login gate first, the received-push notification, the shell's hooks end to end, the server's
// community pushes reaching this device by its community alias, and the bar the screens pushed over the post read on.
#include "../Shell/ShellTestFixture.h"

#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviFeedTableView.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviLikeListView.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviMessageManager.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Users/TaviRemoteNoticeViewController.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"

#include "AccountStore.h"
#include "CommunityNoticeSample.h"
#include "CommunityStore.h"
#include "BarLegibility.h"
#include "CommunityTextRunPoint.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/KitKeys.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"
#include "Kits/PushKit.h"
#include "MessagingHub.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UserInput.h"
#include "UIKit/UILocalNotification.h"
#include "UIKit/UIWindow.h"

#include "AlertDriver.h"
#include "TestEnvironment.h"
#include "TestResets.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>

namespace {

// This user is logged in on the device under test in most cases, while kCommentingUser acts
// through the server alone, so that a comment comes from somebody other than the post's reader.
constexpr qint64 kPushedUser = 1001;
constexpr qint64 kCommentingUser = 1101;

class TaviMessageManagerTest : public ShellTestFixture {
protected:
  // Runs the main loop until the predicate holds or the limit in seconds passes, and returns which
  // of the two it was. The result goes through a local because the external work has to be ended
  // before returning, on a timeout as well.
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 5.0) {
    RunLoop::main().beginExternalWork();  // frames from the hub are real input
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }
  // Logs the device in with a token from the server's own account store and waits for the reply. A
  // failed ASSERT in here leaves this helper but not the test that called it, so callers that
  // depend on the session check its uid or user themselves.
  static void communityLogin(qint64 userId) {
    CommunityAccount account;
    account.usid = QString::number(userId);
    account.name = QStringLiteral("小薇");
    account.token = server().accounts()->issueToken(userId);
    // Empty means no answer yet, while a held null error means success; a plain NSError could not
    // tell the two apart.
    std::optional<NSError> answer;
    CommunityActions::login(account, [&](const QList<CommunityUserRef>&, const NSError& error) { answer = error; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isNull());
  }
  // The push channel counts for a user only with the token of that user's login. A login keeps it in the keychain,
  // from where the launch, on a later turn, hands it to the push kit as well.
  static void openPushChannelAs(qint64 userId) {
    const QString token = server().accounts()->issueToken(userId);
    // Both places get the same token, so the launch's later hand-over from the keychain passes on
    // the value already in use and does not replace it with another user's.
    VLSessionFiles::saveUserToken(token);
    PushKit::setUserToken(token);
    ASSERT_TRUE(waitFor(&PushKit::isChannelOpen));
  }
  static std::shared_ptr<UIViewController> root() {
    return UIApplication::sharedApplication().delegate()->window()->rootViewController();
  }
  // The post detail that a push presented on `presenter`, or null.
  static std::shared_ptr<TaviFeedDetailViewController> openedOn(const std::shared_ptr<UIViewController>& presenter) {
    // The casts pass null along: with nothing presented, or with another kind of controller on
    // top, the result is null and not a crash.
    auto navigation = std::dynamic_pointer_cast<TaviNavigationController>(presenter->presentedViewController());
    return navigation ? std::dynamic_pointer_cast<TaviFeedDetailViewController>(navigation->topViewController())
                      : nullptr;
  }
  // Starts from a community push that names the post detail but no post, then lays the fields over
  // it. A null value removes its key, so {"tvwsq", QVariant()} gives a payload without that mark,
  // while an empty string stays in as a value to be judged.
  static QVariantMap push(const QVariantMap& fields) {
    QVariantMap payload{{"aps", QVariantMap{{"alert", "阿杰评论了你的帖子"}}}, {"tvwsq", 1},
                        {"zuvo_comm_afteropen_controller", "TaviFeedDetailViewController"}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
      if (it.value().isNull()) payload.remove(it.key());
      else payload.insert(it.key(), it.value());
    }
    return payload;
  }
  // The service's answer to a request made as `userId` (its community session when logged in).
  static QJsonObject asUser(qint64 userId, const QString& route, const QJsonObject& body) {
    // Talks to the server directly and opens a new session for each call, so the device's own
    // community session is left as it was. The session token from the first answer becomes the
    // header of the second request.
    DevServerRequest login{"POST", "/community/user/login", {}, {}, {}};
    login.body = QJsonDocument(QJsonObject{{"platform_type", 15},
                                           {"usid", QString::number(userId)},
                                           {"name", "阿杰"},
                                           {"token", server().accounts()->issueToken(userId)}})
                     .toJson();
    const QJsonObject session = QJsonDocument::fromJson(server().answer(login).body).object();
    DevServerRequest request{"POST", route, {}, {}, {}};
    request.headers.append({"X-Community-Token", session.value("data").toObject().value("session_token")
                                                     .toString().toLatin1()});
    request.body = QJsonDocument(body).toJson();
    return QJsonDocument::fromJson(server().answer(request).body).object();
  }
  // "查看" on the community's own alert; the other alerts of the push are closed.
  static void viewTheCommunityAlert() {
    // One push can raise several alerts, and closing one reveals the next, so the loop goes on
    // until none shows. The ASSERT leaves the helper when the button is missing; without that the
    // same alert would keep the loop turning.
    while (AlertDriver::isShowing()) {
      if (AlertDriver::title() == QStringLiteral("收到一条通知")) ASSERT_TRUE(AlertDriver::pressButton("查看"));
      else AlertDriver::pressButtonAtIndex(0);
    }
  }
  static std::shared_ptr<TaviFeedsTableViewCell> firstPostRow(UITableView& table) {
    return std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
        table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  }
};

}  // namespace

TEST_F(TaviMessageManagerTest, OnlyWellFormedPostPushesOpenTheDetailWithTheirComment) {
  launch();
  communityLogin(kPushedUser);
  // commentId is what the detail must end up with, not what was sent. For "nc1&x=1" it is empty: a
  // malformed comment is dropped and the post still opens, whereas a malformed feed_id opens
  // nothing.
  struct Case {
    const char* name;
    QVariantMap fields;
    bool opens;
    QString commentId;
  } const cases[] = {
      {"post and comment", {{"feed_id", "nf3"}, {"comment_id", "nc1"}}, true, "nc1"},
      {"post only", {{"feed_id", "nf3"}}, true, ""},
      {"number", {{"feed_id", 3}}, false, ""},
      {"slash", {{"feed_id", "nf3/../x"}}, false, ""},
      {"query", {{"feed_id", "nf3?count=1"}}, false, ""},
      {"empty", {{"feed_id", ""}}, false, ""},
      {"too long", {{"feed_id", QString(65, u'a')}}, false, ""},
      {"bad comment dropped", {{"feed_id", "nf3"}, {"comment_id", "nc1&x=1"}}, true, ""},
      {"unknown screen", {{"feed_id", "nf3"}, {"zuvo_comm_afteropen_controller", "Other"}}, false, ""},
      {"no screen", {{"feed_id", "nf3"}, {"zuvo_comm_afteropen_controller", QVariant()}}, false, ""},
      {"not a community push", {{"feed_id", "nf3"}, {"tvwsq", QVariant()}}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaviMessageManager::handleUserInfo(push(c.fields));
    RunLoop::main().runFor(1);
    auto detail = openedOn(root());
    // Stops the whole test at the first mismatch, since a screen left open would spoil the cases
    // after it.
    ASSERT_EQ(bool(detail), c.opens);
    // Catches a different controller being presented, which openedOn alone would report as null,
    // just like no screen.
    EXPECT_FALSE(root()->presentedViewController() && !detail) << "nothing else is presented";
    if (!detail) continue;
    EXPECT_EQ(detail->feedId(), "nf3");
    EXPECT_EQ(detail->commentId(), c.commentId);
    QJsonObject extra{{"feed_id", "nf3"}};
    if (!c.commentId.isEmpty()) extra.insert("comment_id", c.commentId);
    EXPECT_EQ(detail->viewExtra(), extra);
    // A post alone gives type 0; a post with an accepted comment gives type 1.
    EXPECT_EQ(detail->showType(), c.commentId.isEmpty() ? 0 : 1);
    // Without this the detail of "post only" would still be found by the "number" case, which
    // expects none. It is not animated, so the next push meets a bare root.
    root()->dismissViewControllerAnimated(false);
  }
}

TEST_F(TaviMessageManagerTest, AnAdministratorNoticePushPresentsTheNoticesOnlyAfterTheGate) {
  launch();
  int loginsAsked = 0;
  // Stands for a user who backs out of the login: it counts the request and drops the completion,
  // so whatever waits behind the gate is not continued.
  class CancelledLogin : public TaviLoginDelegate {
  public:
    explicit CancelledLogin(int& asked) : asked_(asked) {}
    bool answers(TaviLoginOperation operation) const override { return operation == TaviLoginOperation::PresentLogin; }
    void presentLoginViewController(UIViewController&, TaviLoginCompletion) override { ++asked_; }

  private:
    int& asked_;
  };
  TaviLoginManager::setLoginHandler(std::make_shared<CancelledLogin>(loginsAsked));
  const QVariantMap notice = push({{"zuvo_comm_afteropen_controller", "TaviRemoteNoticeViewController"}});
  TaviMessageManager::handleUserInfo(notice);
  RunLoop::main().runFor(1);
  EXPECT_EQ(loginsAsked, 1);
  EXPECT_FALSE(root()->presentedViewController()) << "no login, no notices";

  // Logs in through the kit and not through the handler above, so the identical payload now passes
  // the gate. The session is the one thing that changed between the two attempts.
  communityLogin(kPushedUser);
  TaviMessageManager::handleUserInfo(notice);
  RunLoop::main().runFor(1);
  auto navigation = std::dynamic_pointer_cast<TaviNavigationController>(root()->presentedViewController());
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviRemoteNoticeViewController>(navigation->topViewController()));
}

TEST_F(TaviMessageManagerTest, AnAdministratorsNoticeReachesThisDeviceAndItsViewOpensTheNotices) {
  launch();
  // An active application gets the push as an alert. In the background it would become a desktop
  // notification that waits for a tap, as a later test shows.
  UIApplication::sharedApplication().becomeActive();
  constexpr qint64 kNoticedUser = 1105;  // not the sample user, whose sample notices other cases count
  // The channel is opened before the community login because the login binds the alias, and that
  // fails while the push kit has not started.
  openPushChannelAs(kNoticedUser);
  communityLogin(kNoticedUser);
  const QString uid = CommunitySession::sharedSession().uid();
  // The notice is addressed to the uid as an alias, so it must not be sent before the hub knows
  // that alias.
  ASSERT_TRUE(waitFor([&] { return server().messagingHub()->isAliasBound(uid); }));
  constexpr qint64 kAdministrator = 1106;
  const QJsonObject sent = asUser(kAdministrator, "/community/notice/send", {{"uid", uid}, {"content", "图书馆周日闭馆"}});
  ASSERT_EQ(sent.value("err_code").toInt(), 0);
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); })) << "the server's push arrives";
  // value(0) yields an empty map when nothing was received, so the comparison fails cleanly
  // instead of reading past the list.
  EXPECT_EQ(PushKit::receivedNotifications().value(0).value("zuvo_comm_afteropen_controller"),
            "TaviRemoteNoticeViewController");
  // Like viewTheCommunityAlert, but the message is read before the button closes the alert.
  while (AlertDriver::isShowing()) {
    if (AlertDriver::title() == QStringLiteral("收到一条通知")) {
      EXPECT_EQ(AlertDriver::message(), QStringLiteral("管理员通知：图书馆周日闭馆"));
      ASSERT_TRUE(AlertDriver::pressButton("查看"));
    } else {
      AlertDriver::pressButtonAtIndex(0);
    }
  }
  RunLoop::main().runFor(1);
  auto navigation = std::dynamic_pointer_cast<TaviNavigationController>(root()->presentedViewController());
  ASSERT_TRUE(navigation);
  auto notices = std::dynamic_pointer_cast<TaviRemoteNoticeViewController>(navigation->topViewController());
  ASSERT_TRUE(notices);
  EXPECT_EQ(navigation->navigationBar()->barTintColor(), VLPalette::kBar) << "the bar of the tab they open from";
  // The notices arrive after the screen is up, and first() below needs a list that is not empty.
  ASSERT_TRUE(waitFor([&] { return !notices->dataArray().isEmpty(); }));
  const auto shown = communityRecordsOf<CommunityNotificationRef>(notices->dataArray());
  EXPECT_EQ(shown.first()->text, "图书馆周日闭馆");
}

TEST_F(TaviMessageManagerTest, APushOpensOnTheTopMostPresentedScreen) {
  launch();
  communityLogin(kPushedUser);
  auto editor = std::make_shared<UIViewController>();
  auto picker = std::make_shared<UIViewController>();
  // Builds root, editor, picker without animation, so the chain is complete when the push is
  // handled. The post must then hang on picker, the last link, and not on root.
  root()->presentViewController(editor, false);
  editor->presentViewController(picker, false);
  TaviMessageManager::handleUserInfo(push({{"feed_id", "nf3"}}));
  RunLoop::main().runFor(1);
  EXPECT_TRUE(openedOn(picker));
}

TEST_F(TaviMessageManagerTest, WithoutACommunityUserTheGateComesFirstAndNothingOpensWithoutALogin) {
  launch();
  int loginsAsked = 0;
  class CountingLogin : public TaviLoginDelegate {
  public:
    explicit CountingLogin(int& asked) : asked_(asked) {}
    bool answers(TaviLoginOperation operation) const override { return operation == TaviLoginOperation::PresentLogin; }
    // The user cancels the community login: no completion is called.
    void presentLoginViewController(UIViewController&, TaviLoginCompletion) override { ++asked_; }

  private:
    int& asked_;
  };
  TaviLoginManager::setLoginHandler(std::make_shared<CountingLogin>(loginsAsked));
  // Precondition of the case: with a uid left from an earlier login the gate would let the push
  // through and the count would stay 0.
  ASSERT_TRUE(CommunitySession::sharedSession().uid().isEmpty());
  TaviMessageManager::handleUserInfo(push({{"feed_id", "nf3"}, {"comment_id", "nc1"}}));
  RunLoop::main().runFor(1);
  EXPECT_EQ(loginsAsked, 1);
  EXPECT_FALSE(openedOn(root()));
}

TEST_F(TaviMessageManagerTest, EveryCommunityPushIsAnnouncedWhetherOrNotItOpens) {
  launch();
  QList<QVariantMap> announced;
  // The callback writes into announced, which is declared earlier and therefore destroyed after
  // this subscription.
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      TaviMessageManager::kRemoteNotificationReceivedNotification, nullptr,
      [&](const Notification& notification) { announced.append(notification.userInfo); });
  const QVariantMap opening = push({{"feed_id", "nf3"}});
  // Carries the community mark but names no screen, so it opens nothing and must still be
  // announced. The article below has no such mark and must be left out.
  const QVariantMap notOpening = push({{"zuvo_comm_afteropen_controller", QVariant()}});
  const QVariantMap article{{"aps", QVariantMap{{"alert", "新文章"}}}, {"pageId", 7}};
  for (const QVariantMap& payload : {opening, notOpening, article}) TaviMessageManager::didReceiveRemoteNotification(payload);
  // Comparing whole lists checks the order, the unchanged payloads and the article's absence at
  // once. No community login was made, so announcing does not depend on one.
  EXPECT_EQ(announced, (QList<QVariantMap>{opening, notOpening}));
}

TEST_F(TaviMessageManagerTest, TheShellsHooksCarryTokenPushAndViewToTheCommunity) {
  launch();
  communityLogin(kPushedUser);
  ASSERT_TRUE(waitFor([] { return !PushKit::deviceToken().isEmpty(); })) << "the launch's token reaches the push kit";
  ASSERT_TRUE(TaviMessageManager::shareInstance().messageDelegate()) << "made through the shell's maker";
  EXPECT_EQ(TaviMessageManager::shareInstance().appKey(), KitKeys::communityAppKey());

  // Enters through the application and not through the manager, so the shell's own hook is part of
  // what is tested.
  UIApplication::sharedApplication().receiveRemoteNotification(
      push({{"feed_id", CommunityNoticeSample::kPushFeedId}, {"comment_id", CommunityNoticeSample::kPushCommentId}}));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("推送消息"));
  // The shell's alert comes first and covers the community's, which can be read only after this
  // one is closed.
  ASSERT_TRUE(AlertDriver::pressButton("忽略"));
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("收到一条通知"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("阿杰评论了你的帖子"));
  ASSERT_TRUE(AlertDriver::pressButton("查看"));
  RunLoop::main().runFor(1);
  auto detail = openedOn(root());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->commentId(), CommunityNoticeSample::kPushCommentId);
}

TEST_F(TaviMessageManagerTest, ACommentOfAnotherUserReachesThisDeviceByItsCommunityAliasUntilLogout) {
  launch();
  UIApplication::sharedApplication().becomeActive();
  openPushChannelAs(kPushedUser);
  communityLogin(kPushedUser);
  const QString uid = CommunitySession::sharedSession().uid();
  auto& hub = *server().messagingHub();
  // A comment made before the binding would have no alias to reach this device by, and the wait
  // for its alert would time out.
  ASSERT_TRUE(waitFor([&] { return hub.isAliasBound(uid); }));

  const QJsonObject answer = asUser(kCommentingUser, "/community/feed/comment",
                                    {{"feed_id", CommunityNoticeSample::kLikedPostId}, {"content", "我也要一份"}});
  ASSERT_EQ(answer.value("err_code").toInt(), 0);
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); })) << "the server's push arrives";
  const QVariantMap received = PushKit::receivedNotifications().value(0);
  EXPECT_EQ(received.value("feed_id"), CommunityNoticeSample::kLikedPostId);
  // The id is taken from the server's answer to the comment, since it is made there and cannot be
  // written down beforehand.
  EXPECT_EQ(received.value("comment_id"), answer.value("data").toObject().value("comment").toObject().value("id").toString());
  EXPECT_EQ(received.value("zuvo_comm_afteropen_controller"), "TaviFeedDetailViewController");
  while (AlertDriver::isShowing()) AlertDriver::pressButtonAtIndex(0);

  // The alerts were closed just before, because one left showing would satisfy the last wait and
  // look like a push after the logout.
  CommunitySession::sharedSession().logout();
  // The unbinding reaches the hub some turns after logout() returns; a comment sent earlier could
  // still be delivered.
  ASSERT_TRUE(waitFor([&] { return !hub.isAliasBound(uid); }));
  const QJsonObject again = asUser(kCommentingUser, "/community/feed/comment",
                                  {{"feed_id", CommunityNoticeSample::kLikedPostId}, {"content", "还有吗"}});
  ASSERT_EQ(again.value("err_code").toInt(), 0);
  // Here the timeout is the expected result. The ASSERT above proves that the comment was
  // accepted, so the silence is not caused by a refused request.
  EXPECT_FALSE(waitFor([] { return AlertDriver::isShowing(); }, 1.0)) << "no push after the logout";
}

TEST_F(TaviMessageManagerTest, AFailedAliasIsRememberedAndBoundAtTheNextLaunch) {
  launch();
  auto& defaults = UserDefaults::standardUserDefaults();
  communityLogin(kPushedUser);
  const CommunityUserRef user = CommunitySession::sharedSession().loggedInUser();
  ASSERT_TRUE(user);
  PushKit::reset(TestResets::key());  // the push kit has not started: the alias fails
  bool completed = false;
  // Repeats the step that stores a logged-in user, now with the push kit down. completed turns
  // true only for a null error, so it tells a success from a callback that reports a failure.
  TaviLoginManager::saveData(QList<CommunityUserRef>{user}, NSError(), [&](const std::any&, const NSError& error) {
    completed = error.isNull();
  });
  RunLoop::main().runFor(1);
  EXPECT_TRUE(completed) << "the login itself succeeds";
  // This flag is all that carries the failure over to the next launch. The check after it makes
  // sure that the alias is really unbound, or the later wait would prove nothing.
  ASSERT_TRUE(defaults.boolForKey(CommunityKit::aliasFailedDefaultsKey));
  ASSERT_FALSE(server().messagingHub()->isAliasBound(user->uid));

  terminateProcess();
  // The phone login's token, kept in the keychain, is what the launch's push channel counts with.
  VLSessionFiles::saveUserToken(server().accounts()->issueToken(kPushedUser));
  launch();
  ASSERT_EQ(CommunitySession::sharedSession().uid(), user->uid) << "the community login is kept";
  // No login is made after the relaunch, so the binding can come only from the launch itself.
  EXPECT_TRUE(waitFor([&] { return server().messagingHub()->isAliasBound(user->uid); }))
      << "the launch's set-up binds the kept user's alias";
  // Waited for on its own, because the hub can know the alias before the device has heard back and
  // cleared its flag.
  EXPECT_TRUE(waitFor([&] { return !defaults.boolForKey(CommunityKit::aliasFailedDefaultsKey); }));
}

TEST_F(TaviMessageManagerTest, InTheBackgroundACommunityPushWaitsForItsNotificationToBeTapped) {
  launch();
  openPushChannelAs(kPushedUser);
  communityLogin(kPushedUser);
  const QString uid = CommunitySession::sharedSession().uid();
  ASSERT_TRUE(waitFor([&] { return server().messagingHub()->isAliasBound(uid); }));
  auto& application = UIApplication::sharedApplication();
  application.becomeActive();
  // Goes to the background only after the alias is bound, so the comment below finds the device
  // reachable but not in front.
  application.enterBackground();
  QList<QVariantMap> announced;
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      TaviMessageManager::kRemoteNotificationReceivedNotification, nullptr,
      [&](const Notification& notification) { announced.append(notification.userInfo); });
  const QJsonObject commented = asUser(kCommentingUser, "/community/feed/comment",
                                      {{"feed_id", CommunityNoticeSample::kLongPostId}, {"content", "好长的帖子"}});
  ASSERT_EQ(commented.value("err_code").toInt(), 0);
  // Looks for a notification marked remote, passing over local ones, and returns a copy or
  // nothing. It searches again at each call, so it serves both as the wait's condition and as the
  // source of the identifier.
  auto shownPush = [&]() -> std::optional<UILocalNotification> {
    for (const UILocalNotification& shown : application.presentedLocalNotifications())
      if (shown.remote) return shown;
    return std::nullopt;
  };
  ASSERT_TRUE(waitFor([&] { return shownPush().has_value(); })) << "shown as a desktop notification";
  EXPECT_TRUE(announced.isEmpty()) << "nothing reaches the application before the click";
  application.tapLocalNotification(shownPush()->identifier);
  RunLoop::main().runFor(1);
  // An ASSERT, as the next line reads element 0. Exactly one also shows that the tap does not
  // announce the push twice.
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0].value("feed_id"), CommunityNoticeSample::kLongPostId);
}

// 阿杰 comments on 小薇's post and 小薇 looks at the push. On the stack the post opens on, the screens a reader pushes
// (a liker's centre, the post's #topic#, and from the centre a post's 评论 and its 查看话题) draw their bar items for
// the "话题" tab's dark bar, as they are reached from 发现: every one of them, and the post, reads on its bar.
TEST_F(TaviMessageManagerTest, EveryScreenPushedOverAPushedPostReadsOnItsBar) {
  auto store = server().community();
  store->addTopic({QStringLiteral("t-bar"), QStringLiteral("自习室"), QString(), QString()});
  const QString topicRun = QStringLiteral("#自习室#");
  const QString liker = QStringLiteral("u1102");
  // Ten minutes ago (600 seconds), so the posts and the like lie in the past when the screens show
  // them.
  const QString time = QDateTime::currentDateTime().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  CommunityStore::Feed post;
  post.id = QStringLiteral("p-bar");
  post.creator = QStringLiteral("u%1").arg(kPushedUser);
  post.content = QStringLiteral("期末资料整理好了 ") + topicRun;
  post.topics = {QStringLiteral("t-bar")};
  post.createTime = time;
  post.likes.append({liker, time});
  store->addFeed(post);
  // Copies the post to keep its topic and time, then replaces the id, creator and text. The likes
  // are cleared because the copy brought the liker's own like along.
  CommunityStore::Feed likersPost = post;
  likersPost.id = QStringLiteral("p-liker");
  likersPost.creator = liker;
  likersPost.content = QStringLiteral("晚上一起去 ") + topicRun;
  likersPost.likes.clear();
  store->addFeed(likersPost);

  launch();
  UIApplication::sharedApplication().becomeActive();
  openPushChannelAs(kPushedUser);
  communityLogin(kPushedUser);
  const QString uid = CommunitySession::sharedSession().uid();
  ASSERT_TRUE(waitFor([&] { return server().messagingHub()->isAliasBound(uid); }));
  const QJsonObject commented =
      asUser(kCommentingUser, "/community/feed/comment", {{"feed_id", "p-bar"}, {"content", "求一份"}});
  ASSERT_EQ(commented.value("err_code").toInt(), 0);
  ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); })) << "the comment's push arrives";
  viewTheCommunityAlert();
  RunLoop::main().runFor(1);
  auto detail = openedOn(root());
  ASSERT_TRUE(detail);
  // The likers load after the post is presented, and tapLiker needs item 0 to exist.
  ASSERT_TRUE(waitFor([&] { return !detail->likeListView()->likeList().isEmpty(); }));
  const auto stack = detail->navigationController();
  UserInput input;
  // Lets loading and then the push animation finish before the bar is examined. The exact class
  // name proves that the tap led to the intended screen; otherwise a tap that missed would examine
  // the old screen again. A failed ASSERT leaves only this lambda, so the later steps still run.
  const auto readsOnItsBar = [&](const QString& screenClass) {
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    RunLoop::main().runFor(1);
    ASSERT_EQ(stack->topViewController()->className(), screenClass);
    const QStringList found = barFindings(*stack);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
  };
  // Item 0 is u1102, the one like stored with the post. The cell is looked up at each tap, as the
  // list has been covered and shown again in between.
  const auto tapLiker = [&] {
    input.tap(
        detail->likeListView()->likeUserListView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)).get());
  };

  readsOnItsBar(QStringLiteral("TaviFeedDetailViewController"));
  {
    SCOPED_TRACE("a liker's portrait");
    tapLiker();
    readsOnItsBar(QStringLiteral("TaviUserCenterViewController"));
    // Returns to the post, from which each of the blocks starts. The next block runs the loop
    // first, so the uncovered screen can settle before it is tapped.
    stack->popViewControllerAnimated(false);
  }
  {
    SCOPED_TRACE("the post's #topic#");
    RunLoop::main().runFor(1);
    auto row = firstPostRow(*detail->feedsTableView());
    ASSERT_TRUE(row);
    Renderer::renderScreen();  // drawing the text places its runs
    input.tap(textRunPoint(*row->feedStyleView(), topicRun));
    readsOnItsBar(QStringLiteral("TaviTopicFeedViewController"));
    stack->popViewControllerAnimated(false);
  }
  {
    SCOPED_TRACE("评论 of the liker's post, then 查看话题");
    RunLoop::main().runFor(1);
    tapLiker();
    RunLoop::main().runFor(1);
    auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(stack->topViewController());
    ASSERT_TRUE(centre);
    // The centre loads its posts by itself; without this wait there might be no first row to tap.
    ASSERT_TRUE(waitFor([&] { return !centre->feedsTableView()->feeds().isEmpty(); }));
    RunLoop::main().runFor(1);
    auto row = firstPostRow(*centre->feedsTableView());
    ASSERT_TRUE(row);
    input.tap(row->commentBgView().get());
    readsOnItsBar(QStringLiteral("VLFeedDetailViewController"));
    // Read from the screen now on top, the detail opened by 评论, and not from the pushed post at
    // the bottom of the stack.
    auto topicButton = stack->topViewController()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(topicButton && topicButton->customView());
    input.tap(topicButton->customView().get());
    // This way leads to VLTopicFeedViewController, while the #topic# in the text led to
    // TaviTopicFeedViewController. They are separate classes, so each needs its own check of the
    // bar.
    readsOnItsBar(QStringLiteral("VLTopicFeedViewController"));
  }
}
