#include "MessagingHostileHub.h"
#include "MessagingKitFixture.h"

#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingConnection.h"
#include "Kits/MessagingErrorCode.h"
#include "Kits/MessagingFrame.h"
#include "Kits/MessagingKitConversationViewController.h"
#include "Kits/MessagingKitTextMessageCell.h"
#include "Kits/PushChannel.h"
#include "Kits/PushKit.h"
#include "Kits/ReconnectBackoff.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MessagingKitHostileHubTest : public MessagingKitFixture {
protected:
  void SetUp() override {
    MessagingKitFixture::SetUp();
    Settings::setValue(QStringLiteral("messagingHubURL"), hub.url());
  }

  // Every connection dies at once: in ten minutes the client comes back a dozen times or so, not hundreds, each
  // gap doubling up to `lastDelay` within the jitter. The clock leaps from one attempt to the next once the
  // client has seen the drop (`lossesSeen`), which is real input.
  void expectBackingOffWhileNoConnectionLasts(double lastDelay, const std::function<size_t()>& lossesSeen) {
    hub.dropsAfterLogin = true;
    const auto& at = hub.connectedAt;
    for (double left = 600.0; left > 0; left = 600.0 - RunLoop::main().now()) {
      waitFor([&] { return !at.empty() && lossesSeen() == at.size(); });
      const size_t seen = at.size();
      RunLoop::main().runUntil([&] { return at.size() > seen; }, left);
    }
    size_t most = 1;  // with every delay drawn at its shortest
    for (double t = 0, delay = 1; t < 600; t += ReconnectBackoff::kJitter * std::min(delay, lastDelay), delay *= 2)
      ++most;
    ASSERT_GE(at.size(), 8u);
    EXPECT_LE(at.size(), most);
    for (size_t i = 1; i < at.size(); ++i) {
      SCOPED_TRACE(i);
      const double expected = std::min(lastDelay, std::pow(2.0, double(i - 1)));
      const double gap = at[i] - at[i - 1];
      EXPECT_GE(gap, expected * ReconnectBackoff::kJitter - 0.05);
      EXPECT_LE(gap, expected + 1.0);
    }
  }

  MessagingHostileHub hub;
  QString folder = Sandbox::temporaryDirectory() + QStringLiteral("/hostile-hub");
};

}  // namespace

TEST_F(MessagingKitHostileHubTest, FramesThatDoNotReadAreDroppedAndLoggedAndLaterMessagesStillArrive) {
  hub.afterLogin = {QByteArray("\x00\x01\xff binary", 10), QStringLiteral("{\"ev\": \"message\", \"message\": "),
                    QStringLiteral("[1, 2"), MessagingHostileHub::messageEvent(7, "1106", "after the bad frames")};
  SystemLog::Capture log;
  MessagingKit kit(folder);
  const auto answers = connect(kit, token(kDemoUser));
  ASSERT_TRUE(waitFor([&] { return kit.getLatestMessages(1, "1106", 5).size() == 1; }));
  EXPECT_EQ(kit.getLatestMessages(1, "1106", 5).value(0).text(), "after the bad frames");
  EXPECT_EQ(*answers, QStringList{"success:1001"});
  EXPECT_TRUE(log.contains("dropped a binary frame")) << log.lines().join('\n').toStdString();
  EXPECT_EQ(log.lines().filter("dropped a text frame").size(), 2);

  // The connection carries on: no reconnect, and what comes later is stored too.
  RunLoop::main().runFor(90.0);
  EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected);
  EXPECT_EQ(hub.connectedAt.size(), 1u);
  EXPECT_FALSE(log.contains("history sync failed"));
}

TEST_F(MessagingKitHostileHubTest, ReconnectDelaysDoubleToAMinuteAndStartOverOnlyAfterAConnectionThatLasted) {
  MessagingKit kit(folder);
  connect(kit, token(kDemoUser));
  // The kit's sync is outstanding when the hub drops it: the loss reaches the kit before the clock moves on.
  expectBackingOffWhileNoConnectionLasts(MessagingKit::kLastReconnectDelay, [&] { return hub.closedCount; });
  const auto& at = hub.connectedAt;

  // One connection that lasts, then a drop: the next attempt comes within the first delay again.
  hub.dropsAfterLogin = false;
  const size_t before = at.size();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return at.size() > before; }, 70.0));
  ASSERT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());  // the sync answered
  RunLoop::main().runFor(ReconnectBackoff::kLasting + 1);
  hub.dropAll();
  ASSERT_TRUE(waitFor([&] { return kit.connectionStatus() == MessagingConnectionStatus::NetworkUnavailable; }));
  const double dropped = RunLoop::main().now();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return at.size() > before + 1; }, 5.0));
  EXPECT_LE(at.back() - dropped, MessagingKit::kFirstReconnectDelay + 0.5);
}

