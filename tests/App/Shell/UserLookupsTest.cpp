// The messaging kit's user look-ups through the program's own data source (the application delegate): a launch
// that meets two thousand unknown senders asks a few at a time, asks each id once, names every one when the server
// answers and names none when it fails; a name kept from an earlier launch is asked for again, and one changed
// while the program runs reaches it, however often it changes; a list opened before the chat connects is named
// once it does, and a requester refused for want of a contacts session is asked for again once it signs in, never
// under the session of the user who logs in next.
#include "ShellTestFixture.h"

#include "ScreenDriver.h"

#include "Chat/ChatListViewController.h"
#include "Chat/ZelChatListCell.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZelContactsSession.h"
#include "Chat/ZelHttpTool.h"
#include "Chat/ZelLookupQueue.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "Foundation/Sandbox.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServerReply.h"
#include "HTTPClientTestAPI.h"
#include "Foundation/OutsideText.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingUserRefresh.h"
#include "MessagingHub.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSet>
#include <atomic>
#include <mutex>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kSenders = 2000;

const QString kLookupPattern = DevServer::longBasePath() + QStringLiteral("/thirdPart/user/getUserInfo/%d");

// The contacts server's profile look-ups answered as the route answers a cookie whose session has ended ("not
// signed in"), each kept back until the case lets them all go: they wait on the server's worker, so that the server
// answers every other request meanwhile. From then on the look-ups reach the route. Whether a look-up kept back
// came with a live session after all (then the route would have answered it) is noted.
class HeldRefusals {
public:
  static constexpr int kLongestHoldMs = 20000;

  explicit HeldRefusals(DevServer& server) : server_(server) {
    server.setOverrideHandler("GET", "/contacts/profile", [&server, gate = gate_](const DevServerRequest& request) {
      const QByteArray cookie = request.header("Cookie");
      const QString session = QString::fromLatin1(cookie.mid(cookie.indexOf('=') + 1));
      if (server.contacts()->userOfSession(session)) gate->live = true;
      gate->arrive(request.queryItem(QStringLiteral("id")));
      DevServerReply reply;
      reply.workOwner = request.queryItem(QStringLiteral("id"));  // each user's share: none waits for a place
      reply.work = [gate] {
        if (gate->open.tryAcquire(1, kLongestHoldMs)) gate->open.release();
        return DevServerReply::data("text/html", R"({"code":"403","result":"not signed in"})");
      };
      return reply;
    });
  }
  HeldRefusals(const HeldRefusals&) = delete;
  HeldRefusals& operator=(const HeldRefusals&) = delete;
  ~HeldRefusals() { release(); }

