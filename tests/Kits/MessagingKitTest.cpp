#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingBackend.h"
#include "Kits/MessagingErrorCode.h"
#include "Kits/MessagingKit.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class StatusRecorder : public MessagingConnectionStatusDelegate {
public:
  void onConnectionStatusChanged(MessagingConnectionStatus status) override { statuses.append(status); }
  QList<MessagingConnectionStatus> statuses;
};

class MessageRecorder : public MessagingReceiveMessageDelegate {
public:
  void onReceived(const MessagingMessage& message, int) override { messages.append(message); }
  QList<MessagingMessage> messages;
};

class NameBook : public MessagingUserInfoDataSource {
public:
  void getUserInfoWithUserId(const QString& userId, std::function<void(const MessagingUserInfo&)> completion) override {
    asked << userId;
    if (userId != "unknown") completion({userId, "用户" + userId, "http://img.example/" + userId});
  }
  QStringList asked;
};

// What a connect answered: "success:<id>", "error:<code>" or "incorrect", in order of arrival.
QStringList connect(const QString& token, bool run = true) {
  auto answers = std::make_shared<QStringList>();
  MessagingKit::sharedKit().connectWithToken(
      token, [answers](const QString& id) { answers->append("success:" + id); },
      [answers](int code) { answers->append("error:" + QString::number(code)); },
      [answers] { answers->append("incorrect"); });
  EXPECT_TRUE(answers->isEmpty()) << "answered before the run loop turned";
  if (run) RunLoop::main().runFor(1.0);
  return *answers;
}

}  // namespace

TEST(MessagingKit, ConnectOutcomesFromTheBackend) {
  MessagingBackend::acceptToken("good", "26");
  MessagingBackend::failToken("flaky", 30011);
  MessagingBackend::markTokenIncorrect("stale");
  const struct {
    const char* token;
    const char* answer;
    MessagingConnectionStatus status;
  } cases[] = {
      {"good", "success:26", MessagingConnectionStatus::Connected},
      {"flaky", "error:30011", MessagingConnectionStatus::Unconnected},
      {"stale", "incorrect", MessagingConnectionStatus::TokenIncorrect},
      {"", "incorrect", MessagingConnectionStatus::TokenIncorrect},
      {"never-seen", "error:30002", MessagingConnectionStatus::Unconnected},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(connect(c.token), QStringList{c.answer}) << c.token;
    EXPECT_EQ(MessagingKit::sharedKit().connectionStatus(), c.status) << c.token;
  }
  EXPECT_EQ(MessagingKit::sharedKit().currentUserId(), "26");
}

TEST(MessagingKit, StatusDelegateSeesTheConnectionAndTheForcedOffline) {
  auto recorder = std::make_shared<StatusRecorder>();
  MessagingKit::sharedKit().setConnectionStatusDelegate(recorder);
  EXPECT_FALSE(MessagingBackend::kickOffline()) << "nothing to kick while unconnected";
  MessagingBackend::acceptToken("good", "26");
  connect("good");
  EXPECT_TRUE(MessagingBackend::kickOffline());
  EXPECT_EQ(MessagingKit::sharedKit().connectionStatus(), MessagingConnectionStatus::KickedOfflineByOtherClient);
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(recorder->statuses, (QList<MessagingConnectionStatus>{
                                    MessagingConnectionStatus::Connecting, MessagingConnectionStatus::Connected,
                                    MessagingConnectionStatus::KickedOfflineByOtherClient}));
  EXPECT_EQ(static_cast<int>(recorder->statuses.last()), 6);
  EXPECT_FALSE(MessagingBackend::kickOffline()) << "kicked once";
}