// A hub that accepts the push channel and drops it at once gets it back less and less often, as the messaging
// connection does, and again within the first delay once a channel lasted.
TEST_F(MessagingKitHostileHubTest, ThePushChannelBacksOffWhileItsConnectionsDoNotLast) {
  PushKit::startWithAppkey("key", {});
  PushKit::setUserToken(token(kDemoUser));
  PushKit::registerDeviceToken(QByteArray(32, '\x5a'));
  SystemLog::Capture log;
  expectBackingOffWhileNoConnectionLasts(PushChannel::kLastReconnectDelay, [&] {
    return size_t(log.lines().filter("push channel was lost").size());
  });
  const auto& at = hub.connectedAt;

  hub.dropsAfterLogin = false;
  const size_t before = at.size();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return at.size() > before; }, PushChannel::kLastReconnectDelay + 5));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());  // the channel's auth answered
  RunLoop::main().runFor(ReconnectBackoff::kLasting + 1);
  ASSERT_TRUE(PushKit::isChannelOpen());
  hub.dropAll();
  ASSERT_TRUE(waitFor([] { return !PushKit::isChannelOpen(); }));
  const double dropped = RunLoop::main().now();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return at.size() > before + 1; }, 5.0));
  EXPECT_LE(at.back() - dropped, PushChannel::kFirstReconnectDelay + 0.5);
}

// A launch whose first connections fail, closed as they come (a network drop) or with logins the hub never
// answers: the first failure is told as the connect's error, the kit tries again after its back-off until it is
// in, and meanwhile reads the store an earlier launch left.
TEST_F(MessagingKitHostileHubTest, AConnectThatFailsAtLaunchComesBackAfterItsBackOffAndTheStoreReadsMeanwhile) {
  hub.afterLogin = {MessagingHostileHub::messageEvent(1, "1106", "from an earlier launch")};
  {
    MessagingKit earlier(folder);
    connect(earlier, token(kDemoUser));
    ASSERT_TRUE(waitFor([&] { return earlier.getLatestMessages(1, "1106", 5).size() == 1; }));
  }
  const struct {
    const char* failure;
    size_t closed;
    size_t stalled;
    MessagingErrorCode told;
  } cases[] = {{"closed", 3, 0, MessagingErrorCode::NetworkUnavailable},
               {"stalled", 0, 2, MessagingErrorCode::RequestTimeout}};
  qint64 messageId = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    const size_t connections = hub.connectedAt.size();
    hub.closesFirst = connections + c.closed;
    hub.stallsFirst = hub.loginCount + c.stalled;
    hub.afterLogin = {MessagingHostileHub::messageEvent(++messageId, "1106", "after the failed connects")};
    MessagingKit kit(folder);
    kit.expectUser(QStringLiteral("1001"));
    const auto stored = [&] { return kit.getConversationList({1}).size() == 1 && kit.getUnreadCount(1, "1106") > 0; };
    EXPECT_TRUE(stored()) << "before any answer";
    const auto answers = connect(kit, token(kDemoUser));
    // A login the hub leaves unanswered ends at the connection's time-out: once the hub has it, the clock leaps
    // there. Between the attempts the clock leaps over the back-off.
    for (size_t stalled = hub.loginCount + 1; stalled <= hub.stallsFirst; ++stalled) {
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return hub.loginCount >= stalled; }, 120.0));
      EXPECT_TRUE(stored());
      RunLoop::main().runFor(MessagingConnection::kRequestSeconds);
    }
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return kit.getLatestMessages(1, "1106", 5).size() == size_t(messageId); }, 300.0))
        << hub.connectedAt.size() - connections << " connections";
    EXPECT_EQ(answers->value(0), "error:" + QString::number(int(c.told)));
    EXPECT_EQ(answers->size(), 1);
    EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected);
    EXPECT_EQ(hub.connectedAt.size() - connections, c.closed + c.stalled + 1) << "one attempt per back-off";
    EXPECT_TRUE(stored());
  }
}

