// What the hub refuses to any client, whatever it sends: ids it does not write, memberships it does not record,
// numbers beyond JSON's exact range, and more held or queued bytes than its bounds.
#include "ContactsStore.h"
#include "DevServer.h"
#include "HeldMessages.h"
#include "MessagingDirectory.h"
#include "UserStoreBudget.h"
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include <QTcpSocket>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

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

// A WebSocket written by hand that authenticates (given a token) and then reads nothing: its socket takes no more
// than a few kilobytes off the wire.
class NonReadingClient {
public:
  static constexpr char kText = 0x1;
  static constexpr char kPing = 0x9;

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
    if (!token_.isEmpty()) send(kText, QJsonDocument(request(1, "auth", {{"token", token_}})).toJson(QJsonDocument::Compact));
    return true;
  }

  // A masked frame (a zero mask leaves the payload as it is) whose payload is `declared` bytes long, of which
  // `payload` is sent.
  static QByteArray frame(char opcode, const QByteArray& payload, bool final = true, qint64 declared = -1) {
    const quint64 length = declared < 0 ? quint64(payload.size()) : quint64(declared);
    QByteArray frame(1, char((final ? 0x80 : 0) | opcode));
    if (length < 126) {
      frame += char(0x80 | length);
    } else if (length < 65536) {
      frame += char(0x80 | 126);
      for (int shift = 8; shift >= 0; shift -= 8) frame += char((length >> shift) & 0xff);
    } else {
      frame += char(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) frame += char((length >> shift) & 0xff);
    }
    return frame + QByteArray(4, '\0') + payload;
  }
  void send(char opcode, const QByteArray& payload, bool final = true) { socket_.write(frame(opcode, payload, final)); }
  void write(const QByteArray& bytes) { socket_.write(bytes); }

  QTcpSocket& socket() { return socket_; }
  // Whether the answer to request `id` has come; reads what came.
  bool answered(int id) {
    received_ += socket_.readAll();
    return received_.contains(QByteArray("\"re\":" + QByteArray::number(id) + ','));
  }
  bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

private:
  QTcpSocket socket_;
  QString token_;
  QByteArray received_;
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
  // A connection of the user's to the hub of `on`, authenticated.
  static std::unique_ptr<RawClient> authenticated(DevServer& on, qint64 userId) {
    auto client = std::make_unique<RawClient>(on.messagingUrl());
    if (waitFor([&] { return client->socket.state() == QAbstractSocket::ConnectedState; }))
      client->send(request(1, "auth", {{"token", on.accounts()->issueToken(userId)}}));
    EXPECT_TRUE(waitFor([&] { return client->frames.size() == 1; }));
    client->frames.clear();
    return client;
  }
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

// A user keeps a bounded number of the discussions it created: one that everybody has left counts no more.
TEST_F(MessagingHubBoundsTest, AUserCreatesABoundedNumberOfDiscussions) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  RawClient b(server().messagingUrl());
  authenticate(b, kUserB);
  for (int i = 0; i < MessagingDirectory::kDiscussionsPerCreator; ++i) {
    ASSERT_EQ(codes(a, {request(2, "discussion.create", {{"name", "n"}, {"memberIds", QJsonArray{kUserB}}})}),
              QList<int>{0});
    const auto created =
        std::find_if(a.frames.cbegin(), a.frames.cend(), [](const QJsonObject& f) { return f.value("re") == 2; });
    ASSERT_NE(created, a.frames.cend());
    const QString id = created->value("data").toObject().value("id").toString();
    ASSERT_EQ(codes(b, {request(3, "discussion.quit", {{"discussionId", id}})}), QList<int>{0});
    ASSERT_EQ(codes(a, {request(4, "discussion.quit", {{"discussionId", id}})}), QList<int>{0});
  }
  QJsonArray frame;
  for (int i = 0; i <= MessagingDirectory::kDiscussionsPerCreator; ++i)
    frame.append(request(i + 2, "discussion.create", {{"name", "n"}}));
  const QList<int> answered = codes(a, frame);
  ASSERT_EQ(answered.size(), frame.size());
  EXPECT_EQ(answered.count(0), MessagingDirectory::kDiscussionsPerCreator);
  EXPECT_EQ(answered.last(), 40301);
}