  bool arrived(const QString& userId) const { return gate_->arrived(userId); }
  bool cameWithALiveSession() const { return gate_->live.load(); }
  void release() {
    if (gate_->released.exchange(true)) return;
    server_.clearOverrides();
    gate_->open.release();
  }

private:
  struct Gate {
    QSemaphore open;
    std::atomic<bool> released{false};
    std::atomic<bool> live{false};
    mutable std::mutex mutex;
    QSet<QString> users;
    void arrive(const QString& userId) {
      std::lock_guard lock(mutex);
      users.insert(userId);
    }
    bool arrived(const QString& userId) const {
      std::lock_guard lock(mutex);
      return users.contains(userId);
    }
  };
  DevServer& server_;
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

class UserLookupsTest : public ShellTestFixture {
protected:
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
    RunLoop::main().beginExternalWork();  // the server's answers are real input
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }
  // A logged-in launch: the kit connects and takes the delegate as its source of users.
  void launchLoggedIn() {
    VLSessionFiles::saveUserToken(server().accounts()->issueToken(1001));
    VLLoginSingle::newinstance()->userID = 1001;
    launch();
    ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().userInfoDataSource() != nullptr; }));
  }
  // The look-ups of this case's senders that reached the server (the ids differ between cases, so that a request
  // the previous case left behind does not count).
  int lookupsSent() const {
    int sent = 0;
    for (const auto& request : server().requests()) {
      if (!request.path.contains(u"/thirdPart/user/getUserInfo/")) continue;
      const qint64 id = request.path.section(u'/', -1).toLongLong();
      if (id >= firstSender_ && id < firstSender_ + kSenders) ++sent;
    }
    return sent;
  }
  // Whether each look-up the program has out has reached the server, so that no other is on its way.
  static bool lookupsOutArrived() {
    QSet<QString> arrived;
    for (const auto& request : server().requests()) arrived.insert(request.path);
    for (const QUrl& url : HTTPClientTestAPI::runningRequestURLs())
      if (url.path().contains(u"/thirdPart/user/getUserInfo/") && !arrived.contains(url.path())) return false;
    return true;
  }
  // Every sender asked for twice, as the conversation list and an open chat would.
  void askForEverySender() {
    auto& kit = MessagingKit::sharedKit();
    for (int round = 0; round < 2; ++round)
      for (qint64 id = firstSender_; id < firstSender_ + kSenders; ++id)
        kit.requestUserInfo(QString::number(id), [this, id](const MessagingUserInfo& user) { names_[id] = user.name; });
  }

  // The look-ups of one user that reached the server.
  int lookupsOf(qint64 userId) const {
    const QString path = QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId);
    int sent = 0;
    for (const auto& request : server().requests()) sent += request.path.endsWith(path);
    return sent;
  }
  // The contacts server's look-ups of one user, in the order answered.
  static QList<DevServerRequest> profileLookupsOf(const QString& userId) {
    QList<DevServerRequest> asked;
    for (const auto& request : server().requests(QStringLiteral("/contacts/profile")))
      if (request.queryItem(QStringLiteral("id")) == userId) asked.append(request);
    return asked;
  }
  static bool chatConnected() {
    return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::Connected;
  }
  // The conversation list as the user opens it, from the "我" tab of a program whose chat has connected, on a
  // screen of this launch (the end of the process takes its windows).
  void openList() {
    ASSERT_TRUE(waitFor(chatConnected));
    showList();
  }
  void showList() {
    list_ = std::dynamic_pointer_cast<ChatListViewController>(VLRoutes::make(VLChatListRoute{}));
    ASSERT_TRUE(list_);
    screen_ = std::make_unique<ScreenDriver>();
    screen_->show(std::make_shared<UINavigationController>(list_));
    screen_->runFor(0.5);
  }
  std::optional<qint64> rowOfSecondUser() const {
    const auto& rows = list_->conversationListDataSource();
    for (std::size_t row = 0; row < rows.size(); ++row)
      if (rows[row].conversationType == 1 && rows[row].targetId == QStringLiteral("1101")) return qint64(row);
    return std::nullopt;
  }
  QString titleOfSecondUser() const {
    const auto row = rowOfSecondUser();
    return row ? list_->conversationListDataSource()[std::size_t(*row)].conversationTitle : QString();
  }
  // The rows of users, discussions and groups that show their id for want of a name.
  QStringList unnamedRows() const {
    QStringList unnamed;
    for (const auto& row : list_->conversationListDataSource())
      if (row.conversationModelType != MessagingKitConversationModelKind::Custom && row.conversationTitle == row.targetId)
        unnamed.append(row.targetId);
    return unnamed;
  }
  // What the demo account's friend request (from 1104) reads on screen.
  QString requestLine() const {
    const auto& rows = list_->conversationListDataSource();
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].conversationModelType != MessagingKitConversationModelKind::Custom) continue;
      const auto cell = std::dynamic_pointer_cast<ZelChatListCell>(
          list_->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0)));
      if (cell && cell->lblDetail()->text().contains(u"请求加为好友") &&
          MessagingKit::contactRequester(rows[row].lastestMessage) == u"1104")
        return cell->lblDetail()->text();
    }
    return {};
  }
  // The chat the second user's row opens, tapped as the user taps it.
  std::shared_ptr<ZelChatViewController> openSecondUsersChat() { return tapRow(*rowOfSecondUser()); }
  // The chat on top once the row is tapped as the user taps it; none when the list stays on top.
  std::shared_ptr<ZelChatViewController> tapRow(qint64 row) {
    const NSIndexPath path = NSIndexPath::indexPathForRow(row, 0);
    auto table = list_->conversationListTableView();
    table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
    screen_->runFor(0.5);
    screen_->tap(table->cellForRowAtIndexPath(path).get());
    screen_->runFor(0.5);
    return std::dynamic_pointer_cast<ZelChatViewController>(list_->navigationController()->topViewController());
  }

  // The titles of the discussion and group rows, each after its conversation, in the order of conversations.
  std::string discussionAndGroupTitles() const {
    QStringList titles;
    for (const auto& row : list_->conversationListDataSource())
      if (row.conversationType == 2 || row.conversationType == 3)
        titles.append(QString::number(row.conversationType) + u':' + row.targetId + u' ' + row.conversationTitle);
    titles.sort();
    return titles.join(u", ").toStdString();
  }
  // Neither the content server nor the contacts server answers who a user is.
  static void refuseUserCards() {
    server().setOverrideHandler("GET", kLookupPattern, [](const DevServerRequest&) { return DevServerReply::error(500); });
    server().setOverride("/contacts/profile",
                         DevServerReply::data("text/html", R"({"code":"403","result":"not signed in"})"));
  }
  // 1001's program shows 会话 and its rows are named; then, with the list closed, the requesters ask to be friends
  // while nobody can say who they are. Answers the discussions' and the group's titles as the list showed them.
  std::string namedAtTheLastLaunch(const QStringList& requesters) {
    launchLoggedIn();
    openList();
    const QString named = OutsideText::isolated(QStringLiteral("图书馆常客")) + QStringLiteral(" 请求加为好友");
    EXPECT_TRUE(waitFor([&] { return unnamedRows().isEmpty() && requestLine() == named; }))
        << unnamedRows().join(u',').toStdString();
    const auto titles = discussionAndGroupTitles();
    screen_.reset();
    list_.reset();
    refuseUserCards();
    for (const QString& requester : requesters) {
      server().messagingHub()->deliverContactRequest(requester, QStringLiteral("1001"), QStringLiteral("hi"));
      EXPECT_TRUE(waitFor([&] { return MessagingKit::sharedKit().getConversation(6, requester).has_value(); }));
    }
    return titles;
  }
  // The row of the requester's request, tapped as the user taps it: the chat it opens, if any.
  std::shared_ptr<ZelChatViewController> tapTheRequestOf(const QString& requester) {
    const auto& rows = list_->conversationListDataSource();
    std::optional<qint64> row;
    for (std::size_t index = 0; index < rows.size(); ++index)
      if (MessagingKit::contactRequester(rows[index].lastestMessage) == requester) row = qint64(index);
    EXPECT_TRUE(row.has_value());
    return row ? tapRow(*row) : nullptr;
  }

  // Whether none of the contacts server's profile look-ups is out.
  static bool noProfileLookupOut() {
    const auto running = HTTPClientTestAPI::runningRequestURLs();
    return std::none_of(running.cbegin(), running.cend(),
                        [](const QUrl& url) { return url.path().endsWith(u"/contacts/profile"); });
  }
  // The program's logout and the next login, as the personal data screen and the login screen post them.
  void logOut() {
    screen_.reset();
    list_.reset();
    VLSessionFiles::removeUserToken();
    VLLoginSingle::newinstance()->isLogined = false;
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("LOCAL_RELOGIN"));
  }
  static void logIn(qint64 userId) {
    VLSessionFiles::saveUserToken(server().accounts()->issueToken(userId));
    VLLoginSingle::newinstance()->userID = userId;
    VLLoginSingle::newinstance()->isLogined = true;
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("USER_RELOGIN_SUCCEED"));
  }

  qint64 firstSender_ = 500000;
  QHash<qint64, QString> names_;
  std::unique_ptr<ScreenDriver> screen_;
  std::shared_ptr<ChatListViewController> list_;
};

}  // namespace

