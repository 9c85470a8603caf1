/*
 * Runs MessagingKit clients and bare sockets against a hub in the same process, and feeds fixed
 * byte strings to the frame readers without any hub. A kit case connects, makes calls whose blocks
 * write into locals captured by reference, then turns the main run loop until those locals hold
 * the answer. To show that something does not come, a case first lets a later round trip finish or
 * moves the clock on, because an immediate look would prove nothing. Codes and delays scripted on
 * the hub stay in force until reset, so a case that needs normal answers afterwards clears them
 * first. The reader cases compare the kit's own JSON reading and writing with Qt's.
 */
#include "MessagingHubRawClient.h"
#include "MessagingKitFixture.h"

#include "DevServer.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SQLiteStatement.h"
#include "Kits/MessagingConnection.h"
#include "Kits/MessagingErrorCode.h"
#include "Kits/MessagingFrame.h"
#include "Kits/MessagingFrameReader.h"
#include "UIKit/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

class StatusRecorder : public MessagingConnectionStatusDelegate {
public:
  void onConnectionStatusChanged(MessagingConnectionStatus status) override { statuses.append(status); }
  QList<MessagingConnectionStatus> statuses;
};

// Records what a kit delivers: `messages[i]` and `lefts[i]` belong to the same delivery, as
// onReceived appends to both. The cases keep a shared_ptr of their own to it, so the lists can
// still be read after the kit has been destroyed.
class MessageRecorder : public MessagingReceiveMessageDelegate {
public:
  void onReceived(const MessagingMessage& message, int left) override {
    messages.append(message);
    lefts.append(left);
  }
  QList<MessagingMessage> messages;
  QList<int> lefts;
};

// Builds one text send the way the hub reads it, usable as a frame of its own or as an element of
// an array frame. The id is the caller's choice and comes back in the answer, so requests on one
// connection need different ids for a case to tell their answers apart.
QJsonObject textRequest(int id, const QString& targetId, const QString& text) {
  return {{"op", "send"},
          {"id", id},
          {"type", 1},
          {"targetId", targetId},
          {"objectName", "VL:Text"},
          {"content", QJsonObject{{"text", text}}}};
}

// Compares two frames field by field, so that the direct reader's result can be held against that
// of Qt's parser. A field added to MessagingFrame or MessagingMessage has to be added here as
// well: otherwise the two readers could differ in it and the comparison would still pass.
bool sameFrame(const MessagingFrame& a, const MessagingFrame& b) {
  const MessagingMessage& m = a.message;
  const MessagingMessage& n = b.message;
  return a.kind == b.kind && a.answerTo == b.answerTo && a.code == b.code && a.data == b.data && a.left == b.left &&
         a.payload == b.payload && m.conversationType == n.conversationType && m.targetId == n.targetId &&
         m.senderUserId == n.senderUserId && m.messageId == n.messageId && m.objectName == n.objectName &&
         m.content == n.content && m.sentTime == n.sentTime && m.messageDirection == n.messageDirection;
}

}  // namespace

// Adds a ready sender and receiver to the common fixture. Cases that need a special start, such as
// an offline receiver or a prepared store file, build their clients themselves with otherClient()
// and connected().
class MessagingKitTest : public MessagingKitFixture {
protected:
  // A and B, each a client with a store of its own, connected as the two test users; what B receives is recorded.
  struct Pair {
    std::unique_ptr<MessagingKit> a = otherClient("a");
    std::unique_ptr<MessagingKit> b = otherClient("b");
    // Declared last, so this reference to the recorder is released before the two clients are
    // destroyed. A case that wants the messages after the pair has gone must hold its own copy of
    // the pointer.
    std::shared_ptr<MessageRecorder> receivedByB = std::make_shared<MessageRecorder>();
  };
  // Connects A first and B only if A got in, and returns null when either fails, so a caller has
  // to check the result before using it. B's recorder is attached after both logins: what reaches
  // B before that is not in its list.
  static std::unique_ptr<Pair> connectedPair() {
    auto pair = std::make_unique<Pair>();
    if (!connected(*pair->a, kUserA) || !connected(*pair->b, kUserB)) return nullptr;
    pair->b->setReceiveMessageDelegate(pair->receivedByB);
    return pair;
  }
};

// Takes the one shared kit through its connect results in turn: a good token, two that the hub
// does not accept, and an address where the connection fails. Each row gives the single answer
// expected and the status the kit must show once that answer is in.
TEST_F(MessagingKitTest, ConnectOutcomes) {
  const struct {
    QString token;
    QString hubURL;
    QString answer;
    MessagingConnectionStatus status;
  } cases[] = {
      {token(kUserA), {}, "success:1105", MessagingConnectionStatus::Connected},
      {"", {}, "incorrect", MessagingConnectionStatus::TokenIncorrect},
      {"never-issued", {}, "incorrect", MessagingConnectionStatus::TokenIncorrect},
      // Told once, and tried again after the back-off.
      {token(kUserA), "ws://127.0.0.1:9/messaging/hub", "error:30002", MessagingConnectionStatus::NetworkUnavailable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    // Set before connect() in each round, including the rows that give no address of their own, so
    // that the address of one row does not carry over into the next.
    Settings::setValue(QStringLiteral("messagingHubURL"), c.hubURL);
    auto& kit = MessagingKit::sharedKit();
    const auto answers = connect(kit, c.token);
    EXPECT_TRUE(answers->isEmpty()) << "answered before the call returned";
    ASSERT_TRUE(waitFor([&] { return !answers->isEmpty(); }));
    EXPECT_EQ(kit.connectionStatus(), c.status);
    // One more second for a second answer to turn up. It matters most in the last row, where the
    // kit goes on trying after its first failure: those retries must not run the caller's blocks
    // again.
    RunLoop::main().runFor(1.0);
    EXPECT_EQ(*answers, QStringList{c.answer});
    // Ends the round on a kit that is no longer connected or retrying. Otherwise the next
    // connect() would supersede a live attempt, and the failing row would leave its retries
    // running after the case.
    kit.disconnect();
  }
}

// Both connects are made before the run loop turns, so the first cannot have been answered when
// the second replaces it. The first caller is still told, with an error and exactly once, instead
// of being left waiting. The case waits for both lists to fill because it does not rely on which
// answer comes first.
TEST_F(MessagingKitTest, ASupersededConnectAnswersCancelledAndTheLaterOneConnects) {
  auto& kit = MessagingKit::sharedKit();
  const auto first = connect(kit, token(kUserA));
  const auto second = connect(kit, token(kUserA));
  ASSERT_TRUE(waitFor([&] { return !first->isEmpty() && !second->isEmpty(); }));
  EXPECT_EQ(*first, QStringList{"error:30001"});
  EXPECT_EQ(*second, QStringList{"success:1105"});
}

// Uses a server of its own, as it stops and restarts it while the fixture's server has to stay up.
// It tells two losses apart: after a server that went away the kit comes back by itself, but after
// a newer client took over the account it must stay out, or two devices would keep throwing each
// other off.
TEST_F(MessagingKitTest, ReconnectsWhenTheServerIsBackButNeverAfterAKick) {
  DevServer local;
  ASSERT_TRUE(local.start());
  // Remembered for the restart: the kit keeps trying the address from the setting, so the server
  // has to come back on the same port to be found.
  const quint16 port = local.port();
  Settings::setValue(QStringLiteral("messagingHubURL"), local.messagingUrl());
  auto& kit = MessagingKit::sharedKit();
  const auto answers = connect(kit, local.accounts()->issueToken(kUserA));
  ASSERT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }));

  local.stop();
  ASSERT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::NetworkUnavailable; }));
  ASSERT_TRUE(local.start(port));
  // Nothing calls connect() again, so only the kit's own retry can bring the status back. The
  // retries are spaced by a growing back-off, and the 40 seconds leave room for several of them.
  EXPECT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }, 40.0));
  EXPECT_EQ(answers->size(), 1) << "the blocks of the first connect run once";

  auto other = otherClient("device-2");
  connect(*other, local.accounts()->issueToken(kUserA));
  // The kick and the newer client's answer travel on two sockets: either may come first.
  ASSERT_TRUE(waitFor([&] {
    return kit.connectionStatus() == MessagingConnectionStatus::KickedOfflineByOtherClient &&
           other->connectionStatus() == MessagingConnectionStatus::Connected;
  }));
  // The newer client goes away before the clock moves on, so the account's place at the hub is
  // free. A kit that still retried would now get in, and the two checks at the end would see it as
  // connected and online. The 70 seconds outlast the longest back-off delay of a minute.
  other.reset();
  RunLoop::main().runFor(70.0);
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a reconnection the clock set off is answered";
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::KickedOfflineByOtherClient);
  // The same question put to the hub: the kit's own status alone would not show a connection that
  // the hub still counts as online.
  EXPECT_FALSE(local.messagingHub()->isOnline("1105"));
}

