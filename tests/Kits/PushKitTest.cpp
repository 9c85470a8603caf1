#include "Foundation/RunLoop.h"
#include "Kits/PushBackend.h"
#include "Kits/PushKit.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

struct AliasAnswer {
  QVariantMap response;
  NSError error;
};

// Sends the request and runs the loop until every answer is in (and a little longer, to see no second one).
QList<AliasAnswer> runAlias(bool add, const QString& alias) {
  QList<AliasAnswer> answers;
  auto block = [&answers](const QVariantMap& response, const NSError& error) { answers.append({response, error}); };
  if (add) PushKit::addAlias(alias, "TV_COMMUNITY", block);
  else PushKit::removeAlias(alias, "TV_COMMUNITY", block);
  EXPECT_TRUE(answers.isEmpty()) << "answered before the run loop turned";
  RunLoop::main().runFor(1.0);
  return answers;
}

}  // namespace

TEST(PushKit, KeepsTheDeviceTokenAsHexText) {
  PushKit::startWithAppkey("5a1f3c9e8b2d4f6a0c7e9b13",
                           {{"UIApplicationLaunchOptionsRemoteNotificationKey", QVariantMap{{"pageId", "7"}}}});
  PushKit::registerDeviceToken(QByteArray::fromHex("00ff10ab"));
  EXPECT_EQ(PushKit::deviceToken(), "00ff10ab");
  EXPECT_TRUE(PushKit::isStarted());
  EXPECT_EQ(PushKit::launchOptions().value("UIApplicationLaunchOptionsRemoteNotificationKey").toMap().value("pageId"),
            "7");
}

TEST(PushKit, AliasOutcomesReachTheBlockOnceOnTheRunLoop) {
  // Without start and token the vendor has no device to bind to.
  QList<AliasAnswer> answers = runAlias(true, "00000012");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), static_cast<int>(PushKitError::NotStarted));

  PushKit::startWithAppkey("key", {});
  answers = runAlias(true, "00000012");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), static_cast<int>(PushKitError::NoDeviceToken));
  EXPECT_FALSE(PushKit::isAliasBound("00000012", "TV_COMMUNITY"));

  PushKit::registerDeviceToken("\x01\x02");
  answers = runAlias(true, "00000012");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_TRUE(answers[0].error.isNull());
  EXPECT_EQ(answers[0].response.value("alias"), "00000012");
  EXPECT_TRUE(PushKit::isAliasBound("00000012", "TV_COMMUNITY"));

  PushBackend::setAliasError(NSError::withDescription(NSURLErrorDomain, NSURLErrorTimedOut, "timed out"));
  answers = runAlias(false, "00000012");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), NSURLErrorTimedOut);
  EXPECT_TRUE(PushKit::isAliasBound("00000012", "TV_COMMUNITY")) << "a failed removal keeps the binding";

  PushBackend::setAliasError({});
  answers = runAlias(false, "00000012");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_TRUE(answers[0].error.isNull());
  EXPECT_FALSE(PushKit::isAliasBound("00000012", "TV_COMMUNITY"));

  answers = runAlias(true, "");
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), static_cast<int>(PushKitError::EmptyAlias));
}

TEST(PushKit, AnswerWaitsForTheBackendsDelay) {
  PushKit::startWithAppkey("key", {});
  PushKit::registerDeviceToken("\x01");
  PushBackend::setResponseDelay(3.0);
  int answers = 0;
  PushKit::addAlias("u", "TV_COMMUNITY", [&](const QVariantMap&, const NSError&) { ++answers; });
  RunLoop::main().runFor(2.9);
  EXPECT_EQ(answers, 0);
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(answers, 1);
}

TEST(PushKit, ReceivedPushesClicksBadgeAndOwnAlert) {
  QList<qint64> badges;
  QStringList alerts;
  PushKit::setBadgeHook([&](qint64 badge) { badges.append(badge); });
  PushKit::setAlertHook([&](const QString& alert, const QVariantMap&) { alerts.append(alert); });
  const QVariantMap payload{{"aps", QVariantMap{{"alert", "新文章"}}}, {"pageId", "9"}};

  PushKit::didReceiveRemoteNotification(payload);
  PushKit::setAutoAlert(false);
  PushKit::didReceiveRemoteNotification(payload);
  EXPECT_EQ(alerts, QStringList{"新文章"}) << "the kit's own alert only while it is on";
  EXPECT_EQ(PushKit::receivedNotifications().size(), 2);

  PushKit::clearBadge();
  PushKit::sendClickReportForRemoteNotification(payload);
  EXPECT_EQ(badges, QList<qint64>{0});
  ASSERT_EQ(PushKit::clickReports().size(), 1);
  EXPECT_EQ(PushKit::clickReports()[0].value("pageId"), "9");
}

TEST(PushKit, RegistrationGoesThroughTheApplicationsHook) {
  int types = -1;
  QStringList categories;
  PushKit::setRegistrationHook([&](int t, const QStringList& c) {
    types = t;
    categories = c;
  });
  PushKit::registerRemoteNotificationAndUserNotificationSettings(7, {"category1"});
  EXPECT_EQ(types, 7);
  EXPECT_EQ(categories, QStringList{"category1"});
  PushKit::registerForRemoteNotificationTypes(7);
  EXPECT_TRUE(categories.isEmpty());
  EXPECT_EQ(PushKit::registeredTypes(), 7);
}
