// The content server's routes that act for a user, or read what is only theirs, take that user from the login token
// in the request's header field, over the wire as any client reaches them: a path or body naming somebody else, or
// no token the server issued, gets the route's own failure answer and changes nothing. A later login, a password
// change and a reset end the user's earlier tokens.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CollectionStore.h"
#include "CommunityStore.h"
#include "ContactsStore.h"
#include "DevServerFixture.h"
#include "MessagingHub.h"
#include "SampleContent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <functional>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString kAddFriendsPath = DevServer::longBasePath() + "/thirdPart/user/addFriends";
const QString kUpdateInfoPath = DevServer::longBasePath() + "/user/updateInfo";

// The helpers hold no state: each opens a connection, sends one request and returns the answer, so
// a test may mix users freely by passing different tokens.
class ActingUserTest : public DevServerFixture {
protected:
  // A default Reply, with status 0, stands for no usable answer, so a status check of 200 fails on
  // it. The json member is empty when the body is not a JSON object; the raw body is kept for the
  // web pages and for failure messages.
  struct Reply {
    int status = 0;
    QJsonObject json;
    QByteArray body;
  };

  // One request written byte by byte on a connection of its own, with the token field when one is given.
  static Reply send(const QByteArray& method, const QString& path, const QByteArray& contentType,
                    const QByteArray& body, const QByteArray& token = {}) {
    // The path goes into the request line just as given, so a caller has to percent-encode what
    // would break it, as the platform login helpers do with the platform's user id.
    QByteArray request = method + " " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // A POST states its length even when the body is empty (Content-Length: 0), so the server
    // knows that nothing follows the head. A GET without a body carries neither field.
    if (!body.isEmpty() || method == "POST") {
      request += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    // An empty token leaves the field out altogether, which is how the tests make a request
    // without a token. A login that failed unnoticed would therefore look the same, hence the
    // checks that tokens are not empty.
    if (!token.isEmpty()) request += AccountRoutes::kUserTokenField + ": " + token + "\r\n";
    request += "\r\n" + body;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server().port());
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray received;
    // Both stay at -1 until found. The loop reads until the head has ended and the body is whole:
    // with the blank line at byte 120 and a length of 30 it goes on until 154 bytes are in. If the
    // head has no length field, the second condition turns false at once and the check below
    // returns an empty Reply.
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while ((headEnd < 0 || received.size() < headEnd + 4 + length) && socket.waitForReadyRead(5000)) {
      received += socket.readAll();
      headEnd = received.indexOf("\r\n\r\n");
      // The blank line may arrive split over two reads, so the whole buffer is searched again
      // after each one.
      if (headEnd < 0) continue;
      for (const QByteArray& line : received.left(headEnd).split('\n')) {
        // Field names are compared in lower case because HTTP does not tell them apart by case.
        // The name with its colon is 15 characters long, and trimming drops both the space after
        // it and the carriage return that splitting at the line feed leaves behind.
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
      }
    }
    if (headEnd < 0 || length < 0) return {};
    const QByteArray content = received.mid(headEnd + 4, length);
    // The second word of the status line is the code: "HTTP/1.1 200 OK" gives 200. A status line
    // without one gives 0.
    return {received.split(' ').value(1).toInt(), QJsonDocument::fromJson(content).object(), content};
  }

  static Reply post(const QString& path, const QByteArray& contentType, const QByteArray& body,
                    const QByteArray& token = {}) {
    return send("POST", path, contentType, body, token);
  }

  static Reply addFriends(const QString& from, const QString& to, const QByteArray& token) {
    // The request travels as JSON inside a single form field, so it is percent-encoded as a whole;
    // a quote, an ampersand or the Chinese text would otherwise not survive the form encoding.
    const QByteArray asked = QJsonDocument(QJsonObject{{"fromUserId", from}, {"toUserId", to}, {"content", "你好"}})
                                 .toJson(QJsonDocument::Compact);
    return post(kAddFriendsPath, "application/x-www-form-urlencoded", "addFriendsStr=" + asked.toPercentEncoding(),
                token);
  }

