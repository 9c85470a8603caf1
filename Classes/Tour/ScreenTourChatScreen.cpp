// The chat screen in the picture tour, logged in: the second sample account, connected as a client of its own,
// sends a message while the program is in the background; the tour taps the notification and saves the chat it
// opens (the sender's name, the back button's count). Then the seeded discussion's chat, opened by its route.

#include "ScreenTourAccounts.h"
#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourChatAnswers.h"

#include "Chat/ZelChatViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Kits/MessagingKit.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"

#include <QJsonObject>
#include <optional>

namespace {

// Frames from the hub and the server's answers are real input: the clock follows real time while the tour waits.
bool untilAnswered(const std::function<bool()>& predicate, double seconds = ScreenTour::kAnswerLimit) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, seconds);
  RunLoop::main().endExternalWork();
  return met;
}

// The second sample account's own client, connected; null when it could not log in or connect.
std::unique_ptr<MessagingKit> secondAccountClient(ScreenTour& tour) {
  QString token;
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      VLPostParametersModel::setLoginParameters(-1, ScreenTourAccounts::kSecondPhone, ScreenTourAccounts::kPassword),
      [&token](const QJsonValue& reply) { token = reply.toObject().value(u"token").toString(); }, {});
  untilAnswered([&token] { return !token.isEmpty(); });
  if (token.isEmpty()) return nullptr;
  auto client = std::make_unique<MessagingKit>(Sandbox::temporaryDirectory() + QStringLiteral("/tour-chat-second"));
  client->connectWithToken(token, {}, {}, {});
  const bool connected =
      untilAnswered([&] { return client->connectionStatus() == MessagingConnectionStatus::Connected; });
  tour.settle();
  return connected ? std::move(client) : nullptr;
}

std::optional<UILocalNotification> shownMessageNotification() {
  for (const UILocalNotification& shown : UIApplication::sharedApplication().presentedLocalNotifications())
    if (!shown.remote && shown.userInfo.contains(QStringLiteral("rc"))) return shown;
  return std::nullopt;
}

std::shared_ptr<ZelChatViewController> chatOnTop(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<ZelChatViewController>(navigation->topViewController()) : nullptr;
}

bool tappedNotification(ScreenTour& tour) {
  auto& kit = MessagingKit::sharedKit();
  if (!untilAnswered([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }))
    return tour.fail(QStringLiteral("messaging is not connected"));
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  tour.backToRoot();
  auto second = secondAccountClient(tour);
  if (!second) return tour.fail(QStringLiteral("the second account's client did not connect"));

  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  second->sendTextMessage(1, kit.currentUserId(), QStringLiteral("晚上一起去图书馆自习吗？"), {}, {});
  const bool shown = untilAnswered([] { return shownMessageNotification().has_value(); });
  if (shown) application.tapLocalNotification(shownMessageNotification()->identifier);
  else application.becomeActive();
  if (!shown) return tour.fail(QStringLiteral("no notification for the message"));
  tour.settle();
  auto chat = chatOnTop(tour);
  if (!chat) return tour.fail(QStringLiteral("the notification opened no chat"));
  if (!untilAnswered([&] { return chat->userName() != QStringLiteral("Vorla小伙伴"); }))
    return tour.fail(QStringLiteral("the sender's name did not arrive"));
  chat->scrollToBottomAnimated(false);
  tour.settle();
  return tour.save(QStringLiteral("chat-notification-tapped"));
}

bool discussionChat(ScreenTour& tour) {
  tour.backToRoot();
  const auto discussions = MessagingKit::sharedKit().getConversationList({2});
  if (discussions.isEmpty()) return tour.fail(QStringLiteral("no seeded discussion"));
  const QString name = QStringLiteral("周末出游讨论组");
  auto chat = VLRoutes::make(VLChatRoute{
      .conversationType = 2, .targetId = discussions.first().targetId, .userName = name, .title = name});
  if (!chat) return tour.fail(QStringLiteral("no chat screen"));
  chat->setHidesBottomBarWhenPushed(true);
  if (!tour.push(chat)) return false;
  // The kit's answer about the discussion settles the settings button.
  ScreenTourChatAnswers::waitForDiscussion(discussions.first().targetId);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("chat-discussion"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addChatScreenSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("chat-notification-tapped"), tappedNotification);
  tour.addStep(QStringLiteral("chat-discussion"), discussionChat);
}

}  // namespace ScreenTourSteps
