#include "VLMessagingBridge.h"

#include "AppDelegate.h"

#include "Chat/ZelContactsSession.h"
#include "Chat/ZelHttpTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLSessionFiles.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/KitKeys.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UIScreen.h"
#include "Other/VLFontScale.h"

namespace {

const QList<int> kBadgeConversationTypes = {1, 2, 7, 8, 3};

}  // namespace

void VLMessagingBridge::connect(const QVariantMap& launchOptions, bool loginPending) {
  auto& kit = MessagingKit::sharedKit();
  kit.recordLaunchOptions(launchOptions);
  auto& center = NotificationCenter::defaultCenter();
  messageSubscription_ = center.addObserver(this, &VLMessagingBridge::didReceiveMessageNotification,
                                            MessagingKit::dispatchMessageNotification);
  // A login connects a user who is not connected yet; a logout forgets the user, so a new login needs no restart.
  loginSubscription_ = center.addObserver(this, QStringLiteral("USER_RELOGIN_SUCCEED"), nullptr,
                                          [this](const Notification&) { connectKit(); });
  tokenSubscription_ = center.addObserver(this, VLSessionFiles::userTokenRenewedNotification(), nullptr,
                                          [this](const Notification&) { connectKit(); });
  logoutSubscription_ = center.addObserver(this, QStringLiteral("LOCAL_RELOGIN"), nullptr, [this](const Notification&) {
    connectedToken_.clear();
    // Also when the kit never connected in this run: the cookie an earlier run kept for the user goes.
    ZelContactsSession::shared().messagingLoggedOut(MessagingKit::sharedKit().currentUserId());
    MessagingKit::sharedKit().logout();
    PushKit::setUserToken({});
  });
  // The stored conversations read at once, connected or not, also while the launch's login is out.
  const auto record = VLLoginSingle::newinstance();
  if (record->isLogined && record->userID > 0) kit.expectUser(QString::number(record->userID));
  if (!loginPending) connectKit();
}

void VLMessagingBridge::connectKit() {
  auto& kit = MessagingKit::sharedKit();
  const auto record = VLLoginSingle::newinstance();
  const QString sessionUser = record->userID > 0 ? QString::number(record->userID) : QString();
  const QString token = VLSessionFiles::userToken();
  // The push channel presents the same token, so pushes addressed to the user reach this program.
  PushKit::setUserToken(token);
  // Nobody to connect as: a connect without a token is refused by the hub.
  if (token.isEmpty()) return;
  const bool connected = kit.connectionStatus() == MessagingConnectionStatus::Connected;
  if (connected && kit.currentUserId() == sessionUser) {
    // A new login (a launch's, a password change's) ended the token the connection was made with: the server
    // would refuse it at the next reconnection.
    kit.renewToken(token);
    connectedToken_ = token;
    return;
  }
  // Asking again would cancel the connect on its way.
  if (kit.connectionStatus() == MessagingConnectionStatus::Connecting && token == connectedToken_) return;
  connectedToken_ = token;
  kit.expectUser(sessionUser);
  // Only Imkit made the delegate the status delegate, and nothing invokes it: without this the alert of a login
  // elsewhere could never show.
  kit.setConnectionStatusDelegate(weakSelf(&delegate_));
  kit.connectWithToken(
      token,
      [weak = weakSelf(&delegate_)](const QString& userId) {
        if (auto delegate = weak.lock()) MessagingKit::sharedKit().setUserInfoDataSource(delegate);
        NSLog(QStringLiteral("Login successfully with userId: %1.").arg(userId));
      },
      [](int errorCode) { NSLog(QStringLiteral("login error status: %1.").arg(errorCode)); },
      [] { NSLog(QStringLiteral("token 无效 ，请确保生成token 使用的appkey 和初始化时的appkey 一致")); });
}

