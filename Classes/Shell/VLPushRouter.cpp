#include "VLPushRouter.h"

#include "AppDelegate.h"
#include "VLMessagingBridge.h"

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

void VLPushRouter::takeRecords(std::shared_ptr<VLCommonSingleValueModel> state,
                               std::shared_ptr<VLWebviewInfoModel> article) {
  state_ = std::move(state);
  article_ = std::move(article);
}

void VLPushRouter::userNamed(const QString& userId, const QString& name) {
  if (userId == tId_) tId_fId_userName_ = name;
}

// Remote notifications

void VLPushRouter::didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) {
  PushKit::setAutoAlert(false);
  PushKit::didReceiveRemoteNotification(userInfo);
  userInfo_ = userInfo;
  if (application.applicationState() != UIApplicationState::Active) {
    // The user tapped the notification: the article opens at once.
    PushKit::clearBadge();
    PushKit::sendClickReportForRemoteNotification(userInfo_);
    state_->TitleIsroot = true;
    article_->setWebviewInfo(QJsonObject::fromVariantMap(userInfo_));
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

void VLPushRouter::showPushAlert(const QVariantMap& payload) {
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("推送消息"), alertText(payload), sharedSelf(&delegate_),
                                             QStringLiteral("忽略"), QStringList{QStringLiteral("查看")});
  alert->setTag(kPushAlertTag);
  alert->show();
}

void VLPushRouter::openTappedPush(const QVariantMap& payload) {
  PushKit::clearBadge();
  PushKit::sendClickReportForRemoteNotification(payload);
  article_->setWebviewInfo(QJsonObject::fromVariantMap(payload));
  state_->TitleIsroot = true;
  NotificationCenter::defaultCenter().postNotificationName(kClickOneRemote);
}

void VLPushRouter::handleLaunchPush(const QVariantMap& launchOptions) {
  const QVariantMap payload = launchOptions.value(UIApplicationLaunchOptionsRemoteNotificationKey).toMap();
  NSLog(QStringLiteral("userinfo:%1").arg(describe(payload)));
  if (!payload.isEmpty()) openTappedPush(payload);
}

// Local notifications of the messaging kit

void VLPushRouter::didReceiveLocalNotification(const QVariantMap& userInfo) {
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

  // The router lives as long as its delegate.
  VLMessagingBridge::lookUpUserName(tId_, [weak = weakSelf(&delegate_), this](const QJsonObject& reply) {
    if (!weak.lock()) return;
    if (jsonInt(reply, u"code") == 1) {
      tId_fId_userName_ = jsonString(reply, u"userName");
      NSLog(QStringLiteral("tidusername;%1").arg(tId_fId_userName_));
    } else {
      tId_fId_userName_ = VLMessagingBridge::kDefaultChatName;
    }
  });

  // The chat opens at once, titled with the name remembered from the last lookup that finished.
  const std::optional<int> conversationType = cType_ == u"PR" ? std::optional<int>(1) : std::nullopt;
  pushScreen(VLShellHooks::chatScreen(conversationType, tId_, tId_fId_userName_, tId_fId_userName_), true);
  AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
  AudioServicesPlaySystemSound(kMessageSound);
}

// Screens opened from notifications

std::shared_ptr<UINavigationController> VLPushRouter::navigationControllerForPushes() const {
  if (auto given = delegate_.NavigationController()) return given;
  // Otherwise the navigation controller of the tab on screen.
  UIWindow* window = delegate_.window();
  std::shared_ptr<UIViewController> top = window ? window->rootViewController() : nullptr;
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

void VLPushRouter::pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated) {
  if (!screen) return;
  if (auto navigation = navigationControllerForPushes()) {
    navigation->pushViewController(screen, animated);
  } else {
    NSLog(QStringLiteral("no navigation controller to open %1 on").arg(screen->className()));
  }
}
