#include "MessagingKitFixture.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingErrorCode.h"
#include "TestResets.h"
#include "Kits/PushKit.h"
#include "UIKit/UIApplication.h"

#include <QJsonObject>
#include <QList>
#include <gtest/gtest.h>

namespace {

struct AliasAnswer {
  QVariantMap response;
  NSError error;
};

QJsonObject pushWithAlert(const QString& alert) {
  return {{"aps", QJsonObject{{"alert", alert}}}, {"pageId", 9}};
}

// The alerts of the pushes shown while the application is not active, in the order shown.
QStringList shownPushes() {
  QStringList alerts;
  for (const UILocalNotification& shown : UIApplication::sharedApplication().presentedLocalNotifications())
    if (shown.remote) alerts.append(shown.alertBody);
  return alerts;
}

}  // namespace

class PushKitTest : public MessagingKitFixture {
protected:
  // Sends the request and waits until it is answered (and a little longer, to see no second answer).
  static QList<AliasAnswer> runAlias(bool add, const QString& alias) {
    QList<AliasAnswer> answers;
    auto block = [&answers](const QVariantMap& response, const NSError& error) { answers.append({response, error}); };
    if (add) PushKit::addAlias(alias, "TV_COMMUNITY", block);
    else PushKit::removeAlias(alias, "TV_COMMUNITY", block);
    EXPECT_TRUE(answers.isEmpty()) << "answered before the call returned";
    waitFor([&] { return !answers.isEmpty(); });
    RunLoop::main().runFor(0.5);
    return answers;
  }

  // A started kit with a device token and the token of a login of `userId`: its channel opens to the hub.
  static void startDevice(const QByteArray& deviceToken, qint64 userId = kUserA) {
    PushKit::startWithAppkey("key", {});
    PushKit::setUserToken(token(userId));
    PushKit::registerDeviceToken(deviceToken);
  }
  // The community's alias of a user: the uid of the user's own community login.
  static QString aliasOf(qint64 userId) { return "u" + QString::number(userId); }
};

TEST_F(PushKitTest, KeepsTheDeviceTokenAsHexText) {
  PushKit::startWithAppkey("5a1f3c9e8b2d4f6a0c7e9b13",
                           {{"UIApplicationLaunchOptionsRemoteNotificationKey", QVariantMap{{"pageId", "7"}}}});
  PushKit::registerDeviceToken(QByteArray::fromHex("00ff10ab"));
  EXPECT_EQ(PushKit::deviceToken(), "00ff10ab");
  EXPECT_TRUE(PushKit::isStarted());
  EXPECT_EQ(PushKit::launchOptions().value("UIApplicationLaunchOptionsRemoteNotificationKey").toMap().value("pageId"),
            "7");
}

TEST_F(PushKitTest, RefusalsComeOnceOnTheRunLoop) {
  const struct {
    bool started;
    QByteArray token;
    QString serverRoot;
    QString alias;
    int error;
  } cases[] = {
      {false, {}, rootUrl(), "u1", int(PushKitError::NotStarted)},
      {true, {}, rootUrl(), "u1", int(PushKitError::NoDeviceToken)},
      {true, "\x01", rootUrl(), "", int(PushKitError::EmptyAlias)},
      {true, "\x01", "", "u1", int(PushKitError::NoService)},
      // No hub at the address: the request waited for the channel, which did not open.
      {true, "\x01", "http://127.0.0.1:9", "u1", int(MessagingErrorCode::NetworkUnavailable)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    PushKit::reset(TestResets::key());
    Settings::setValue(QStringLiteral("serverRoot"), c.serverRoot);
    if (c.started) PushKit::startWithAppkey("key", {});
    if (!c.token.isEmpty()) PushKit::registerDeviceToken(c.token);
    PushKit::setUserToken("user-token");
    const QList<AliasAnswer> answers = runAlias(true, c.alias);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].error.code(), c.error);
    EXPECT_FALSE(PushKit::isAliasBound(c.alias, "TV_COMMUNITY"));
  }
}

TEST_F(PushKitTest, AliasesAreBoundAndRemovedAtTheHub) {
  startDevice("\xa1\x01");
  const QString alias = aliasOf(kUserA);
  // Asked while the channel is still opening: the request waits for it.
  QList<AliasAnswer> answers = runAlias(true, alias);
  ASSERT_EQ(answers.size(), 1);
  EXPECT_TRUE(answers[0].error.isNull());
  EXPECT_EQ(answers[0].response.value("alias"), alias);
  EXPECT_TRUE(hub().isAliasBound(alias));
  EXPECT_TRUE(PushKit::isAliasBound(alias, "TV_COMMUNITY"));

  hub().forceCode("alias.remove", 40301);
  answers = runAlias(false, alias);
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), 40301);
  EXPECT_TRUE(hub().isAliasBound(alias)) << "a refused removal keeps the binding";
  EXPECT_TRUE(PushKit::isAliasBound(alias, "TV_COMMUNITY"));

  hub().forceCode("alias.remove", 0);
  answers = runAlias(false, alias);
  ASSERT_EQ(answers.size(), 1);
  EXPECT_TRUE(answers[0].error.isNull());
  EXPECT_FALSE(hub().isAliasBound(alias));
  EXPECT_FALSE(PushKit::isAliasBound(alias, "TV_COMMUNITY"));
}