// Follows one text from A to B and compares its copies: the id given to the sender's block, the
// message handed to B's delegate, the one read back from the notification and the rows in both
// stores. All have to carry the hub's id, as that is what ties them together.
TEST_F(MessagingKitTest, ATextReachesTheOtherUserOnceWithItsUnreadCount) {
  auto& a = MessagingKit::sharedKit();
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(a, kUserA));
  ASSERT_TRUE(connected(*b, kUserB));
  QList<Notification> dispatched;
  // The observer is limited to notifications posted by `b`, so anything the shared kit posts for A
  // does not count. The returned subscription is held in a local until the case ends, which keeps
  // it no longer than the list it writes to.
  const Subscription listening = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::dispatchMessageNotification, b.get(), [&](const Notification& n) { dispatched.append(n); });
  std::optional<qint64> sent;
  a.sendTextMessage(
      1, "1106", "你好", [&](qint64 id) { sent = id; }, [](int code) { FAIL() << code; });
  EXPECT_FALSE(sent) << "answered before the call returned";
  ASSERT_TRUE(waitFor([&] { return sent && !received->messages.isEmpty(); }));
  ASSERT_TRUE(MessagingRoundTrip::completes(*b)) << "a second delivery would have come";
  ASSERT_EQ(received->messages.size(), 1);
  const MessagingMessage& message = received->messages.first();
  EXPECT_EQ(message.text(), "你好");
  EXPECT_EQ(message.senderUserId, "1105");
  EXPECT_EQ(message.targetId, "1105") << "filed under the sender";
  EXPECT_EQ(message.messageId, *sent);
  // The chat screens read the message back from the notification.
  ASSERT_EQ(dispatched.size(), 1);
  EXPECT_EQ(dispatched.front().userInfo.value("left"), 0);
  const MessagingMessage posted = MessagingKit::dispatchedMessage(dispatched.front());
  EXPECT_EQ(posted.messageId, *sent);
  EXPECT_EQ(posted.content, message.content);
  EXPECT_EQ(posted.messageDirection, MessagingMessageDirection::Receive);
  EXPECT_EQ(MessagingKit::dispatchedMessage(Notification{}).messageId, 0) << "nothing read from another notification";
  EXPECT_EQ(b->getUnreadCount(1, "1105"), 1);
  // Counts over whole conversation types: one unread private chat and no discussion, 1 + 0 = 1.
  EXPECT_EQ(b->unreadCount({1, 2}), 1);
  EXPECT_EQ(a.getUnreadCount(1, "1106"), 0) << "one's own message is read";
  ASSERT_EQ(a.getLatestMessages(1, "1106", 10).size(), 1);
  EXPECT_EQ(a.getLatestMessages(1, "1106", 10).first().messageDirection, MessagingMessageDirection::Send);
}

// A send the hub refuses is kept in the sender's store under a negative id, read back by the next client on that
// store (a new launch), and numbered with the hub's id once a resend gets it through; the other user gets it once.
TEST_F(MessagingKitTest, AFailedSendIsKeptAcrossLaunchesUntilAResendGetsItThrough) {
  // B connects before the refused send, so its recorder would also show the first attempt if the
  // hub had let it through. The single message at the end is therefore the resend's.
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(*b, kUserB));
  auto first = otherClient("kept");
  ASSERT_TRUE(connected(*first, kUserA));
  // Makes the hub refuse the send although the connection is up. The text is then neither lost nor
  // delivered, which is the state this case carries over a restart.
  hub().forceCode("send", 405);
  std::optional<int> refused;
  // The call returns an id at once, before the hub has answered. It is the key of the unsent row:
  // the same value has to be found in the store by the next client and is what resendMessage()
  // takes.
  const qint64 unsentId = first->sendTextMessage(1, "1106", "留着", {}, [&](int code) { refused = code; });
  ASSERT_TRUE(waitFor([&] { return refused.has_value(); }));
  EXPECT_LT(unsentId, 0);
  // Must come before the resend, which would otherwise be refused by the same script.
  hub().clearScripts();
  // Closes the first client, and with it the store, before another is opened under the same name.
  // The next client then has only the file to read from, as a new launch would.
  first.reset();

  auto again = otherClient("kept");
  ASSERT_TRUE(connected(*again, kUserA));
  auto stored = again->getLatestMessages(1, "1106", 5);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_TRUE(stored.first().isUnsent());
  EXPECT_EQ(stored.first().messageId, unsentId);
  EXPECT_EQ(stored.first().text(), "留着");
  std::optional<qint64> sent;
  again->resendMessage(unsentId, [&](qint64 id) { sent = id; }, [](int code) { FAIL() << code; });
  ASSERT_TRUE(waitFor([&] { return sent && !received->messages.isEmpty(); }));
  // Still one row after the resend: the unsent row took over the hub's positive id. Had the sent
  // message been stored beside it, there would be two rows and the chat would show the text twice.
  stored = again->getLatestMessages(1, "1106", 5);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.first().messageId, *sent);
  EXPECT_FALSE(stored.first().isUnsent());
  EXPECT_EQ(received->messages.size(), 1);
  EXPECT_EQ(received->messages.first().text(), "留着");
}

// The hub's answer to a send comes after the kit's time-out: B has the text at once, A shows it failed. A taps
// the mark, after a restart as well (a new client on the same store, a new connection): the hub knows the message
// by A's own id for it and answers as it first did. B gets it once, and A's copy takes the hub's id.
TEST_F(MessagingKitTest, AResendOfAMessageWhoseAnswerCameTooLateReachesTheReceiverOnce) {
  // Each round uses store names of its own, for A and for B, so the second starts with empty
  // stores and its counts of one are not mixed with the first round's message.
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
    auto b = otherClient(restarted ? "b-restarted" : "b");
    auto received = std::make_shared<MessageRecorder>();
    b->setReceiveMessageDelegate(received);
    ASSERT_TRUE(connected(*b, kUserB));
    const QString store = restarted ? "late-restarted" : "late";
    auto a = otherClient(store);
    ASSERT_TRUE(connected(*a, kUserA));
    // Holds back the hub's answer for 60 seconds but not the relay to B, so the two sides disagree
    // about whether the message was sent.
    hub().setDelay("send", 60);
    std::optional<int> failed;
    const qint64 unsentId = a->sendTextMessage(1, "1106", "到了吗", {}, [&](int code) { failed = code; });
    ASSERT_TRUE(waitFor([&] { return received->messages.size() == 1; }));
    // The clock moves only once B has the text, so the send is known to have reached the hub. One
    // second past the request's limit the kit has given up on it, while the delayed answer is
    // still out.
    RunLoop::main().runFor(MessagingConnection::kRequestSeconds + 1);
    ASSERT_EQ(failed, int(MessagingErrorCode::RequestTimeout));
    // Cleared before the resend, whose answer would otherwise be held for 60 seconds as well.
    hub().clearScripts();
    if (restarted) {
      a.reset();
      a = otherClient(store);
      ASSERT_TRUE(connected(*a, kUserA));
    }

    std::optional<qint64> sent;
    a->resendMessage(unsentId, [&](qint64 id) { sent = id; }, [](int code) { FAIL() << code; });
    ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
    ASSERT_TRUE(MessagingRoundTrip::completes(*b)) << "a second copy would have come by now";
    ASSERT_EQ(received->messages.size(), 1);
    // The id in the resend's answer is that of the message B already holds. A hub that took the
    // resend for a new message would have given it a new id and delivered it again.
    EXPECT_EQ(*sent, received->messages.first().messageId) << "the first send's answer";
    const auto stored = a->getLatestMessages(1, "1106", 5);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().messageId, *sent);
    EXPECT_EQ(b->getLatestMessages(1, "1105", 5).size(), 1);
  }
}

// The hub writes a relayed message's JSON itself: every character a JSON string must escape arrives as it was
// sent, in the text and in an object name the hub does not know.
TEST_F(MessagingKitTest, TextsAndObjectNamesWithCharactersJsonEscapesArriveUnchanged) {
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(*b, kUserB));
  auto& a = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(a, kUserA));
  // Between them the texts hold a quote, backslashes with one at the very end, a newline and a
  // tab, control characters, a character outside the 16-bit range and U+2028. A trailing backslash
  // left unescaped would swallow the closing quote of the JSON string.
  const QStringList texts = {QStringLiteral("他说\"好\""), QStringLiteral("C:\\路径\\"), QStringLiteral("两行\n\t缩进"),
                             QStringLiteral("\x01\x1f控制"), QStringLiteral("😀 </script> \u2028")};
  int answered = 0;
  for (const QString& text : texts)
    a.sendTextMessage(
        1, "1106", text, [&](qint64) { ++answered; }, [](int code) { FAIL() << code; });
  // Waits for both directions: B may hold the last text before A has its answer. Only when all
  // sends are answered is A's store compared below.
  ASSERT_TRUE(waitFor([&] { return received->messages.size() == texts.size() && answered == texts.size(); }));
  // The sender's own copy is kept from the request's text: the same texts.
  const QList<MessagingMessage> kept = a.getLatestMessages(1, "1106", int(texts.size()));
  ASSERT_EQ(kept.size(), texts.size());
  // Relies on getLatestMessages() giving the messages oldest first, so that row i is the i-th text
  // sent. Comparing the whole content also catches a field that was added on the way.
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(kept[i].content, (QJsonObject{{"text", texts[i]}})) << i;
  // The receiver's copy is kept from the hub's text: the same texts.
  const QList<MessagingMessage> arrived = b->getLatestMessages(1, "1105", int(texts.size()));
  ASSERT_EQ(arrived.size(), texts.size());
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(arrived[i].content, (QJsonObject{{"text", texts[i]}})) << i;
  // A bare client for a frame the kit never writes (it takes over the account's connection).
  RawClient raw(server().messagingUrl());
  ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
  raw.send({{"op", "auth"}, {"id", 1}, {"token", token(kUserA)}});
  const QString oddName = QStringLiteral("VL:\"Odd\\\n");
  // Sent right behind the auth without waiting for its answer: the hub takes the frames of a
  // connection in order, so the login is done when it reads this one. The fraction 1.5 checks that
  // content of an unknown kind keeps its numbers too.
  raw.send({{"op", "send"}, {"id", 2}, {"type", 1}, {"targetId", "1106"}, {"objectName", oddName},
            {"content", QJsonObject{{"text", "x"}, {"n", 1.5}}}});
  ASSERT_TRUE(waitFor([&] { return received->messages.size() == texts.size() + 1; }));
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(received->messages[i].text(), texts[i]) << i;
  const MessagingMessage& odd = received->messages.last();
  EXPECT_EQ(odd.objectName, oddName);
  EXPECT_EQ(odd.content, (QJsonObject{{"text", "x"}, {"n", 1.5}}));
  EXPECT_EQ(odd.kind(), MessagingMessageKind::Unknown);
}

