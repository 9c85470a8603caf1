// The contacts clients against the sample contacts server: the cookie session, the reply convention, the cache in
// step with the answers, and the provider's fills.
#include "ChatFixture.h"

#include "Chat/DmHttpTool.h"
#include "Chat/ZelHttpTool.h"
#include "Chat/ZelIMDataSource.h"
#include "Device/Keychain.h"
#include "Foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <atomic>

namespace {

// The cases compare three places: what a callback answered, what the local cache holds and what
// the sample server recorded. The waiting helpers turn a callback into a return value, so a case
// reads from top to bottom. A reply set with setOverride stays in force until clearOverrides, so a
// case that needs the real replies again has to clear them first.
class ContactsClientTest : public ChatFixture {
protected:
  // Cookies are stored per user id, and this reads the demo user's. A case about another user asks
  // DmHttpTool with that id itself.
  static QString storedCookie() { return DmHttpTool::storedCookie(QString::number(kDemoUser)); }
  // The body is JSON, but the default label is text/html because that is the label the client
  // accepts. A case passes another type to have the reply refused.
  static DevServerReply contactsReply(const QJsonObject& object, const QByteArray& type = "text/html") {
    return DevServerReply::data(type, QJsonDocument(object).toJson());
  }
  // Keeps the order and any duplicates, so comparing with an expected list checks both.
  static QStringList ids(const QList<MessagingUserInfo>& users) {
    QStringList list;
    for (const auto& user : users) list.append(user.userId);
    return list;
  }
  // A QList of one element type does not convert to a QList of another, so the friends are
  // converted one by one through the iterators before the overload above reads them.
  static QStringList ids(const QList<ZelUserInfo>& users) { return ids(QList<MessagingUserInfo>(users.cbegin(), users.cend())); }
  // The optional tells an empty answer from no answer yet. If the wait runs out, the EXPECT
  // records the failure and an empty list comes back, so the case goes on to its own checks.
  static QList<ZelUserInfo> syncFriends() {
    std::optional<QList<ZelUserInfo>> answer;
    ZelHttpTool::shareInstance().getFriends([&](const QList<ZelUserInfo>& friends) { answer = friends; });
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer.value_or(QList<ZelUserInfo>());
  }
  // Works like syncFriends for one user. A look-up that is not answered in time gives a default
  // user, whose empty name then fails the caller's comparison.
  static MessagingUserInfo lookUp(const QString& userId) {
    std::optional<MessagingUserInfo> answer;
    ZelHttpTool::shareInstance().getUserInfoByUserID(userId, [&](const MessagingUserInfo& user) { answer = user; });
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer.value_or(MessagingUserInfo());
  }
};

}  // namespace

TEST_F(ContactsClientTest, TheSessionCookieIsKeptInTheKeychainSetByPostsAndSentWithEveryRequest) {
  signIn();
  const QString cookie = storedCookie();
  EXPECT_TRUE(cookie.startsWith("contacts_session=")) << cookie.toStdString();
  EXPECT_FALSE(cookie.contains("Path")) << "only the name=value pairs are kept";
  // The cookie must not turn up in the plain user defaults as well.
  EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey("UserCookies").isValid());

  syncFriends();
  EXPECT_EQ(storedCookie(), cookie) << "a GET never changes the cookie";
  // Sign-in may have asked for friends already, so last() picks the request that the sync above
  // has just made.
  EXPECT_EQ(QString::fromUtf8(server().requests("/contacts/get_friend").last().header("Cookie")), cookie);

  // This reply reports success but sets no cookie, which is the condition under test. The override
  // covers POST alone.
  server().setOverride("/contacts/delete_friend", contactsReply({{"code", "200"}}), "POST");
  std::optional<bool> deleted;
  ZelHttpTool::shareInstance().deleteFriend("1102", [&](bool yes) { deleted = yes; });
  ASSERT_TRUE(waitFor([&] { return deleted.has_value(); }));
  EXPECT_TRUE(*deleted);
  EXPECT_TRUE(storedCookie().isEmpty()) << "a POST reply without a cookie removes it";
  // With the earlier requests cleared, last() below can only find the one sent after the cookie
  // was removed.
  server().clearRequests();
  syncFriends();
  EXPECT_FALSE(server().requests("/contacts/get_friend").last().hasHeader("Cookie"));
}

