// A tapped messaging notification, through the launched application delegate: the chat opens at once on the
// delegate's navigation controller with the type its "cType" names, and each name that answers later retitles its
// own chat only; a discussion takes its name from the kit without a user lookup.
#include "Shell/ShellTestFixture.h"

#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "AccountStore.h"

#include "Chat/ZelChatViewController.h"
#include "Device/SystemSound.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with launchWithNavigation, because tap looks for the chat on the controller
// handed to the delegate there. Server replies are arranged before the tap that asks for them. All
// chats of a test share one navigation stack, so an earlier chat can be checked while a later one
// lies on top.
class ChatNotificationTest : public ShellTestFixture {
protected:
  // launch comes first, as the delegate has to exist before it can be given the controller. The
  // plain root screen gives the chats something to be pushed over.
  std::shared_ptr<UINavigationController> launchWithNavigation() {
    launch();
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation);
    delegate_->setNavigationController(navigation);
    return navigation;
  }
  // Waits in real time: the server's replies and the hub's frames are outside input.
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
    // The begin and end calls bracket the run as a pair. The result is held in a variable so that
    // the end call is reached on a timeout too.
    RunLoop::main().beginExternalWork();
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }
  // Returns null when the top screen is no chat. The sender stays 1101 throughout; only the type
  // code and the target vary.
  std::shared_ptr<ZelChatViewController> tap(const QString& cType, const QString& tId) {
    UIApplication::sharedApplication().receiveLocalNotification(
        {{"rc", QVariantMap{{"cType", cType}, {"fId", "1101"}, {"tId", tId}}}});
    screen_.runFor(1);
    return std::dynamic_pointer_cast<ZelChatViewController>(delegate_->NavigationController()->topViewController());
  }
  // The override covers the GET path of one user id, so each user can have an answer and a delay
  // of their own.
  void answerUser(int userId, const QJsonObject& reply, double delay = 0) {
    DevServerReply answer = DevServerReply::json(reply);
    answer.delay = delay;
    server().setOverride(DevServer::longBasePath() + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId),
                         answer, "GET");
  }
  // A title view that is no label gives an empty string, which fails the comparison with a name
  // instead of dereferencing null.
  static QString titleLabelText(ZelChatViewController& chat) {
    const auto label = std::dynamic_pointer_cast<UILabel>(chat.navigationItem()->titleView());
    return label ? label->text() : QString();
  }
  // The chat holds its name in three places, and a retitling that reached only one or two of them
  // would fail here.
  static void expectNamed(ZelChatViewController& chat, const QString& name) {
    EXPECT_EQ(chat.userName(), name);
    EXPECT_EQ(chat.title(), name);
    EXPECT_EQ(titleLabelText(chat), name);
  }

  ScreenDriver screen_;
};

}  // namespace

TEST_F(ChatNotificationTest, TheCTypeNamesTheChatsConversationType) {
  launchWithNavigation();
  // Neighbouring cases expect different types, except the last two. A tap that opened nothing
  // would leave the previous chat on top and show its type: "CR" would find the 8 of "MP", not 1.
  struct Case {
    QString cType;
    int type;
  } const cases[] = {{"PR", 1}, {"DS", 2}, {"GRP", 3}, {"CS", 5}, {"SYS", 6}, {"MC", 7}, {"MP", 8},
                     // A code the kit does not send leaves the screen's own type.
                     {"CR", 1}, {"", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cType.toStdString());
    // Cleared for each case, so that the list compared below holds this tap's sounds alone, in
    // their order.
    SystemSound::clear();
    const auto chat = tap(c.cType, "26");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversationType(), c.type);
    EXPECT_EQ(chat->targetId(), "26");
    EXPECT_EQ(SystemSound::playedIds(), (QList<SystemSoundID>{4095, 1007}));
  }
  // Nine taps make nine events, so the two codes that select no type are reported to the kit as
  // well.
  EXPECT_EQ(MessagingKit::sharedKit().localNotificationEvents().size(), qsizetype(std::size(cases)));
}