// All three texts are sent and answered while B is offline, and the hub holds them. When B
// connects they come as one batch.
TEST_F(MessagingKitTest, MessagesHeldWhileOfflineArriveAsOneBatchCountingDown) {
  auto& a = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(a, kUserA));
  int answered = 0;
  for (const char* text : {"一", "二", "三"}) a.sendTextMessage(1, "1106", text, [&](qint64) { ++answered; }, {});
  ASSERT_TRUE(waitFor([&] { return answered == 3; }));
  EXPECT_EQ(hub().heldCount("1106"), 3);
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(*b, kUserB));
  ASSERT_TRUE(waitFor([&] { return received->messages.size() == 3; }));
  // `left` says how many messages of the batch are still to come after this one, so three give 2,
  // 1, 0. Zero marks the end of the batch.
  EXPECT_EQ(received->lefts, (QList<int>{2, 1, 0}));
  EXPECT_EQ(received->messages.last().text(), "三");
  EXPECT_EQ(b->getUnreadCount(1, "1105"), 3) << "one count for each message of the batch";
  EXPECT_EQ(a.getUnreadCount(1, "1106"), 0);

  b.reset();  // the batch is in the file once the client has gone
  auto restarted = otherClient("b");
  ASSERT_TRUE(connected(*restarted, kUserB));
  // The hub no longer holds the three messages for B, so a count of 3 here comes from the file:
  // the unread count is stored with the conversation and not started over. Messages stored a
  // second time would raise it above 3.
  EXPECT_EQ(restarted->getUnreadCount(1, "1105"), 3);
  EXPECT_EQ(restarted->getLatestMessages(1, "1105", 10).size(), 3);
}

// Logs in as A over a bare socket and claims another sender inside the request. The hub ignores
// the claimed name and relays the message under the user the token belongs to. A kit cannot be
// used for this, since sendTextMessage() has no parameter for a sender.
TEST_F(MessagingKitTest, TheHubTakesTheSenderFromTheConnectionNotTheFrame) {
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(*b, kUserB));
  RawClient raw(server().messagingUrl());
  ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
  raw.send({{"op", "auth"}, {"id", 1}, {"token", token(kUserA)}});
  raw.send({{"op", "send"},
            {"id", 2},
            {"type", 1},
            {"targetId", "1106"},
            {"senderUserId", "1001"},
            {"objectName", "VL:Text"},
            {"content", QJsonObject{{"text", "冒充"}}}});
  ASSERT_TRUE(waitFor([&] { return !received->messages.isEmpty(); }));
  EXPECT_EQ(received->messages.first().senderUserId, "1105");
}

// Walks one discussion through its life: created by A, read by B, closed to invitations, then
// renamed. B is a member but not the creator, so its two changes are refused, and the hub's own
// list is checked as well as the codes, because a refusal that had already changed the members
// would go unnoticed otherwise.
TEST_F(MessagingKitTest, DiscussionsFollowTheirCreatorsRules) {
  auto& a = MessagingKit::sharedKit();
  auto b = otherClient("b");
  auto heard = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(heard);
  ASSERT_TRUE(connected(a, kUserA));
  ASSERT_TRUE(connected(*b, kUserB));
  std::optional<MessagingDiscussion> created;
  a.createDiscussion("读书会", {"1106"}, [&](const MessagingDiscussion& d) { created = d; }, {});
  ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
  EXPECT_EQ(created->creatorId, "1105");
  // Only B was named in the call: the hub adds the creator and puts it first.
  EXPECT_EQ(created->memberIdList, (QStringList{"1105", "1106"}));

  std::optional<MessagingDiscussion> read;
  b->getDiscussion(created->discussionId, [&](const MessagingDiscussion& d) { read = d; }, {});
  ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
  EXPECT_EQ(read->discussionName, "读书会");

  bool closed = false;
  a.setDiscussionInviteStatus(created->discussionId, false, [&] { closed = true; }, {});
  ASSERT_TRUE(waitFor([&] { return closed; }));
  QList<int> refusals;
  // Two refusals with different reasons to exist: adding someone is refused to B because A has
  // just closed the invitations, and removing the creator is not a member's right. A's call had to
  // be answered first, or B's request could reach the hub while invitations were still open.
  b->addMemberToDiscussion(created->discussionId, {"1104"}, {}, [&](int code) { refusals.append(code); });
  b->removeMemberFromDiscussion(created->discussionId, "1105", {}, [&](int code) { refusals.append(code); });
  ASSERT_TRUE(waitFor([&] { return refusals.size() == 2; }));
  EXPECT_EQ(refusals, (QList<int>{40301, 40301}));
  EXPECT_EQ(hub().discussion(created->discussionId)->memberIds, (QStringList{"1105", "1106"}));

  int reloads = 0;
  // Subscribed only now, after the creation and the refusals are over, so that the reloads counted
  // belong to the rename. The filter on `b` leaves out what A's own kit posts.
  const auto reload = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::discussionListReloadNotification, b.get(), [&](const Notification&) { ++reloads; });
  a.setDiscussionName(created->discussionId, "周末读书会", {}, {});
  ASSERT_TRUE(waitFor([&] { return reloads > 0; }));
  const MessagingMessage& notice = heard->messages.last();
  EXPECT_EQ(notice.kind(), MessagingMessageKind::DiscussionNotice);
  EXPECT_EQ(notice.content.value("discussion").toObject().value("name").toString(), "周末读书会");

  std::optional<int> syncRefused;
  bool syncedOwn = false;
  // Two syncs from the same user: the one naming group 1 is refused, the one naming groups 2 and 3
  // is accepted. The wait covers both, so a refusal of the first is seen not to spoil the second.
  a.syncGroups({{"1", "晨跑小分队", {}}}, {}, [&](int code) { syncRefused = code; });
  a.syncGroups({{"2", "考研互助群", {}}, {"3", "吉他社", {}}}, [&] { syncedOwn = true; }, {});
  ASSERT_TRUE(waitFor([&] { return syncRefused && syncedOwn; }));
  EXPECT_EQ(*syncRefused, 22406);
}

TEST_F(MessagingKitTest, AListedUsersMessagesNeverArrive) {
  auto& a = MessagingKit::sharedKit();
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(a, kUserA));
  ASSERT_TRUE(connected(*b, kUserB));
  std::optional<int> status;
  // The status is asked for inside the success block of the add, so it cannot be answered from
  // before the user was listed. Status 0 is therefore what a listed user reads as.
  b->addToBlacklist("1105", [&] { b->getBlacklistStatus("1105", [&](int s) { status = s; }, {}); }, {});
  ASSERT_TRUE(waitFor([&] { return status.has_value(); }));
  EXPECT_EQ(*status, 0);
  std::optional<int> refused;
  a.sendTextMessage(1, "1106", "在吗", {}, [&](int code) { refused = code; });
  ASSERT_TRUE(waitFor([&] { return refused.has_value(); }));
  EXPECT_EQ(*refused, int(MessagingErrorCode::RejectedByBlacklist));
  ASSERT_TRUE(MessagingRoundTrip::completes(*b));
  EXPECT_TRUE(received->messages.isEmpty());
  // The refused text is not held for later either: otherwise it would reach B at its next
  // connection in spite of the list.
  EXPECT_EQ(hub().heldCount("1106"), 0);
}