TEST_F(PushKitTest, PushesReachTheDeviceOfTheirAliasOrUserOnly) {
  UIApplication::sharedApplication().enterBackground();
  startDevice("\xa2\x02");
  ASSERT_EQ(runAlias(true, aliasOf(kUserA)).size(), 1);
  const QList<AliasAnswer> refused = runAlias(true, aliasOf(kUserB));
  ASSERT_EQ(refused.size(), 1);
  EXPECT_EQ(refused[0].error.code(), int(MessagingErrorCode::Forbidden)) << "another user's alias is not bound";

  hub().queuePushToAlias(aliasOf(kUserA), pushWithAlert("to my alias"));
  hub().queuePushToAlias(aliasOf(kUserB), pushWithAlert("to another alias"));
  hub().queuePushToUser(QString::number(kUserA), pushWithAlert("to me"));
  hub().queuePushToUser(QString::number(kUserB), pushWithAlert("to another user"));
  ASSERT_TRUE(waitFor([] { return shownPushes().size() >= 2; }));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(shownPushes(), (QStringList{"to my alias", "to me"}));

  // After a logout the channel has no user to count for and stays closed: the user's pushes wait for the next
  // login.
  PushKit::setUserToken({});
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(PushKit::isChannelOpen());
  hub().queuePushToUser(QString::number(kUserA), pushWithAlert("while logged out"));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(shownPushes().size(), 2);
  PushKit::setUserToken(token(kUserA));
  EXPECT_TRUE(waitFor([] { return shownPushes().size() == 3; }));
  EXPECT_EQ(shownPushes().value(2), "while logged out");
}

TEST_F(PushKitTest, PushesWaitUpToTheBoundForTheNextConnection) {
  UIApplication::sharedApplication().enterBackground();
  startDevice("\xa3\x03");
  ASSERT_EQ(runAlias(true, aliasOf(kUserA)).size(), 1);
  hub().drop();
  for (int i = 0; i <= MessagingHub::kHeldPushLimit; ++i)
    hub().queuePushToAlias(aliasOf(kUserA), pushWithAlert(QString::number(i)));
  EXPECT_TRUE(shownPushes().isEmpty());
  // The channel opens again after its back-off and receives what waited, the oldest beyond the bound dropped.
  ASSERT_TRUE(waitFor([] { return shownPushes().size() == MessagingHub::kHeldPushLimit; }, 10.0));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(shownPushes().size(), MessagingHub::kHeldPushLimit);
  EXPECT_EQ(shownPushes().first(), "1");
  EXPECT_EQ(shownPushes().last(), QString::number(MessagingHub::kHeldPushLimit));
}

TEST_F(PushKitTest, APushWhoseAcknowledgementWasLostComesAgainAndIsShownOnceEvenAfterARestart) {
  const QString alias = aliasOf(kUserA);
  const QString cameAgain = QStringLiteral("Push: a push handled before came again");
  SystemLog::Capture log;
  UIApplication::sharedApplication().enterBackground();
  PushKit::setLogEnabled(true);
  startDevice("\xa4\x04");
  ASSERT_EQ(runAlias(true, alias).size(), 1);
  // The device's acknowledgements do not reach the hub, as when its connection drops right after a push.
  hub().forceCode("push.ack", int(MessagingErrorCode::NetworkUnavailable));
  hub().queuePushToAlias(alias, pushWithAlert("once"));
  ASSERT_TRUE(waitFor([] { return shownPushes().size() == 1; }));
  hub().drop();
  // The channel opens again after its back-off and gets the push again: known, it is not shown again.
  ASSERT_TRUE(waitFor([&] { return log.contains(cameAgain); }, 10.0));
  EXPECT_EQ(hub().heldPushCountForAlias(alias), 1);

  // The program starts again, with its acknowledgements through: the handled ids were kept in the sandbox.
  hub().clearScripts();
  PushKit::reset(TestResets::key());
  PushKit::setLogEnabled(true);
  startDevice("\xa4\x04");
  ASSERT_TRUE(waitFor([&] { return hub().heldPushCountForAlias(alias) == 0; }));
  EXPECT_EQ(shownPushes(), QStringList{"once"});
  EXPECT_EQ(log.lines().count(cameAgain), 2);
}

TEST_F(PushKitTest, ReceivedPushesClicksBadgeAndOwnAlert) {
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

TEST_F(PushKitTest, RegistrationGoesThroughTheApplicationsHook) {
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
