// What reaches the application from outside while it runs: pushes, the messaging kit's local notifications and
// requests for user information, the icon badge and URLs opened by other applications.
#include "AppDelegate.h"

#include "VLShellHooks.h"
#include "rootViewController.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLScreenFactory.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewInfoModel.h"

#include "Device/SystemSound.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/URLCoding.h"
#include "Kits/KitKeys.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QString kClickOneRemote = QStringLiteral("ClickOneRemote");
const QString kDefaultChatName = QStringLiteral("Vorla小伙伴");
constexpr SystemSoundID kMessageSound = 1007;
const QList<int> kBadgeConversationTypes = {1, 2, 7, 8, 3};

QString describe(const QVariantMap& map) {
  return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

QString alertText(const QVariantMap& payload) {
  return payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString();
}

// The host as the opener wrote it, percent escapes and all (QUrl would turn a non-ASCII host into punycode).
QString rawHost(const QUrl& url) {
  QString text = QString::fromLatin1(url.toEncoded());
  const qsizetype start = text.indexOf(QStringLiteral("://"));
  if (start < 0) return {};
  text = text.mid(start + 3);
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
  if (end >= 0) text.truncate(end);
  if (const qsizetype at = text.lastIndexOf(u'@'); at >= 0) text = text.mid(at + 1);
  if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) text.truncate(colon);
  return text;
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
    if (auto article = VLScreenFactory::articleScreen()) {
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
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("推送消息"), alertText(payload),
                                             std::static_pointer_cast<AppDelegate>(shared_from_this()),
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

// Messaging

void AppDelegate::connectMessaging(const QVariantMap& launchOptions) {
  auto& kit = MessagingKit::sharedKit();
  kit.recordLaunchOptions(launchOptions);
  NotificationCenter::defaultCenter().addObserver(this, &AppDelegate::didReceiveMessageNotification,
                                                  MessagingKit::dispatchMessageNotification);
  const auto record = launchRecord_.lock() ? launchRecord_.lock() : VLLoginSingle::newinstance();
  std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
  kit.connectWithToken(
      record->userToken,
      [weak](const QString& userId) {
        if (auto self = weak.lock()) MessagingKit::sharedKit().setUserInfoDataSource(self);
        NSLog(QStringLiteral("Login successfully with userId: %1.").arg(userId));
      },
      [](int errorCode) { NSLog(QStringLiteral("login error status: %1.").arg(errorCode)); },
      [] { NSLog(QStringLiteral("token 无效 ，请确保生成token 使用的appkey 和初始化时的appkey 一致")); });
}

void AppDelegate::Imkit() {
  auto& kit = MessagingKit::sharedKit();
  auto self = std::static_pointer_cast<AppDelegate>(shared_from_this());
  kit.initWithAppKey(KitKeys::messagingAppKey());
  kit.setConnectionStatusDelegate(self);
  const auto& screen = UIScreen::mainScreen();
  const QSizeF pixels = screen.bounds().size() * screen.scale();
  const bool plusScreen = qFuzzyCompare(pixels.width(), 1242.0) && qFuzzyCompare(pixels.height(), 2208.0);
  kit.setGlobalConversationPortraitSize(plusScreen ? QSizeF(56, 56) : QSizeF(46, 46));
  kit.setUserInfoDataSource(self);
  kit.setGroupInfoDataSource(self);
  kit.setReceiveMessageDelegate(self);
  kit.setGlobalConversationAvatarStyle(1);
  kit.setGlobalMessageAvatarStyle(1);
  kit.setShowUnknownMessage(true);
  kit.setShowUnknownMessageNotification(true);
  auto& bars = UINavigationBar::appearance();
  bars.titleTextAttributes = UITextAttributes{UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), 20), QColor(Qt::white)};
  bars.tintColor = QColor(Qt::white);
  bars.barTintColor = UIColor::colorWithRGB255(49, 110, 214);
}

void AppDelegate::didReceiveMessageNotification(const Notification&) {
  auto& application = UIApplication::sharedApplication();
  application.setApplicationIconBadgeNumber(application.applicationIconBadgeNumber() + 1);
}

void AppDelegate::applicationDidEnterBackground(UIApplication& application) {
  application.setApplicationIconBadgeNumber(MessagingKit::sharedKit().unreadCount(kBadgeConversationTypes));
}

void AppDelegate::onConnectionStatusChanged(MessagingConnectionStatus status) {
  if (status != MessagingConnectionStatus::KickedOfflineByOtherClient) return;
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("您的帐号在别的设备上登录，您被迫下线！"),
                                             std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("知道了"));
  alert->show();
}

void AppDelegate::onReceived(const MessagingMessage&, int) {
  // The badge counts dispatched messages through the kit's notification.
}

void AppDelegate::getGroupInfoWithGroupId(const QString&, std::function<void(const MessagingGroupInfo&)>) {
  // No group lookup here: the kit shows groups without a name and portrait.
}

void AppDelegate::lookUpUserName(const QString& userId, std::function<void(const QJsonObject& reply)> answered) {
  // The id goes into the path as a decimal number only.
  const QString url = VLServerBase::longBase() + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId.toInt());
  VLHTTPTool::getRequestWithUrlStr(
      url, std::nullopt, [answered](const QJsonValue& reply) { answered(jsonObject(reply)); }, [](const NSError&) {});
}

void AppDelegate::getUserInfoWithUserId(const QString& userId,
                                        std::function<void(const MessagingUserInfo& userInfo)> completion) {
  std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
  lookUpUserName(userId, [weak, userId, completion](const QJsonObject& reply) {
    auto self = weak.lock();
    if (!self) return;
    if (jsonInt(reply, u"code") == 1) {
      self->userPhotoURL_ = jsonString(reply, u"userPhoto");
      self->userName_ = jsonString(reply, u"userName");
    } else {
      self->userPhotoURL_.clear();
      self->userName_ = kDefaultChatName;
    }
    if (userId == self->tId_) self->tId_fId_userName_ = self->userName_;
    const MessagingUserInfo info{userId, self->userName_, self->userPhotoURL_};
    MessagingKit::sharedKit().setCurrentUserInfo(info);
    if (completion) completion(info);
  });
}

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

  std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
  lookUpUserName(tId_, [weak](const QJsonObject& reply) {
    auto self = weak.lock();
    if (!self) return;
    if (jsonInt(reply, u"code") == 1) {
      self->tId_fId_userName_ = jsonString(reply, u"userName");
      NSLog(QStringLiteral("tidusername;%1").arg(self->tId_fId_userName_));
    } else {
      self->tId_fId_userName_ = kDefaultChatName;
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

// Opened URLs

bool AppDelegate::openURL(UIApplication&, const QUrl& url, const QString&, const QVariant&) {
  return ShareLoginKit::handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(UIApplication&, const QUrl& url) {
  // Callback URLs of the login platforms carry codes and tokens in their query: those stay out of the log.
  NSLog(url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
  if (url.scheme().compare(QStringLiteral("Vorla"), Qt::CaseInsensitive) != 0) return ShareLoginKit::handleOpenURL(url);
  // A host given in Unicode arrives in its ASCII form: it is shown as written.
  const QString host =
      QUrl::fromAce(URLCoding::stringByReplacingPercentEscapes(rawHost(url)).toUtf8(), QUrl::IgnoreIDNWhitelist);
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("新消息"), host,
                                             std::static_pointer_cast<AppDelegate>(shared_from_this()),
                                             QStringLiteral("知道了"));
  alert->show();
  return true;
}