// Checks for each kind of request that an error from the hub comes through the caller's error
// block, with the hub's code unchanged, once, and not before the call has returned.
TEST_F(MessagingKitTest, EachRequestKindsScriptedErrorReachesTheCallerOnceAndLater) {
  auto& kit = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(kit, kUserA));
  using Call = std::function<void(MessagingKit::Error)>;
  // Pairs the hub's name for a request with the kit call that sends it. A wrong name would script
  // a request that is never made, and the call would end with some other code. The forced code
  // answers in place of the real result, so the discussion `d1` need not exist. A new kind of
  // request needs a row here to be covered.
  const std::pair<QString, Call> calls[] = {
      {"send", [&](auto e) { kit.sendTextMessage(1, "1106", "x", {}, e); }},
      {"notify.get", [&](auto e) { kit.getConversationNotificationStatus(1, "1106", {}, e); }},
      {"notify.set", [&](auto e) { kit.setConversationNotificationStatus(1, "1106", true, {}, e); }},
      {"discussion.create", [&](auto e) { kit.createDiscussion("n", {"1106"}, {}, e); }},
      {"discussion.get", [&](auto e) { kit.getDiscussion("d1", {}, e); }},
      {"discussion.add", [&](auto e) { kit.addMemberToDiscussion("d1", {"1106"}, {}, e); }},
      {"discussion.remove", [&](auto e) { kit.removeMemberFromDiscussion("d1", "1106", {}, e); }},
      {"discussion.quit", [&](auto e) { kit.quitDiscussion("d1", {}, e); }},
      {"discussion.rename", [&](auto e) { kit.setDiscussionName("d1", "n", {}, e); }},
      {"discussion.invite", [&](auto e) { kit.setDiscussionInviteStatus("d1", true, {}, e); }},
      {"blacklist.status", [&](auto e) { kit.getBlacklistStatus("1106", {}, e); }},
      {"blacklist.add", [&](auto e) { kit.addToBlacklist("1106", {}, e); }},
      {"blacklist.remove", [&](auto e) { kit.removeFromBlacklist("1106", {}, e); }},
      {"groups.sync", [&](auto e) { kit.syncGroups({}, {}, e); }},
      {"group.join", [&](auto e) { kit.joinGroup("2", "", {}, e); }},
      {"group.quit", [&](auto e) { kit.quitGroup("2", {}, e); }},
  };
  for (const auto& [op, call] : calls) {
    SCOPED_TRACE(op.toStdString());
    hub().forceCode(op, 777);
    // New for each row and captured by reference by the error block. The round trip at the end of
    // the row also matters for this: an answer that came later would write into a list that is
    // gone.
    QList<int> codes;
    call([&](int code) { codes.append(code); });
    EXPECT_TRUE(codes.isEmpty()) << "answered synchronously";
    ASSERT_TRUE(waitFor([&] { return !codes.isEmpty(); }));
    // Code 0 takes the script back before the round trip, so that no request made after this one
    // meets the forced code.
    hub().forceCode(op, 0);
    ASSERT_TRUE(MessagingRoundTrip::completes(kit)) << "a second answer would have come";
    EXPECT_EQ(codes, QList<int>{777});
  }
}

// Three requests, none answered by the hub in time. Two end at their own time-out and the third at
// the loss of the connection, each with the code for its cause.
TEST_F(MessagingKitTest, APendingCallFailsWhenTheConnectionDropsOrTheTimeOutStrikes) {
  auto& kit = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(kit, kUserA));
  hub().setDelay("blacklist.status", 60);
  std::optional<int> timedOut;
  std::optional<int> later;
  kit.getBlacklistStatus("1106", {}, [&](int code) { timedOut = code; });
  RunLoop::main().runFor(5);
  kit.getBlacklistStatus("1106", {}, [&](int code) { later = code; });
  // With the limit called k, the first request starts at 0 and the second at 5. This brings the
  // clock to k + 1: the first has run out at k, the second has until k + 5. The next five seconds
  // lead to k + 6 and past that too. One timer shared by both requests would fail one of the two
  // checks.
  RunLoop::main().runFor(MessagingConnection::kRequestSeconds - 4);
  ASSERT_TRUE(timedOut.has_value());
  EXPECT_EQ(*timedOut, int(MessagingErrorCode::RequestTimeout));
  EXPECT_FALSE(later.has_value()) << "a later request keeps its own time-out";
  RunLoop::main().runFor(5);
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(*later, int(MessagingErrorCode::RequestTimeout));

  std::optional<int> dropped;
  kit.getBlacklistStatus("1106", {}, [&](int code) { dropped = code; });
  // The 60-second delay is still scripted, so this request is certainly unanswered when the hub
  // cuts the connection. It fails at once, without waiting for its time-out.
  hub().drop("1105");
  ASSERT_TRUE(waitFor([&] { return dropped.has_value(); }));
  EXPECT_EQ(*dropped, int(MessagingErrorCode::NetworkUnavailable));
}

// Sends the same kind of text three times, with the application active, in the background, and in
// the background with the discussion blocked. Only the second may present a notification. The
// shared kit is the receiver here.
TEST_F(MessagingKitTest, AMessageInTheBackgroundPresentsALocalNotificationUnlessActiveOrBlocked) {
  auto& application = UIApplication::sharedApplication();
  application.becomeActive();
  auto& shared = MessagingKit::sharedKit();
  auto a = otherClient("a");
  ASSERT_TRUE(connected(shared, kUserB));
  ASSERT_TRUE(connected(*a, kUserA));
  std::optional<MessagingDiscussion> discussion;
  a->createDiscussion("夜跑", {"1106"}, [&](const MessagingDiscussion& d) { discussion = d; }, {});
  ASSERT_TRUE(waitFor([&] { return discussion.has_value(); }));
  // Lets the notice about the new discussion arrive while the application is still active.
  // Arriving after enterBackground(), it could add to the notifications counted below.
  ASSERT_TRUE(MessagingRoundTrip::completes(shared)) << "the discussion's notice";
  // Sends into the discussion and returns when the sender has its answer and the receiver's latest
  // stored message is this very text. The texts therefore have to differ from call to call: a
  // repeated one would match the row already there.
  const auto sendAndSettle = [&](const QString& text) {
    bool sent = false;
    a->sendTextMessage(2, discussion->discussionId, text, [&](qint64) { sent = true; }, {});
    waitFor([&] { return sent && shared.getLatestMessages(2, discussion->discussionId, 1).value(0).text() == text; });
  };

  sendAndSettle("活跃时");
  EXPECT_TRUE(application.presentedLocalNotifications().empty());

  application.enterBackground();
  sendAndSettle("后台时");
  ASSERT_EQ(application.presentedLocalNotifications().size(), 1u);
  // The `rc` map lets whoever handles the tap find the message's conversation. For a discussion
  // `tId` is the discussion and `fId` the user who wrote; in this map conversation type 2 is told
  // as DS.
  const QVariantMap rc = application.presentedLocalNotifications().front().userInfo.value("rc").toMap();
  EXPECT_EQ(rc.value("cType").toString(), "DS");
  EXPECT_EQ(rc.value("tId").toString(), discussion->discussionId);
  EXPECT_EQ(rc.value("fId").toString(), "1105");
  EXPECT_EQ(rc.value("oName").toString(), "VL:Text");

  bool blocked = false;
  shared.setConversationNotificationStatus(2, discussion->discussionId, true, [&](int s) { blocked = s == 0; }, {});
  ASSERT_TRUE(waitFor([&] { return blocked; }));
  sendAndSettle("屏蔽后");
  // Still the one notification from before the block. The text itself was stored, as
  // sendAndSettle() waits for that, so blocking silences the conversation without stopping its
  // messages.
  EXPECT_EQ(application.presentedLocalNotifications().size(), 1u);
}

// Offering the details of another user as the current one fills the cache for that user but
// changes nothing about who is logged in. Only details whose id is the connected account's become
// currentUserInfo().
TEST_F(MessagingKitTest, TheCurrentUserIdIsTheConnectedAccountWhateverIsLookedUp) {
  auto& kit = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(kit, kUserA));
  kit.setCurrentUserInfo({"1106", "阿杰", "http://img/1106"});
  EXPECT_EQ(kit.currentUserId(), "1105");
  EXPECT_FALSE(kit.currentUserInfo().has_value());
  EXPECT_EQ(kit.getUserInfoCache("1106")->name, "阿杰");
  kit.setCurrentUserInfo({"1105", "吉他少年", ""});
  EXPECT_EQ(kit.currentUserInfo()->name, "吉他少年");
}

TEST_F(MessagingKitTest, TheStoreKeepsTheHistoryAcrossARestartAndSwitchesFilesWithTheUser) {
  auto b = otherClient("b");
  ASSERT_TRUE(connected(*b, kUserB));
  {
    // Lives in a block of its own so that the client is destroyed, and its store closed, before
    // another opens the same file. The pin is set last and has no answer to wait for: it has to be
    // in the file by the time the client is gone.
    auto a = otherClient("a");
    ASSERT_TRUE(connected(*a, kUserA));
    bool sent = false;
    a->sendTextMessage(1, "1106", "记得我", [&](qint64) { sent = true; }, {});
    ASSERT_TRUE(waitFor([&] { return sent; }));
    a->setConversationToTop(1, "1106", true);
  }
  auto restarted = otherClient("a");
  ASSERT_TRUE(connected(*restarted, kUserA));
  const auto conversation = restarted->getConversation(1, "1106");
  ASSERT_TRUE(conversation.has_value());
  EXPECT_TRUE(conversation->isTop);
  EXPECT_EQ(conversation->lastestMessage.text(), "记得我");

  // The same kit now logs in as B and has to leave A's file for one named after B. Had it stayed
  // with A's, the chat with 1106 would still be found.
  ASSERT_TRUE(connected(*restarted, kUserB));
  EXPECT_FALSE(restarted->getConversation(1, "1106").has_value()) << "another user's file";
  // Both kits are now logged in as B, yet their paths differ, because each client was given a
  // folder of its own and the file is named after the user inside it.
  EXPECT_NE(restarted->storePath(), b->storePath()) << "a client never shares another client's file";
}

