// The password reset of a registered number: allowed once for each SMS code sent to that number, within ten
// minutes of it on the server's clock.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

QJsonObject post(DevServer& server, const QString& path, const QJsonObject& body = {}) {
  DevServerRequest request;
  request.method = "POST";
  request.path = path;
  request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  return QJsonDocument::fromJson(server.answer(request).body).object();
}

}  // namespace

TEST(PasswordResetTest, AResetNeedsACodeSentToTheNumberWithinTenMinutesAndIsTakenOncePerCode) {
  auto now = std::make_shared<std::atomic<double>>(100.0);
  DevServer server;
  server.setClock([now] { return now->load(); });
  const QString phone = QStringLiteral("13800138020");
  auto sendCode = [&](const QString& number) {
    post(server, DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + number);
  };
  auto reset = [&](const QString& number, const QString& password) {
    return post(server, DevServer::longBasePath() + "/user/forgetPass/" + number + "/" + password)
        .value("forgetPassResult")
        .toInt(-1);
  };
  auto password = [&] { return server.accounts()->account(phone)->password; };

  EXPECT_EQ(reset(phone, "nocode1"), 0) << "no code sent";
  sendCode(phone);
  *now = *now + AccountStore::kResetSeconds;
  EXPECT_EQ(reset(phone, "within1"), 1) << "at the tenth minute";
  EXPECT_EQ(password(), "within1");
  EXPECT_EQ(reset(phone, "again01"), 0) << "the code is spent";
  EXPECT_EQ(password(), "within1");

  sendCode(phone);
  *now = *now + AccountStore::kResetSeconds + 1;
  EXPECT_EQ(reset(phone, "late001"), 0) << "past ten minutes";
  EXPECT_EQ(password(), "within1");

  const QString unregistered = QStringLiteral("13700000123");
  sendCode(unregistered);
  EXPECT_EQ(reset(unregistered, "nobody1"), 0);
  EXPECT_FALSE(server.accounts()->account(unregistered));
}
