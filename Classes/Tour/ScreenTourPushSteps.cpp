// Pushes in the picture tour, logged in: the local content server's test route queues a payload for the user;
// while active it shows the push alert, while in the background a notification whose tap opens the article.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourCommunityPush.h"

#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Other/VLLoginSingle.h"
#include "Foundation/RunLoop.h"
#include "Kits/PushKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWebView.h"

#include <QJsonObject>
#include <optional>

namespace {

// Asks the server to push an article to the logged-in user; true once the server took it.
bool queueArticlePush() {
  const QJsonObject payload{
      {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("新文章：食堂测评")}}},
      {QStringLiteral("pageId"), 112},
      {QStringLiteral("pageTitle"), QStringLiteral("食堂测评：麻辣香锅")}};
  return ScreenTourCommunityPush::queueForUser(VLLoginSingle::newinstance()->userID, payload);
}

bool pushAlertShown() {
  for (const auto& alert : UIAlertView::pendingAlerts())
    if (alert->title() == QStringLiteral("推送消息")) return true;
  return false;
}

// Alerts of earlier steps are closed first, so that the picture shows the push's own.
void closeAlerts() {
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
}

// The article a tapped push opened, once its page has loaded and its loading animation has gone.
void waitForArticle(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  auto screen = navigation ? std::dynamic_pointer_cast<VLInfoWebViewController>(navigation->topViewController())
                           : nullptr;
  if (!screen) return;
  auto page = screen->infoTableVC();
  RunLoop::main().runUntil([&] { return !page->webview()->isLoading(); }, ScreenTour::kAnswerLimit);
  RunLoop::main().runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds);
}

std::optional<UILocalNotification> shownPush() {
  for (const UILocalNotification& shown : UIApplication::sharedApplication().presentedLocalNotifications())
    if (shown.remote) return shown;
  return std::nullopt;
}

bool pushWhileActive(ScreenTour& tour) {
  if (!ScreenTourCommunityPush::waitFor(&PushKit::isChannelOpen))
    return tour.fail(QStringLiteral("the push channel is not open"));
  closeAlerts();
  tour.backToRoot();
  if (!queueArticlePush()) return tour.fail(QStringLiteral("the server took no push"));
  if (!ScreenTourCommunityPush::waitFor(pushAlertShown)) return tour.fail(QStringLiteral("no push alert"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("push-alert"));
  closeAlerts();
  tour.settle();
  return saved;
}

bool pushTappedInTheBackground(ScreenTour& tour) {
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  const bool queued = queueArticlePush();
  const bool shown = queued && ScreenTourCommunityPush::waitFor([] { return shownPush().has_value(); });
  if (shown) application.tapLocalNotification(shownPush()->identifier);
  else application.becomeActive();
  if (!shown) return tour.fail(QStringLiteral("no notification for the push"));
  tour.settle();
  waitForArticle(tour);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("push-tapped-article"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addPushSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("push-while-active"), pushWhileActive);
  tour.addStep(QStringLiteral("push-tapped"), pushTappedInTheBackground);
}

}  // namespace ScreenTourSteps