// A discussion's name follows the one rule of names a user sets (ReservedNames): no official role, no direction
// control, whether it is created or renamed.
TEST_F(MessagingHubBoundsTest, ADiscussionNameFollowsTheRuleOfNames) {
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  const QList<int> answered =
      codes(a, {request(2, "discussion.create", {{"name", "官方通知群"}}),
                request(3, "discussion.create", {{"name", QStringLiteral("\u202e群方官")}}),
                request(4, "discussion.create", {{"name", QStringLiteral("管\u3164理员")}}),
                request(5, "discussion.create", {{"name", "读书会"}}),
                request(6, "discussion.create", {{"name", "官丶方群"}}),
                request(7, "discussion.create", {{"name", "官冫方群"}})});
  ASSERT_EQ(answered, (QList<int>{40301, 40301, 40301, 0, 40301, 40301}));
  QString id;
  for (const QJsonObject& frame : a.frames)
    if (frame.value("re").toInt() == 5) id = frame.value("data").toObject().value("id").toString();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(codes(a, {request(8, "discussion.rename", {{"discussionId", id}, {"name", "筦理员"}}),
                      request(9, "discussion.rename", {{"discussionId", id}, {"name", "官\u2f03方"}}),
                      request(10, "discussion.rename", {{"discussionId", id}, {"name", "官丷方"}}),
                      request(11, "discussion.rename", {{"discussionId", id}, {"name", "官\U00020086方"}}),
                      request(12, "discussion.rename", {{"discussionId", id}, {"name", "读书小组"}})}),
            (QList<int>{40301, 40301, 40301, 40301, 0}));
  EXPECT_EQ(hub().discussion(id)->name, QStringLiteral("读书小组"));
}

// A discussion's members are bounded, its creator among them: a creation or an addition that would pass the bound
// is refused whole, and one of as many ids as a request may name is taken whole, every member told once.
TEST_F(MessagingHubBoundsTest, ADiscussionHoldsABoundedNumberOfMembers) {
  DevServer own;
  ASSERT_TRUE(own.start());
  QJsonArray users;
  for (int i = 0; i <= MessagingHub::kMaxIds; ++i)
    users.append(QString::number(*own.accounts()->add(QString("139%1").arg(i, 8, 10, QChar('0')), "secret")));
  auto open = [&](qint64 userId) {
    auto client = std::make_unique<RawClient>(own.messagingUrl());
    if (waitFor([&] { return client->socket.state() == QAbstractSocket::ConnectedState; }))
      client->send(request(1, "auth", {{"token", own.accounts()->issueToken(userId)}}));
    waitFor([&] { return client->frames.size() == 1; });
    client->frames.clear();
    return client;
  };
  const auto creator = open(kUserA);
  const auto member = open(users.at(0).toString().toLongLong());
  const auto joining = open(users.at(300).toString().toLongLong());
  auto ids = [&](qsizetype from, qsizetype count) { return QJsonArray::fromVariantList(users.toVariantList().mid(from, count)); };
  const int most = MessagingDirectory::kMaxDiscussionMembers;
  ASSERT_EQ(codes(*creator, {request(2, "discussion.create", {{"name", "n"}, {"memberIds", ids(0, 1)}})}), QList<int>{0});
  const QString id = creator->frames.last()["data"].toObject()["id"].toString();
  waitFor([&] { return !member->frames.isEmpty(); });
  member->frames.clear();  // told of the creation
  auto add = [&](const QJsonArray& added) { return request(3, "discussion.add", {{"discussionId", id}, {"memberIds", added}}); };

  EXPECT_EQ(codes(*creator, {add(ids(1, most - 3))}), QList<int>{0}) << "as many as a request names";
  EXPECT_EQ(own.messagingHub()->discussion(id)->memberIds.size(), most - 1);
  for (RawClient* told : {member.get(), joining.get()}) {
    waitFor([&] { return !told->frames.isEmpty(); });
    // What the hub wrote to the member before it answers the member's own request has come by then.
    told->send(request(5, "notify.get", {{"type", 1}, {"targetId", userA()}}));
    waitFor([&] { return !answersIn(told->frames).isEmpty(); });
    ASSERT_EQ(told->frames.size(), 2);
    const QJsonObject content = told->frames.first()["message"].toObject()["content"].toObject();
    EXPECT_EQ(content["discussion"].toObject()["memberIds"].toArray().size(), most - 1);
  }

  const QList<int> answered = codes(*creator, {add(ids(most - 2, 2)), add(ids(0, 3)), add(ids(most - 2, 1)),
                                               add(ids(most - 1, 1)), add(ids(0, MessagingHub::kMaxIds + 1))});
  EXPECT_EQ(answered, (QList<int>{40301, 0, 0, 40301, 33003}));
  EXPECT_EQ(own.messagingHub()->discussion(id)->memberIds.size(), most);
  EXPECT_EQ(codes(*creator, {request(4, "discussion.create", {{"name", "n"}, {"memberIds", ids(0, most)}})}),
            QList<int>{40301});
  own.stop();
}

