// The content server's routes that act for a user take that user from the login token in the request's header
// field, over the wire as any client reaches them: a body naming somebody else, or no token the server issued, is
// refused with the route's own failure answer and changes nothing.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServerFixture.h"
#include "MessagingHub.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

const QString kAddFriendsPath = DevServer::longBasePath() + "/thirdPart/user/addFriends";
const QString kUpdateInfoPath = DevServer::longBasePath() + "/user/updateInfo";

class ActingUserTest : public DevServerFixture {
protected:
  struct Reply {
    int status = 0;
    QJsonObject json;
  };

  // One POST written byte by byte on a connection of its own, with the token field when one is given.
  static Reply post(const QString& path, const QByteArray& contentType, const QByteArray& body,
                    const QByteArray& token = {}) {
    QByteArray request = "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType +
                         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!token.isEmpty()) request += AccountRoutes::kUserTokenField + ": " + token + "\r\n";
    request += "\r\n" + body;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server().port());
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while ((headEnd < 0 || received.size() < headEnd + 4 + length) && socket.waitForReadyRead(5000)) {
      received += socket.readAll();
      headEnd = received.indexOf("\r\n\r\n");
      if (headEnd < 0) continue;
      for (const QByteArray& line : received.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
      }
    }
    if (headEnd < 0 || length < 0) return {};
    return {received.split(' ').value(1).toInt(), QJsonDocument::fromJson(received.mid(headEnd + 4, length)).object()};
  }

  static Reply addFriends(const QString& from, const QString& to, const QByteArray& token) {
    const QByteArray asked = QJsonDocument(QJsonObject{{"fromUserId", from}, {"toUserId", to}, {"content", "你好"}})
                                 .toJson(QJsonDocument::Compact);
    return post(kAddFriendsPath, "application/x-www-form-urlencoded", "addFriendsStr=" + asked.toPercentEncoding(),
                token);
  }

  static Reply updateInfo(qint64 userId, const QString& name, const QByteArray& token) {
    const QJsonObject profile{
        {"userId", userId}, {"userName", name}, {"userSex", "女"}, {"school", "复旦大学"}, {"schoolYear", "2016"}};
    return post(kUpdateInfoPath, "application/json", QJsonDocument(profile).toJson(QJsonDocument::Compact), token);
  }

  // The token the phone login answers with, as the program gets it.
  static QByteArray logIn(const QString& phone, const QString& password) {
    const QJsonObject asked{{"telnumber", phone}, {"password", password}};
    const Reply reply = post(DevServer::longBasePath() + "/user/login", "application/json",
                             QJsonDocument(asked).toJson(QJsonDocument::Compact));
    return reply.json.value("token").toString().toLatin1();
  }
};

}  // namespace

TEST_F(ActingUserTest, AFriendRequestIsSentOnlyByTheUserOfTheToken) {
  server().contacts()->reset();
  const QByteArray sample = logIn(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  const QByteArray second = logIn(AccountRoutes::kSecondPhone, AccountRoutes::kSamplePassword);
  ASSERT_FALSE(sample.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  const int held = server().messagingHub()->heldCount("1107");
  struct Case {
    const char* name;
    QByteArray token;
  } const refused[] = {
      {"no token", {}}, {"a token never issued", "0123456789abcdef"}, {"another user's token", second}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const Reply reply = addFriends("1001", "1107", c.token);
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
  const QString sampleName = *server().accounts()->nameOfUser(AccountRoutes::kSampleUserId);

  EXPECT_EQ(updateInfo(AccountRoutes::kSampleUserId, "冒名", own).json, QJsonObject({{"updateResult", 0}}))
      << "a token edits its own user only";
  EXPECT_EQ(updateInfo(*userId, "无凭据", {}).json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(updateInfo(*userId, "伪造", "0123456789abcdef").json, QJsonObject({{"updateResult", 0}}));
  EXPECT_EQ(server().accounts()->nameOfUser(AccountRoutes::kSampleUserId), sampleName);
  EXPECT_EQ(server().accounts()->nameOfUser(*userId), QStringLiteral("新同学"));

  const Reply saved = updateInfo(*userId, "本人", own);
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(saved.json, QJsonObject({{"updateResult", 1}}));
  EXPECT_EQ(server().accounts()->nameOfUser(*userId), QStringLiteral("本人"));
}