TEST_F(UserLookupsTest, TwoThousandUnknownSendersAreAskedForAFewAtATimeAndFailedOnesStayUnnamed) {
  server().setOverrideHandler("GET", kLookupPattern, [](const DevServerRequest&) { return DevServerReply::silence(); });
  launchLoggedIn();
  askForEverySender();
  ASSERT_TRUE(waitFor([this] { return lookupsSent() >= ZelLookupQueue::kMaxInFlight; }));
  ASSERT_TRUE(waitFor(lookupsOutArrived));
  EXPECT_EQ(lookupsSent(), ZelLookupQueue::kMaxInFlight) << "the others wait for a place";

  // The silent look-ups time out and give their places to the next ones; none names its sender.
  RunLoop::main().runFor(16.0);
  ASSERT_TRUE(waitFor([this] { return lookupsSent() >= 2 * ZelLookupQueue::kMaxInFlight; }));
  ASSERT_TRUE(waitFor(lookupsOutArrived));
  EXPECT_EQ(lookupsSent(), 2 * ZelLookupQueue::kMaxInFlight);
  EXPECT_TRUE(names_.isEmpty()) << "a failed look-up leaves the row with the id";
}

TEST_F(UserLookupsTest, TwoThousandSendersAreAllNamedEachAskedForOnce) {
  firstSender_ = 600000;
  server().setOverrideHandler("GET", kLookupPattern, [](const DevServerRequest& request) {
    const QString id = request.arguments.value(0);
    return DevServerReply(QJsonObject{{QStringLiteral("code"), 1},
                                      {QStringLiteral("userName"), QString(QStringLiteral("陌生人") + id)},
                                      {QStringLiteral("userPhoto"), QString()}});
  });
  launchLoggedIn();
  askForEverySender();
  ASSERT_TRUE(waitFor([this] { return names_.size() == kSenders; }, 60.0)) << names_.size();
  ASSERT_TRUE(waitFor(lookupsOutArrived));
  EXPECT_EQ(lookupsSent(), kSenders) << "each id is asked for once";
  for (qint64 id = firstSender_; id < firstSender_ + kSenders; ++id)
    ASSERT_EQ(names_.value(id), QStringLiteral("陌生人%1").arg(id));
}

