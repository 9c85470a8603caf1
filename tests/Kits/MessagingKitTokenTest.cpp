// The hub takes only the token of the account's latest login: a token a later login, a password change or a reset
// ended neither connects nor kicks the connection of the device that holds the account now, and a connection that
// outlived its token reconnects with the one the kit was given since.
#include "MessagingKitFixture.h"

#include "AccountRoutes.h"
#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class MessagingKitTokenTest : public MessagingKitFixture {
protected:
  // The phones of the sample students 1105 and 1107.
  static inline const QString kPhoneA = QStringLiteral("13800138005");
  static inline const QString kPhoneC = QStringLiteral("13800138007");

  static QJsonObject post(DevServer& on, const QString& path, const QJsonObject& body = {},
                          const QString& presented = {}) {
    DevServerRequest request;
    request.method = "POST";
    request.path = path;
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!presented.isEmpty()) request.headers.append({AccountRoutes::kUserTokenField, presented.toLatin1()});
    return QJsonDocument::fromJson(on.answer(request).body).object();
  }
  // The token of a phone login through the login route, as a device gets it; `presented`, the device's own token.
  static QString logIn(DevServer& on, const QString& phone, const QString& password = AccountRoutes::kSamplePassword,
                       const QString& presented = {}) {
    return post(on, DevServer::longBasePath() + "/user/login", {{"telnumber", phone}, {"password", password}}, presented)
        .value("token")
        .toString();
  }
  static bool resetPassword(const QString& phone, const QString& password) {
    post(server(), DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + phone);
    return post(server(), DevServer::longBasePath() + "/user/forgetPass/" + phone + "/" + password)
               .value("forgetPassResult")
               .toInt() == 1;
  }
  static bool connectedAs(MessagingKit& kit) {
    return waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; });
  }
};

}  // namespace

TEST_F(MessagingKitTokenTest, ATokenOfAnEarlierLoginNeitherConnectsNorKicksTheLiveConnection) {
  const QString earlier = logIn(server(), kPhoneA);
  const QString latest = logIn(server(), kPhoneA);
  auto& kit = MessagingKit::sharedKit();
  connect(kit, latest);
  ASSERT_TRUE(connectedAs(kit));

  auto olderDevice = otherClient("older-device");
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto answers = connect(*olderDevice, earlier);
    ASSERT_TRUE(waitFor([&] { return !answers->isEmpty(); }));
    EXPECT_EQ(*answers, QStringList{"incorrect"});
  }
  // A kick would have come before the answer to a request the live connection sends after the refusals.
  EXPECT_TRUE(MessagingRoundTrip::completes(kit)) << "a stale token kicks nobody";
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected);
  EXPECT_TRUE(hub().isOnline("1105"));
}

TEST_F(MessagingKitTokenTest, APasswordResetEndsTheTokensTheAccountHad) {
  const QString before = logIn(server(), kPhoneC);
  ASSERT_FALSE(before.isEmpty());
  ASSERT_TRUE(resetPassword(kPhoneC, QStringLiteral("newpass1")));
  const auto refused = connect(MessagingKit::sharedKit(), before);
  ASSERT_TRUE(waitFor([&] { return !refused->isEmpty(); }));
  EXPECT_EQ(*refused, QStringList{"incorrect"});

  const auto accepted = connect(MessagingKit::sharedKit(), logIn(server(), kPhoneC, QStringLiteral("newpass1")));
  ASSERT_TRUE(waitFor([&] { return !accepted->isEmpty(); }));
  EXPECT_EQ(*accepted, QStringList{"success:1107"});
  ASSERT_TRUE(resetPassword(kPhoneC, AccountRoutes::kSamplePassword));
}

TEST_F(MessagingKitTokenTest, AConnectionThatOutlivedItsTokenReconnectsWithTheRenewedOne) {
  DevServer local;
  ASSERT_TRUE(local.start());
  const quint16 port = local.port();
  Settings::setValue(QStringLiteral("messagingHubURL"), local.messagingUrl());
  auto& kit = MessagingKit::sharedKit();
  const QString first = logIn(local, kPhoneA);
  connect(kit, first);
  ASSERT_TRUE(connectedAs(kit));
  // The same device logs in again, presenting its token: the connection stays, its token has ended.
  const QString renewed = logIn(local, kPhoneA, AccountRoutes::kSamplePassword, first);
  kit.renewToken(renewed);

  local.stop();
  ASSERT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::NetworkUnavailable; }));
  ASSERT_TRUE(local.start(port));
  EXPECT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }, 40.0));
  EXPECT_EQ(kit.currentUserId(), "1105");
}