TEST_F(ContactsClientTest, ALogoutOrAnotherUserRemovesTheCookie) {
  signIn(kDemoUser);
  ASSERT_FALSE(storedCookie().isEmpty());
  // Signing in as the second user has to do two things: drop the first user's cookie and store a
  // new one under the second id. The two checks below look at one each.
  signIn(kSecondUser);
  EXPECT_TRUE(storedCookie().isEmpty());
  EXPECT_FALSE(DmHttpTool::storedCookie(QString::number(kSecondUser)).isEmpty());
  // The session is told of the logout directly, without going through the kit.
  ZelContactsSession::shared().messagingLoggedOut();
  EXPECT_TRUE(DmHttpTool::storedCookie(QString::number(kSecondUser)).isEmpty());
}

TEST_F(ContactsClientTest, OnlyRepliesLabelledTextHtmlAreAccepted) {
  signIn();
  // The body is a well-formed success with an empty list, so the label is the one thing left to
  // refuse it for.
  server().setOverride("/contacts/get_friend", contactsReply({{"code", "200"}, {"result", QJsonArray()}}, "application/json"));
  std::optional<NSError> failure;
  DmHttpTool::getFriendListFromServerSuccess([](const QJsonValue&) { ADD_FAILURE() << "accepted"; },
                                             [&](const NSError& error) { failure = error; });
  ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));
  EXPECT_FALSE(failure->isNull());
}

TEST_F(ContactsClientTest, ParametersTravelAsTheServerExpects) {
  signIn();
  // No callbacks are passed, so the case waits for the server's request counts instead of for
  // answers.
  DmHttpTool::processRequestFriend("1105", true, {}, {});
  DmHttpTool::processRequestFriend("1106", false, {}, {});
  DmHttpTool::joinGroupByID(3, {}, {});
  ASSERT_TRUE(waitFor([] {
    return server().requestCount("/contacts/process_request_friend") == 2 && server().requestCount("/contacts/join_group") == 1;
  }));
  // Keyed by id because the two requests may arrive in either order. The flag travels as text:
  // true becomes "1" and false becomes "0".
  QMap<QString, QString> accessById;
  for (const auto& request : server().requests("/contacts/process_request_friend"))
    accessById.insert(request.formFields().value("id"), request.formFields().value("is_access"));
  EXPECT_EQ(accessById, (QMap<QString, QString>{{"1105", "1"}, {"1106", "0"}}));
  // The group number goes in the query string, unlike the friend answers above, which are form
  // fields.
  EXPECT_EQ(server().requests("/contacts/join_group").last().query, "id=3");
}

TEST_F(ContactsClientTest, UserLookUpsTryTheCacheAndNeverCacheAnUnknownUser) {
  signIn();
  // The name is made up for this case, so the answer shows whether it came from the cache or from
  // the server.
  cache().insertUserToDB({"1102", "缓存里的名字", ""});
  EXPECT_EQ(lookUp("1102").name, "缓存里的名字");
  EXPECT_EQ(server().requestCount("/contacts/profile"), 0);

  // This user is not put in the cache beforehand, so the look-up goes to the server and must leave
  // its answer in the cache.
  const MessagingUserInfo known = lookUp("1101");
  EXPECT_EQ(known.name, "阿杰");
  EXPECT_TRUE(known.portraitUri.endsWith("/messaging/portrait/1101.png"));
  EXPECT_EQ(cache().getUserByUserId("1101")->name, "阿杰");

  // Asked twice on purpose: had the first fallback been cached, the second look-up would send no
  // request and the count below would come out one short.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const MessagingUserInfo unknown = lookUp("57");
    // The fallback name is the word "name" followed by the id, so 57 gives name57, with no
    // portrait.
    EXPECT_EQ(unknown.name, "name57");
    EXPECT_EQ(unknown.portraitUri, "");
    EXPECT_FALSE(cache().getUserByUserId("57"));
  }
  // One request for 1101 and two for 57 make three; the cached 1102 added none.
  EXPECT_EQ(server().requestCount("/contacts/profile"), 3);
}

