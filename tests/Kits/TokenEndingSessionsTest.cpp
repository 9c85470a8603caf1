// What a device opened with its login token ends with that token: after a later login elsewhere or a password
// reset, its community session, its contacts cookie, its chat connection and its push channel are refused or
// closed (the chat told "kicked", which the program shows as its forced-offline alert). A login or a password
// change that presents the device's own token ends them on the other devices and hands the device's over to its
// new token.
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include "AccountRoutes.h"
#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TokenEndingSessionsTest : public MessagingKitFixture {
protected:
  // Sample students 1108 and 1109, whose passwords the cases put back.
  static inline const QString kPhone = QStringLiteral("13800138008");
  static constexpr qint64 kUser = 1108;

  // One device's sessions, each opened with its login token.
  struct Device {
    QString token;
    QByteArray communitySession;
    QByteArray contactsCookie;
    std::unique_ptr<RawClient> chat;
    std::unique_ptr<RawClient> push;
  };

  static DevServerReply ask(const QString& method, const QString& path, const QByteArray& body,
                            const QList<std::pair<QByteArray, QByteArray>>& headers) {
    DevServerRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.headers = headers;
    return server().answer(request);
  }
  static QJsonObject json(const DevServerReply& reply) { return QJsonDocument::fromJson(reply.body).object(); }

  static std::unique_ptr<RawClient> authenticated(const QJsonObject& auth) {
    auto client = std::make_unique<RawClient>(server().messagingUrl());
    EXPECT_TRUE(waitFor([&] { return client->socket.state() == QAbstractSocket::ConnectedState; }));
    client->send(auth);
    EXPECT_TRUE(waitFor([&] { return !answersIn(client->frames).isEmpty(); }));
    EXPECT_EQ(answersIn(client->frames).value(0).second, 0) << "authenticated";
    return client;
  }

  static Device open(const QString& token, const QString& deviceToken) {
    Device device{token, {}, {}, {}, {}};
    const QJsonObject login{{"platform_type", 15}, {"usid", QString::number(kUser)}, {"name", "x"}, {"token", token}};
    device.communitySession = json(ask("POST", "/community/user/login", QJsonDocument(login).toJson(), {}))
                                  .value("data").toObject().value("session_token").toString().toLatin1();
    const DevServerReply signedIn =
        ask("POST", "/contacts/email_login_token", QStringLiteral("email=%1&password=%2").arg(kUser).arg(token).toUtf8(),
            {{"Content-Type", "application/x-www-form-urlencoded"}});
    for (const auto& [name, value] : signedIn.headers)
      if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) device.contactsCookie = value.split(';').first();
    device.chat = authenticated({{"op", "auth"}, {"id", 1}, {"token", token}});
    device.push = authenticated({{"op", "auth"}, {"id", 1}, {"token", token}, {"role", "push"}, {"deviceToken", deviceToken}});
    return device;
  }

  // Whether each session still acts: the community answers the session, the contacts server the cookie, and the
  // hub keeps both connections open.
  struct Alive {
    bool community;
    bool contacts;
    bool chat;
    bool push;
  };
  static Alive alive(const Device& device) {
    const int community =
        json(ask("GET", "/community/config", {}, {{"X-Community-Token", device.communitySession}})).value("err_code").toInt(-1);
    const QString contacts = json(ask("GET", "/contacts/token", {}, {{"Cookie", device.contactsCookie}})).value("code").toString();
    return {community == 0, contacts == "200", !device.chat->closed, !device.push->closed};
  }
  static bool wasKicked(const Device& device) {
    for (const QJsonObject& frame : device.chat->frames)
      if (frame.value("ev") == "kicked") return true;
    return false;
  }
  static void expectAlive(const Alive& alive, bool expected) {
    EXPECT_EQ(alive.community, expected) << "community session";
    EXPECT_EQ(alive.contacts, expected) << "contacts cookie";
    EXPECT_EQ(alive.chat, expected) << "chat connection";
    EXPECT_EQ(alive.push, expected) << "push channel";
  }

  static QJsonObject post(const QString& path, const QJsonObject& body = {}, const QByteArray& userToken = {}) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!userToken.isEmpty()) headers.append({AccountRoutes::kUserTokenField, userToken});
    return json(ask("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers));
  }
  static bool resetPassword(const QString& password) {
    post(DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + kPhone);
    return post(DevServer::longBasePath() + "/user/forgetPass/" + kPhone + "/" + password).value("forgetPassResult").toInt() == 1;
  }
  // Both of the device's hub connections closed.
  static bool closed(const Device& device) {
    return waitFor([&] { return device.chat->closed && device.push->closed; });
  }
  // Whether both hub connections still answer: the hub handles a connection's frames in order, so an answer to a
  // frame sent after the ending shows the connection outlived it.
  static bool stillAnswering(const Device& device) {
    const int chatAnswers = int(answersIn(device.chat->frames).size());
    const int pushAnswers = int(answersIn(device.push->frames).size());
    device.chat->send(QJsonObject{{"op", "sync"}, {"id", 90}});
    device.push->send(QJsonObject{{"op", "push.ack"}, {"id", 91}, {"pushId", 999999}});
    const bool answered = waitFor([&] {
      return device.chat->closed || device.push->closed ||
             (answersIn(device.chat->frames).size() > chatAnswers && answersIn(device.push->frames).size() > pushAnswers);
    });
    return answered && !device.chat->closed && !device.push->closed;
  }
  // A login of the account through the login route, presenting `presented` as the logging-in device's own token.
  static QString logIn(const QByteArray& presented = {}) {
    return post(DevServer::longBasePath() + "/user/login", {{"telnumber", kPhone}, {"password", AccountRoutes::kSamplePassword}},
                presented)
        .value("token")
        .toString();
  }
};

}  // namespace

