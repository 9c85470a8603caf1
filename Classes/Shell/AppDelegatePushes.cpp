// Notifications: registration for pushes, remote pushes (an alert while in use, the page they name when tapped or
// launched with) and the messaging kit's local notifications that open a chat, with the navigation controller
// the screens they open are pushed on.
#include "AppDelegate.h"

#include "VLShellHooks.h"
#include "rootViewController.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLWebviewInfoModel.h"

#include "Device/SystemSound.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"

#include <QJsonDocument>

namespace {

const QString kClickOneRemote = QStringLiteral("ClickOneRemote");
constexpr SystemSoundID kMessageSound = 1007;

QString describe(const QVariantMap& map) {
  return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString alertText(const QVariantMap& payload) {
  return payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString();
}

}  // namespace

// Remote notifications

void AppDelegate::didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) {
  PushKit::setAutoAlert(false);
  PushKit::didReceiveRemoteNotification(userInfo);
  userInfo_ = userInfo;
  if (application.applicationState() != UIApplicationState::Active) {
    // The user tapped the notification: the article opens at once.
    PushKit::clearBadge();
    PushKit::sendClickReportForRemoteNotification(userInfo_);
    commonSingleValueModel_->TitleIsroot = true;
    webviewInfoModel_->setWebviewInfo(QJsonObject::fromVariantMap(userInfo_));
    if (auto article = VLRoutes::make(VLArticleRoute{})) {
      article->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
      article->setHidesBottomBarWhenPushed(true);
      pushScreen(article, false);
    }
  } else {
    showPushAlert(userInfo);
  }
  if (userInfo.contains(QStringLiteral("tvwsq"))) VLShellHooks::communityDidReceiveRemoteNotification(userInfo);
}

void AppDelegate::showPushAlert(const QVariantMap& payload) {
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("推送消息"), alertText(payload), sharedSelf(this),
                                             QStringLiteral("忽略"), QStringList{QStringLiteral("查看")});
  alert->setTag(kPushAlertTag);
  alert->show();
}

void AppDelegate::openTappedPush(const QVariantMap& payload) {
  PushKit::clearBadge();
  PushKit::sendClickReportForRemoteNotification(payload);
  webviewInfoModel_->setWebviewInfo(QJsonObject::fromVariantMap(payload));
  commonSingleValueModel_->TitleIsroot = true;
  NotificationCenter::defaultCenter().postNotificationName(kClickOneRemote);
}

void AppDelegate::handleLaunchPush(const QVariantMap& launchOptions) {
  const QVariantMap payload = launchOptions.value(UIApplicationLaunchOptionsRemoteNotificationKey).toMap();
  NSLog(QStringLiteral("userinfo:%1").arg(describe(payload)));
  if (!payload.isEmpty()) openTappedPush(payload);
}

void AppDelegate::clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) {
  if (buttonIndex != 1) return;
  if (alertView.tag() == kPushAlertTag) {
    openTappedPush(userInfo_);
  } else if (alertView.tag() == kAutoLoginAlertTag) {
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("chongxindenglu"));
  }
}

void AppDelegate::handleActionWithIdentifier(UIApplication&, const QString&, const QVariantMap&,
                                             const std::function<void()>& completionHandler) {
  // The actions do nothing; the system is still told that handling is over.
  if (completionHandler) completionHandler();
}

// Registration

void AppDelegate::didRegisterUserNotificationSettings(UIApplication& application, const UIUserNotificationSettings&) {
  application.registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const QByteArray& deviceToken) {
  NSLog(QStringLiteral("push:%1").arg(QString::fromLatin1(deviceToken.toHex())));
  PushKit::registerDeviceToken(deviceToken);
  VLShellHooks::communityRegisterDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const QString& error) {
  NSLog(QStringLiteral("Failed to get token, error:%1").arg(error));
}

// Local notifications of the messaging kit

void AppDelegate::didReceiveLocalNotification(UIApplication&, const QVariantMap& userInfo) {
  MessagingKit::sharedKit().recordLocalNotificationEvent(userInfo);
  NSLog(QStringLiteral("收到本地推送消息"));
  const QVariantMap rc = userInfo.value(QStringLiteral("rc")).toMap();
  NSLog(QStringLiteral("userinfo:%1").arg(describe(userInfo)));
  cType_ = rc.value(QStringLiteral("cType")).toString();
  fId_ = rc.value(QStringLiteral("fId")).toString();
  tId_ = rc.value(QStringLiteral("tId")).toString();
  NSLog(QStringLiteral("rc:%1  fid:%2,tid:%3").arg(cType_, fId_, tId_));
  // Without a target there is no conversation to open or name to look up.
  if (tId_.isEmpty()) return;

  const auto weak = weakSelf(this);
  VLMessagingBridge::lookUpUserName(tId_, [weak](const QJsonObject& reply) {
    auto self = weak.lock();
    if (!self) return;
    if (jsonInt(reply, u"code") == 1) {
      self->tId_fId_userName_ = jsonString(reply, u"userName");
      NSLog(QStringLiteral("tidusername;%1").arg(self->tId_fId_userName_));
    } else {
      self->tId_fId_userName_ = VLMessagingBridge::kDefaultChatName;
    }
  });

  // The chat opens at once, titled with the name remembered from the last lookup that finished.
  const std::optional<int> conversationType = cType_ == u"PR" ? std::optional<int>(1) : std::nullopt;
  pushScreen(VLShellHooks::chatScreen(conversationType, tId_, tId_fId_userName_, tId_fId_userName_), true);
  AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
  AudioServicesPlaySystemSound(kMessageSound);
}

// Screens opened from notifications

std::shared_ptr<UINavigationController> AppDelegate::navigationControllerForPushes() const {
  if (navigationController_) return navigationController_;
  // Otherwise the navigation controller of the tab on screen.
  std::shared_ptr<UIViewController> top = window_ ? window_->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  while (top) {
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(top)) return navigation;
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(top)) {
      top = tabs->selectedViewController();
    } else if (auto root = std::dynamic_pointer_cast<rootViewController>(top)) {
      top = root->rootTabBarController();
    } else {
      top = nullptr;
    }
  }
  return nullptr;
}

void AppDelegate::pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated) {
  if (!screen) return;
  if (auto navigation = navigationControllerForPushes()) {
    navigation->pushViewController(screen, animated);
  } else {
    NSLog(QStringLiteral("no navigation controller to open %1 on").arg(screen->className()));
  }
}