// 1101 renamed itself after 1001's program had shown it in the conversation list: after a restart the row, and the
// title of the chat it opens, take the new name once the delegate has been asked again.
TEST_F(UserLookupsTest, ANameKeptFromAnEarlierLaunchGivesWayToTheNewOneInTheRowAndTheChatTitle) {
  launchLoggedIn();
  openList();
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("阿杰"); })) << titleOfSecondUser().toStdString();
  terminateProcess();

  renameForTheCase(AccountRoutes::kSecondPhone, QStringLiteral("杰哥"));
  launchLoggedIn();
  openList();
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("杰哥"); })) << titleOfSecondUser().toStdString();
  auto chat = openSecondUsersChat();
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->title(), QStringLiteral("杰哥"));
}

// 1101 renames itself on its own program (the account's profile route) while 1001's program runs with their
// conversation in the list and their chat open: the hub tells 1001's kit, and the row, the chat's title and the
// next notification take the new name without a restart.
TEST_F(UserLookupsTest, ARenameReachesTheRowTheOpenChatAndTheNotificationsOfARunningProgram) {
  launchLoggedIn();
  openList();
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("阿杰"); })) << titleOfSecondUser().toStdString();
  auto chat = openSecondUsersChat();
  ASSERT_TRUE(chat);
  ASSERT_EQ(chat->title(), QStringLiteral("阿杰"));

  renameForTheCase(AccountRoutes::kSecondPhone, QStringLiteral("阿杰"));  // given back after the case
  const auto second = server().accounts()->account(AccountRoutes::kSecondPhone);
  const QString secondToken = server().accounts()->issueToken(second->userId);
  DevServerRequest rename;
  rename.method = "POST";
  rename.path = DevServer::longBasePath() + "/user/updateInfo";
  rename.headers.append({AccountRoutes::kUserTokenField, secondToken.toLatin1()});
  rename.body = QJsonDocument(QJsonObject{{"userId", second->userId},
                                          {"userName", QStringLiteral("杰哥")},
                                          {"userSex", second->sex},
                                          {"school", second->school},
                                          {"schoolYear", QString::number(second->schoolYear)}})
                    .toJson();
  ASSERT_EQ(server().answer(rename).status, 200);
  EXPECT_TRUE(waitFor([&] { return chat->title() == QStringLiteral("杰哥"); }, 60)) << chat->title().toStdString();
  EXPECT_EQ(titleOfSecondUser(), QStringLiteral("杰哥"));

  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  MessagingKit secondProgram(Sandbox::temporaryDirectory() + QStringLiteral("/second-program"));
  secondProgram.connectWithToken(secondToken, {}, {}, {});
  ASSERT_TRUE(waitFor([&] { return secondProgram.connectionStatus() == MessagingConnectionStatus::Connected; }));
  secondProgram.sendTextMessage(1, QStringLiteral("1001"), QStringLiteral("改名了"), {}, {});
  ASSERT_TRUE(waitFor([&] { return !application.presentedLocalNotifications().empty(); }));
  EXPECT_EQ(application.presentedLocalNotifications().back().alertBody,
            OutsideText::isolated(QStringLiteral("杰哥")) + QStringLiteral(": 改名了"));
}