TEST_F(ContactsClientTest, FriendsAreEntriesWhoseStatusIsOneAsNumberOrText) {
  signIn();
  // The first two entries pass, with id and status once as numbers and once as text. The others
  // drop out in turn: status 0, status 2, no status, not an object, an id that is no number, and
  // an id of 1e300, far beyond what an integer holds.
  const QJsonArray entries = {
      QJsonObject{{"id", 1}, {"username", "一"}, {"status", 1}},
      QJsonObject{{"id", "2"}, {"username", "二"}, {"status", "1"}},
      QJsonObject{{"id", 3}, {"username", "三"}, {"status", 0}},
      QJsonObject{{"id", 4}, {"username", "四"}, {"status", 2}},
      QJsonObject{{"id", 5}, {"username", "五"}},
      QJsonValue("not an entry"),
      QJsonObject{{"id", "x"}, {"username", "坏"}, {"status", 1}},
      QJsonObject{{"id", 1e300}, {"username", "大"}, {"status", 1}},
  };
  // The code is a number here, while other cases send it as text; both must count as success.
  server().setOverride("/contacts/get_friend", contactsReply({{"code", 200}, {"result", entries}}));
  const auto friends = syncFriends();
  EXPECT_EQ(ids(friends), QStringList({"1", "2"}));
  EXPECT_EQ(friends[1].status, "1");
  EXPECT_EQ(ids(cache().getAllFriends()), QStringList({"1", "2"}));
  // The fill writes friends to the users as well, so a later look-up by id finds them.
  EXPECT_EQ(cache().getUserByUserId("2")->name, "二");
}

// The chat's own refresh of friends brings a renamed friend's new name to the kit too, where the conversation rows
// and chat titles read it.
TEST_F(ContactsClientTest, TheFriendRefreshGivesTheKitTheNamesOfNow) {
  signIn();
  auto& kit = MessagingKit::sharedKit();
  // The kit starts with the old name, so a new name below can only have come through the refresh.
  kit.refreshUserInfoCache({QStringLiteral("1101"), QStringLiteral("阿杰"), QString()}, QStringLiteral("1101"));
  renameForTheCase(AccountRoutes::kSecondPhone, QStringLiteral("杰哥"));
  ASSERT_TRUE(ids(syncFriends()).contains(QStringLiteral("1101")));
  // Asserted before the next line reads through the result, since the kit may hold nothing for an
  // id.
  ASSERT_TRUE(kit.getUserInfoCache(QStringLiteral("1101")));
  EXPECT_EQ(kit.getUserInfoCache(QStringLiteral("1101"))->name, QStringLiteral("杰哥"));
}

TEST_F(ContactsClientTest, AnUnreachableServerAnswersTheCachedFriendsAndAFailedFillKeepsTheOldRows) {
  signIn();
  const auto synced = syncFriends();
  ASSERT_FALSE(synced.isEmpty());
  // The callback still comes when the request fails, carrying the cached friends instead of an
  // error.
  server().setOverride("/contacts/get_friend", DevServerReply::error(500));
  EXPECT_EQ(ids(syncFriends()), ids(synced));

  // A rewrite that fails half way (its user table gone) leaves the friends as they were.
  server().clearOverrides();
  // The friend rewrite also touches the user table, so dropping that table makes the rewrite fail
  // while the server's reply itself is good.
  DBHelper::getDatabaseQueue()->inDatabase([](Database& db) { db.executeUpdate("DROP TABLE USERTABLE"); });
  server().setOverride("/contacts/get_friend",
                       contactsReply({{"code", "200"}, {"result", QJsonArray{QJsonObject{{"id", 9}, {"status", 1}}}}}));
  syncFriends();
  // Friend 9 must not appear and the earlier rows must still be there: the rewrite takes effect
  // whole or not at all.
  EXPECT_EQ(ids(cache().getAllFriends()), ids(synced));
}

