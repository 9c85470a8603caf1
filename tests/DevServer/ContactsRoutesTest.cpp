// The sample contacts server: sign-in with a messaging token, the session cookie, the demo account's friends and
// groups, and friend requests that the hub delivers as contact notifications.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServerFixture.h"
#include "MessagingHub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Acts as an HTTP client of the contacts server in process: signIn() trades a messaging token for
// a session cookie, send() carries that cookie on form requests, and json() reads the answers. A
// friend request can take two roads, the contacts route with the cookie or the content server's
// addFriends route with a login token; both end in the same contacts store and are delivered
// through the messaging hub. Tests that count kept requests reset the store first.
class ContactsRoutesTest : public DevServerFixture {
protected:
  // The body is sent as given, so callers percent-encode their values. An empty cookie adds no
  // header, which makes a call without one a request without a session.
  static DevServerReply send(const QString& method, const QString& path, const QByteArray& body = {},
                             const QByteArray& cookie = {}, const QString& query = {}) {
    DevServerRequest request;
    request.method = method;
    request.path = path;
    request.query = query;
    request.body = body;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    if (!cookie.isEmpty()) request.headers.append({"Cookie", cookie});
    return server().answer(request);
  }
  static QJsonObject json(const DevServerReply& reply) { return QJsonDocument::fromJson(reply.body).object(); }
  // Gives the name=value part alone, as a client sends it back: "contacts_session=abc; Path=/"
  // would give "contacts_session=abc". Empty when the answer sets no cookie.
  static QByteArray cookieOf(const DevServerReply& reply) {
    for (const auto& [name, value] : reply.headers) {
      if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) return value.split(';').first();
    }
    return {};
  }
  static QByteArray signIn(qint64 userId = AccountRoutes::kSampleUserId) {
    const QString token = server().accounts()->issueToken(userId);
    const auto reply = send("POST", "/contacts/email_login_token",
                            QStringLiteral("email=%1&password=%2").arg(userId).arg(token).toUtf8());
    return cookieOf(reply);
  }
};

}  // namespace

TEST_F(ContactsRoutesTest, ASessionNeedsTheUsersOwnMessagingToken) {
  const QString othersToken = server().accounts()->issueToken(AccountRoutes::kSecondUserId);
  // The token is valid, but it was issued to the second user and not to 1001, whose sign-in this
  // is.
  const auto refused = send("POST", "/contacts/email_login_token", ("email=1001&password=" + othersToken).toUtf8());
  EXPECT_EQ(json(refused).value("code").toString(), "401");
  EXPECT_TRUE(cookieOf(refused).isEmpty());
  const auto noSession = send("GET", "/contacts/get_friend");
  EXPECT_EQ(noSession.contentType, "text/html");
  EXPECT_EQ(json(noSession).value("code").toString(), "403");
  const QByteArray cookie = signIn();
  ASSERT_TRUE(cookie.startsWith("contacts_session="));
  EXPECT_EQ(json(send("GET", "/contacts/token", {}, cookie)).value("code").toString(), "200");
}

TEST_F(ContactsRoutesTest, TheDemoAccountsFriendsAreTheSampleMembersWithAWaitingEntry) {
  const auto reply = send("GET", "/contacts/get_friend", {}, signIn());
  const QJsonArray entries = json(reply).value("result").toArray();
  ASSERT_EQ(entries.size(), AccountStore::sampleMembers().size() + 1);
  QSet<QString> statuses;
  for (const QJsonValue& entry : entries) {
    const QJsonObject card = entry.toObject();
    EXPECT_NE(card.value("id").toInteger(), 30806);
    // Put in an array so that the text shows the JSON type: the number 1 becomes [1] and the
    // string "1" becomes ["1"]. Reading the status as an integer or a string would lose that
    // difference.
    statuses.insert(QString::fromUtf8(QJsonDocument(QJsonArray{card.value("status")}).toJson(QJsonDocument::Compact)));
  }
  // All three forms have to occur and no other may.
  EXPECT_EQ(statuses, QSet<QString>({"[1]", "[\"1\"]", "[0]"}));
  EXPECT_EQ(entries.first().toObject().value("id").toInteger(), AccountRoutes::kSecondUserId);
  const QJsonArray mine = json(send("GET", "/contacts/get_my_group", {}, signIn())).value("result").toArray();
  EXPECT_EQ(mine.size(), 2);
}