  static Reply updateInfo(qint64 userId, const QString& name, const QByteArray& token) {
    // Only the user and the name vary between calls. The other fields are fixed, so the tests
    // follow an update by the name alone.
    const QJsonObject profile{
        {"userId", userId}, {"userName", name}, {"userSex", "女"}, {"school", "复旦大学"}, {"schoolYear", "2016"}};
    return post(kUpdateInfoPath, "application/json", QJsonDocument(profile).toJson(QJsonDocument::Compact), token);
  }

  // The token the phone login answers with, as the program gets it.
  static QByteArray logIn(const QString& phone, const QString& password) {
    const QJsonObject asked{{"telnumber", phone}, {"password", password}};
    const Reply reply = post(DevServer::longBasePath() + "/user/login", "application/json",
                             QJsonDocument(asked).toJson(QJsonDocument::Compact));
    // A refused login yields an empty array, because a reply without a token string converts to
    // one. The tests use that to check a refusal as well as a success.
    return reply.json.value("token").toString().toLatin1();
  }
};

}  // namespace

TEST_F(ActingUserTest, AFriendRequestIsSentOnlyByTheUserOfTheToken) {
  // The request list has to start empty, as the test counts exactly one request at the end.
  server().contacts()->reset();
  const QByteArray sample = logIn(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  const QByteArray second = logIn(AccountRoutes::kSecondPhone, AccountRoutes::kSamplePassword);
  ASSERT_FALSE(sample.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  // The hub may already hold messages for 1107, so the test compares with this count and not with
  // zero: unchanged after the refusals, one more after the accepted request.
  const int held = server().messagingHub()->heldCount("1107");
  struct Case {
    const char* name;
    QByteArray token;
  } const refused[] = {
      {"no token", {}}, {"a token never issued", "0123456789abcdef"}, {"another user's token", second}};
  // All three refusals come before the accepted request, so the empty request list and the
  // unchanged count below speak for the refusals alone.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const Reply reply = addFriends("1001", "1107", c.token);
    // A refusal is an ordinary 200 answer whose result field is 0, so the status alone does not
    // show it.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json, QJsonObject({{"addFriendsResult", 0}}));
  }
  EXPECT_TRUE(server().contacts()->requests().isEmpty());
  EXPECT_EQ(server().messagingHub()->heldCount("1107"), held) << "nobody is told of a refused request";

  EXPECT_EQ(addFriends("1001", "1107", sample).json, QJsonObject({{"addFriendsResult", 1}}));
  EXPECT_EQ(server().contacts()->requests().size(), 1);
  EXPECT_EQ(server().messagingHub()->heldCount("1107"), held + 1);
}

TEST_F(ActingUserTest, AProfileIsUpdatedOnlyByItsOwnUser) {
  const QString phone = QStringLiteral("13900139017");
  const auto userId = server().accounts()->add(phone, QStringLiteral("secret1"));
  ASSERT_TRUE(userId);
  const QByteArray own = logIn(phone, QStringLiteral("secret1"));
  ASSERT_FALSE(own.isEmpty());
  // Read before any update, so that the check after the refusals compares with the name the sample
  // user really had, whatever earlier tests left there.
  const QString sampleName = *server().accounts()->nameOfUser(AccountRoutes::kSampleUserId);

  // The token is a live one, but the body names the sample user. This tells a token that is merely
  // valid from one that belongs to the user being edited.
  EXPECT_EQ(updateInfo(AccountRoutes::kSampleUserId, "冒名", own).json, QJsonObject({{"updateResult", 0}}))
      << "a token edits its own user only";
  EXPECT_EQ(updateInfo(*userId, "无凭据", {}).json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(updateInfo(*userId, "伪造", "0123456789abcdef").json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(server().accounts()->nameOfUser(AccountRoutes::kSampleUserId), sampleName);
  // The name a new account starts with: neither the update without a token nor the one with a
  // made-up token has replaced it.
  EXPECT_EQ(server().accounts()->nameOfUser(*userId), QStringLiteral("新同学"));

  const Reply saved = updateInfo(*userId, "本人", own);
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(saved.json, QJsonObject({{"updateResult", 1}}));
  EXPECT_EQ(server().accounts()->nameOfUser(*userId), QStringLiteral("本人"));
}

namespace {

// A route that acts for a user or reads what is only theirs, naming the user in its path ("%1") or in a body field.
struct UserRoute {
  const char* name;
  QByteArray method;
  QString path;
  const char* userField;  // the body's user field; null when the path names the user
  QJsonObject body;
  QJsonObject refused;  // what the route's failure answers (these fields at least); empty: a 403
  QString acceptedKey;  // with the user's own token this field holds acceptedValue
  qint64 acceptedValue;
  std::function<QByteArray(qint64 user)> state;  // what a refused request must leave as it was
};

// The page ids are joined in the store's order, for instance "106 101 ", so an added page, a
// removed one and a changed order all show up in one comparison.
QByteArray collectionsOf(qint64 user) {
  QByteArray pages;
  for (qint64 page : TestServer::shared().accounts()->collections()->pages(user))
    pages += QByteArray::number(page) + ' ';
  return pages;
}

// All groups are written out as one text, so a change in any of them makes the before and after
// differ.
QByteArray focusOf(qint64 user) {
  return QJsonDocument(TestServer::shared().accounts()->focusList(user)).toJson(QJsonDocument::Compact);
}

}  // namespace

TEST_F(ActingUserTest, EveryRouteOfAUsersOwnTakesTheUserFromTheToken) {
  const QString phone = QStringLiteral("13900139031");
  const auto user = server().accounts()->add(phone, QStringLiteral("secret1"));
  ASSERT_TRUE(user);
  // A new account starts with no collections: two of its own for the list routes to read and delete.
  for (const qint64 page : {106, 101}) server().accounts()->collections()->setCollected(*user, page, true);
  // One token of the user named in the requests and one of a different, real user. The second is
  // live too, so its refusal can only come from the mismatch.
  const QByteArray own = logIn(phone, QStringLiteral("secret1"));
  const QByteArray others = logIn(AccountRoutes::kSecondPhone, AccountRoutes::kSamplePassword);
  ASSERT_FALSE(own.isEmpty());
  ASSERT_FALSE(others.isEmpty());
  const QString base = DevServer::longBasePath();
  const QString shortBase = DevServer::shortBasePath();
  // Taken from article 101, one of the two pages collected above, so that the list by kind is
  // asked for a kind the user has collected.
  const qint64 collectedType = SampleContent::article(101, QString()).value("secondType").toInteger();
  // The sender is left out here; the loop adds it under the row's user field.
  const QJsonObject comment{{"comment", "同感"}, {"pageId", 555}, {"toComId", -1}, {"date", "10:00  03-02"}};
  // The order of the rows matters, since each accepted request leaves its effect for the rows
  // after it. The "my activities" row expects 30 coins only because the join, check-in and share
  // rows ran before it, and the check-in page expects the 1000 that the check-in row sent. A row
  // moved, added or removed may change the numbers further down.
  const UserRoute routes[] = {
      {"collect",
       "POST",
       base + "/user/doCollect",
       "userId",
       {{"pageId", 777}, {"actionType", 1}},
       {{"collectResult", 0}},
       "collectResult",
       1,
       collectionsOf},
      {"delete a collection",
       "POST",
       base + "/user/delCollect",
       "userId",
       {{"deleteList", "9101"}},
       {{"delResult", 0}},
       "delResult",
       1,
       collectionsOf},
      {"vote",
       "POST",
       base + "/page/pageContentComment/%1/555/1",
       nullptr,
       {},
       {{"pageContentCommentResult", 0}},
       "pageContentCommentResult",
       1,
       {}},
      {"comment", "POST", base + "/page/addComment", "senderId", comment, {{"commentOK", 0}}, "commentOK", 1, {}},
      {"praise",
       "POST",
       base + "/page/comPraise",
       "senderId",
       {{"commentId", 5550}, {"commentType", 1}},
       {{"commentOK", 0}},
       "commentOK",
       1,
       {}},
      {"subscribe",
       "POST",
       base + "/subscri/subscriThirdType/%1/2/25",
       nullptr,
       {},
       {{"subscriResult", 0}},
       "subscriResult",
       1,
       focusOf},
      {"unsubscribe",
       "POST",
       base + "/subscri/removeSubscri/%1/2/25",
       nullptr,
       {},
       {{"removeSubscriResult", 0}},
       "removeSubscriResult",
       1,
       focusOf},
      {"subscriptions",
       "POST",
       base + "/subscri/changeUserFocus/%1",
       nullptr,
       {{"updateFocusStr", QJsonArray{QJsonArray{26}, QJsonArray{}, QJsonArray{}, QJsonArray{}}}},
       {},
       "changeResult",
       1,
       focusOf},
      {"pin",
       "POST",
       base + "/user/topThirdType",
       "userId",
       {{"firstType", 2}, {"thirdType", "26"}},
       {{"topThirdTypeResult", 0}},
       "topThirdTypeResult",
       1,
       {}},
      {"unpin",
       "POST",
       base + "/user/removeTopThirdType",
       "userId",
       {{"firstType", 3}, {"thirdType", "58"}},
       {{"removeTopThirdTypeResult", 0}},
       "removeTopThirdTypeResult",
       1,
       {}},
      {"join",
       "POST",
       shortBase + "/activity/joinActivity/%1/11",
       nullptr,
       {},
       {{"joinActivityResult", 0}},
       "joinActivityResult",
       1,
       {}},
      {"body data",
       "POST",
       shortBase + "/activity/setBodyInfo",
       "userId",
       {{"height", 175}, {"weight", 65}},
       {{"setBodyInfoResult", 0}},
       "setBodyInfoResult",
       1,
       {}},
      {"check in",
       "POST",
       shortBase + "/activity/launch",
       "userId",
       {{"activityId", 11}, {"data", 1000}},
       {{"launchResult", 0}, {"currStepNumber", 0}},
       "launchResult",
       1,
       {}},
      {"share record",
       "POST",
       shortBase + "/activity/recordShareLaunchCardInfo/11/%1",
       nullptr,
       {},
       {{"result", 0}},
       "result",
       1,
       {}},
      {"collections", "GET", base + "/user/getCollectList/%1/1", nullptr, {}, {}, "count", 2, {}},
      {"collections of a kind",
       "POST",
       base + "/user/getSecondTypeCollectList/%1/" + QString::number(collectedType) + "/1",
       nullptr,
       {},
       {},
       "isLast",
       0,
       {}},
      // The join, the check-in and the card's share, 10 points each.
      {"my activities", "GET", shortBase + "/activity/myActivity/%1", nullptr, {}, {}, "coin", 30, {}},
      {"points", "GET", shortBase + "/user/accumulate/%1", nullptr, {}, {}, "activityLaunchCardCoin", 10, {}},
      {"check-in page", "GET", shortBase + "/activity/activityPage/11/%1", nullptr, {}, {}, "currStepNumber", 1000, {}},
  };
  for (const UserRoute& route : routes) {
    SCOPED_TRACE(route.name);
    // Only a path with the marker is filled in, since calling arg on a string without one makes Qt
    // print a warning.
    const QString path = route.path.contains(u"%1") ? route.path.arg(*user) : route.path;
    QJsonObject body = route.body;
    // The row's body is copied first, so the user is added to the copy. The request names the
    // right user in every round, which leaves the token as the only thing that varies.
    if (route.userField) body.insert(route.userField, *user);
    // A row without body fields sends no bytes at all, not an empty JSON object.
    const QByteArray sent = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Taken afresh for each row, as earlier rows have already changed the user's collections and
    // subscriptions. Rows without a state function skip the comparison.
    const QByteArray before = route.state ? route.state(*user) : QByteArray();
    for (const QByteArray& token : {QByteArray(), QByteArray("0123456789abcdef"), others}) {
      SCOPED_TRACE(token.isEmpty() ? "no token" : token == others ? "another user's token" : "a token never issued");
      const Reply reply = send(route.method, path, "application/json", sent, token);
      // A row that lists no refused fields belongs to a route that answers 403, so there is no
      // result field to look at.
      if (route.refused.isEmpty()) {
        EXPECT_EQ(reply.status, 403);
        continue;
      }
      EXPECT_EQ(reply.status, 200);
      // Only the listed fields are compared; others in the answer are ignored. The fallback of -1
      // matters because the expected values are 0: an absent field would otherwise read as 0 and
      // pass for a refusal.
      for (auto field = route.refused.begin(); field != route.refused.end(); ++field)
        EXPECT_EQ(reply.json.value(field.key()).toInteger(-1), field.value().toInteger()) << field.key().toStdString();
    }
    if (route.state) {
      // Checked after all three refusals and before the accepted request, which is meant to change
      // the state.
      EXPECT_EQ(route.state(*user), before) << "a refused request changes nothing";
    }
    // The same method, path and bytes as the refused requests, now with the user's own token.
    // Success here shows that the token, and not a malformed request, caused the refusals.
    const Reply accepted = send(route.method, path, "application/json", sent, own);
    EXPECT_EQ(accepted.status, 200);
    // Here too -1 stands for an absent field, since one row expects 0 and must not pass without
    // its key.
    EXPECT_EQ(accepted.json.value(route.acceptedKey).toInteger(-1), route.acceptedValue) << accepted.body.constData();
  }
  // Page 777 leads the list, ahead of the two pages collected at the start. The second user's
  // token was tried on the same request, so the next check makes sure the page did not land with
  // that user.
  EXPECT_EQ(server().accounts()->collections()->pages(*user).value(0), 777) << "the collect went to the user";
  EXPECT_FALSE(server().accounts()->collections()->contains(AccountRoutes::kSecondUserId, 777));
}

TEST_F(ActingUserTest, ChannelPinsLeadOnlyTheirOwnUsersPages) {
  const QString phone = QStringLiteral("13900139032");
  const auto user = server().accounts()->add(phone, QStringLiteral("secret1"));
  ASSERT_TRUE(user);
  const QByteArray own = logIn(phone, QStringLiteral("secret1"));
  const QByteArray others = logIn(AccountRoutes::kSecondPhone, AccountRoutes::kSamplePassword);
  // The first type 2 here is the same as the one in the page path below; a pin in another channel
  // would not show on that page.
  const QByteArray pin = QJsonDocument(QJsonObject{{"userId", *user}, {"firstType", 2}, {"thirdType", "26"}})
                             .toJson(QJsonDocument::Compact);
  ASSERT_EQ(post(DevServer::longBasePath() + "/user/topThirdType", "application/json", pin, own).json,
            QJsonObject({{"topThirdTypeResult", 1}}));
  const QString page = DevServer::longBasePath() + QStringLiteral("/page/mainPage/2/%1/1/0").arg(*user);
  // The path names the pinning user in every call and only the token differs, so a different
  // leading category is due to the token. An answer without results gives an empty name, which
  // matches none of the expected ones.
  auto leading = [&](const QByteArray& token) {
    const Reply reply = send("GET", page, {}, {}, token);
    EXPECT_EQ(reply.status, 200);
    return reply.json.value("result").toArray().at(0).toObject().value("thirdTypeName").toString();
  };
  EXPECT_EQ(leading(own), QStringLiteral("数学")) << "the pinned category leads";
  EXPECT_EQ(leading({}), QStringLiteral("物理")) << "without a token the channel as everybody sees it";
  EXPECT_EQ(leading(others), QStringLiteral("物理"));
}

TEST_F(ActingUserTest, TheWebPagesOpenedWithoutTheHeaderShowWhatTheyShowed) {
  const qint64 user = AccountRoutes::kSampleUserId;
  // These three requests carry no token and name the user only in the path. They are answered with
  // pages and not JSON, so the checks look for text in the raw body.
  const Reply article =
      send("GET", DevServer::longBasePath() + QStringLiteral("/page/getPageInfo/555/%1").arg(user), {}, {});
  EXPECT_EQ(article.status, 200);
  EXPECT_TRUE(article.body.contains("data-user-id=\"1001\""));
  const Reply card =
      send("GET", DevServer::shortBasePath() + QStringLiteral("/activity/shareLauchCardInfo/11/%1").arg(user), {}, {});
  EXPECT_EQ(card.status, 200);
  EXPECT_TRUE(card.body.contains("连续打卡"));
  const Reply invitation =
      send("GET", DevServer::shortBasePath() + QStringLiteral("/share/invitePage/%1").arg(user), {}, {});
  EXPECT_EQ(invitation.status, 200);
  EXPECT_TRUE(invitation.body.contains("VL1001"));
  EXPECT_FALSE(QString::fromUtf8(invitation.body).contains(u"积分")) << "a registration with the code earns no points";
}

TEST_F(ActingUserTest, ALaterLoginOfTheAccountEndsTheEarlierToken) {
  const QString phone = QStringLiteral("13900139033");
  const auto user = server().accounts()->add(phone, QStringLiteral("secret1"));
  ASSERT_TRUE(user);
  // Both logins happen before either token is used, so the refusal of the older one comes from the
  // later login and not from an earlier use.
  const QByteArray older = logIn(phone, QStringLiteral("secret1"));
  const QByteArray newer = logIn(phone, QStringLiteral("secret1"));
  ASSERT_FALSE(newer.isEmpty());
  EXPECT_EQ(updateInfo(*user, "旧设备", older).json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(updateInfo(*user, "新设备", newer).json, QJsonObject({{"updateResult", 1}}));
  EXPECT_EQ(logIn(phone, QStringLiteral("wrong1")), QByteArray()) << "a refused login";
  // The newer token is used again after the failed login. A server that ended tokens before
  // checking the password would fail here.
  EXPECT_EQ(updateInfo(*user, "仍是新设备", newer).json, QJsonObject({{"updateResult", 1}}))
      << "a refused login ends nothing";

  // A platform identity's later login ends its earlier token as well.
  auto platformLogIn = [](const char* token) {
    const QString path = DevServer::shortBasePath() + "/user/thirdPart/register/qq/acting-1/" + token;
    const QJsonObject reply = post(path, "application/json", {}).json;
    return std::pair(reply.value("userId").toInteger(), reply.value("token").toString().toLatin1());
  };
  // The same platform id with two access tokens: both logins must reach one account, each with a
  // token of its own.
  const auto [platformUser, firstDevice] = platformLogIn("access1");
  const auto [sameUser, secondDevice] = platformLogIn("access2");
  // Without this the next refusal would prove little, as a token of another account would be
  // refused as well.
  ASSERT_EQ(sameUser, platformUser);
  EXPECT_EQ(updateInfo(platformUser, "甲", firstDevice).json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(updateInfo(platformUser, "乙", secondDevice).json, QJsonObject({{"updateResult", 1}}));
}

// Each platform identity (the platform and its user's id there) is an account of its own, made at its first login
// whatever token comes with it; no other login reaches it, the sample platform user included (any platform login
// once was that user, and so sent as it, read its discussions and renamed it in others' friend lists).
TEST_F(ActingUserTest, EachPlatformIdentityLogsInToAnAccountOfItsOwn) {
  // Within this test the lambda hides the fixture's phone login of the same name. It returns the
  // user id, or -1 when the reply names none. The id is percent-encoded because it is one segment
  // of the path.
  auto logIn = [](const QString& platform, const QString& openId, const QString& token = QStringLiteral("t")) {
    const QString path = DevServer::shortBasePath() + "/user/thirdPart/register/" + platform + "/" +
                         QString::fromLatin1(QUrl::toPercentEncoding(openId)) + "/" + token;
    return post(path, "application/json", {}).json.value("userId").toInteger(-1);
  };
  const qint64 sample = logIn(AccountRoutes::kSamplePlatform, AccountRoutes::kSamplePlatformId, "any");
  EXPECT_EQ(sample, AccountRoutes::kPlatformUserId);
  const qint64 first = logIn("wechat", "wx-identity");
  ASSERT_GT(first, 0);
  struct Case {
    const char* name;
    QString platform;
    QString openId;
    bool sameAsFirst;
  } const cases[] = {
      {"the same identity with another token", "wechat", "wx-identity", true},
      {"another user of the platform", "wechat", "wx-identity-2", false},
      {"the same id on another platform", "qq", "wx-identity", false},
      {"the same id on Weibo", "sina", "wx-identity", false},
      {"the sample id on another platform", "wechat", AccountRoutes::kSamplePlatformId, false},
  };
  // Holds every user id seen so far. It starts with the sample user and the first identity, so a
  // new identity has to differ from those two and from the cases before it.
  QSet<qint64> users{first, sample};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 user = logIn(c.platform, c.openId, "another-token");
    ASSERT_GT(user, 0);
    // Works in both directions: the repeated identity must reach the first account again, and each
    // of the others must not.
    EXPECT_EQ(user == first, c.sameAsFirst);
    EXPECT_NE(user, AccountRoutes::kPlatformUserId);
    if (!c.sameAsFirst) EXPECT_FALSE(users.contains(user)) << "an account of its own";
    users.insert(user);
  }

  // Exactly as long as the store allows. One more character is refused below, and the last line
  // logs in with this very id, so the bound is checked from both sides.
  const QString longest(AccountStore::kMaxPlatformIdLength, QChar(u'x'));
  struct Refused {
    const char* name;
    QString platform;
    QString openId;
  } const refused[] = {
      {"an unknown platform", "facebook", "fb-1"},
      {"an id past the bound", "qq", longest + u'x'},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(logIn(r.platform, r.openId), -1);
  }
  EXPECT_GT(logIn("qq", longest), 0) << "an id at the bound";
}

// The automatic login of a stored platform account names only the account's id there: the login is the device's
// that presents a live token of that very account, and goes on under a new token with what it opened; anybody else
// who knows the id is refused.
TEST_F(ActingUserTest, AStoredPlatformAccountLogsInAgainOnlyWithALiveTokenOfItsOwn) {
  auto platformLogIn = [](const QString& openId, const QString& access) {
    const QString path = DevServer::shortBasePath() + "/user/thirdPart/register/wechat/" +
                         QString::fromLatin1(QUrl::toPercentEncoding(openId)) + "/" + access;
    return post(path, "application/json", {}).json;
  };
  auto storedLogIn = [](const QString& openId, const QByteArray& token) {
    const QString path =
        DevServer::shortBasePath() + "/user/thirdPart/login/" + QString::fromLatin1(QUrl::toPercentEncoding(openId));
    return post(path, "application/json", {}, token).json;
  };
  // The question mark is there on purpose: left unencoded in the path it would start the query and
  // cut the id short, so both lambdas percent-encode it.
  const QString openId = QStringLiteral("wx-stored?1");
  const qint64 user = platformLogIn(openId, "first").value("userId").toInteger();
  ASSERT_GT(user, 0);
  // Three logins of one identity: the third ends the token of the second, which leaves one ended
  // and one live token of the same account for the cases below.
  const QByteArray ended = platformLogIn(openId, "second").value("token").toString().toLatin1();
  const QByteArray live = platformLogIn(openId, "third").value("token").toString().toLatin1();
  // Makes the second account exist, so that naming "wx-other" with the wrong token is refused for
  // the token and not for an unknown id.
  const QByteArray otherAccount = platformLogIn(QStringLiteral("wx-other"), "t").value("token").toString().toLatin1();
  const QByteArray sampleToken = logIn(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  ASSERT_FALSE(live.isEmpty());

  struct Case {
    const char* name;
    QString openId;
    QByteArray token;
  } const refused[] = {
      {"another platform account's token", openId, otherAccount},
      {"a phone account's token", openId, sampleToken},
      {"an ended token of the account", openId, ended},
      {"no token", openId, {}},
      {"a token never issued", openId, "made-up"},
      {"another account's id with this account's token", QStringLiteral("wx-other"), live},
      {"an unknown id", QStringLiteral("wx-unknown"), live},
  };
  // The live token is presented in two of these refused cases and still has to work afterwards, so
  // a refusal must not end it.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = storedLogIn(c.openId, c.token);
    EXPECT_EQ(reply.value("userId").toInteger(), -1);
    // A refused login must hand out no token either, not even beside the user id of -1.
    EXPECT_FALSE(reply.contains("token"));
  }

  // A community session opened under the token that is about to be replaced, so that the last
  // check can tell whether it outlives the renewal.
  const QJsonObject session{
      {"platform_type", 15}, {"usid", QString::number(user)}, {"name", "x"}, {"token", QString(live)}};
  const QByteArray communitySession =
      post("/community/user/login", "application/json", QJsonDocument(session).toJson())
          .json.value("data").toObject().value("session_token").toString().toLatin1();
  ASSERT_FALSE(communitySession.isEmpty());
  const QJsonObject reply = storedLogIn(openId, live);
  EXPECT_EQ(reply.value("userId").toInteger(), user);
  const QByteArray renewed = reply.value("token").toString().toLatin1();
  ASSERT_FALSE(renewed.isEmpty());
  EXPECT_NE(renewed, live);
  // The old token ends with the renewal, so a device has to store the one from the reply before
  // its next request.
  EXPECT_EQ(updateInfo(user, "旧令牌", live).json, QJsonObject({{"updateResult", 0}})) << "the login ended it";
  EXPECT_EQ(updateInfo(user, "新令牌", renewed).json, QJsonObject({{"updateResult", 1}}));
  // The community names the user as "u" followed by the account id, so user 1234 would be "u1234".
  EXPECT_EQ(server().community()->sessionUser(QString::fromLatin1(communitySession)), QString("u%1").arg(user))
      << "what the device opened goes on under its new token";
}

TEST_F(ActingUserTest, APasswordChangeOrResetEndsEveryEarlierTokenOfTheUser) {
  const QString phone = QStringLiteral("13900139034");
  const auto user = server().accounts()->add(phone, QStringLiteral("secret1"));
  ASSERT_TRUE(user);
  const QByteArray first = logIn(phone, QStringLiteral("secret1"));
  // Returns the whole reply, since a successful change also carries a new token that the test goes
  // on with.
  auto change = [&](const QString& oldPassword, const QString& newPassword, const QByteArray& token) {
    const QJsonObject asked{{"userId", *user}, {"oldPasswd", oldPassword}, {"newPasswd", newPassword}};
    return post(DevServer::longBasePath() + "/user/changePasswd", "application/json",
                QJsonDocument(asked).toJson(QJsonDocument::Compact), token)
        .json;
  };
  EXPECT_EQ(change("secret1", "taken01", {}), QJsonObject({{"updatePasswdResult", 0}})) << "the old password alone";
  // Right old password, but the token of another user. The next call turns this round, with the
  // user's own token and a wrong old password, so both are shown to be required.
  EXPECT_EQ(change("secret1", "taken01", logIn(AccountRoutes::kSecondPhone, AccountRoutes::kSamplePassword)),
            QJsonObject({{"updatePasswdResult", 0}}));
  EXPECT_EQ(change("wrong01", "taken01", first), QJsonObject({{"updatePasswdResult", 0}}));
  // Looks in the store itself that none of the three refused changes took effect.
  EXPECT_EQ(server().accounts()->account(phone)->password, QStringLiteral("secret1"));

  const QJsonObject changed = change("secret1", "secret2", first);
  // Only the result field is compared, because the reply also holds a token whose value the test
  // cannot know.
  EXPECT_EQ(changed.value("updatePasswdResult"), 1);
  const QByteArray renewed = changed.value("token").toString().toLatin1();
  ASSERT_FALSE(renewed.isEmpty());
  EXPECT_NE(renewed, first);
  // The change ends even the token it was made with; the device goes on only with the one from the
  // reply.
  EXPECT_EQ(updateInfo(*user, "旧令牌", first).json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(updateInfo(*user, "新令牌", renewed).json, QJsonObject({{"updateResult", 1}}));

  post(DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + phone, "application/json", {});
  const Reply reset =
      post(DevServer::longBasePath() + "/user/forgetPass/" + phone + "/secret3", "application/json", {});
  // The whole reply is compared, so it holds no token: after a reset the user has to log in again,
  // as the last line does with the new password.
  EXPECT_EQ(reset.json, QJsonObject({{"forgetPassResult", 1}}));
  EXPECT_EQ(updateInfo(*user, "重置前的令牌", renewed).json, QJsonObject({{"updateResult", 0}}));
  // Asks the store directly as well, so the refusal above is known to come from the ended token
  // and not from the profile request.
  EXPECT_EQ(server().accounts()->userForToken(QString::fromLatin1(renewed)), std::nullopt);
  EXPECT_FALSE(logIn(phone, QStringLiteral("secret3")).isEmpty());
}