// 1101 renames itself two thousand times, back and forth, while 1001's list shows it: the hub tells every rename,
// and 1001's program asks the server who 1101 is at most once a second, whatever the pace; the row ends on the last
// name.
TEST_F(UserLookupsTest, ARenameFloodAsksForTheUserAtMostOnceASecondAndTheRowEndsOnTheLastName) {
  launchLoggedIn();
  openList();
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("阿杰"); })) << titleOfSecondUser().toStdString();
  renameForTheCase(AccountRoutes::kSecondPhone, QStringLiteral("阿杰"));  // given back after the case
  const auto second = server().accounts()->account(AccountRoutes::kSecondPhone);
  const int before = lookupsOf(second->userId);
  const double start = RunLoop::main().now();
  for (int rename = 0; rename < 2000; ++rename)
    server().accounts()->setProfile(second->userId, rename % 2 ? QStringLiteral("杰哥") : QStringLiteral("阿杰"),
                                    second->sex, second->school, second->schoolYear);
  server().accounts()->setProfile(second->userId, QStringLiteral("杰哥二号"), second->sex, second->school,
                                  second->schoolYear);
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("杰哥二号"); }, 60))
      << titleOfSecondUser().toStdString();
  const double seconds = RunLoop::main().now() - start;
  EXPECT_LE(lookupsOf(second->userId) - before, seconds / MessagingUserRefresh::kAskInterval + 2)
      << "over " << seconds << " s";
}

// The chat's first connections fail at a launch (a network drop), the contacts server fails as well, and 1001
// opens 会话 meanwhile: the rows read ids and the friend request its fallback, since nothing can be asked yet.
// Once the chat connects, the users, the discussions, the group and the requester are asked for again and named,
// and what is kept of the requester is their name, never the fallback.
TEST_F(UserLookupsTest, AListOpenedBeforeTheChatConnectsIsNamedOnceItDoes) {
  launchLoggedIn();  // the history arrives; nobody is looked up while no list shows
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(1, QStringLiteral("1101")).has_value(); }));
  terminateProcess();

  server().messagingHub()->forceCode(QStringLiteral("auth"), 33003);
  server().setOverrideHandler("GET", "/contacts/profile", [](const DevServerRequest&) { return DevServerReply::error(500); });
  VLSessionFiles::saveUserToken(server().accounts()->issueToken(1001));
  VLLoginSingle::newinstance()->userID = 1001;
  launch();
  // Some seconds into the launch: its login has answered and the stored conversations are read.
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(1, QStringLiteral("1101")).has_value(); }));
  showList();
  ASSERT_TRUE(rowOfSecondUser().has_value()) << "the stored conversations show";
  const QString fallback = OutsideText::isolated(QStringLiteral("name1104")) + QStringLiteral(" 请求加为好友");
  ASSERT_TRUE(waitFor([&] { return requestLine() == fallback; })) << requestLine().toStdString();
  EXPECT_EQ(titleOfSecondUser(), QStringLiteral("1101"));
  EXPECT_GE(unnamedRows().size(), 3) << "users, discussions and the group";
  EXPECT_TRUE(ChatListViewController::storedRequester(QStringLiteral("1104")).isEmpty());
  EXPECT_FALSE(chatConnected());

  server().messagingHub()->forceCode(QStringLiteral("auth"), 0);
  server().clearOverrides();
  // Not runFor: the look-ups the connect sets off are real work, which a jump of the clock would time out.
  ASSERT_TRUE(waitFor(chatConnected, MessagingKit::kLastReconnectDelay + 10));
  ASSERT_TRUE(waitFor([&] { return titleOfSecondUser() == QStringLiteral("阿杰"); })) << titleOfSecondUser().toStdString();
  ASSERT_TRUE(waitFor([&] { return unnamedRows().isEmpty(); })) << unnamedRows().join(u',').toStdString();
  const QString named = OutsideText::isolated(QStringLiteral("图书馆常客")) + QStringLiteral(" 请求加为好友");
  ASSERT_TRUE(waitFor([&] { return requestLine() == named; })) << requestLine().toStdString();
  EXPECT_EQ(ChatListViewController::storedRequester(QStringLiteral("1104")).value(QStringLiteral("username")),
            QStringLiteral("图书馆常客"));
}