TEST_F(ContactsRoutesTest, FriendRequestsAreRecordedAndDeliveredAsContactNotifications) {
  server().contacts()->reset();
  const QByteArray cookie = signIn();
  const auto hub = server().messagingHub();
  // Read first, as the hub may already hold something for 1105 from before.
  const int held = hub->heldCount("1105");
  // Just the last target is accepted; the count of kept requests after the loop shows that the two
  // refused ones left nothing in the store.
  struct Case {
    QString target;
    QString code;
  } const cases[] = {{"1001", "400"}, {"424242", "400"}, {"1105", "200"}};
  for (const auto& c : cases) {
    const auto reply = send("POST", "/contacts/request_friend", ("id=" + c.target + "&message=hi").toUtf8(), cookie);
    EXPECT_EQ(json(reply).value("code").toString(), c.code) << c.target.toStdString();
    EXPECT_FALSE(cookieOf(reply).isEmpty()) << "every signed-in POST sets the session again";
  }
  EXPECT_EQ(hub->heldCount("1105"), held + 1);
  EXPECT_EQ(server().contacts()->requests().size(), 1);

  // The content server's request, sent by the user of a login token (ActingUserTest: nobody else's).
  const QByteArray token = server().accounts()->issueToken(AccountRoutes::kSampleUserId).toLatin1();
  auto add = [&](const QString& from, const QString& to) {
    const QByteArray text = QJsonDocument(QJsonObject{{"fromUserId", from}, {"toUserId", to}, {"content", "你好"}})
                                .toJson(QJsonDocument::Compact);
    DevServerRequest request;
    request.method = "POST";
    request.path = DevServer::longBasePath() + "/thirdPart/user/addFriends";
    request.body = "addFriendsStr=" + text.toPercentEncoding();
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {AccountRoutes::kUserTokenField, token}};
    return json(server().answer(request)).value("addFriendsResult").toInt();
  };
  // toInt() also gives 0 for a missing field, so these two refusals count only together with the
  // accepted request after them.
  EXPECT_EQ(add("1001", "1001"), 0);
  EXPECT_EQ(add("1001", "777777"), 0);
  EXPECT_EQ(add("1001", "1106"), 1);
  // No earlier reading is taken for 1106, so nothing may have been sent to that user on this
  // server before.
  EXPECT_EQ(hub->heldCount("1106"), 1);
}

// A form writes a blank as "+" and a plus as "%2B", as browsers and form encoders do, on both roads a friend request
// takes.
TEST_F(ContactsRoutesTest, AFormBodyReadsAPlusAsABlank) {
  server().contacts()->reset();
  // Decoding has to turn + into a blank before it resolves the percent escapes: C%2B%2B+ gives
  // "C++ ". The other way round the two real pluses would become blanks as well.
  send("POST", "/contacts/request_friend", "id=1105&message=C%2B%2B+%E5%90%8C%E5%AD%A6", signIn());
  ASSERT_EQ(server().contacts()->requests().size(), 1);
  EXPECT_EQ(server().contacts()->requests().first().message, QStringLiteral("C++ 同学"));

  const QByteArray asked = R"({"fromUserId": "1001", "toUserId": "1106", "content": "你 好"})";
  DevServerRequest request;
  request.method = "POST";
  request.path = DevServer::longBasePath() + "/thirdPart/user/addFriends";
  // Blanks are left out of the encoding and then written as +. That is unambiguous because a plus
  // in the text would already be %2B; the blanks between the JSON members go as + too.
  request.body = "addFriendsStr=" + asked.toPercentEncoding(" ").replace(' ', '+');
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {AccountRoutes::kUserTokenField, server().accounts()->issueToken(AccountRoutes::kSampleUserId).toLatin1()}};
  EXPECT_EQ(json(server().answer(request)).value("addFriendsResult").toInt(), 1);
  QStringList messages;
  for (const ContactsStore::Request& kept : server().contacts()->requests()) messages.append(kept.message);
  EXPECT_TRUE(messages.contains(QStringLiteral("你 好"))) << messages.join(u'|').toStdString();
}

