// The friend search over the contacts server's users and the add-friend scene: the filter, the add button's
// request, the row's chat, and the scene's alerts.
#include "ChatFixture.h"

#include "Account/ScreenLogin.h"
#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Chat/ZelAddFriendViewController.h"
#include "Chat/ZelSearchFriendViewController.h"
#include "Chat/ZelSearchResultTableViewCell.h"
#include "Chat/ZelStoryboard.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThumpButton.h"
#include "Chat/ZelContactsSession.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Drives the friend search and the add-friend scene through a simulated screen and compares what
// they show and send with what the test server holds. A test signs in, lets the search load its
// users from that server, then filters them, taps a row or sends a request. Both scenes run inside
// a navigation controller, where the row test looks for an opened chat. Names changed on the
// server must be set before the search opens, because the list is loaded then.
class FriendSearchTest : public ChatFixture {
protected:
  // Returns once searchArray has users, so callers can read rows at once. A timeout is recorded as
  // a failure, but the controller is still returned.
  std::shared_ptr<ZelSearchFriendViewController> openSearch() {
    auto search = std::make_shared<ZelSearchFriendViewController>();
    screen_.show(std::make_shared<UINavigationController>(search));
    EXPECT_TRUE(waitFor([&] { return !search->searchArray().isEmpty(); }));
    return search;
  }
  static QStringList shown(const ZelSearchFriendViewController& search) {
    QStringList ids;
    for (const auto& user : search.AllUserInfoArray()) ids.append(user.userId);
    return ids;
  }
  // Gives -1 when the user has no row, so callers check the result before building an index path.
  static int rowOf(const ZelSearchFriendViewController& search, const QString& userId) {
    return int(shown(search).indexOf(userId));
  }

  ScreenDriver screen_;
};

}  // namespace

TEST_F(FriendSearchTest, TheFilterIgnoresCaseShowsARepeatedNamesFirstUserAndClears) {
  signIn();
  server().contacts()->rename("1102", "Quinn");
  server().contacts()->rename("1103", "Quinn");
  auto search = openSearch();
  const QStringList everyone = shown(*search);
  EXPECT_FALSE(everyone.contains("1001")) << "the user is not among the users to add";
  EXPECT_EQ(everyone.size(), qsizetype(AccountStore::sampleMembers().size() + 1));
  struct Case {
    QString text;
    // "qU" matches both users named Quinn, 1102 and 1103, and gives two rows that both hold 1102,
    // the first user with that name. The empty text comes last, so it has to bring back the full
    // list after "nobody" emptied it.
    QStringList ids;
  } const cases[] = {{"qU", {"1102", "1102"}}, {"阿", {"1101"}}, {"nobody", {}}, {"", everyone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Calls the search bar's delegate method directly; the rows are compared right after it, with
    // no wait.
    search->textDidChange(*search->searchBar(), c.text);
    EXPECT_EQ(shown(*search), c.ids);
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), c.ids.size());
  }
}

TEST_F(FriendSearchTest, TheAddButtonSendsTheUserToTheRowsUserAndARowOpensTheChat) {
  signIn();
  // The request acts for the user whose login token it carries: the demo user, logged in as the program does. The
  // login ends what earlier tokens opened: the contacts sign in again after it.
  auto host = std::make_shared<UIViewController>();
  screen_.show(host);
  ASSERT_TRUE(ScreenLogin::logIn(*host, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword));
  // Drops the contacts session opened with the earlier token, so that the signIn below opens a new
  // one.
  ZelContactsSession::shared().messagingLoggedOut();
  signIn();
  auto search = openSearch();
  const int row = rowOf(*search, "1101");
  ASSERT_GE(row, 0);
  auto cell = std::dynamic_pointer_cast<ZelSearchResultTableViewCell>(
      search->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row)));
  ASSERT_TRUE(cell);
  screen_.tap(cell->AddFriendButton().get());
  const QString path = "/vorlaversion1/version1_3/thirdPart/user/addFriends";
  ASSERT_TRUE(waitFor([&] { return server().requestCount(path) == 1; }));
  // The form field carries JSON as text. Comparing parsed objects makes the order of the keys
  // irrelevant, while an extra or missing key still fails.
  const QJsonObject sent =
      QJsonDocument::fromJson(server().requests(path).last().formFields().value("addFriendsStr").toUtf8()).object();
  EXPECT_EQ(sent, QJsonObject({{"fromUserId", "1001"}, {"toUserId", "1101"}, {"content", "你好，我想加你为好友"}}));
  EXPECT_EQ(server().requests(path).last().header(AccountRoutes::kUserTokenField),
            VLSessionFiles::userToken().toLatin1());
  // The server counts a request on arrival and records the friend request once its handler has run.
  EXPECT_TRUE(waitFor([&] { return server().contacts()->requests().size() == 1; }));
  // The absence of a chat proves something only after the answer has been handled; checked
  // earlier, it would pass merely because nothing had happened yet.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "its answer handled";
  screen_.runFor(1);
  EXPECT_FALSE(openedChat(*search)) << "the add button opens no chat";

  // The same row is tapped again, this time on its name label instead of the button, and now the
  // chat must open.
  screen_.tap(cell->FriendLabel().get());
  screen_.runFor(1);
  const auto chat = openedChat(*search);
  ASSERT_TRUE(chat);
  expectPrivateChat(*chat, "1101", "阿杰");
}

TEST_F(FriendSearchTest, TheAddFriendSceneSaysWhetherTheRequestWasSent) {
  signIn();
  struct Case {
    QString userId;
    // 1104 is accepted; 99999 and the signed-in user's own id 1001 are both refused with the same
    // alert.
    QString alert;
  } const cases[] = {{"1104", "请求已发送"}, {"99999", "请求失败，请重试"}, {"1001", "请求失败，请重试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userId.toStdString());
    auto scene = std::dynamic_pointer_cast<ZelAddFriendViewController>(
        ZelStoryboard::instantiateViewControllerWithIdentifier("ZelAddFriendViewController"));
    ASSERT_TRUE(scene);
    // The target is set before the scene is shown, and the name label is read right after.
    scene->setTargetUserInfo({c.userId, "某人", ""});
    screen_.show(std::make_shared<UINavigationController>(scene));
    EXPECT_EQ(scene->lblName()->text(), "某人");
    screen_.tapText("加为好友");
    ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
    EXPECT_EQ(AlertDriver::message(), c.alert);
    // Closes the alert, so that the next round's wait cannot be satisfied by this one.
    AlertDriver::pressButton("确定");
  }
  EXPECT_FALSE(ZelStoryboard::instantiateViewControllerWithIdentifier("NoSuchScene"));
}