TEST_F(MessagingKitTest, AReceivedMessageReachesTheFileWithoutAClose) {
  const auto pair = connectedPair();
  ASSERT_TRUE(pair);
  pair->a->sendTextMessage(1, "1106", "写进文件", {}, {});
  ASSERT_TRUE(waitFor([&] { return !pair->receivedByB->messages.isEmpty(); }));
  // Another connection to the file, as the next launch after a crash would open it: the store's writer commits
  // the message shortly, with the store still open.
  const auto storedInFile = [path = pair->b->storePath()] {
    sqlite3* reader = nullptr;
    qint64 stored = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      // Inside the inner block, so that the statement is gone before sqlite3_close(), which
      // refuses to close a connection while a statement on it is still unfinalized.
      SQLiteStatement count(reader, "SELECT COUNT(*) FROM messages WHERE sender = '1105'");
      if (count.step() == SQLITE_ROW) stored = count.integer(0);
    }
    // Runs after a failed open as well: SQLite normally hands out a connection even then, and it
    // has to be closed by the caller.
    sqlite3_close(reader);
    return stored;
  };
  EXPECT_TRUE(waitFor([&] { return storedInFile() == 1; })) << "rows in the file: " << storedInFile();
}

// The log of a busy store is copied into its file while the store stays open (its checkpoints run beside the
// writes), so that it never holds much more than the 1,000 pages that call for a copy; a read that held the copy
// back while the texts arrived delays it only until the read ends.
TEST_F(MessagingKitTest, ABusyStoresLogIsCopiedIntoItsFileWhileItStaysOpen) {
  // The pair of one round is destroyed before the next begins, so its folders can be removed
  // without a store being open in them. The removal matters because the check is on file size:
  // files grown in the first round would already be past the bound in the second.
  for (const bool readHeld : {false, true}) {
    SCOPED_TRACE(readHeld ? "a read of B's file held while the texts arrive" : "no other reader");
    for (const char* name : {"/messaging-a", "/messaging-b"})
      QDir(Sandbox::temporaryDirectory() + name).removeRecursively();
    const auto pair = connectedPair();
    ASSERT_TRUE(pair);
    // A snapshot taken before the texts: no checkpoint may copy a page written after it while it lasts.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> reader(nullptr, &sqlite3_close);
    if (readHeld) {
      sqlite3* opened = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(pair->b->storePath()).constData(), &opened), SQLITE_OK);
      reader.reset(opened);
      // A plain BEGIN takes no snapshot yet, SQLite does that at the first read. The SELECT is
      // what makes this connection hold on to the state from before the texts.
      ASSERT_EQ(sqlite3_exec(opened, "BEGIN; SELECT count(*) FROM messages;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // About 6 MiB of texts in each store: some 1,500 pages, more than the 1,000 pages of log that call for a copy.
    constexpr int kTexts = 1500;
    const QString text(4000, QLatin1Char('x'));
    // Sent without waiting in between, so that the writes pile up and the checkpoints have to run
    // while the store is busy.
    for (int i = 0; i < kTexts; ++i) pair->a->sendTextMessage(1, "1106", text, {}, {});
    ASSERT_TRUE(waitFor([&] { return pair->receivedByB->messages.size() == kTexts; }, 60.0));
    if (reader) {
      pair->b->getLatestMessages(1, "1105", 1);  // a read of the kit's waits until every text is committed
      // The read ends, the connection stays: a connection closing may copy the log itself.
      ASSERT_EQ(sqlite3_exec(reader.get(), "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Whenever the checkpoints fall among the commits, the log keeps less than their 1,000 pages of 4 KiB.
    constexpr qint64 kCopiedAtLeast = qint64(kTexts) * 4000 - 1000 * 4096;
    // The bound is 1,500 × 4,000 = 6,000,000 bytes of text less 1,000 × 4,096 = 4,096,000 that may
    // still be in the log, so 1,904,000 must have reached each main file. Both clients are still
    // open at this point: closing a store would copy the log and hide a missing checkpoint.
    for (const QString& path : {pair->a->storePath(), pair->b->storePath()}) {
      // A new QFileInfo for each poll, since one object may keep the size it read first.
      EXPECT_TRUE(waitFor([&] { return QFileInfo(path).size() > kCopiedAtLeast; }, 30.0))
          << path.toStdString() << " holds " << QFileInfo(path).size() << " bytes";
    }
  }
}

// Files made before messages were numbered by plain rowid (AUTOINCREMENT) keep their history and take new
// messages after it.
TEST_F(MessagingKitTest, AStoreFileOfTheEarlierSchemaKeepsItsHistoryAndTakesNewMessages) {
  // The file has to be ready under the name the kit gives to user 1106 before B logs in, as the
  // login is what opens the store.
  const QString folder = Sandbox::temporaryDirectory() + QStringLiteral("/messaging-earlier");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  sqlite3* earlier = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + "/1106.sqlite").constData(), &earlier), SQLITE_OK);
  // Creates the tables, indexes and rows by hand instead of through the kit, which would make its
  // present schema. The one message is received from 1105 and counted as unread, and its sent time
  // of 1000 puts it before anything sent by the hub now.
  for (const char* sql :
       {"CREATE TABLE conversations (type INTEGER NOT NULL, target TEXT NOT NULL, pinned INTEGER NOT NULL DEFAULT 0, "
        "unread INTEGER NOT NULL DEFAULT 0, draft TEXT NOT NULL DEFAULT '', blocked INTEGER NOT NULL DEFAULT 0, "
        "PRIMARY KEY (type, target))",
        "CREATE TABLE messages (local INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER NOT NULL, type INTEGER NOT NULL, "
        "target TEXT NOT NULL, sender TEXT NOT NULL, object TEXT NOT NULL, content BLOB NOT NULL, sent INTEGER NOT "
        "NULL, direction INTEGER NOT NULL)",
        "CREATE INDEX messages_by_conversation ON messages (type, target, sent)",
        "CREATE UNIQUE INDEX messages_by_id ON messages (id) WHERE id > 0",
        "INSERT INTO conversations (type, target, unread) VALUES (1, '1105', 1)",
        "INSERT INTO messages (id, type, target, sender, object, content, sent, direction) VALUES (7, 1, '1105', "
        "'1105', 'VL:Text', '{\"text\":\"从前\"}', 1000, 2)"})
    ASSERT_EQ(sqlite3_exec(earlier, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(earlier);

  MessagingKit b(folder);
  auto received = std::make_shared<MessageRecorder>();
  b.setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(b, kUserB));
  auto& a = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(a, kUserA));
  a.sendTextMessage(1, "1106", "如今", {}, {});
  ASSERT_TRUE(waitFor([&] { return !received->messages.isEmpty(); }));
  const QList<MessagingMessage> history = b.getLatestMessages(1, "1105", 10);
  ASSERT_EQ(history.size(), 2);
  EXPECT_EQ(history[0].text(), "从前");
  EXPECT_EQ(history[1].text(), "如今");
  // One unread from the old file and one for the new text: the stored count is carried on and not
  // started over.
  EXPECT_EQ(b.getUnreadCount(1, "1105"), 2);
}

TEST_F(MessagingKitTest, AStoreThatDoesNotReadIsKeptAsideAndMessagesStillArrive) {
  const QString folder = Sandbox::temporaryDirectory() + QStringLiteral("/messaging-corrupt");
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/1106.sqlite"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Filled with one repeated byte, so the file lacks the header that SQLite expects and is no
  // database, though it has the size of a page.
  file.write(QByteArray(4096, '\x5a'));
  file.close();
  MessagingKit b(folder);
  auto received = std::make_shared<MessageRecorder>();
  b.setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(b, kUserB));
  // The unreadable file was renamed and not deleted, so its bytes can still be looked at. A new
  // store takes its place under the usual name, which the delivery and the unread count below
  // depend on.
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/1106.sqlite.corrupt")));
  auto& a = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(a, kUserA));
  a.sendTextMessage(1, "1106", "还在吗", {}, {});
  ASSERT_TRUE(waitFor([&] { return !received->messages.isEmpty(); }));
  EXPECT_EQ(b.getUnreadCount(1, "1105"), 1);
}

