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

// Calls the server's answer() directly, without a socket. A reply that is no JSON object gives an
// empty one, which toInt(-1) in the cases tells from an answered 0.
QJsonObject post(DevServer& server, const QString& path, const QJsonObject& body = {}) {
  DevServerRequest request;
  request.method = "POST";
  request.path = path;
  request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  return QJsonDocument::fromJson(server.answer(request).body).object();
}

}  // namespace

TEST(PasswordResetTest, AResetNeedsACodeSentToTheNumberWithinTenMinutesAndIsTakenOncePerCode) {
  // Shared by the case and the clock it installs, so writing *now moves the server's time at once.
  // The first code is used at an age of exactly kResetSeconds, which still counts; the second at
  // one second more, which does not.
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
  // Read from the store itself, so that a reset answered 0 that changed the password all the same
  // would show.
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
  // Neither asking for a code nor trying a reset may create an account for the number.
  EXPECT_FALSE(server.accounts()->account(unregistered));
}

TEST(PasswordResetTest, OtherNumbersCodesNeverPushOutAWaitingCodeAndPastTheBoundNewOnesAreRefused) {
  auto now = std::make_shared<std::atomic<double>>(100.0);
  DevServer server;
  server.setClock([now] { return now->load(); });
  auto sendCode = [&](const QString& number) {
    // A refusal shows as a reply without confirmCode.
    return post(server, DevServer::shortBasePath() + "/user/getHtmlConfirmCode/" + number).contains("confirmCode");
  };
  auto registered = [&](int n) {
    const QString number = QStringLiteral("139%1").arg(n, 8, 10, QLatin1Char('0'));
    EXPECT_TRUE(server.accounts()->add(number, QStringLiteral("secret1")));
    return number;
  };
  const QString victim = QStringLiteral("13800138021");
  ASSERT_TRUE(sendCode(victim));

  // One client fills every other place, sending each code twice: a number holds one.
  for (int n = 1; n < AccountStore::kResetsWaiting; ++n) {
    const QString number = registered(n);
    // The first number's code holds one place and these fill the other kResetsWaiting - 1. If a
    // repeated code took a place of its own, the bound would be reached early and this would fail.
    ASSERT_TRUE(sendCode(number) && sendCode(number)) << n;
  }
  const QString oneMore = registered(AccountStore::kResetsWaiting);
  EXPECT_FALSE(sendCode(oneMore)) << "refused, as no SMS went";
  EXPECT_TRUE(sendCode(QStringLiteral("13700000124"))) << "a registration's code waits for nothing";
  EXPECT_TRUE(sendCode(victim)) << "a waiting number may ask again";

  *now = *now + AccountStore::kResetSeconds;
  EXPECT_EQ(post(server, DevServer::longBasePath() + "/user/forgetPass/" + victim + "/victim1").value("forgetPassResult"), 1);
  EXPECT_EQ(server.accounts()->account(victim)->password, "victim1");

  // The spent code's place is taken again; the others' time is over a second later, and their places are free.
  EXPECT_TRUE(sendCode(registered(AccountStore::kResetsWaiting + 1)));
  // The reset freed one place, and the number added just above took it. The codes sent at 100 are
  // exactly kResetSeconds old and still hold theirs; the next second frees them.
  EXPECT_FALSE(sendCode(oneMore));
  *now = *now + 1;
  EXPECT_TRUE(sendCode(oneMore));
}