// The sandbox kept the contacts cookie of its last launch, whose session a login has ended since. 1001 opens 会话
// while the chat cannot log in yet: the requesters' look-ups go out with that cookie, and their refusals ("not
// signed in") reach the program only after the chat has connected and signed in to the contacts server. Each
// requester is asked for once more, under the new session, and named; nothing of the refusal is kept.
TEST_F(UserLookupsTest, ARequesterRefusedForWantOfASessionIsAskedForOnceMoreWhenTheSessionIsSignedIn) {
  launchLoggedIn();
  ASSERT_TRUE(waitFor([] { return ZelContactsSession::shared().signedInUserId() == u"1001"; }));
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(1, QStringLiteral("1101")).has_value(); }));
  terminateProcess();

  server().messagingHub()->forceCode(QStringLiteral("auth"), 33003);
  HeldRefusals refusals(server());
  VLSessionFiles::saveUserToken(server().accounts()->logIn(1001));  // the earlier session ends with its token
  VLLoginSingle::newinstance()->userID = 1001;
  launch();
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(1, QStringLiteral("1101")).has_value(); }));
  showList();
  ASSERT_TRUE(waitFor([&] { return refusals.arrived(QStringLiteral("1104")); }));

  server().messagingHub()->forceCode(QStringLiteral("auth"), 0);
  // Not runFor: the connect's own requests are real work, which a jump of the clock would time out.
  ASSERT_TRUE(waitFor([] { return ZelContactsSession::shared().signedInUserId() == u"1001"; },
                      MessagingKit::kLastReconnectDelay + 10));
  refusals.release();
  const QString named = OutsideText::isolated(QStringLiteral("图书馆常客")) + QStringLiteral(" 请求加为好友");
  ASSERT_TRUE(waitFor([&] { return requestLine() == named; })) << requestLine().toStdString();
  EXPECT_EQ(profileLookupsOf(QStringLiteral("1104")).size(), 2) << "refused once, asked once more";
  EXPECT_FALSE(refusals.cameWithALiveSession()) << "each refused look-up went with the last launch's cookie";
  EXPECT_EQ(ChatListViewController::storedRequester(QStringLiteral("1104")).value(QStringLiteral("username")),
            QStringLiteral("图书馆常客"));
}