TEST_F(MessagingKitHostileHubTest, AUserIdThatIsNoNumberIsAFailedLoginAndNamesNoFile) {
  const struct {
    QJsonValue userId;
    bool taken;
  } cases[] = {{"../../x", false}, {"1001/..", false}, {"01001", false}, {" 1001", false}, {"+1001", false},
               {"1e3", false},     {"-5", false},      {"", false},      {"9007199254740992", false},
               {1001, false},      {"1001", true},     {"9007199254740991", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userId.toVariant().toString().toStdString());
    hub.userId = c.userId;
    SystemLog::Capture log;
    MessagingKit kit(folder);
    const auto answers = connect(kit, token(kDemoUser));
    ASSERT_TRUE(waitFor([&] { return !answers->isEmpty(); }));
    RunLoop::main().runFor(1.0);
    if (c.taken) {
      EXPECT_EQ(*answers, QStringList{"success:" + c.userId.toString()});
      EXPECT_EQ(kit.connectionStatus(), MessagingConnectionStatus::Connected);
    } else {
      EXPECT_EQ(*answers, QStringList{"error:" + QString::number(int(MessagingErrorCode::NotAuthenticated))});
      EXPECT_NE(kit.connectionStatus(), MessagingConnectionStatus::Connected);
      EXPECT_TRUE(kit.currentUserId().isEmpty());
      EXPECT_TRUE(kit.storePath().isEmpty());
      EXPECT_FALSE(log.contains("../"));
    }
    kit.logout();
  }
  const QStringList files = QDir(folder).entryList(QDir::Files);
  EXPECT_TRUE(files.filter("1001.sqlite").size() == 1 && files.filter("9007199254740991").size() == 1)
      << files.join(' ').toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter("..").size(), 0);
}

TEST_F(MessagingKitHostileHubTest, AMessageWhoseSenderOrPrivateTargetIsNoUserIdIsDropped) {
  hub.afterLogin = {MessagingHostileHub::messageEvent(1, "../../x", "bad sender"),
                    MessagingHostileHub::messageEvent(2, "01106", "padded sender"),
                    MessagingHostileHub::messageEvent(3, "1106", "good")};
  MessagingKit kit(folder);
  connect(kit, token(kDemoUser));
  ASSERT_TRUE(waitFor([&] { return kit.getLatestMessages(1, "1106", 5).size() == 1; }));
  RunLoop::main().runFor(1.0);
  EXPECT_FALSE(kit.getConversation(1, "../../x"));
  EXPECT_FALSE(kit.getConversation(1, "01106"));
  EXPECT_EQ(kit.getLatestMessages(1, "1106", 5).value(0).messageId, 3);
}

// A friend request names its requester in its content: one that names no user id of the hub's form would open a
// chat with nobody (or with a made-up conversation), so it is dropped whole; a good one after them still lands.
TEST_F(MessagingKitHostileHubTest, AFriendRequestWhoseRequesterIsNoUserIdIsDropped) {
  const auto request = [](qint64 messageId, const QString& requester) {
    const QJsonObject content{{"operation", "Request"}, {"sourceUserId", requester}, {"targetUserId", "1001"}};
    const QJsonObject message{{"messageId", messageId},     {"type", 6},
                              {"targetId", "1106"},         {"senderUserId", "1106"},
                              {"objectName", MessagingMessage::kContactNotification},
                              {"content", content},         {"sentTime", 1700000000000 + messageId}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"ev", "message"}, {"message", message}, {"left", 0}}).toJson(QJsonDocument::Compact));
  };
  const QStringList hostile{QStringLiteral("\u202Eevil\u202D"), QStringLiteral("../../../../x/ESCAPE"),
                            QStringLiteral("abc"), QString(), QStringLiteral("01107"), QStringLiteral("-1107")};
  for (qint64 id = 0; id < hostile.size(); ++id) hub.afterLogin.append(request(id + 1, hostile[id]));
  hub.afterLogin.append(request(100, QStringLiteral("1107")));
  SystemLog::Capture log;
  MessagingKit kit(folder);
  connect(kit, token(kDemoUser));
  ASSERT_TRUE(waitFor([&] { return !kit.getLatestMessages(6, "1106", 10).isEmpty(); }));
  RunLoop::main().runFor(1.0);
  const auto kept = kit.getLatestMessages(6, "1106", 10);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.value(0).messageId, 100);
  EXPECT_EQ(MessagingKit::contactRequester(kept.value(0)), QStringLiteral("1107"));
  EXPECT_EQ(kit.getUnreadCount(6, "1106"), 1);
  EXPECT_EQ(log.lines().filter("its requester is no user id").size(), hostile.size());
}

