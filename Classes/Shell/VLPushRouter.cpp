/*
 * Turns notification payloads into screens. A remote push fills the article and app-state records,
 * then either pushes the article screen itself or posts a notification for others to act on. A
 * local notification stores its conversation fields, builds a chat through the routes, pushes it
 * and asks for its name, which may arrive later. takeRecords() must run before a remote push is
 * opened, since both records are used without a null check. The last target id, tId_, decides
 * whether a name that arrives later still belongs to the current conversation.
 */
#include "VLPushRouter.h"

#include "AppDelegate.h"
#include "VLMessagingBridge.h"

#include "VLShellHooks.h"
#include "rootViewController.h"

#include "Chat/ZelChatViewController.h"
#include "Chat/ZelIMDataSource.h"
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

#include <QHash>
#include <QJsonDocument>

namespace {

const QString kClickOneRemote = QStringLiteral("ClickOneRemote");
constexpr SystemSoundID kMessageSound = 1007;

QString describe(const QVariantMap& map) {
  return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// A payload without "aps" or "alert" gives an empty string, since each lookup falls back to an
// empty value.
QString pushAlertText(const QVariantMap& payload) {
  return payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString();
}

}  // namespace

void VLPushRouter::takeRecords(std::shared_ptr<VLCommonSingleValueModel> state,
                               std::shared_ptr<VLWebviewInfoModel> article) {
  state_ = std::move(state);
  article_ = std::move(article);
}

// Names of other users are ignored: with tId_ "42", a name for "7" changes nothing.
void VLPushRouter::userNamed(const QString& userId, const QString& name) {
  if (userId == tId_) tId_fId_userName_ = name;
}

// Remote notifications

void VLPushRouter::didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) {
  // Switched off before the kit is handed the push, because this router shows its own alert for a
  // push that comes while in use.
  PushKit::setAutoAlert(false);
  PushKit::didReceiveRemoteNotification(userInfo);
  // Kept for openAlertedPush(), which runs when the alert is answered and takes no payload of its
  // own.
  userInfo_ = userInfo;
  if (application.applicationState() != UIApplicationState::Active) {
    // The user tapped the notification: the article opens at once.
    PushKit::clearBadge();
    PushKit::sendClickReportForRemoteNotification(userInfo_);
    state_->TitleIsroot = true;
    // The route below is built empty, so the record has to hold the payload before the article
    // screen is made.
    article_->setWebviewInfo(QJsonObject::fromVariantMap(userInfo_));
    if (auto article = VLRoutes::make(VLArticleRoute{})) {
      article->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
      article->setHidesBottomBarWhenPushed(true);
      pushScreen(article, false);
    }
  } else {
    showPushAlert(userInfo);
  }
  // Runs in addition to either branch above, not instead of it; the key's presence alone decides,
  // whatever its value.
  if (userInfo.contains(QStringLiteral("tvwsq"))) VLShellHooks::communityDidReceiveRemoteNotification(userInfo);
}

void VLPushRouter::showPushAlert(const QVariantMap& payload) {
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("推送消息"), pushAlertText(payload), sharedSelf(&delegate_),
                                             QStringLiteral("忽略"), QStringList{QStringLiteral("查看")});
  // The tag lets the delegate tell this alert from its others.
  alert->setTag(kPushAlertTag);
  alert->show();
}

// Unlike the tapped case in didReceiveRemoteNotification(), this pushes no screen: it prepares the
// records and leaves the opening to whoever observes the notification. Posting comes last so that
// observers find both records filled.
void VLPushRouter::openTappedPush(const QVariantMap& payload) {
  PushKit::clearBadge();
  PushKit::sendClickReportForRemoteNotification(payload);
  article_->setWebviewInfo(QJsonObject::fromVariantMap(payload));
  state_->TitleIsroot = true;
  NotificationCenter::defaultCenter().postNotificationName(kClickOneRemote);
}

void VLPushRouter::handleLaunchPush(const QVariantMap& launchOptions) {
  // An ordinary launch has no such key and yields an empty map, so nothing beyond the log line
  // happens.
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
  // Overwritten by each local notification, even one that opens no chat; a missing field becomes
  // an empty string.
  cType_ = rc.value(QStringLiteral("cType")).toString();
  fId_ = rc.value(QStringLiteral("fId")).toString();
  tId_ = rc.value(QStringLiteral("tId")).toString();
  NSLog(QStringLiteral("rc:%1  fid:%2,tid:%3").arg(cType_, fId_, tId_));
  // Without a target there is no conversation to open or name to look up.
  if (tId_.isEmpty()) return;

  VLChatRoute route{.targetId = tId_};
  // An unknown code leaves the route's own default type in place: "GRP" sets 3, while "XX" sets
  // nothing.
  if (const std::optional<int> conversationType = conversationTypeForCode(cType_))
    route.conversationType = *conversationType;
  // Set before the screen is made, so the chat has a title from the start and does not wait for a
  // lookup.
  route.userName = route.title = knownName(route.conversationType, tId_);
  auto chat = std::dynamic_pointer_cast<ZelChatViewController>(VLRoutes::make(route));
  // No chat means no lookup, no push and no sound.
  if (!chat) return;
  nameLater(chat);
  pushScreen(chat, true);
  AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
  AudioServicesPlaySystemSound(kMessageSound);
}

