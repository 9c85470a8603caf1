// Messaging: the instant-messaging kit's connection at launch, its set-up, status, user and group lookups for its
// screens, and the icon badge that counts its messages.
#include "AppDelegate.h"

#include "VLShellHooks.h"

#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"

#include "Other/VLSessionFiles.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/KitKeys.h"
#include "Kits/MessagingKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UIScreen.h"

namespace {

// Conversation types whose unread messages make up the badge when the application goes to the
// background.
const QList<int> kBadgeConversationTypes = {1, 2, 7, 8, 3};

}  // namespace

// The launch options are recorded and the observers registered before the first connection
// attempt, so a message dispatched while connecting already reaches the badge.
void AppDelegate::connectMessaging(const QVariantMap& launchOptions) {
  auto& kit = MessagingKit::sharedKit();
  kit.recordLaunchOptions(launchOptions);
  auto& center = NotificationCenter::defaultCenter();
  messageSubscription_ =
      center.addObserver(this, &AppDelegate::didReceiveMessageNotification, MessagingKit::dispatchMessageNotification);
  // A login or a regained network connects a user who is not connected yet; a logout forgets the user, so a new
  // login needs no restart.
  messagingLoginSubscription_ = center.addObserver(
      this, QStringLiteral("USER_RELOGIN_SUCCEED"), nullptr, [this](const Notification&) { connectMessagingKit(); });
  messagingLogoutSubscription_ = center.addObserver(this, QStringLiteral("LOCAL_RELOGIN"), nullptr,
                                                    [](const Notification&) { MessagingKit::sharedKit().logout(); });
  connectMessagingKit();
}

void AppDelegate::connectMessagingKit() {
  auto& kit = MessagingKit::sharedKit();
  const auto record = VLLoginSingle::newinstance();
  // Without a logged-in user (userID 0 or below) this is empty, not "0".
  const QString sessionUser = record->userID > 0 ? QString::number(record->userID) : QString();
  const bool connected = kit.connectionStatus() == MessagingConnectionStatus::Connected;
  // Being connected is not enough: if the kit is connected as user 12 and the record now says 34,
  // the code goes on and connects with the current token.
  if (connected && kit.currentUserId() == sessionUser) return;
  const auto weak = weakSelf(this);
  // Only Imkit made the delegate the status delegate, and nothing invokes it: without this the alert of a login
  // elsewhere could never show.
  kit.setConnectionStatusDelegate(weak);
  // The token is read afresh on each call, so a connection after a new login carries that login's
  // token. Both failure callbacks only log.
  kit.connectWithToken(
      VLSessionFiles::userToken(),
      [weak](const QString& userId) {
        // The kit gets its user lookup here only after a successful connection, and only while the
        // delegate still exists.
        if (auto self = weak.lock()) MessagingKit::sharedKit().setUserInfoDataSource(self);
        NSLog(QStringLiteral("Login successfully with userId: %1.").arg(userId));
      },
      [](int errorCode) { NSLog(QStringLiteral("login error status: %1.").arg(errorCode)); },
      [] { NSLog(QStringLiteral("token 无效 ，请确保生成token 使用的appkey 和初始化时的appkey 一致")); });
}

void AppDelegate::Imkit() {
  auto& kit = MessagingKit::sharedKit();
  auto self = sharedSelf(this);
  kit.initWithAppKey(KitKeys::messagingAppKey());
  kit.setConnectionStatusDelegate(self);
  const auto& screen = UIScreen::mainScreen();
  // Bounds are in points, so the scale turns them into pixels: 414 x 736 at scale 3 gives 1242 x
  // 2208 and 56-point portraits, while 375 x 667 at scale 2 gives 750 x 1334 and 46-point ones.
  // The fuzzy comparison absorbs rounding in the product.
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
  // The appearance object is shared, so these colours and the title font reach navigation bars
  // beyond the kit's own screens.
  auto& bars = UINavigationBar::appearance();
  bars.titleTextAttributes =
      UITextAttributes{UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), 20), QColor(Qt::white)};
  bars.tintColor = QColor(Qt::white);
  bars.barTintColor = UIColor::colorWithRGB255(49, 110, 214);
}

void AppDelegate::didReceiveMessageNotification(const Notification&) {
  auto& application = UIApplication::sharedApplication();
  // Counts up from whatever the icon shows: two messages turn 3 into 5. The next move to the
  // background replaces that running count with the kit's unread total.
  application.setApplicationIconBadgeNumber(application.applicationIconBadgeNumber() + 1);
}

void AppDelegate::applicationDidEnterBackground(UIApplication& application) {
  application.setApplicationIconBadgeNumber(MessagingKit::sharedKit().unreadCount(kBadgeConversationTypes));
}

void AppDelegate::onConnectionStatusChanged(MessagingConnectionStatus status) {
  if (status != MessagingConnectionStatus::KickedOfflineByOtherClient) return;
  // The alert has an empty delegate, so its button only dismisses it and clickedButtonAtIndex is
  // not called.
  auto alert =
      std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("您的帐号在别的设备上登录，您被迫下线！"),
                                    std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("知道了"));
  alert->show();
}

void AppDelegate::onReceived(const MessagingMessage&, int) {
  // The badge counts dispatched messages through the kit's notification.
}

void AppDelegate::getGroupInfoWithGroupId(const QString&, std::function<void(const MessagingGroupInfo&)>) {
  // No group lookup here: the kit shows groups without a name and portrait.
}

// Fetches a user's record for getUserInfoWithUserId. An id that is not a number becomes 0, so "42"
// asks for /42 and "abc" for /0. When the request fails, `answered` is not called.
void AppDelegate::lookUpUserName(const QString& userId, std::function<void(const QJsonObject& reply)> answered) {
  // The id goes into the path as a decimal number only.
  const QString url = VLServerBase::longBase() + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId.toInt());
  VLHTTPTool::getRequestWithUrlStr(
      url, std::nullopt, [answered](const QJsonValue& reply) { answered(jsonObject(reply)); }, [](const NSError&) {});
}

void AppDelegate::getUserInfoWithUserId(const QString& userId,
                                        std::function<void(const MessagingUserInfo& userInfo)> completion) {
  const auto weak = weakSelf(this);
  // The request may outlive the delegate, so the callback holds it weakly and drops the reply,
  // completion included, once it is gone.
  lookUpUserName(userId, [weak, userId, completion](const QJsonObject& reply) {
    auto self = weak.lock();
    if (!self) return;
    // Code 1 marks a found user. Any other code, or a reply without one, clears the photo and uses
    // the default name, so completion still gets a usable entry.
    if (jsonInt(reply, u"code") == 1) {
      self->userPhotoURL_ = jsonString(reply, u"userPhoto");
      self->userName_ = jsonString(reply, u"userName");
    } else {
      self->userPhotoURL_.clear();
      self->userName_ = kDefaultChatName;
    }
    // Only the user stored as tId_ updates this name; lookups of others leave it alone, though
    // they do overwrite userName_ and userPhotoURL_.
    if (userId == self->tId_) self->tId_fId_userName_ = self->userName_;
    const MessagingUserInfo info{userId, self->userName_, self->userPhotoURL_};
    MessagingKit::sharedKit().setCurrentUserInfo(info);
    if (completion) completion(info);
  });
}