TEST_F(ContactsClientTest, AllGroupsMarkMineAndAFailedMyGroupsAnswersTheCacheUnchanged) {
  signIn();
  // A count rather than a flag, so that a second call of the same completion would show.
  int completions = 0;
  QList<ZelGroupInfo> answered;
  ZelHttpTool::shareInstance().getAllGroupsWithCompletion([&](const QList<ZelGroupInfo>& groups) {
    ++completions;
    answered = groups;
  });
  ASSERT_TRUE(waitFor([&] { return completions == 1; }));
  // Asserted because the checks below index the second and third group.
  ASSERT_EQ(answered.size(), 3);
  QStringList joined;
  // Membership is read back from the cache: of the three groups, the demo user is in 1 and 3.
  for (const auto& group : cache().getAllGroup()) {
    if (group.isJoin) joined.append(group.groupId);
  }
  EXPECT_EQ(joined, QStringList({"1", "3"}));
  EXPECT_EQ(answered[1].portraitUri, rootUrl() + "/messaging/portrait/1104.png");
  EXPECT_EQ(answered[2].introduce, "") << "a group without an introduction gets the empty text";
  EXPECT_EQ(ZelHttpTool::shareInstance().allGroups().size(), 3);

  // The list of all groups now succeeds with a single new group while the list of joined ones
  // fails. Without the second answer nobody can tell which groups are joined, so the new list must
  // not replace the three cached groups.
  server().setOverride("/contacts/get_all_group",
                       contactsReply({{"code", "200"}, {"result", QJsonArray{QJsonObject{{"id", "8"}, {"name", "新"}}}}}));
  server().setOverride("/contacts/get_my_group", DevServerReply::error(500));
  ZelHttpTool::shareInstance().getAllGroupsWithCompletion([&](const QList<ZelGroupInfo>& groups) {
    ++completions;
    answered = groups;
  });
  ASSERT_TRUE(waitFor([&] { return completions == 2; }));
  // Gives a late second completion a second to arrive before the count is checked again.
  RunLoop::main().runFor(1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(answered.size(), 3);
  EXPECT_EQ(cache().getAllGroup().size(), 3);
  EXPECT_FALSE(cache().getGroupByGroupId("8"));
}

TEST_F(ContactsClientTest, ProviderLookUpsWithoutTheNetwork) {
  // The case does not sign in. An empty id and the customer service id have answers of their own,
  // so neither needs a server.
  struct Case {
    QString userId;
    QString name;
  } const cases[] = {{"", ""}, {"kefu114", "客服"}};
  for (const auto& c : cases) {
    std::optional<MessagingUserInfo> answer;
    ZelIMDataSource::shareInstance().getUserInfoWithUserId(c.userId, [&](const MessagingUserInfo& user) { answer = user; });
    // There is no wait before this check: the callback has to run inside the call itself.
    ASSERT_TRUE(answer.has_value()) << "answered at once";
    EXPECT_EQ(answer->name, c.name);
    EXPECT_EQ(answer->userId, c.userId);
  }
  std::optional<MessagingUserInfo> card;
  ZelIMDataSource::shareInstance().getUserInfoWithUserId("30806", "22", [&](const auto& user) { card = user; });
  EXPECT_EQ(card.value_or(MessagingUserInfo()).name, "我在22群中的名片");
  ZelIMDataSource::shareInstance().getUserInfoWithUserId("30806", "23", [&](const auto& user) { card = user; });
  // The card still held the answer for group 22, so finding it empty proves that the callback ran
  // and passed no user.
  EXPECT_FALSE(card.has_value());
  EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(ContactsClientTest, TheWholeFillMarksTheFirstLoginOnlyAfterASuccessfulUserFill) {
  signIn();
  auto& defaults = UserDefaults::standardUserDefaults();
  // The refusal sits in the body's code, so the transport succeeds and the reply convention alone
  // makes it a failure.
  server().setOverride("/contacts/friends", contactsReply({{"code", "500"}}));
  std::atomic<bool> done = false;
  ZelIMDataSource::shareInstance().cacheAllData([&] { done = true; });
  // The completion is expected not to come, so the case waits until no work is left rather than
  // for the flag.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the refused friends handled";
  EXPECT_FALSE(done);
  EXPECT_FALSE(defaults.boolForKey(ZelIMDataSource::kFirstLoginDoneKey));
  // The groups are asked for after the users, so a refused user fill stops the chain before them.
  EXPECT_EQ(server().requestCount("/contacts/get_all_group"), 0);

  server().clearOverrides();
  ZelIMDataSource::shareInstance().cacheAllData([&] { done = true; });
  ASSERT_TRUE(waitFor([&] { return done.load(); }));
  EXPECT_TRUE(defaults.boolForKey(ZelIMDataSource::kFirstLoginDoneKey));
  EXPECT_EQ(cache().getAllGroup().size(), 3);
  EXPECT_EQ(cache().getAllFriends().size(), AccountStore::sampleMembers().size());
  // At least as many, because the user table may also hold people who are not friends.
  EXPECT_GE(cache().getAllUserInfo().size(), AccountStore::sampleMembers().size());

  server().clearRequests();
  bool filled = false;
  // After the first login is marked, the friends are returned at once from the cache. No fill
  // starts, so its completion stays silent and no request goes out.
  EXPECT_EQ(ZelIMDataSource::shareInstance().getAllFriends([&] { filled = true; }).size(),
            AccountStore::sampleMembers().size());
  RunLoop::main().runFor(1);
  EXPECT_FALSE(filled);
  EXPECT_EQ(server().requestCount("/contacts/get_friend"), 0);
}

// Before the chat signs in the contacts server refuses a look-up for want of a session: it answers nothing until
// the session is signed in, a second look-up of the user joining it, and then both answer the card that the one
// request asked once more brings. Refused again once signed in, a look-up answers the fallback: once more, no loop.
TEST_F(ContactsClientTest, ALookUpRefusedForWantOfASessionIsAskedOnceMoreWhenTheSessionSignsIn) {
  // Connects the kit without signing the contacts session in, so the first look-up is refused.
  connectKit();
  QList<MessagingUserInfo> answers;
  auto& tool = ZelHttpTool::shareInstance();
  tool.getUserInfoByUserID("1101", [&](const MessagingUserInfo& user) { answers.append(user); });
  // The second look-up starts after the first request has reached the server, so it has a look-up
  // under way to join.
  ASSERT_TRUE(waitFor([] { return server().requestCount("/contacts/profile") == 1; }));
  tool.getUserInfoByUserID("1101", [&](const MessagingUserInfo& user) { answers.append(user); });

  ZelContactsSession::shared().messagingConnected(QString::number(kDemoUser),
                                                  server().accounts()->issueToken(kDemoUser));
  ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[0].name, "阿杰");
  EXPECT_EQ(answers[1].name, "阿杰");
  // One refused request and one repeat serve both look-ups.
  EXPECT_EQ(server().requestCount("/contacts/profile"), 2);

  // The session is signed in by now, so this refusal cannot be cured by waiting for it.
  server().setOverride("/contacts/profile", contactsReply({{"code", "403"}, {"result", "not signed in"}}));
  EXPECT_EQ(lookUp("1102").name, "name1102");
  EXPECT_FALSE(cache().getUserByUserId("1102"));
  // The two requests from before, plus one refused and one repeat for 1102, make four. A fifth
  // would mean that the repeat loops.
  EXPECT_EQ(server().requestCount("/contacts/profile"), 4);
}