TEST_F(MessagingKitTest, TheDemoAccountsFirstConnectionReceivesItsSeededConversations) {
  auto& kit = MessagingKit::sharedKit();
  auto received = std::make_shared<MessageRecorder>();
  kit.setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(kit, kDemoUser));
  // Waits for `left` to reach 0, the end of the seeded batch. Looking at the conversations sooner
  // could find just a part of them.
  ASSERT_TRUE(waitFor([&] { return !received->lefts.isEmpty() && received->lefts.last() == 0; }));
  const auto conversations = kit.getConversationList({1, 2, 3, 6});
  EXPECT_GE(conversations.size(), 5);
  EXPECT_GT(kit.getTotalUnreadCount(), 0);
  const auto withSecond = kit.getLatestMessages(1, "1101", 50);
  // Collects the kinds found in one chat, which has to show a picture, a message of a kind the kit
  // does not know, and one that the account itself wrote. The last must be stored as sent,
  // although it too arrived from the hub.
  QSet<MessagingMessageKind> kinds;
  bool ownSent = false;
  for (const auto& message : withSecond) {
    kinds.insert(message.kind());
    ownSent |= message.messageDirection == MessagingMessageDirection::Send && message.senderUserId == "1001";
  }
  EXPECT_TRUE(ownSent);
  EXPECT_TRUE(kinds.contains(MessagingMessageKind::Picture));
  EXPECT_TRUE(kinds.contains(MessagingMessageKind::Unknown));
  EXPECT_TRUE(kit.getConversation(6, "1104").has_value()) << "the friend request";
}

TEST(MessagingFrame, HostileFramesReadAsNothing) {
  // Well-formed JSON whose padding alone is as long as the limit, so the frame as a whole is over
  // it.
  const QByteArray huge = "{\"ev\":\"message\",\"pad\":\"" + QByteArray(MessagingFrame::kMaxBytes, 'x') + "\"}";
  // Most rows are valid JSON with one thing wrong: a number given as a string, a list where an
  // object belongs, a negative `left`, a conversation type that does not exist. Each must give no
  // frame at all rather than one with a default filled in, which a caller could not tell from a
  // real value.
  const QByteArray cases[] = {
      "{\"re\":1,\"code\":0",
      "[1,2]",
      "null",
      "{\"re\":\"1\",\"code\":0}",
      "{\"re\":1,\"code\":0,\"data\":[]}",
      "{\"ev\":\"message\",\"left\":0,\"message\":{\"type\":1,\"targetId\":7,\"senderUserId\":\"1\",\"objectName\":"
      "\"VL:Text\",\"messageId\":1,\"sentTime\":1}}",
      "{\"ev\":\"message\",\"left\":-1,\"message\":{\"type\":1,\"targetId\":\"7\",\"senderUserId\":\"1\","
      "\"objectName\":\"VL:Text\",\"messageId\":1,\"sentTime\":1}}",
      "{\"ev\":\"message\",\"left\":0,\"message\":{\"type\":99,\"targetId\":\"7\",\"senderUserId\":\"1\","
      "\"objectName\":\"VL:Text\",\"messageId\":1,\"sentTime\":1}}",
      // Id 0 could not tell one delivery from the next: stored again at each.
      "{\"ev\":\"message\",\"left\":0,\"message\":{\"type\":1,\"targetId\":\"7\",\"senderUserId\":\"1\","
      "\"objectName\":\"VL:Text\",\"messageId\":0,\"sentTime\":1}}",
      "{\"ev\":\"push\",\"payload\":\"x\"}",
      "{\"ev\":\"other\"}",
      huge,
  };
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.left(80).toStdString());
    EXPECT_FALSE(MessagingFrame::read(bytes).has_value());
  }
  // The counterpart to the rows above: an unknown conversation type is refused, but an unknown
  // object name is let through as kind Unknown. A message from a newer client is then kept instead
  // of lost.
  const auto good = MessagingFrame::read(
      "{\"ev\":\"message\",\"left\":2,\"message\":{\"type\":2,\"targetId\":\"d1\",\"senderUserId\":\"1\","
      "\"objectName\":\"XX:New\",\"messageId\":9,\"sentTime\":5,\"content\":{}}}");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->left, 2);
  EXPECT_EQ(good->message.kind(), MessagingMessageKind::Unknown);
}

TEST(MessagingFrame, QuotedTextReadsBackAsItWas) {
  const QStringList texts = {QString(), QStringLiteral("plain"), QStringLiteral("\"引号\" 和 \\"),
                             QStringLiteral("\x01\x08\x0c\n\r\t\x1f"), QStringLiteral("😀\u2028\u007f")};
  for (const QString& text : texts) {
    // Wrapped in an array because a Qt JSON document is an object or an array, not a bare string.
    // The brackets also show up a quote that was left open or closed too early.
    const QByteArray document = '[' + MessagingFrame::quoted(text) + ']';
    QJsonParseError error;
    const QJsonArray read = QJsonDocument::fromJson(document, &error).array();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << document.constData();
    EXPECT_EQ(read.at(0).toString(), text) << document.constData();
  }
}

TEST(MessagingFrame, CompactJsonIsWhatQtWrites) {
  // Half of a surrogate pair stands for no character and has no valid UTF-8 form, so each writer
  // has to put something in its place. It is tried both as a value and as a key.
  const QString loneSurrogate(QChar(0xD800));
  const QList<QJsonObject> objects = {
      {},
      {{"text", "第1条"}},
      {{"text", QString()}, {"extra", "\"引号\" 和 \\ /"}},
      {{"text", QStringLiteral("\x01\x08\x0c\n\r\t\x1f\x7f")}},
      {{"\n键", QStringLiteral("😀\u2028")}},
      {{"text", loneSurrogate}},
      {{loneSurrogate, "text"}},
      {{"thumbnail", "abc"}, {"count", 3}},
      {{"nested", QJsonObject{{"a", "b"}}}, {"list", QJsonArray{"x", 1.5, true}}},
  };
  for (const QJsonObject& object : objects) {
    // Compared byte for byte and not by parsing again, so the order of the keys, the form of the
    // escapes and the way numbers are written all have to match Qt's.
    const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
    EXPECT_EQ(MessagingFrame::compact(object), expected);
  }
}

// Tells apart what costs a client its connection and what only earns it an error. A request before
// the login, an unknown path and an oversized frame close the socket. Broken or ill-typed requests
// after the login are answered, and the connection goes on.
TEST_F(MessagingKitTest, TheHubSurvivesHostileFrames) {
  {
    RawClient early(server().messagingUrl());
    ASSERT_TRUE(waitFor([&] { return early.socket.state() == QAbstractSocket::ConnectedState; }));
    early.send({{"op", "send"}, {"id", 1}, {"type", 1}, {"targetId", "1106"}});
    ASSERT_TRUE(waitFor([&] { return early.closed; })) << "a frame before authentication closes";
    EXPECT_EQ(early.frames.value(0).value("code").toInt(), int(MessagingErrorCode::NotAuthenticated));
  }
  {
    RawClient wrongPath(server().rootUrl().replace("http", "ws") + "/elsewhere");
    EXPECT_TRUE(waitFor([&] { return wrongPath.closed; }));
  }
  RawClient raw(server().messagingUrl());
  ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
  raw.send({{"op", "auth"}, {"id", 1}, {"token", token(kUserA)}});
  raw.socket.sendTextMessage("{\"op\":\"send\",\"id\":");
  raw.send({{"op", "send"}, {"id", 3}, {"type", "1"}, {"targetId", QJsonArray{1}}, {"objectName", 5}});
  raw.send({{"op", "send"},
            {"id", 4},
            {"type", 1},
            {"targetId", "1106"},
            {"objectName", "VL:Text"},
            {"content", QJsonObject{{"text", QString(MessagingHub::kMaxTextLength + 1, u'长')}}}});
  raw.send({{"op", "discussion.create"}, {"id", 5}, {"name", QJsonObject{}}, {"memberIds", "1106"}});
  raw.send({{"op", "blacklist.status"}, {"id", 6}, {"userId", "1106"}});
  // Six texts went out: the auth, the broken one and the ids 3 to 6. Each gets one answer in the
  // order sent, so index 0 is the auth, 1 to 4 are the bad ones and 5 is the request that is
  // valid.
  ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 6; }));
  EXPECT_FALSE(raw.closed);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(raw.frames[i].value("code").toInt(), 33003) << i;
  EXPECT_EQ(raw.frames[5].value("code").toInt(), 0) << "still answering";
  raw.socket.sendTextMessage(QString(MessagingHub::kMaxFrameBytes + 10, u'x'));
  EXPECT_TRUE(waitFor([&] { return raw.closed; })) << "an oversized frame closes";
}

TEST_F(MessagingKitTest, AnUnauthenticatedConnectionIsClosedAfterAFewSeconds) {
  RawClient silent(server().messagingUrl());
  // The socket sends nothing at all. The five seconds on top of the hub's limit leave time for the
  // close to arrive.
  EXPECT_TRUE(waitFor([&] { return silent.closed; }, MessagingHub::kAuthSeconds + 5.0));
}

