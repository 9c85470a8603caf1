// The hub's side of the push channel: a push stays held until a device it was addressed to acknowledges it, and
// every new connection gets what is still held, the oldest first.
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include <gtest/gtest.h>

namespace {

// Sample users that no other case of this binary addresses pushes to.
constexpr qint64 kPushUser = 1117;
constexpr qint64 kOtherUser = 1118;

// The ids and alerts of the push events among the frames, in order.
QList<std::pair<qint64, QString>> pushesIn(const QList<QJsonObject>& frames) {
  QList<std::pair<qint64, QString>> pushes;
  for (const QJsonObject& frame : frames) {
    if (frame.value("ev") != "push") continue;
    pushes.append({frame.value("pushId").toInteger(),
                   frame.value("payload").toObject().value("aps").toObject().value("alert").toString()});
  }
  return pushes;
}

QStringList alertsAmong(const QList<std::pair<qint64, QString>>& pushes) {
  QStringList alerts;
  for (const auto& push : pushes) alerts.append(push.second);
  return alerts;
}

QJsonObject alertPush(const QString& alert) { return {{"aps", QJsonObject{{"alert", alert}}}}; }

// The community's alias of a sample user: the uid of the user's own community login.
QString aliasOf(qint64 userId) { return "u" + QString::number(userId); }

}  // namespace

class MessagingHubPushTest : public MessagingKitFixture {
protected:
  // A push channel of the device, presenting the user's token, that has bound `alias`.
  std::unique_ptr<RawClient> pushChannel(const QString& deviceToken, qint64 userId, const QString& alias) {
    auto raw = std::make_unique<RawClient>(server().messagingUrl());
    EXPECT_TRUE(waitFor([&] { return raw->socket.state() == QAbstractSocket::ConnectedState; }));
    raw->send(QJsonObject{
        {"op", "auth"}, {"id", 1}, {"role", "push"}, {"deviceToken", deviceToken}, {"token", token(userId)}});
    raw->send(QJsonObject{{"op", "alias.add"}, {"id", 2}, {"alias", alias}});
    EXPECT_TRUE(waitFor([&] { return answersIn(raw->frames).size() == 2; }));
    return raw;
  }

  static void acknowledge(RawClient& raw, int requestId, qint64 pushId) {
    raw.send(QJsonObject{{"op", "push.ack"}, {"id", requestId}, {"pushId", pushId}});
  }

  static QList<int> codesOf(const RawClient& raw) {
    QList<int> codes;
    for (const auto& [re, code] : answersIn(raw.frames)) codes.append(code);
    return codes;
  }
};

TEST_F(MessagingHubPushTest, HeldPushesComeAgainOnEachConnectionOldestFirstUntilAcknowledged) {
  const QString alias = aliasOf(kPushUser);
  const QString user = QString::number(kPushUser);
  // The device bound its alias, then went away; pushes came to its user and its alias by turns.
  pushChannel("device-held", kPushUser, alias).reset();
  hub().queuePushToUser(user, alertPush("1"));
  hub().queuePushToAlias(alias, alertPush("2"));
  hub().queuePushToUser(user, alertPush("3"));

  auto first = pushChannel("device-held", kPushUser, alias);
  ASSERT_TRUE(waitFor([&] { return pushesIn(first->frames).size() == 3; }));
  hub().queuePushToAlias(alias, alertPush("4"));
  ASSERT_TRUE(waitFor([&] { return pushesIn(first->frames).size() == 4; }));
  const auto sent = pushesIn(first->frames);
  EXPECT_EQ(alertsAmong(sent), (QStringList{"1", "2", "3", "4"})) << "each once, the oldest first";
  // The device handled only the second before its connection dropped.
  acknowledge(*first, 3, sent[1].first);
  ASSERT_TRUE(waitFor([&] { return answersIn(first->frames).size() == 3; }));
  first.reset();
  EXPECT_EQ(hub().heldPushCountForUser(user), 2);
  EXPECT_EQ(hub().heldPushCountForAlias(alias), 1);

  auto second = pushChannel("device-held", kPushUser, alias);
  ASSERT_TRUE(waitFor([&] { return pushesIn(second->frames).size() == 3; }));
  RunLoop::main().runFor(0.2);
  const auto again = pushesIn(second->frames);
  EXPECT_EQ(alertsAmong(again), (QStringList{"1", "3", "4"})) << "sent again once, the oldest first";
  EXPECT_EQ(again[0].first, sent[0].first) << "with the ids they had";
  for (int i = 0; i < again.size(); ++i) acknowledge(*second, 10 + i, again[i].first);
  acknowledge(*second, 20, again[0].first);
  ASSERT_TRUE(waitFor([&] { return answersIn(second->frames).size() == 6; }));
  EXPECT_EQ(codesOf(*second), (QList<int>{0, 0, 0, 0, 0, 0})) << "acknowledging twice changes nothing";
  EXPECT_EQ(hub().heldPushCountForUser(user), 0);
  EXPECT_EQ(hub().heldPushCountForAlias(alias), 0);
}