TEST_F(MessagingKitHostileHubTest, AFourMebibyteTextShowsItsStartInItsBubbleAtOnceAndIsCopiedWhole) {
  const QString piece = QStringLiteral("一条很长很长的消息 with some words, ");
  const QString text = piece.repeated((MessagingFrame::kMaxBytes - 64 * 1024) / piece.toUtf8().size());
  hub.userId = QStringLiteral("1105");
  hub.afterLogin = {MessagingHostileHub::messageEvent(1, "1106", text)};
  auto& kit = MessagingKit::sharedKit();
  SystemLog::Capture log;
  const auto answers = connect(kit, token(kUserA));
  ASSERT_TRUE(waitFor([&] { return !kit.getLatestMessages(1, "1106", 1).isEmpty(); }, 20.0))
      << answers->join(" ").toStdString() << log.lines().join("\n").toStdString();
  ASSERT_EQ(kit.getLatestMessages(1, "1106", 1).value(0).text(), text);

  // The main thread's own time: on a busy machine it also waits for a core.
  const double started = TestEnvironment::threadSeconds();
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  chat->setConversationType(1);
  chat->setTargetId(QStringLiteral("1106"));
  ScreenDriver screen;
  screen.show(std::make_shared<UINavigationController>(chat));
  screen.runFor(0.5);
  const QImage shot = screen.screenshot();
  // Before, this took minutes of layout and gigabytes.
  EXPECT_LT(TestEnvironment::threadSeconds() - started, 3.0);
  EXPECT_FALSE(shot.isNull());

  const auto cells = chat->conversationMessageCollectionView()->visibleCells();
  ASSERT_EQ(cells.size(), 1);
  const auto* cell = dynamic_cast<MessagingKitTextMessageCell*>(cells.front().get());
  ASSERT_NE(cell, nullptr);
  const auto* label = screen.find<UILabel>([](const UILabel& label) { return label.text().startsWith(u"一条"); });
  ASSERT_NE(label, nullptr);
  const QString shown = label->text();
  EXPECT_TRUE(text.startsWith(shown.chopped(1)));
  EXPECT_TRUE(shown.endsWith(u"…"));
  EXPECT_LE(shown.size(), MessagingKitMessageLayout::kShownCharacters + 1);
  EXPECT_LT(cell->frame().height(), 4000);

  // The bubble is taller than the screen: pressed where it shows.
  const auto& bubble = *cell->contentArea();
  const CGRect shownPart = bubble.convertRectToView(bubble.bounds(), nullptr).intersected(screen.window()->bounds());
  screen.longPress(shownPart.center());
  screen.runFor(0.5);
  ASSERT_NE(screen.findByText(QStringLiteral("复制")), nullptr);
  screen.tap(screen.findByText(QStringLiteral("复制")));
  screen.runFor(0.5);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST(MessagingKitMessageLayout, ABubbleShowsAtMostItsBoundsOfCharactersAndLines) {
  const QString emoji = QStringLiteral("😀");
  const struct {
    QString text;
    QString shown;
  } cases[] = {
      {"short", "short"},
      {QString(1000, u'a'), QString(1000, u'a')},
      {QString(1001, u'a'), QString(1000, u'a') + u"…"},
      {QString(999, u'a') + emoji, QString(999, u'a') + u"…"},  // never half a pair
      {QString(50 - 1, u'\n') + "x", QString(50 - 1, u'\n') + "x"},
      {QString(60, u'\n'), QString(49, u'\n') + u"…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.left(20).toStdString());
    EXPECT_EQ(MessagingKitMessageLayout::shownText(c.text), c.shown);
  }
}
