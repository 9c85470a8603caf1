/*
 * Relays the community's push calls to PushKit and puts an alert of its own between an arriving
 * push and the screen it opens. The payload waits in userInfo_ while the alert is up, since the
 * button tap comes later and carries no payload. The handler must be owned by a shared_ptr,
 * because the alert takes it as a weak delegate through weak_from_this.
 */
#include "TaviZuvoMessageHandler.h"

#include "VLShellHooks.h"

#include "Community/Feeds/TaviMessageManager.h"
#include "Kits/PushKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"

namespace {

constexpr int kBadgeSoundAlert =
    UIUserNotificationSettings::Badge | UIUserNotificationSettings::Sound | UIUserNotificationSettings::Alert;

// Empty when "aps" or "alert" is missing, and also when "alert" is a map, which QVariant does not
// turn into a string.
QString alertText(const QVariantMap& payload) {
  return payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString();
}

}  // namespace

std::shared_ptr<CommunityMessageDelegate> TaviZuvoMessageHandler::makeForClassName(const QString& className) {
  if (className != kClassName) return nullptr;
  return std::make_shared<TaviZuvoMessageHandler>();
}

void TaviZuvoMessageHandler::registerMaker() {
  TaviMessageManager::setHandlerMaker([] { return makeForClassName(kClassName); });
}

void TaviZuvoMessageHandler::startWithAppKey(const QString& appKey, const QVariantMap& launchOptions) {
  PushKit::startWithAppkey(appKey, launchOptions);
  // 7.1 takes the older call, 8.0 and later the one with notification settings.
  if (UIDevice::currentDevice().systemVersionNumber() < 8.0) {
    PushKit::registerForRemoteNotificationTypes(kBadgeSoundAlert);
  } else {
    PushKit::registerRemoteNotificationAndUserNotificationSettings(kBadgeSoundAlert, {});
  }
}

void TaviZuvoMessageHandler::registerDeviceToken(const QByteArray& deviceToken) {
  PushKit::registerDeviceToken(deviceToken);
}

void TaviZuvoMessageHandler::didReceiveRemoteNotification(const QVariantMap& payload) {
  // Set before the push is handed over, so that the kit does not add its own alert to the one
  // below.
  PushKit::setAutoAlert(false);
  userInfo_ = payload;
  PushKit::didReceiveRemoteNotification(payload);
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("收到一条通知"), alertText(payload), weak_from_this(),
                                             QStringLiteral("关闭"), QStringList{QStringLiteral("查看")});
  alert->show();
}

void TaviZuvoMessageHandler::clickedButtonAtIndex(UIAlertView&, qint64 buttonIndex) {
  // Index 0 is the cancel button "关闭", which drops the push; the first other button, "查看", is 1.
  if (buttonIndex == 1) VLShellHooks::communityHandleUserInfo(userInfo_);
}

void TaviZuvoMessageHandler::addAlias(const QString& alias, const QString& type, AliasResponse response) {
  PushKit::addAlias(alias, type, [response](const QVariantMap& responseObject, const NSError& error) {
    if (response) response(responseObject, error);
  });
}

void TaviZuvoMessageHandler::removeAlias(const QString& alias, const QString& type, AliasResponse response) {
  PushKit::removeAlias(alias, type, std::move(response));
}