TEST_F(MessagingHubPushTest, ADeviceAcknowledgesOnlyPushesAddressedToIt) {
  const QString alias = aliasOf(kOtherUser);
  auto owner = pushChannel("device-owner", kOtherUser, alias);
  hub().queuePushToAlias(alias, alertPush("for the owner"));
  ASSERT_TRUE(waitFor([&] { return pushesIn(owner->frames).size() == 1; }));
  const qint64 pushId = pushesIn(owner->frames)[0].first;

  auto stranger = pushChannel("device-stranger", kPushUser, aliasOf(kPushUser));
  acknowledge(*stranger, 3, pushId);
  const QJsonValue malformed[] = {QJsonValue(), 0, 1.5, "1", -4};
  int id = 4;
  for (const QJsonValue& pushIdValue : malformed)
    stranger->send(QJsonObject{{"op", "push.ack"}, {"id", id++}, {"pushId", pushIdValue}});
  ASSERT_TRUE(waitFor([&] { return answersIn(stranger->frames).size() == 8; }));
  EXPECT_EQ(codesOf(*stranger), (QList<int>{0, 0, 0, 33003, 33003, 33003, 33003, 33003}));
  EXPECT_EQ(hub().heldPushCountForAlias(alias), 1) << "another device's acknowledgement changes nothing";
  EXPECT_TRUE(pushesIn(stranger->frames).isEmpty());

  // A messaging connection carries no pushes and acknowledges none.
  RawClient chat(server().messagingUrl());
  ASSERT_TRUE(waitFor([&] { return chat.socket.state() == QAbstractSocket::ConnectedState; }));
  chat.send(QJsonObject{{"op", "auth"}, {"id", 1}, {"token", token(kOtherUser)}});
  acknowledge(chat, 2, pushId);
  ASSERT_TRUE(waitFor([&] { return answersIn(chat.frames).size() == 2; }));
  EXPECT_EQ(codesOf(chat), (QList<int>{0, 40301}));
  EXPECT_EQ(hub().heldPushCountForAlias(alias), 1);

  acknowledge(*owner, 3, pushId);
  ASSERT_TRUE(waitFor([&] { return hub().heldPushCountForAlias(alias) == 0; }));
}

TEST_F(MessagingHubPushTest, AChannelCountsOnlyWithALoginsTokenAndBindsOnlyItsUsersAlias) {
  const QString victim = aliasOf(kOtherUser);
  hub().queuePushToAlias(victim, alertPush("小薇评论了你的帖子"));
  hub().queuePushToUser(QString::number(kOtherUser), alertPush("to the user"));

  // A device token alone, or with a token the server never issued, is refused and closed.
  for (const QString& userToken : {QString(), QStringLiteral("feedface")}) {
    SCOPED_TRACE(userToken.toStdString());
    RawClient raw(server().messagingUrl());
    ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
    QJsonObject auth{{"op", "auth"}, {"id", 1}, {"role", "push"}, {"deviceToken", "device-victim"}};
    if (!userToken.isEmpty()) auth.insert("token", userToken);
    raw.send(auth);
    raw.send(QJsonObject{{"op", "alias.add"}, {"id", 2}, {"alias", victim}});
    ASSERT_TRUE(waitFor([&] { return raw.closed; }));
    EXPECT_EQ(codesOf(raw), QList<int>{31004});
    EXPECT_TRUE(pushesIn(raw.frames).isEmpty());
  }

  // Another user's login, even on the victim's device token, binds no alias but its user's own.
  auto thief = pushChannel("device-victim", kPushUser, victim);
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(codesOf(*thief), (QList<int>{0, 40301}));
  EXPECT_FALSE(hub().isAliasBound(victim));
  EXPECT_TRUE(pushesIn(thief->frames).isEmpty());
  EXPECT_EQ(hub().heldPushCountForAlias(victim), 1);
  EXPECT_EQ(hub().heldPushCountForUser(QString::number(kOtherUser)), 1);

  auto owner = pushChannel("device-victim", kOtherUser, victim);
  EXPECT_TRUE(waitFor([&] { return pushesIn(owner->frames).size() == 2; }));
  EXPECT_EQ(codesOf(*owner), (QList<int>{0, 0}));
}

// One user cannot hold the hub's connections with push channels: past the bound the oldest of them closes, and
// another user's channel stays.
TEST_F(MessagingHubPushTest, AUsersPushChannelsAreBoundedAndTheOldestGoes) {
  constexpr qint64 kManyDevices = 1124;
  constexpr qint64 kNeighbour = 1125;
  auto neighbour = pushChannel("neighbour", kNeighbour, aliasOf(kNeighbour));
  std::vector<std::unique_ptr<RawClient>> channels;
  for (int i = 0; i <= MessagingHub::kMaxPushChannelsPerUser; ++i)
    channels.push_back(pushChannel(QStringLiteral("device-%1").arg(i), kManyDevices, aliasOf(kManyDevices)));
  EXPECT_TRUE(waitFor([&] { return channels.front()->closed; }));
  // A channel closed with the first would get no answer to a request sent now.
  for (std::size_t i = 1; i < channels.size(); ++i)
    EXPECT_TRUE(channels[i]->roundTrip() && !channels[i]->closed) << "channel " << i;
  EXPECT_TRUE(neighbour->roundTrip() && !neighbour->closed);

  hub().queuePushToAlias(aliasOf(kManyDevices), alertPush("to every device"));
  EXPECT_TRUE(waitFor([&] { return pushesIn(channels.back()->frames).size() == 1; }));
  EXPECT_TRUE(pushesIn(channels.front()->frames).isEmpty());
}
