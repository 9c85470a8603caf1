/*
 * Stands between the application's push events and a replaceable message handler, and opens the
 * screen a push asks for. The static calls reach the handler through shareInstance, which creates
 * the manager on first use, and they look it up anew on each call, so a replaced handler takes
 * effect at once. Receiving and opening are separate entries: didReceiveRemoteNotification
 * announces and forwards a payload, while handleUserInfo checks it, passes the login gate and
 * presents a screen. Neither calls the other.
 */
#include "TaviMessageManager.h"

#include "TaviAction.h"
#include "TaviFeedDetailViewController.h"
#include "TaviNavigationController.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityKit.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIApplicationDelegate.h"
#include "UIKit/UIWindow.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <mutex>

namespace {

struct MessageManagerState {
  std::mutex lock;
  std::unique_ptr<TaviMessageManager> instance;
  TaviMessageManager::HandlerMaker maker;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
MessageManagerState& messageManagerState() {
  static MessageManagerState shared;
  return shared;
}

std::shared_ptr<CommunityMessageDelegate> messageHandler() { return TaviMessageManager::shareInstance().messageDelegate(); }

bool isCommunityPush(const QVariantMap& payload) { return payload.contains(TaviMessageManager::kCommunityPushKey); }

}  // namespace

// Runs while shareInstance holds the lock. The maker must therefore not call shareInstance itself,
// because std::mutex cannot be locked again by the same thread.
TaviMessageManager::TaviMessageManager() {
  if (messageManagerState().maker) messageDelegate_ = messageManagerState().maker();
}

TaviMessageManager& TaviMessageManager::shareInstance() {
  MessageManagerState& shared = messageManagerState();
  std::lock_guard guard(shared.lock);
  // The constructor is private, so std::make_unique could not call it.
  if (!shared.instance) shared.instance.reset(new TaviMessageManager());
  return *shared.instance;
}

// Has no effect on a manager that already exists, since the maker is read only in the constructor.
void TaviMessageManager::setHandlerMaker(HandlerMaker maker) { messageManagerState().maker = std::move(maker); }

void TaviMessageManager::reset(TestResetKey) {
  std::lock_guard guard(messageManagerState().lock);
  messageManagerState().instance.reset();
  messageManagerState().maker = {};
}

// A null handler is refused and the current one stays. On first use shareInstance still runs the
// maker, and the handler it made is then replaced.
void TaviMessageManager::setMessageDelegate(std::shared_ptr<CommunityMessageDelegate> handler) {
  if (!handler) {
    CommunityKit::log(QStringLiteral("you must set a message delegate!"));
    return;
  }
  shareInstance().messageDelegate_ = std::move(handler);
}

void TaviMessageManager::setAppkey(const QString& appKey) {
  if (appKey.isEmpty()) {
    CommunityKit::log(QStringLiteral("appkey can not be nil!"));
    return;
  }
  shareInstance().appKey_ = appKey;
}

// Reads the app key at the moment of the call, so setAppkey has to come first or the handler is
// given an empty key.
void TaviMessageManager::startWithOptions(const QVariantMap& launchOptions) {
  if (auto delegate = messageHandler()) delegate->startWithAppKey(shareInstance().appKey_, launchOptions);
}

void TaviMessageManager::registerDeviceToken(const QByteArray& deviceToken) {
  if (auto delegate = messageHandler()) delegate->registerDeviceToken(deviceToken);
}

void TaviMessageManager::didReceiveRemoteNotification(const QVariantMap& payload) {
  if (isCommunityPush(payload)) {
    NotificationCenter::defaultCenter().postNotificationName(kRemoteNotificationReceivedNotification, nullptr,
                                                             payload);
  }
  // The handler gets the payload with or without the community key; that key decides only whether
  // the notification is posted, which happens first.
  if (auto delegate = messageHandler()) delegate->didReceiveRemoteNotification(payload);
}

void TaviMessageManager::addAlias(const QString& alias, const QString& type, AliasResponse response) {
  auto delegate = messageHandler();
  if (!delegate) return;
  // The wrapper lets the handler call back without checking, as calling an empty std::function
  // would throw. Without a handler the response is not called at all.
  delegate->addAlias(alias, type, [response](const QVariantMap& responseObject, const NSError& error) {
    if (response) response(responseObject, error);
  });
}

void TaviMessageManager::removeAlias(const QString& alias, const QString& type, AliasResponse response) {
  if (auto delegate = messageHandler()) delegate->removeAlias(alias, type, std::move(response));
}

bool TaviMessageManager::isServiceId(const QVariant& value) {
  static const QRegularExpression idForm(QStringLiteral("^[A-Za-z0-9_-]{1,%1}$").arg(kMaxIdLength));
  // The type is tested first because toString would also turn a number into text: the integer 42
  // is refused while the string "42" passes. An empty string or one of 65 letters fails the length
  // range.
  return value.typeId() == QMetaType::QString && idForm.match(value.toString()).hasMatch();
}

// Gives null when there is no application delegate, window or root controller; the open methods
// then present nothing.
std::shared_ptr<UIViewController> TaviMessageManager::topMostPresentedController() {
  auto delegate = UIApplication::sharedApplication().delegate();
  UIWindow* window = delegate ? delegate->window() : nullptr;
  std::shared_ptr<UIViewController> top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

void TaviMessageManager::handleUserInfo(const QVariantMap& payload) {
  if (!isCommunityPush(payload)) return;
  // Found before the login gate and held by the callbacks, so the screen opens on what was on top
  // when the push was handled, not on whatever is there when the gate calls back.
  const std::shared_ptr<UIViewController> presenter = topMostPresentedController();
  const QString open = payload.value(kOpenControllerKey).toString();
  if (open == kFeedDetailName) {
    const QVariant feedId = payload.value(kFeedIdKey);
    if (!isServiceId(feedId)) return;
    const QVariant commentValue = payload.value(kCommentIdKey);
    // A bad comment id costs only the jump to the comment: feed_id "a1" with comment_id "x/y"
    // still opens post "a1", with an empty comment id.
    const QString commentId = isServiceId(commentValue) ? commentValue.toString() : QString();
    TaviAction::action()->performActionAfterLogin(
        feedId.toString(), presenter,
        [feedId = feedId.toString(), commentId, presenter](const std::any&, const NSError& error) {
          if (error.isNull()) openFeedDetail(feedId, commentId, presenter);
        });
  } else if (open == kRemoteNoticeName) {
    TaviAction::action()->performActionAfterLogin({}, presenter, [presenter](const std::any&, const NSError& error) {
      if (error.isNull()) openRemoteNotices(presenter);
    });
  }
}

void TaviMessageManager::openFeedDetail(const QString& feedId, const QString& commentId,
                                        const std::shared_ptr<UIViewController>& presenter) {
  if (!presenter) return;
  QJsonObject viewExtra{{kFeedIdKey, feedId}};
  if (!commentId.isEmpty()) viewExtra.insert(kCommentIdKey, commentId);
  auto detail = TaviFeedDetailViewController::initWithFeed(feedId, commentId, viewExtra);
  // Without a comment there is nothing to scroll to, so the show type keeps its default.
  if (!commentId.isEmpty()) detail->setShowType(kCommentShowType);
  presenter->presentViewController(TaviNavigationController::onTheTabsBar(detail), true);
}

void TaviMessageManager::openRemoteNotices(const std::shared_ptr<UIViewController>& presenter) {
  if (!presenter) return;
  // The route can yield no screen, in which case nothing is presented.
  if (auto notices = VLRoutes::make(TaviRemoteNoticeRoute{}))
    presenter->presentViewController(TaviNavigationController::onTheTabsBar(notices), true);
}