void VLMessagingBridge::setUpKit() {
  auto& kit = MessagingKit::sharedKit();
  auto delegate = sharedSelf(&delegate_);
  kit.initWithAppKey(KitKeys::messagingAppKey());
  kit.setConnectionStatusDelegate(delegate);
  const auto& screen = UIScreen::mainScreen();
  const QSizeF pixels = screen.bounds().size() * screen.scale();
  const bool plusScreen = qFuzzyCompare(pixels.width(), 1242.0) && qFuzzyCompare(pixels.height(), 2208.0);
  kit.setGlobalConversationPortraitSize(plusScreen ? QSizeF(56, 56) : QSizeF(46, 46));
  kit.setUserInfoDataSource(delegate);
  kit.setGroupInfoDataSource(delegate);
  kit.setReceiveMessageDelegate(delegate);
  kit.setGlobalConversationAvatarStyle(1);
  kit.setGlobalMessageAvatarStyle(1);
  kit.setShowUnknownMessage(true);
  kit.setShowUnknownMessageNotification(true);
  auto& bars = UINavigationBar::appearance();
  bars.titleTextAttributes = UITextAttributes{
      UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kExtraLargeTitle), QColor(Qt::white)};
  bars.tintColor = QColor(Qt::white);
  bars.barTintColor = VLPalette::Chat::kMenuTint;
}

void VLMessagingBridge::didReceiveMessageNotification(const Notification&) {
  auto& application = UIApplication::sharedApplication();
  application.setApplicationIconBadgeNumber(application.applicationIconBadgeNumber() + 1);
}

void VLMessagingBridge::applicationDidEnterBackground(UIApplication& application) {
  application.setApplicationIconBadgeNumber(MessagingKit::sharedKit().unreadCount(kBadgeConversationTypes));
}

void VLMessagingBridge::onConnectionStatusChanged(MessagingConnectionStatus status) {
  if (status == MessagingConnectionStatus::Connected) {
    // Also when the connect's own success never came: a connect that failed and then came back after its back-off.
    MessagingKit::sharedKit().setUserInfoDataSource(weakSelf(&delegate_));
    ZelContactsSession::shared().messagingConnected(MessagingKit::sharedKit().currentUserId(),
                                                    VLSessionFiles::userToken());
  }
  if (status == MessagingConnectionStatus::SignUp) ZelContactsSession::shared().messagingLoggedOut();
  if (status != MessagingConnectionStatus::KickedOfflineByOtherClient) return;
  // The login elsewhere ended the token the contacts session was opened with: its cookie is no use, and a later
  // launch, logged out by its failed automatic login, must not find it.
  ZelContactsSession::shared().messagingLoggedOut(MessagingKit::sharedKit().currentUserId());
  auto alert =
      std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("您的帐号在别的设备上登录，您被迫下线！"),
                                    std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("知道了"));
  alert->show();
}

void VLMessagingBridge::lookUpUserName(const QString& userId, std::function<void(const QJsonObject& reply)> answered) {
  // The id goes into the path as a decimal number only; any other id asks nothing.
  bool numeric = false;
  const qint64 id = userId.toLongLong(&numeric);
  if (!numeric) return;
  // A failed look-up answers nothing: whoever asked keeps showing the id.
  ZelHttpTool::shareInstance().lookUpUser(id, [answered](const std::optional<QJsonValue>& reply) {
    if (reply) answered(jsonObject(*reply));
  });
}

void VLMessagingBridge::getUserInfoWithUserId(const QString& userId,
                                              std::function<void(const MessagingUserInfo& userInfo)> completion,
                                              std::function<void(const QString& userId, const QString& name)> named) {
  // The bridge lives as long as its delegate.
  lookUpUserName(userId, [weak = weakSelf(&delegate_), this, userId, completion, named](const QJsonObject& reply) {
    if (!weak.lock()) return;
    if (jsonInt(reply, u"code") == 1) {
      userPhotoURL_ = jsonString(reply, u"userPhoto");
      userName_ = jsonString(reply, u"userName");
    } else {
      userPhotoURL_.clear();
      userName_ = kDefaultChatName;
    }
    if (named) named(userId, userName_);
    const MessagingUserInfo info{userId, userName_, userPhotoURL_};
    MessagingKit::sharedKit().setCurrentUserInfo(info);
    if (completion) completion(info);
  });
}