// Held messages count their whole bytes in the sender's budget: past it a private message is refused rather than
// reported sent, and what the recipient takes at its next sync gives the budget back.
TEST_F(MessagingHubBoundsTest, MessagesHeldForAnOfflineUserCountTheirWholeBytesInTheSendersBudget) {
  DevServer own;
  own.budget()->setLimits({64 * 1024, 8 * kMiB, 4});
  ASSERT_TRUE(own.start());
  const auto a = authenticated(own, kUserA);
  const qsizetype padding = 3 * kMiB;
  QList<int> answered;
  for (int i = 0; i <= 2; ++i) answered += codes(*a, {text(i + 2, userB(), paddedContent(padding))});
  EXPECT_EQ(answered, (QList<int>{0, 0, 40302}));
  EXPECT_EQ(own.messagingHub()->heldCount(userB()), 2);
  EXPECT_GT(own.messagingHub()->heldBytes(userB()), 2 * padding);
  EXPECT_LE(own.budget()->held(userA()), 8 * kMiB);

  const auto b = authenticated(own, kUserB);
  b->send(request(2, "sync"));
  ASSERT_TRUE(waitFor([&] { return own.messagingHub()->heldCount(userB()) == 0; }));
  b->socket.close();
  ASSERT_TRUE(waitFor([&] { return !own.messagingHub()->isOnline(userB()); }));
  EXPECT_EQ(codes(*a, {text(20, userB(), paddedContent(padding))}), QList<int>{0});
  own.stop();
}

