// What the hub refuses to any client, whatever it sends: ids it does not write, memberships it does not record,
// numbers beyond JSON's exact range, and more held or queued bytes than its bounds.
#include "DevServer.h"
#include "MessagingDirectory.h"
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

QJsonObject request(int id, const QString& op, QJsonObject arguments = {}) {
  arguments.insert("op", op);
  arguments.insert("id", id);
  return arguments;
}

QJsonObject text(int id, const QString& target, const QJsonObject& content) {
  return request(id, "send", {{"type", 1}, {"targetId", target}, {"objectName", "VL:Text"}, {"content", content}});
}

// A short text beside a member the hub does not look into: the whole message is what it holds.
QJsonObject paddedContent(qsizetype padding) {
  return {{"text", "hi"}, {"pad", QString(padding, u'x')}};
}

// A WebSocket written by hand that authenticates and then reads nothing: its socket takes no more than a few
// kilobytes off the wire.
class NonReadingClient {
public:
  NonReadingClient(quint16 port, const QString& token) {
    socket_.setReadBufferSize(4096);
    socket_.connectToHost(QHostAddress::LocalHost, port);
    token_ = token;
  }
  bool upgrade(const std::function<bool(const std::function<bool()>&)>& waitFor) {
    if (!waitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; })) return false;
    socket_.write("GET /messaging/hub HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    if (!waitFor([this] { return socket_.bytesAvailable() > 0 && socket_.peek(4096).contains("\r\n\r\n"); }))
      return false;
    const QByteArray head = socket_.peek(4096);
    socket_.read(head.indexOf("\r\n\r\n") + 4);
    if (!head.startsWith("HTTP/1.1 101")) return false;
    sendText(QJsonDocument(request(1, "auth", {{"token", token_}})).toJson(QJsonDocument::Compact));
    return true;
  }

private:
  // A masked text frame of less than 64 KiB; a zero mask leaves the payload as it is.
  void sendText(const QByteArray& payload) {
    QByteArray frame("\x81", 1);
    if (payload.size() < 126) {
      frame += char(0x80 | payload.size());
    } else {
      frame += char(0x80 | 126);
      frame += char(payload.size() >> 8);
      frame += char(payload.size() & 0xff);
    }
    frame += QByteArray(4, '\0');
    socket_.write(frame + payload);
  }

  QTcpSocket socket_;
  QString token_;
};

}  // namespace

class MessagingHubBoundsTest : public MessagingKitFixture {
protected:
  static void authenticate(RawClient& raw, qint64 userId) {
    ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
    raw.send(request(1, "auth", {{"token", token(userId)}}));
    ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 1; }));
    ASSERT_EQ(raw.frames.first().value("code").toInt(-1), 0);
    raw.frames.clear();
  }
  // The codes of the answers to `frame`'s requests, once all `count` have come.
  static QList<int> codes(RawClient& raw, const QJsonArray& frame) {
    raw.frames.clear();
    raw.send(frame);
    waitFor([&] { return answersIn(raw.frames).size() >= frame.size(); });
    QList<int> found;
    for (const auto& [re, code] : answersIn(raw.frames)) found.append(code);
    return found;
  }
  static QString userA() { return QString::number(kUserA); }
  static QString userB() { return QString::number(kUserB); }
};

TEST_F(MessagingHubBoundsTest, IdsWrittenOtherwiseThanTheHubWritesThemAreNoUsers) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const QStringList padded = {"0" + userB(), " " + userB(), "+" + userB(), userB() + " ", "1e3"};
  QJsonArray frame;
  for (const QString& target : padded) frame.append(text(frame.size() + 2, target, {{"text", "hi"}}));
  EXPECT_EQ(codes(a, frame), QList<int>(padded.size(), 33003));
  for (const QString& target : padded) EXPECT_EQ(hub().heldCount(target), 0) << target.toStdString();
  EXPECT_EQ(hub().heldCount(userB()), 0);
}

TEST_F(MessagingHubBoundsTest, NumbersBeyondJsonsExactRangeNameNobody) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const QList<int> answered = codes(a, {request(2, "blacklist.add", {{"userId", 1e300}}),
                                        request(3, "discussion.create", {{"name", "n"}, {"memberIds", QJsonArray{1e300, -1e300, kUserB}}})});
  ASSERT_EQ(answered, (QList<int>{33003, 0}));
  const QJsonObject created = a.frames.last().value("data").toObject();
  EXPECT_EQ(created.value("memberIds").toArray(), (QJsonArray{userA(), userB()}));
}