TEST_F(TokenEndingSessionsTest, AResetEndsEverySessionOpenedWithTheAccountsTokens) {
  const Device device = open(server().accounts()->issueToken(kUser), "device-1");
  expectAlive(alive(device), true);

  ASSERT_TRUE(resetPassword(QStringLiteral("newpass1")));
  ASSERT_TRUE(closed(device));
  expectAlive(alive(device), false);
  EXPECT_TRUE(wasKicked(device)) << "the program shows its forced-offline alert";

  // A new login opens sessions of its own again.
  const Device again = open(server().accounts()->issueToken(kUser), "device-1");
  expectAlive(alive(again), true);
  ASSERT_TRUE(resetPassword(AccountRoutes::kSamplePassword));
}

TEST_F(TokenEndingSessionsTest, AChangeEndsTheOtherDevicesSessionsAndTheChangingDevicesGoOnUnderItsNewToken) {
  // An account has one chat connection at a time: the changing device's, opened last, holds it.
  const Device other = open(server().accounts()->issueToken(kUser), "device-2");
  const Device changing = open(server().accounts()->issueToken(kUser), "device-1");
  ASSERT_TRUE(waitFor([&] { return other.chat->closed; }));

  const QJsonObject changed = post(DevServer::longBasePath() + "/user/changePasswd",
                                   {{"userId", kUser}, {"oldPasswd", AccountRoutes::kSamplePassword},
                                    {"newPasswd", "newpass2"}},
                                   changing.token.toLatin1());
  ASSERT_EQ(changed.value("updatePasswdResult").toInt(), 1);
  const QString renewed = changed.value("token").toString();
  ASSERT_TRUE(closed(other));
  const Alive ended = alive(other);
  EXPECT_FALSE(ended.community);
  EXPECT_FALSE(ended.contacts);

  EXPECT_TRUE(stillAnswering(changing));
  expectAlive(alive(changing), true);
  EXPECT_FALSE(wasKicked(changing));
  EXPECT_EQ(server().accounts()->userForToken(changing.token), std::nullopt) << "the old token itself acts no more";

  // The sessions follow the new token: a reset ends them with it.
  EXPECT_EQ(server().accounts()->userForToken(renewed), kUser);
  ASSERT_TRUE(resetPassword(AccountRoutes::kSamplePassword));
  ASSERT_TRUE(closed(changing));
  expectAlive(alive(changing), false);
}

TEST_F(TokenEndingSessionsTest, ALaterLoginEndsWhatEarlierLoginsOpenedExceptTheLoggingInDevicesOwn) {
  const Device earlier = open(logIn(), "device-1");
  expectAlive(alive(earlier), true);

  // Another device logs in: the first one's sessions end at once, before the other opens anything.
  const QString elsewhere = logIn();
  ASSERT_TRUE(closed(earlier));
  expectAlive(alive(earlier), false);
  EXPECT_TRUE(wasKicked(earlier));

  // The same device logs in again, presenting its token (a launch's login while its sessions are open): they go on
  // under the new token, and a reset ends them with it.
  const Device relogging = open(elsewhere, "device-2");
  const QString renewed = logIn(relogging.token.toLatin1());
  EXPECT_EQ(server().accounts()->userForToken(renewed), kUser);
  EXPECT_EQ(server().accounts()->userForToken(relogging.token), std::nullopt);
  EXPECT_TRUE(stillAnswering(relogging));
  expectAlive(alive(relogging), true);
  EXPECT_FALSE(wasKicked(relogging));
  ASSERT_TRUE(resetPassword(QStringLiteral("newpass3")));
  ASSERT_TRUE(closed(relogging));
  expectAlive(alive(relogging), false);
  ASSERT_TRUE(resetPassword(AccountRoutes::kSamplePassword));

  // A token that is not the account's own carries nothing over.
  const Device stranger = open(logIn(), "device-3");
  logIn(server().accounts()->issueToken(1109).toLatin1());
  ASSERT_TRUE(closed(stranger));
  expectAlive(alive(stranger), false);
}