// One new account sends 2,100 one-character texts to a user who is offline, and its friend request
// repeated as often. What a friend left for that user is still held at its next sync, and the request's notice
// waits once.
TEST_F(MessagingHubBoundsTest, AHeldMessageSurvivesAStrangersFlood) {
  hub().drop(userB());
  const auto stranger = *server().accounts()->add(QStringLiteral("13612340000"), QStringLiteral("secret"));
  const auto a = authenticated(server(), kUserA);
  const auto flooding = authenticated(server(), stranger);
  ASSERT_EQ(codes(*a, {text(2, userB(), {{"text", "明天图书馆见"}})}), QList<int>{0});
  const int texts = HeldMessages::kHeldLimit + 100;
  for (int sent = 0; sent < texts;) {
    QJsonArray frame;
    for (; frame.size() < MessagingHub::kMaxFrameElements && sent < texts; ++sent)
      frame.append(text(sent + 2, userB(), {{"text", "x"}}));
    ASSERT_EQ(codes(*flooding, frame), QList<int>(frame.size(), 0));
  }
  const QString cookie = "contacts_session=" + server().contacts()->openSession(QString::number(stranger));
  for (int i = 0; i < 50; ++i) {
    DevServerRequest friendRequest{"POST", "/contacts/request_friend", {}, {{"Cookie", cookie.toLatin1()}},
                                   "id=" + userB().toLatin1() + "&message=" + QByteArray::number(i)};
    ASSERT_EQ(QJsonDocument::fromJson(server().answer(friendRequest).body)["code"], "200");
  }
  EXPECT_EQ(hub().heldCount(userB()), HeldMessages::kHeldLimit);

  const auto b = authenticated(server(), kUserB);
  b->send(request(2, "sync"));
  ASSERT_TRUE(waitFor([&] { return hub().heldCount(userB()) == 0 && !answersIn(b->frames).isEmpty(); }));
  QStringList fromFriend;
  QStringList notices;
  for (const QJsonObject& frame : b->frames) {
    const QJsonObject message = frame["message"].toObject();
    if (message["senderUserId"] == userA()) fromFriend.append(message["content"]["text"].toString());
    if (message["objectName"] == "VL:ContactNtf") notices.append(message["content"]["message"].toString());
  }
  EXPECT_EQ(fromFriend, QStringList{"明天图书馆见"});
  EXPECT_EQ(notices, QStringList{"49"}) << "held once, with the latest message";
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

// Pongs are answers the client leaves unread too: pinging without reading drops a connection once its unread
// bytes pass the bound, at once before its auth (it has nothing else to read), past kMaxUnreadBytes after it.
TEST_F(MessagingHubBoundsTest, PingsWhosePongsAreNotReadDropTheConnectionPastTheUnreadBound) {
  const struct {
    const char* name;
    QString token;
    qint64 bound;
  } cases[] = {{"before its auth", {}, MessagingHub::kMaxUnreadBytesBeforeAuth},
               {"authenticated", token(kUserB), MessagingHub::kMaxUnreadBytes}};
  QByteArray pings;
  while (pings.size() < 1024 * 1024) pings += NonReadingClient::frame(NonReadingClient::kPing, QByteArray(125, 'p'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NonReadingClient client(server().port(), c.token);
    ASSERT_TRUE(client.upgrade([](const std::function<bool()>& met) { return waitFor(met); }));
    if (!c.token.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return hub().isOnline(userB()); }));
    }
    // What the sockets on the way hold comes first: a few mebibytes on a loopback.
    qint64 sent = 0;
    for (; sent < c.bound + 24 * 1024 * 1024 && !client.closed(); sent += pings.size()) {
      client.write(pings);
      waitFor([&] { return client.socket().bytesToWrite() == 0 || client.closed(); });
    }
    // A socket that reads nothing learns of the drop only by writing: it pings on until it does.
    EXPECT_TRUE(waitFor([&] {
      client.send(NonReadingClient::kPing, "p");
      return client.closed();
    })) << sent << " bytes of pings sent";
    EXPECT_FALSE(hub().isOnline(userB()));
  }
}

// A message is whole within its time of its own first byte, on the server's clock: a text left without its last
// frame, and a frame left without the rest of its payload, drop their connections; one that streams whole
// messages, each write ending in the first bytes of the next, stays however long it streams, until one of its
// messages is left past its time.
TEST_F(MessagingHubBoundsTest, AMessageLeftUnfinishedDropsItsConnectionPastItsTime) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer own;
  own.setClock([now] { return now->load(); });
  ASSERT_TRUE(own.start());
  auto waitForIt = [](const std::function<bool()>& met) { return waitFor(met); };
  NonReadingClient fragmented(own.port(), own.accounts()->issueToken(kUserA));
  NonReadingClient partial(own.port(), own.accounts()->issueToken(kUserB));
  NonReadingClient streaming(own.port(), own.accounts()->issueToken(kDemoUser));
  for (NonReadingClient* client : {&fragmented, &partial, &streaming}) ASSERT_TRUE(client->upgrade(waitForIt));
  MessagingHub& ownHub = *own.messagingHub();
  auto online = [&](qint64 user) { return ownHub.isOnline(QString::number(user)); };
  ASSERT_TRUE(waitFor([&] { return online(kUserA) && online(kUserB) && online(kDemoUser); }));
  // Each sweep counted after the clock moved began after it too: the second is sure to have read it.
  auto swept = [&] {
    const qint64 sweeps = ownHub.holdingSweeps();
    return waitFor([&] { return ownHub.holdingSweeps() >= sweeps + 2; });
  };
  fragmented.send(NonReadingClient::kText, "[{\"op\": \"sync\",", false);
  partial.write(NonReadingClient::frame(NonReadingClient::kText, QByteArray(1000, ' '), true, 100000));
  ASSERT_TRUE(waitFor([&] { return ownHub.unfinishedBytes() >= 1000 + 30; }));

  int id = 10;
  auto streamed = [&id] {
    const QByteArray body = "{\"op\": \"notify.get\", \"id\": " + QByteArray::number(id) + "}";
    return NonReadingClient::frame(NonReadingClient::kText, body);
  };
  const qsizetype half = streamed().size() / 2;
  // The rest of the message begun before and the first half of the next; true once the message is handled.
  auto streamOn = [&] {
    const QByteArray rest = streamed().sliced(half);
    ++id;
    streaming.write(rest + streamed().first(half));
    return waitFor([&] { return streaming.answered(id - 1); });
  };
  streaming.write(streamed().first(half));

  *now = MessagingHub::kUnfinishedSeconds - 0.5;
  ASSERT_TRUE(streamOn());
  ASSERT_TRUE(swept());
  EXPECT_TRUE(online(kUserA) && online(kUserB)) << "dropped before its time";
  *now = MessagingHub::kUnfinishedSeconds + 0.5;
  EXPECT_TRUE(waitFor([&] { return !online(kUserA) && !online(kUserB); }));
  *now = 2 * MessagingHub::kUnfinishedSeconds - 1;
  ASSERT_TRUE(streamOn());
  ASSERT_TRUE(swept());
  EXPECT_TRUE(online(kDemoUser)) << "each of its messages was whole within its time";
  *now = 3 * MessagingHub::kUnfinishedSeconds;
  EXPECT_TRUE(waitFor([&] { return !online(kDemoUser); })) << "its last message is left past its time";
  own.stop();
}