// 会话 of a program whose chat cannot answer: the launch's login keeps failing, or a password reset on another
// program forced it offline, and no server says who a user is. The discussions and the group keep the names their
// rows had at the last launch, not their ids. The request named then opens its requester's chat under that name; a
// newly registered requester nobody could name yet opens no chat at all, where it opened one titled "系统消息".
TEST_F(UserLookupsTest, WhileTheChatCannotAnswerItsRowsKeepTheNamesOfTheLastLaunch) {
  for (const bool forcedOffline : {false, true}) {
    SCOPED_TRACE(forcedOffline ? "forced offline" : "the launch's login failing");
    const auto newcomer = server().accounts()->add(
        forcedOffline ? QStringLiteral("13612350001") : QStringLiteral("13612350000"), QStringLiteral("secret"));
    ASSERT_TRUE(newcomer);
    const QString unknown = QString::number(*newcomer);
    const auto titles = namedAtTheLastLaunch({unknown});
    ASSERT_EQ(QString::fromStdString(titles).count(u':'), 3) << "two discussions and the group: " << titles;
    terminateProcess();

    refuseUserCards();
    if (forcedOffline) {
      launchLoggedIn();
      ASSERT_TRUE(waitFor(chatConnected));
      server().accounts()->logIn(1001);  // a login elsewhere ends the program's token, as a reset does
      ASSERT_TRUE(waitFor([] {
        return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::KickedOfflineByOtherClient;
      }));
    } else {
      server().messagingHub()->forceCode(QStringLiteral("auth"), 33003);
      VLSessionFiles::saveUserToken(server().accounts()->issueToken(1001));
      VLLoginSingle::newinstance()->userID = 1001;
      launch();
      ASSERT_TRUE(waitFor([&] { return MessagingKit::sharedKit().getConversation(6, unknown).has_value(); }));
    }
    showList();
    screen_->runFor(1.0);  // the questions the list asks fail meanwhile
    EXPECT_EQ(discussionAndGroupTitles(), titles);
    EXPECT_FALSE(chatConnected());
    const auto opened = tapTheRequestOf(unknown);
    EXPECT_FALSE(opened) << "a chat titled " << (opened ? opened->title().toStdString() : std::string());
    if (opened) list_->navigationController()->popToViewController(list_, false);
    const auto requesters = tapTheRequestOf(QStringLiteral("1104"));
    ASSERT_TRUE(requesters);
    EXPECT_EQ(requesters->conversationType(), 1);
    EXPECT_EQ(requesters->targetId(), QStringLiteral("1104"));
    EXPECT_EQ(requesters->title(), QStringLiteral("图书馆常客"));

    server().clearOverrides();
    server().messagingHub()->clearScripts();
    screen_.reset();
    list_.reset();
    terminateProcess();
  }
}

// 1001's launch cannot log the chat in, and 会话 asks who sent the friend request: the contacts server refuses for
// want of a session. 1001 logs out before the chat gets in, the refusal either waiting for a session or still on
// its way, and 1101 logs in on the same program: nothing 1001 asked is asked under 1101's session.
TEST_F(UserLookupsTest, ALogoutDropsTheLookUpsWaitingForTheContactsSession) {
  launchLoggedIn();
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(6, QStringLiteral("1104")).has_value(); }));
  terminateProcess();
  for (const bool refusedAfterLogout : {false, true}) {
    SCOPED_TRACE(refusedAfterLogout ? "refused after the logout" : "refused before it");
    server().messagingHub()->forceCode(QStringLiteral("auth"), 33003);
    HeldRefusals refusals(server());
    VLSessionFiles::saveUserToken(server().accounts()->issueToken(1001));
    VLLoginSingle::newinstance()->userID = 1001;
    launch();
    ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(6, QStringLiteral("1104")).has_value(); }));
    UserDefaults::standardUserDefaults().removeObjectForKey(ChatListViewController::kRequesterKeyPrefix + u"1104");
    showList();
    ASSERT_TRUE(waitFor([&] { return refusals.arrived(QStringLiteral("1104")); }));
    if (!refusedAfterLogout) {
      refusals.release();
      ASSERT_TRUE(waitFor(noProfileLookupOut));
    }
    logOut();
    refusals.release();
    ASSERT_TRUE(waitFor(noProfileLookupOut));

    server().messagingHub()->forceCode(QStringLiteral("auth"), 0);
    logIn(AccountRoutes::kSecondUserId);
    ASSERT_TRUE(waitFor([] { return ZelContactsSession::shared().signedInUserId() == u"1101"; },
                        MessagingKit::kLastReconnectDelay + 10));
    // Asked after whatever the sign-in set off, and answered under 1101's session.
    std::optional<MessagingUserInfo> asked;
    ZelHttpTool::shareInstance().getUserInfoByUserID(QStringLiteral("1102"),
                                                     [&](const MessagingUserInfo& user) { asked = user; });
    ASSERT_TRUE(waitFor([&] { return asked.has_value() && noProfileLookupOut(); }));
    EXPECT_NE(asked->name, ZelHttpTool::fallbackUser(QStringLiteral("1102")).name);
    EXPECT_EQ(profileLookupsOf(QStringLiteral("1104")).size(), 1) << "refused once, never asked for 1101";

    terminateProcess();
    server().clearRequests();
  }
}