// A connection that asks for array frames at its auth; an older one gets one object a frame, as before.
class MessagingBatchTest : public MessagingKitTest {
protected:
  // Logs a bare client in with array frames switched on, then empties its records, so that a case
  // can count its own frames from index 0. Id 1 is used up here. The default of -1 keeps an answer
  // without a code from passing as 0. A failed ASSERT returns only from this helper, not from the
  // case that called it.
  void authenticate(RawClient& raw, qint64 userId) {
    ASSERT_TRUE(waitFor([&] { return raw.socket.state() == QAbstractSocket::ConnectedState; }));
    raw.send(QJsonObject{{"op", "auth"}, {"id", 1}, {"token", token(userId)}, {"batch", true}});
    ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 1; }));
    ASSERT_EQ(raw.frames.first().value("code").toInt(-1), 0);
    raw.frames.clear();
    raw.elementsPerText.clear();
  }
};

TEST_F(MessagingBatchTest, AFrameOfMixedRequestsIsAnsweredInOneArrayEachByItsId) {
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(*b, kUserB));
  RawClient raw(server().messagingUrl());
  authenticate(raw, kUserA);
  hub().forceCode("notify.get", 777);
  // Five requests in one frame, with one scripted to fail and one of an operation the hub does not
  // know. The requests after them must still be carried out, the last text included.
  raw.send(QJsonArray{textRequest(2, "1106", "甲"),
                      QJsonObject{{"op", "blacklist.status"}, {"id", 3}, {"userId", "1106"}},
                      QJsonObject{{"op", "notify.get"}, {"id", 4}, {"type", 1}, {"targetId", "1106"}},
                      QJsonObject{{"op", "no.such"}, {"id", 5}},
                      textRequest(6, "1106", "乙")});
  ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 5 && received->messages.size() == 2; }));
  hub().forceCode("notify.get", 0);
  EXPECT_EQ(raw.elementsPerText, QList<int>{5}) << "one frame for the frame's answers";
  EXPECT_EQ(answersIn(raw.frames), (QList<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 777}, {5, 33004}, {6, 0}}));
  EXPECT_EQ(received->messages[0].text(), "甲");
  EXPECT_EQ(received->messages[1].text(), "乙");
  // The second text is the fifth request, so its answer is at index 4. The id in that answer has
  // to be the one B received, which shows that the answers are not merely in order but belong to
  // their requests.
  EXPECT_EQ(received->messages[1].messageId, qint64(raw.frames[4].value(u"data")[u"messageId"].toDouble()));
}

TEST_F(MessagingBatchTest, AMalformedElementAnswersItsOwnErrorAndSpoilsNoOther) {
  RawClient raw(server().messagingUrl());
  authenticate(raw, kUserA);
  QJsonObject badTarget = textRequest(8, "1106", "x");
  badTarget.insert("targetId", QJsonArray{1106});
  raw.send(QJsonArray{textRequest(2, "1106", "好"), 5, QJsonObject{{"op", "send"}}, QJsonObject{{"id", 7}},
                      badTarget, QJsonObject{{"op", "blacklist.status"}, {"id", 9}, {"userId", "1106"}}});
  ASSERT_TRUE(waitFor([&] { return raw.frames.size() == 6; }));
  EXPECT_FALSE(raw.closed);
  // An element that cannot be read as a request is answered under id 0, even the one that has the
  // id 7 but no `op`. The send with a bad target is a readable request, so its error comes under
  // its own id 8.
  EXPECT_EQ(answersIn(raw.frames),
            (QList<std::pair<int, int>>{{2, 0}, {0, 33003}, {0, 33003}, {0, 33003}, {8, 33003}, {9, 0}}));
  EXPECT_EQ(hub().heldCount("1106"), 1) << "the good text is delivered";
}

TEST_F(MessagingBatchTest, AnArrayOverTheBoundOrEmptyIsRefusedOnceAndNothingOfItDone) {
  RawClient raw(server().messagingUrl());
  authenticate(raw, kUserA);
  // The row with 256 answers is for a full frame, so it also fixes the bound at 256 elements: 257
  // get a single refusal and 256 are all done. An empty array counts as refused too.
  const struct {
    int requests;
    int answers;
  } cases[] = {{0, 1}, {MessagingHub::kMaxFrameElements + 1, 1}, {MessagingHub::kMaxFrameElements, 256}};
  int nextId = 2;
  for (const auto& [requests, answers] : cases) {
    SCOPED_TRACE(requests);
    raw.frames.clear();
    // Taken before each frame, as the messages held for B add up over the rows. The difference is
    // what this frame alone brought, and it has to be 0 for a refused one: no part of it may be
    // carried out.
    const int held = hub().heldCount("1106");
    QJsonArray frame;
    for (int i = 0; i < requests; ++i) frame.append(textRequest(nextId++, "1106", QString::number(i)));
    raw.send(frame);
    // A plain copy for the lambda below, because not every compiler lets a lambda capture a
    // structured binding.
    const int expected = answers;
    ASSERT_TRUE(waitFor([&] { return raw.frames.size() >= expected; }));
    ASSERT_TRUE(raw.roundTrip());
    ASSERT_EQ(raw.frames.size(), answers);
    const bool refused = answers == 1;
    // After the frame is built, `nextId - requests` is the id of its first request. Ids go on from
    // row to row: the 257 of the second row use 2 to 258, so the third starts at 259 and ends with
    // nextId at 515, and 515 - 256 = 259.
    EXPECT_EQ(answersIn(raw.frames).first(), refused ? std::pair(0, 33003) : std::pair(nextId - requests, 0));
    EXPECT_EQ(hub().heldCount("1106") - held, refused ? 0 : requests);
  }
  EXPECT_EQ(raw.elementsPerText.last(), MessagingHub::kMaxFrameElements) << "a full frame of answers is one frame";
}

TEST_F(MessagingBatchTest, HeldMessagesGoAsArrayFramesStillCountingDown) {
  auto& a = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(a, kUserA));
  // More than one frame can hold: 256 + 44 = 300 messages. With the answer to the sync that makes
  // 301 elements, sent as one full frame of 256 and a second of 45.
  const int texts = MessagingHub::kMaxFrameElements + 44;
  int answered = 0;
  for (int i = 0; i < texts; ++i) a.sendTextMessage(1, "1106", QString::number(i), [&](qint64) { ++answered; }, {});
  ASSERT_TRUE(waitFor([&] { return answered == texts; }));
  RawClient raw(server().messagingUrl());
  authenticate(raw, kUserB);
  raw.send(QJsonObject{{"op", "sync"}, {"id", 2}, {"fresh", false}});
  ASSERT_TRUE(waitFor([&] { return raw.frames.size() == texts + 1; }));
  EXPECT_EQ(raw.elementsPerText, (QList<int>{MessagingHub::kMaxFrameElements, texts + 1 - MessagingHub::kMaxFrameElements}));
  for (int i = 0; i < texts; ++i) {
    SCOPED_TRACE(i);
    // `left` counts through the whole batch and does not start again with the second frame: 299 at
    // the first message, 44 at the first one of the second frame minus one, and 0 at the last.
    EXPECT_EQ(raw.frames[i].value(u"left").toInt(-1), texts - 1 - i);
    EXPECT_EQ(raw.frames[i].value(u"message")[u"content"][u"text"].toString(), QString::number(i)) << "in their order";
  }
  EXPECT_EQ(answersIn(raw.frames), (QList<std::pair<int, int>>{{2, 0}})) << "the sync is answered after its batch";
}

TEST_F(MessagingBatchTest, TextsSentInOneTurnArriveInTheirOrderAnsweredEach) {
  auto& a = MessagingKit::sharedKit();
  auto b = otherClient("b");
  auto received = std::make_shared<MessageRecorder>();
  b->setReceiveMessageDelegate(received);
  ASSERT_TRUE(connected(a, kUserA));
  ASSERT_TRUE(connected(*b, kUserB));
  // Two full runs and five frames more, so the texts cross the border between runs twice and end
  // in a run that is not full. A mix-up in order at a border would show in the loop below.
  const int texts = MessagingConnection::kFramesInARun * 2 + 5;
  QList<qint64> ids;
  for (int i = 0; i < texts; ++i) a.sendTextMessage(1, "1106", QString::number(i), [&](qint64 id) { ids.append(id); }, {});
  ASSERT_TRUE(waitFor([&] { return ids.size() == texts && received->messages.size() == texts; }));
  for (int i = 0; i < texts; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received->messages[i].text(), QString::number(i));
    // The sender's ids are listed in the order its answers came. Matching them by index against
    // B's messages checks the order of the answers and of the deliveries at once.
    EXPECT_EQ(received->messages[i].messageId, ids[i]);
  }
}