TEST_F(MessagingHubBoundsTest, AGroupIsJoinedOrSyncedOnlyWhereTheServerRecordsTheMember) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const QList<int> answered = codes(a, {request(2, "group.join", {{"groupId", "1"}}),
                                        request(3, "groups.sync", {{"groups", QJsonArray{QJsonObject{{"groupId", "1"}}}}}),
                                        request(4, "group.join", {{"groupId", "2"}}),
                                        request(5, "group.quit", {{"groupId", "2"}}),
                                        request(6, "group.join", {{"groupId", "2"}})});
  EXPECT_EQ(answered, (QList<int>{22406, 22406, 0, 0, 22406}));
  EXPECT_FALSE(hub().isGroupMember("1", userA()));
}

TEST_F(MessagingHubBoundsTest, AUserCreatesABoundedNumberOfDiscussions) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  QJsonArray frame;
  for (int i = 0; i <= MessagingDirectory::kDiscussionsPerCreator; ++i)
    frame.append(request(i + 2, "discussion.create", {{"name", "n"}}));
  const QList<int> answered = codes(a, frame);
  ASSERT_EQ(answered.size(), frame.size());
  EXPECT_EQ(answered.count(0), MessagingDirectory::kDiscussionsPerCreator);
  EXPECT_EQ(answered.last(), 40301);
}

// Held messages count their whole bytes against the sender's share: past it a private message is refused rather
// than reported sent, and what the recipient takes at its next sync gives the share back.
TEST_F(MessagingHubBoundsTest, MessagesHeldForAnOfflineUserCountTheirWholeBytesAgainstTheSendersShare) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const qsizetype padding = 3 * 1024 * 1024;
  const int fitting = int(MessagingDirectory::kHeldBytesPerSender / padding);
  QList<int> answered;
  for (int i = 0; i <= fitting; ++i) answered += codes(a, {text(i + 2, userB(), paddedContent(padding))});
  QList<int> expected(fitting, 0);
  expected.append(40302);
  EXPECT_EQ(answered, expected);
  EXPECT_EQ(hub().heldCount(userB()), fitting);
  EXPECT_GT(hub().heldBytes(userB()), fitting * padding);
  EXPECT_LE(hub().heldBytes(userB()), MessagingDirectory::kHeldBytesPerSender);

  RawClient b(server().messagingUrl());
  authenticate(b, kUserB);
  b.send(request(2, "sync"));
  ASSERT_TRUE(waitFor([&] { return hub().heldCount(userB()) == 0; }));
  b.socket.close();
  ASSERT_TRUE(waitFor([&] { return !hub().isOnline(userB()); }));
  EXPECT_EQ(codes(a, {text(20, userB(), paddedContent(padding))}), QList<int>{0});
}

TEST_F(MessagingHubBoundsTest, AClientThatReadsNothingIsDroppedOnceItsUnreadBytesPassTheLimit) {
  NonReadingClient b(server().port(), token(kUserB));
  ASSERT_TRUE(b.upgrade([](const std::function<bool()>& met) { return waitFor(met); }));
  ASSERT_TRUE(waitFor([&] { return hub().isOnline(userB()); }));
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const qsizetype padding = 3 * 1024 * 1024;
  const int enough = int(MessagingHub::kMaxUnreadBytes / padding) + 4;
  for (int i = 0; i < enough && hub().isOnline(userB()); ++i) codes(a, {text(i + 2, userB(), paddedContent(padding))});
  EXPECT_TRUE(waitFor([&] { return !hub().isOnline(userB()); }));
}

// The week a message may be held is the server's: once it has passed on the server's clock, the sender's old
// messages make room for its new one.
TEST_F(MessagingHubBoundsTest, MessagesHeldLongerThanAWeekOnTheServersClockMakeRoomFirst) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer own;
  own.setClock([now] { return now->load(); });
  ASSERT_TRUE(own.start());
  RawClient a(own.messagingUrl());
  ASSERT_TRUE(waitFor([&] { return a.socket.state() == QAbstractSocket::ConnectedState; }));
  a.send(request(1, "auth", {{"token", own.accounts()->issueToken(kUserA)}}));
  ASSERT_TRUE(waitFor([&] { return a.frames.size() == 1; }));
  const qsizetype padding = 3 * 1024 * 1024;
  const int fitting = int(MessagingDirectory::kHeldBytesPerSender / padding);
  QList<int> answered;
  for (int i = 0; i <= fitting; ++i) answered += codes(a, {text(i + 2, userB(), paddedContent(padding))});
  ASSERT_EQ(answered.last(), 40302);

  *now = MessagingDirectory::kHeldSeconds - 1;
  EXPECT_EQ(codes(a, {text(20, userB(), paddedContent(padding))}), QList<int>{40302}) << "not a week old yet";
  *now = MessagingDirectory::kHeldSeconds + 1;
  EXPECT_EQ(codes(a, {text(21, userB(), paddedContent(padding))}), QList<int>{0});
  EXPECT_EQ(own.messagingHub()->heldCount(userB()), 1);
  own.stop();
}