// The look at unfinished messages goes with the server thread: a stop while a connection holds one leaves no
// sweep to run on the hub it has closed, nor a timer for Qt to find on a thread that has ended.
TEST_F(MessagingHubBoundsTest, AStopWhileAMessageIsUnfinishedLeavesNoSweepBehind) {
  DevServer own;
  own.setClock([] { return 0.0; });
  ASSERT_TRUE(own.start());
  NonReadingClient partial(own.port(), own.accounts()->issueToken(kUserB));
  ASSERT_TRUE(partial.upgrade([](const std::function<bool()>& met) { return waitFor(met); }));
  partial.write(NonReadingClient::frame(NonReadingClient::kText, QByteArray(1000, ' '), true, 100000));
  MessagingHub& ownHub = *own.messagingHub();
  ASSERT_TRUE(waitFor([&] { return ownHub.unfinishedBytes() >= 1000; }));
  const qint64 sweeps = ownHub.holdingSweeps();
  ASSERT_TRUE(waitFor([&] { return ownHub.holdingSweeps() > sweeps; })) << "sweeping when the stop comes";

  static std::mutex lock;
  static QStringList warned;
  warned.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        const std::lock_guard held(lock);
        warned.append(text);
      });
  own.stop();
  qInstallMessageHandler(previous);
  const std::lock_guard held(lock);
  EXPECT_TRUE(warned.filter("Timer").isEmpty()) << warned.join('\n').toStdString();
}

// What every connection holds of unfinished messages is bounded together, and a connection is dropped only for
// what it holds itself: one whose smaller picture message passes the bound stays and is answered, one of those
// holding the most goes, and the others keep theirs.
TEST_F(MessagingHubBoundsTest, WhatUnfinishedMessagesHoldTogetherIsBounded) {
  // Eight connections hold all but 300 KiB of the bound, each in a text without its last frame.
  const int fitting = 8;
  const qint64 held = (MessagingHub::kUnfinishedBytesHeld - 300 * 1024) / fitting / 2 * 2;
  const QByteArray fragment = "[" + QByteArray(held / 2 - 1, ' ');  // kept as a text of two bytes a character
  std::vector<std::unique_ptr<NonReadingClient>> clients;
  auto userOf = [](int i) { return QString::number(1110 + i); };
  auto open = [&](int i) {
    clients.push_back(std::make_unique<NonReadingClient>(server().port(), token(1110 + i)));
    return clients.back()->upgrade([](const std::function<bool()>& met) { return waitFor(met); }) &&
           waitFor([&] { return hub().isOnline(userOf(i)); });
  };
  for (int i = 0; i < fitting; ++i) {
    ASSERT_TRUE(open(i));
    clients.back()->send(NonReadingClient::kText, fragment, false);
    ASSERT_TRUE(waitFor([&] { return hub().unfinishedBytes() >= (i + 1) * held; }));
  }
  auto dropped = [&] {
    int count = 0;
    for (int i = 0; i < fitting; ++i) count += hub().isOnline(userOf(i)) ? 0 : 1;
    return count;
  };

  // A picture message of 600 KiB whose frame has not all come yet.
  ASSERT_TRUE(open(fitting));
  NonReadingClient& sender = *clients.back();
  const QByteArray picture = "{\"op\": \"notify.get\", \"id\": 9, \"pad\": \"" + QByteArray(600 * 1024, 'p') + "\"}";
  const QByteArray frame = NonReadingClient::frame(NonReadingClient::kText, picture);
  sender.write(frame.first(frame.size() - 10));
  EXPECT_TRUE(waitFor([&] { return dropped() == 1; })) << "one holding the most went";
  EXPECT_TRUE(hub().isOnline(userOf(fitting)));
  sender.write(frame.last(10));
  EXPECT_TRUE(waitFor([&] { return sender.answered(9); })) << "its message was handled";
  EXPECT_LE(hub().unfinishedBytes(), MessagingHub::kUnfinishedBytesHeld);
  EXPECT_EQ(dropped(), 1);
}