// Separates a bad element from a bad array. A bad element is skipped and its neighbours are kept,
// but an array that is cut off or over the bound gives nothing, not even the good elements at its
// start.
TEST(MessagingFrame, AnArrayReadsAsItsGoodElementsInOrderOrAsNothingOverTheBound) {
  const QByteArray answer = "{\"re\":4,\"code\":0,\"data\":{\"messageId\":9}}";
  const QByteArray message =
      "{\"ev\":\"message\",\"left\":0,\"message\":{\"type\":1,\"targetId\":\"7\",\"senderUserId\":\"7\","
      "\"objectName\":\"VL:Text\",\"messageId\":9,\"sentTime\":1,\"content\":{\"text\":\"x\"}}}";
  const QByteArray badMessage = "{\"ev\":\"message\",\"left\":-1,\"message\":{}}";
  const auto repeated = [&](qsizetype count) -> QByteArray {
    QByteArrayList elements;
    for (qsizetype i = 0; i < count; ++i) elements.append(answer);
    return '[' + elements.join(',') + ']';
  };
  using Kind = MessagingFrame::Kind;
  // Of the first row's six elements three are kept: the number, the message with a negative `left`
  // and the nested array are skipped, and the message inside the nested array is not taken out of
  // it. In the row of `user` events only the one whose id is a string counts.
  const struct {
    QByteArray text;
    QList<Kind> kinds;
  } cases[] = {
      {'[' + answer + ",7," + badMessage + ",[" + message + "]," + message + ",{\"ev\":\"kicked\"}]",
       {Kind::Answer, Kind::Message, Kind::Kicked}},
      {"[]", {}},
      {"[" + answer + ",", {}},
      {repeated(MessagingFrame::kMaxElements), QList<Kind>(MessagingFrame::kMaxElements, Kind::Answer)},
      {repeated(MessagingFrame::kMaxElements + 1), {}},
      {message, {Kind::Message}},
      {R"([{"ev":"user","userId":"1101"},{"ev":"user","userId":1101},{"ev":"user"}])", {Kind::User}},
  };
  for (const auto& [text, kinds] : cases) {
    SCOPED_TRACE(text.left(80).toStdString());
    QList<Kind> read;
    for (const MessagingFrame& frame : MessagingFrame::readAll(text)) read.append(frame.kind);
    EXPECT_EQ(read, kinds);
  }
  const auto frames = MessagingFrame::readAll('[' + answer + ',' + message + ']');
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].answerTo, 4);
  EXPECT_EQ(frames[1].message.text(), "x");
}

// The direct reader is the narrow way and Qt's parser the general one. The direct one may decline
// a frame, but where it takes one its result has to equal that of the parser, or a message would
// read differently depending on the way it took.
TEST(MessagingFrame, TheDirectReaderTakesTheCommonFramesAndReadsThemAsQtsParserDoes) {
  const QByteArray message = "{\"ev\":\"message\",\"left\":3,\"message\":{\"content\":{\"text\":\"\\\"\\\\\\/\\b\\f\\n"
                             "\\r\\t\\u00e9\\u4e2d 中 😀\",\"n\":[1,-2,true,false,null,{\"x\":{}}]},\"objectName\":"
                             "\"VL:Text\",\"senderUserId\":\"1105\",\"targetId\":\"1105\",\"type\":1,\"messageId\":"
                             "9007199254740991,\"sentTime\":0}}";
  const QByteArray answer = "{\"re\":12,\"code\":0,\"data\":{\"messageId\":1765000000000001,\"sentTime\":1765000000000}}";
  // Nine names: past eight, a repeated name is looked for by sorting them.
  const QByteArray nineNames = "{\"a\":1,\"b\":1,\"c\":1,\"d\":1,\"e\":1,\"f\":1,\"g\":1,\"h\":1,";
  // `taken` false means that the direct reader declines, not that the frame is bad: the `kicked`
  // event and the number 1.0 are both valid. The rows go just past its bounds, such as
  // 9007199254740992, one more than the largest id, and 2147483648, one more than a 32-bit int
  // holds.
  const struct {
    QByteArray text;
    bool taken;
  } cases[] = {
      {message, true},
      {answer, true},
      {" [ " + answer + " ,\n" + message + "\t]\r\n", true},
      {'[' + message + ',' + QByteArray(message).replace("\"targetId\":\"1105\"", "\"targetId\":\"1106\"") + ',' +
           QByteArray(message).replace("\"senderUserId\":\"1105\"", "\"senderUserId\":\"\\u0031105\"") + ',' + message + ']',
       true},
      {"[]", true},
      {"{\"code\":-30002,\"re\":7}", true},
      {"{\"re\":1.0,\"code\":0}", false},
      {"{\"re\":1e0,\"code\":0}", false},
      {"{\"re\":01,\"code\":0}", false},
      {"{\"re\":-0,\"code\":0}", false},
      {"{\"re\":1,\"re\":2,\"code\":0}", false},
      {"{\"re\":1,\"code\":0,\"data\":null}", false},
      {"{\"re\":1,\"code\":0,\"data\":{\"a\":1,\"a\":2}}", false},
      {"{\"re\":9007199254740992,\"code\":0}", false},
      {"{\"re\":1,\"code\":2147483648}", false},
      {"{\"re\":1,\"code\":0}x", false},
      {"{\"ev\":\"kicked\"}", false},
      {"{\"ev\":\"message\",\"left\":0,\"message\":{\"type\":1}}", false},
      {QByteArray(message).replace("\\u00e9", "\\ud83d\\ude00"), false},
      {QByteArray(message).replace("中", "\xff"), false},
      {QByteArray(message).replace("中", "\xed\xa0\x80"), false},
      {QByteArray(message).replace("\"type\":1", "\"type\":9"), false},
      {QByteArray(message).replace("\"type\":1", "\"type\":1,\"extra\":1"), false},
      {QByteArray(message).replace("{\"x\":{}}", QByteArray(QByteArray(70, '[') + QByteArray(70, ']'))), false},
      {QByteArray(message).replace("{\"x\":{}}", "{\"x\":1,\"y\":{\"a\":[],\"b\":\"\"}}"), true},
      {QByteArray(message).replace("{\"x\":{}}", "{\"x\":{\"a\":1,\"a\":2}}"), false},
      {QByteArray(message).replace("{\"x\":{}}", QByteArray(nineNames + "\"i\":1}")), true},
      {QByteArray(message).replace("{\"x\":{}}", QByteArray(nineNames + "\"a\":1}")), false},
      {QByteArray(message).replace("\"n\":", "\"\\u006e\":"), false},
      {QByteArray(message).replace("\\u00e9", "\\x"), false},
      {QByteArray(message).replace("\\u00e9", "\\u00g9"), false},
      {"{\"re\":3,\"code\":0,\"data\":{\"id\":\"d1\",\"memberIds\":[\"1105\",\"1106\"],\"inviteStatus\":0}}", true},
  };
  for (const auto& [text, taken] : cases) {
    SCOPED_TRACE(text.left(100).toStdString());
    const auto direct = MessagingFrameReader::read(text);
    ASSERT_EQ(direct.has_value(), taken);
    // A declined text ends here, as there is nothing to compare.
    if (!direct) continue;
    const auto parsed = MessagingFrame::readDocument(text);
    ASSERT_EQ(direct->size(), parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) EXPECT_TRUE(sameFrame((*direct)[i], parsed[i])) << i;
  }
  const auto read = MessagingFrameReader::read(message);
  ASSERT_TRUE(read && read->size() == 1);
  EXPECT_EQ(read->front().message.text(), "\"\\/\b\f\n\r\té中 中 😀");
  // 9007199254740991 is 2^53 - 1, the last of the range in which a double holds each whole number
  // exactly. Qt's parser could round a larger id without notice.
  EXPECT_EQ(read->front().message.messageId, MessagingFrame::kMaxId);
}

// integer() finds a name at the top level of the data only. With 5 inside an inner object, 6
// inside a list and 9 at the top, it gives 9, and with the inner one alone it gives 0. A missing
// name, a string and a null also give 0, while -3 is kept as it is.
TEST(MessagingFrame, AnAnswersNumbersReadFromItsTextAsFromItsObject) {
  const struct {
    QByteArray data;
    qint64 messageId;
  } cases[] = {
      {"{\"messageId\":42,\"sentTime\":7}", 42},
      {"{\"sentTime\":7}", 0},
      {"{\"messageId\":\"42\"}", 0},
      {"{\"messageId\":-3}", -3},
      {"{\"inner\":{\"messageId\":5},\"list\":[{\"messageId\":6}],\"messageId\":9}", 9},
      {"{\"inner\":{\"messageId\":5}}", 0},
      {"{\"messageId\":null,\"sentTime\":1}", 0},
      {"{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"messageId\":8}", 8},
      {"{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.toStdString());
    std::optional<std::vector<MessagingFrame>> direct;
    {
      // The data keeps what it needs of the frame's text.
      const QByteArray text = "{\"re\":1,\"code\":0,\"data\":" + c.data + '}';
      direct = MessagingFrameReader::read(text);
    }
    ASSERT_TRUE(direct && direct->size() == 1);
    const auto parsed = MessagingFrame::readDocument("{\"re\":1,\"code\":0,\"data\":" + c.data + '}');
    ASSERT_EQ(parsed.size(), 1u);
    // Asked before object() is called, so the number has to come from the kept text. The order of
    // these checks matters: with object() first, the reading from the text would no longer be
    // tested.
    EXPECT_EQ(direct->front().data.integer(QLatin1StringView("messageId")), c.messageId);
    EXPECT_EQ(parsed.front().data.integer(QLatin1StringView("messageId")), c.messageId);
    EXPECT_EQ(direct->front().data.object(), QJsonDocument::fromJson(c.data).object());
    EXPECT_EQ(direct->front().data.integer(QLatin1StringView("messageId")), c.messageId);  // once made, the same
  }
}