TEST(MessagingKit, ASupersededConnectAnswersCancelled) {
  MessagingBackend::acceptToken("good", "26");
  MessagingBackend::setResponseDelay(2.0);
  auto first = std::make_shared<QStringList>();
  MessagingKit::sharedKit().connectWithToken(
      "good", [first](const QString& id) { first->append("success:" + id); },
      [first](int code) { first->append("error:" + QString::number(code)); }, [first] { first->append("incorrect"); });
  RunLoop::main().runFor(1.0);
  MessagingKit::sharedKit().disconnect();
  RunLoop::main().runFor(2.0);
  EXPECT_EQ(*first, QStringList{"error:" + QString::number(static_cast<int>(MessagingErrorCode::ConnectionCancelled))});
  EXPECT_EQ(MessagingKit::sharedKit().connectionStatus(), MessagingConnectionStatus::Unconnected);

  EXPECT_TRUE(connect("good", false).isEmpty());
  RunLoop::main().runFor(2.5);
  EXPECT_EQ(MessagingKit::sharedKit().connectionStatus(), MessagingConnectionStatus::Connected);
}

TEST(MessagingKit, ReceivedMessagesAreDispatchedAndCounted) {
  auto recorder = std::make_shared<MessageRecorder>();
  MessagingKit::sharedKit().setReceiveMessageDelegate(recorder);
  QList<QVariantMap> dispatched;
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::dispatchMessageNotification, nullptr,
      [&](const Notification& n) { dispatched.append(n.userInfo.value("message").toMap()); });
  MessagingMessage message;
  message.targetId = "27";
  message.senderUserId = "27";
  message.content = "你好";

  EXPECT_FALSE(MessagingBackend::deliverIncomingMessage(message)) << "held while unconnected";
  MessagingBackend::acceptToken("good", "26");
  connect("good");
  MessagingBackend::setUnreadCount(3, 4);
  MessagingBackend::setUnreadCount(4, 100);  // chat rooms are not asked for
  EXPECT_TRUE(MessagingBackend::deliverIncomingMessage(message));
  message.conversationType = 2;
  EXPECT_TRUE(MessagingBackend::deliverIncomingMessage(message));
  EXPECT_TRUE(dispatched.isEmpty()) << "dispatched on the run loop";
  RunLoop::main().runFor(1.0);

  ASSERT_EQ(dispatched.size(), 2);
  EXPECT_EQ(dispatched[0].value("content"), "你好");
  EXPECT_EQ(dispatched[0].value("conversationType"), 1);
  EXPECT_EQ(recorder->messages.size(), 2);
  EXPECT_EQ(MessagingKit::sharedKit().unreadCount({1, 2, 7, 8, 3}), 6);
}

TEST(MessagingKit, AsksTheApplicationForUserInformation) {
  int answers = 0;
  MessagingKit::sharedKit().requestUserInfo("26", [&](const MessagingUserInfo&) { ++answers; });
  EXPECT_EQ(answers, 0) << "no provider: no answer";

  auto book = std::make_shared<NameBook>();
  MessagingKit::sharedKit().setUserInfoDataSource(book);
  MessagingUserInfo info;
  MessagingKit::sharedKit().requestUserInfo("26", [&](const MessagingUserInfo& i) {
    info = i;
    ++answers;
  });
  MessagingKit::sharedKit().requestUserInfo("unknown", [&](const MessagingUserInfo&) { ++answers; });
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(info.name, "用户26");
  EXPECT_EQ(book->asked, (QStringList{"26", "unknown"}));

  book.reset();
  MessagingKit::sharedKit().requestUserInfo("26", [&](const MessagingUserInfo&) { ++answers; });
  EXPECT_EQ(answers, 1) << "the provider is held weakly";
}

TEST(MessagingKit, LogoutForgetsTheUser) {
  MessagingBackend::acceptToken("good", "26");
  connect("good");
  MessagingKit::sharedKit().setCurrentUserInfo({"26", "我", {}});
  MessagingKit::sharedKit().logout();
  EXPECT_EQ(MessagingKit::sharedKit().connectionStatus(), MessagingConnectionStatus::SignUp);
  EXPECT_TRUE(MessagingKit::sharedKit().currentUserId().isEmpty());
  EXPECT_FALSE(MessagingKit::sharedKit().currentUserInfo());
}