// What every connection leaves unread is bounded together: past the bound the connection leaving the most is
// dropped, though none passed its own bound, and the others stay.
TEST_F(MessagingHubBoundsTest, WhatConnectionsLeaveUnreadIsBoundedTogether) {
  std::vector<std::unique_ptr<NonReadingClient>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(std::make_unique<NonReadingClient>(server().port(), token(1110 + i)));
    ASSERT_TRUE(readers.back()->upgrade([](const std::function<bool()>& met) { return waitFor(met); }));
    ASSERT_TRUE(waitFor([&] { return hub().isOnline(QString::number(1110 + i)); }));
  }
  RawClient a(server().messagingUrl());
  authenticate(a, kUserA);
  // Once what the network takes is full, each message stays unread whole.
  const qsizetype padding = kMiB;
  int sent = 0;
  // Sends to one reader until everybody's unread reach `total`, or until `until` holds.
  auto sendTo = [&](int reader, qint64 total, const std::function<bool()>& until) {
    for (int i = 0; i < 64 && hub().unreadBytes() < total && !until(); ++i)
      codes(a, {text(++sent + 1, QString::number(1110 + reader), paddedContent(padding))});
  };
  sendTo(0, 30 * kMiB, [] { return false; });
  sendTo(1, 50 * kMiB, [] { return false; });
  ASSERT_TRUE(hub().isOnline("1110") && hub().isOnline("1111"));
  sendTo(2, MessagingHub::kUnreadBytesHeld * 2, [&] { return !hub().isOnline("1110"); });
  EXPECT_FALSE(hub().isOnline("1110")) << "it left the most unread";
  EXPECT_TRUE(hub().isOnline("1111") && hub().isOnline("1112"));
  EXPECT_LE(hub().unreadBytes(), MessagingHub::kUnreadBytesHeld);
}

// The week a message may be held is the server's: once it has passed on the server's clock, the sender's old
// messages make room for its new one.
TEST_F(MessagingHubBoundsTest, MessagesHeldLongerThanAWeekOnTheServersClockMakeRoomFirst) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer own;
  own.setClock([now] { return now->load(); });
  own.budget()->setLimits({64 * 1024, 8 * kMiB, 4});
  ASSERT_TRUE(own.start());
  const auto a = authenticated(own, kUserA);
  const qsizetype padding = 3 * kMiB;
  QList<int> answered;
  for (int i = 0; i <= 2; ++i) answered += codes(*a, {text(i + 2, userB(), paddedContent(padding))});
  ASSERT_EQ(answered.size(), 3);
  ASSERT_EQ(answered.last(), 40302);

  *now = HeldMessages::kHeldSeconds - 1;
  EXPECT_EQ(codes(*a, {text(20, userB(), paddedContent(padding))}), QList<int>{40302}) << "not a week old yet";
  *now = HeldMessages::kHeldSeconds + 1;
  EXPECT_EQ(codes(*a, {text(21, userB(), paddedContent(padding))}), QList<int>{0});
  EXPECT_EQ(own.messagingHub()->heldCount(userB()), 1);
  own.stop();
}