TEST_F(ChatNotificationTest, ANameThatAnswersAfterThePushRetitlesItsOwnChatOnly) {
  launchWithNavigation();
  // User 26 answers late and 27 at once, so the answers arrive in the opposite order to the taps.
  // Code 0 stands for a user the server does not know.
  answerUser(26, {{"code", 1}, {"userName", "阿华"}}, 1.0);
  answerUser(27, {{"code", 1}, {"userName", "小周"}});
  answerUser(28, {{"code", 0}});

  const auto first = tap("PR", "26");
  ASSERT_TRUE(first);
  expectNamed(*first, "Vorla小伙伴");
  const auto second = tap("PR", "27");
  ASSERT_TRUE(second);
  // The second chat is on top when the delayed answer for 26 comes in. Were that name given to the
  // top chat, the second would lose its own and the checks below would fail.
  ASSERT_TRUE(waitFor([&] { return second->title() == "小周"; }));
  ASSERT_TRUE(waitFor([&] { return first->title() == "阿华"; }));
  expectNamed(*first, "阿华");
  expectNamed(*second, "小周");
  // The answer for 26 came last, yet the delegate keeps the name for 27: the order of the
  // notifications decides, not that of the answers.
  EXPECT_EQ(delegate_->tId_fId_userName(), "小周") << "the name of the last notification's target";

  // An unknown user keeps the default; a user looked up before opens with the name at once.
  const auto unknown = tap("PR", "28");
  // A counted request proves only that the question was sent. Without the second wait the default
  // name could pass simply because the answer was still out.
  ASSERT_TRUE(waitFor([&] { return server().requestCount(DevServer::longBasePath() + "/thirdPart/user/getUserInfo/28"); }));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "its answer handled";
  expectNamed(*unknown, "Vorla小伙伴");
  // The name is checked without waiting for a reply, yet the chat asks again: the count of 2 below
  // is the first tap's request plus this one.
  const auto again = tap("PR", "26");
  expectNamed(*again, "阿华");

  // A target that is no number asks nothing.
  ASSERT_TRUE(waitFor([&] { return server().requestCount(DevServer::longBasePath() + "/thirdPart/user/getUserInfo/26") == 2; }));
  // Clearing waits for that second request, which would otherwise land in the fresh list and fail
  // the loop at the end.
  server().clearRequests();
  // The target begins with digits, so reading only the leading number would send a look-up for
  // user 26.
  const auto odd = tap("PR", "26 OR 1=1");
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a look-up it sent would be answered";
  expectNamed(*odd, "Vorla小伙伴");
  for (const auto& request : server().requests()) EXPECT_FALSE(request.path.contains("getUserInfo")) << request.path.toStdString();
}

TEST_F(ChatNotificationTest, ADiscussionIsTitledWithItsNameFromTheKitWithoutAUserLookup) {
  launchWithNavigation();
  auto& kit = MessagingKit::sharedKit();
  bool connected = false;
  kit.connectWithToken(server().accounts()->issueToken(1001), [&](const QString&) { connected = true; }, {}, {});
  // Being connected is not enough: the conversation list can still be empty then, and first()
  // needs an entry.
  ASSERT_TRUE(waitFor([&] { return connected && !kit.getConversationList({2}).isEmpty(); }));
  const QString discussion = kit.getConversationList({2}).first().targetId;
  server().clearRequests();

  const auto chat = tap("DS", discussion);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->conversationType(), 2);
  // The name arrives after the chat has opened, hence the wait before all three places are
  // compared.
  ASSERT_TRUE(waitFor([&] { return chat->title() == "周末出游讨论组"; }));
  expectNamed(*chat, "周末出游讨论组");
  for (const auto& request : server().requests()) EXPECT_FALSE(request.path.contains("getUserInfo")) << request.path.toStdString();
}