// A note is kept at its bound, and what the receiver gets is the note kept, not what the sender sent (a 6 MiB note
// once arrived whole), on both roads a friend request takes.
TEST_F(ContactsRoutesTest, AFriendRequestsNoteIsDeliveredAsItIsKept) {
  server().contacts()->reset();
  const auto hub = server().messagingHub();
  // 60000 characters of three UTF-8 bytes each, 180000 bytes if the note were delivered whole.
  const QString note(60000, QChar(u'好'));
  const qint64 before = hub->heldBytes("1107");
  send("POST", "/contacts/request_friend", "id=1107&message=" + QUrl::toPercentEncoding(note), signIn());
  ASSERT_EQ(server().contacts()->requests().size(), 1);
  EXPECT_EQ(server().contacts()->requests().first().message, note.left(ContactsStore::kMaxRequestMessage));
  const qint64 delivered = hub->heldBytes("1107") - before;
  // The kept note takes three bytes a character, and the 1024 on top leaves room for the rest of
  // the message around it. The lower bound shows that the note was delivered up to its limit and
  // not dropped.
  EXPECT_GT(delivered, ContactsStore::kMaxRequestMessage * 3);
  EXPECT_LT(delivered, ContactsStore::kMaxRequestMessage * 3 + 1024);

  DevServerRequest request;
  request.method = "POST";
  request.path = DevServer::longBasePath() + "/thirdPart/user/addFriends";
  const QByteArray text = QJsonDocument(QJsonObject{{"fromUserId", "1001"}, {"toUserId", "1108"}, {"content", note}})
                              .toJson(QJsonDocument::Compact);
  request.body = "addFriendsStr=" + text.toPercentEncoding();
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {AccountRoutes::kUserTokenField, server().accounts()->issueToken(AccountRoutes::kSampleUserId).toLatin1()}};
  const qint64 beforeAdd = hub->heldBytes("1108");
  ASSERT_EQ(json(server().answer(request)).value("addFriendsResult").toInt(), 1);
  EXPECT_LT(hub->heldBytes("1108") - beforeAdd, ContactsStore::kMaxRequestMessage * 3 + 1024);
}

TEST_F(ContactsRoutesTest, OnlyTheGroupsCreatorRenamesIt) {
  const QByteArray creator = signIn();
  const QByteArray member = signIn(AccountRoutes::kSecondUserId);
  const QString groupId =
      json(send("POST", "/contacts/create_group", "name=" + QUrl::toPercentEncoding("读书会"), creator))
          .value("result")
          .toObject()
          .value("id")
          .toString();
  ASSERT_FALSE(groupId.isEmpty());
  auto rename = [&](const QByteArray& cookie, const QString& id, const QString& name) {
    const QByteArray body = "id=" + id.toUtf8() + "&name=" + QUrl::toPercentEncoding(name) + "&introduce=x";
    return json(send("POST", "/contacts/update_group", body, cookie)).value("code").toString();
  };
  // Reads the name through the second user's session, so a rename is seen as somebody other than
  // its author sees it.
  auto shownName = [&] {
    const auto reply = send("GET", "/contacts/get_group", {}, member, "id=" + groupId);
    return json(reply).value("result").toObject().value("name").toString();
  };
  EXPECT_EQ(rename(member, groupId, "改名"), "403");
  EXPECT_EQ(shownName(), "读书会");
  EXPECT_EQ(rename(creator, groupId, "读书小组"), "200");
  EXPECT_EQ(shownName(), "读书小组");
  // A group that does not exist gives 404, apart from the 403 for one the user may not rename.
  EXPECT_EQ(rename(creator, "999999", "无此群"), "404");
}