// The match is exact and case-sensitive. No code maps to 4, so the numbers must not be taken as
// positions in the list.
std::optional<int> VLPushRouter::conversationTypeForCode(const QString& cType) {
  static const QHash<QString, int> types{{QStringLiteral("PR"), 1}, {QStringLiteral("DS"), 2},
                                         {QStringLiteral("GRP"), 3}, {QStringLiteral("CS"), 5},
                                         {QStringLiteral("SYS"), 6}, {QStringLiteral("MC"), 7},
                                         {QStringLiteral("MP"), 8}};
  const auto found = types.constFind(cType);
  return found == types.cend() ? std::nullopt : std::optional<int>(*found);
}

// Only private chats (type 1) have a name to find here. A name remembered from an earlier lookup
// wins over the kit's cache, and the default is used when the cache has no entry or an empty name.
QString VLPushRouter::knownName(int conversationType, const QString& targetId) const {
  if (conversationType != 1) return VLMessagingBridge::kDefaultChatName;
  if (const auto remembered = namesByUser_.constFind(targetId); remembered != namesByUser_.cend()) return *remembered;
  const auto cached = MessagingKit::sharedKit().getUserInfoCache(targetId);
  return cached && !cached->name.isEmpty() ? cached->name : VLMessagingBridge::kDefaultChatName;
}

void VLPushRouter::nameLater(const std::shared_ptr<ZelChatViewController>& chat) {
  const QString target = chat->targetId();
  // Each answer names the chat it was asked for, never a later one.
  auto show = [weakChat = std::weak_ptr<ZelChatViewController>(chat)](const QString& name) {
    // The weak pointer keeps a pending lookup from holding a closed chat alive. An empty answer
    // leaves the present title.
    if (auto shown = weakChat.lock(); shown && !name.isEmpty()) shown->showName(name);
  };
  switch (chat->conversationType()) {
    case 1:
      // The router lives as long as its delegate.
      VLMessagingBridge::lookUpUserName(target, [weak = weakSelf(&delegate_), this, target, show](const QJsonObject& reply) {
        // The router is captured as a plain pointer, so this test must come before any member is
        // touched.
        if (!weak.lock()) return;
        const QString name = userNameFromReply(reply);
        // Only a successful reply is remembered. Storing the default name of a failed one would
        // hide the kit's cached name from knownName() from then on.
        if (jsonInt(reply, u"code") == 1) namesByUser_.insert(target, name);
        // Another notification may have come meanwhile. If "7" was asked for and tId_ is now "9",
        // the answer is still remembered and shown in chat "7", but the current title stays.
        if (target == tId_) tId_fId_userName_ = name;
        show(name);
      });
      return;
    case 2:
      MessagingKit::sharedKit().getDiscussion(
          target, [show](const MessagingDiscussion& discussion) { show(discussion.discussionName); }, [](int) {});
      return;
    case 3:
      ZelIMDataSource::shareInstance().getGroupInfoWithGroupId(target,
                                                               [show](const ZelGroupInfo& group) { show(group.groupName); });
      return;
    // The other types, such as 5 for "CS", have no lookup and keep the default name.
    default:
      return;
  }
}

// A refused reply gives the default name, never an empty one, so show() will put it on the chat.
QString VLPushRouter::userNameFromReply(const QJsonObject& reply) {
  if (jsonInt(reply, u"code") != 1) return VLMessagingBridge::kDefaultChatName;
  const QString name = jsonString(reply, u"userName");
  NSLog(QStringLiteral("tidusername;%1").arg(name));
  return name;
}

// Screens opened from notifications

std::shared_ptr<UINavigationController> VLPushRouter::navigationControllerForPushes() const {
  if (auto given = delegate_.NavigationController()) return given;
  // Otherwise the navigation controller of the tab on screen.
  UIWindow* window = delegate_.window();
  // Climbs to the topmost presented screen first, so a push lands on what the user sees and not
  // underneath it.
  std::shared_ptr<UIViewController> top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  // Descends through containers until a navigation controller turns up: a rootViewController leads
  // to its tab bar, the tab bar to its selected tab, and that tab is returned if it is a
  // navigation controller. Any other kind of screen ends the search with null.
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
    // The screen on top may have hidden the bar (the article page does). A pushed screen shows it, as it does
    // opened from its list; one that wants none hides it again as it appears.
    navigation->setNavigationBarHidden(false, false);
    navigation->pushViewController(screen, animated);
  } else {
    // Without a navigation controller the screen is dropped, not kept for later; the log line is
    // the only trace.
    NSLog(QStringLiteral("no navigation controller to open %1 on").arg(screen->className()));
  }
}
