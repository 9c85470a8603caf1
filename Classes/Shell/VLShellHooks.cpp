#include "VLShellHooks.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingKitConversationViewController.h"

namespace {

struct Hooks {
  VLShellHooks::ChatScreenMaker chat;
  VLShellHooks::TokenHandler deviceToken;
  VLShellHooks::PayloadHandler remoteNotification;
  VLShellHooks::PayloadHandler userInfo;
  VLShellHooks::AppKeyHandler loginAppKey;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

void missing(const char* what) { NSLog(QStringLiteral("no %1 set up").arg(QLatin1String(what))); }

}  // namespace

void VLShellHooks::setChatScreenMaker(ChatScreenMaker maker) { hooks().chat = std::move(maker); }

std::shared_ptr<UIViewController> VLShellHooks::chatScreen(std::optional<int> conversationType, const QString& targetId,
                                                           const QString& userName, const QString& title) {
  if (hooks().chat) return hooks().chat(conversationType, targetId, userName, title);
  // Until the application's chat screen is set up, the messaging kit's own one opens.
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  if (conversationType) chat->setConversationType(*conversationType);
  chat->setTargetId(targetId);
  chat->setUserName(userName);
  chat->setTitle(title);
  return chat;
}

void VLShellHooks::setCommunityDeviceTokenHandler(TokenHandler handler) { hooks().deviceToken = std::move(handler); }

void VLShellHooks::communityRegisterDeviceToken(const QByteArray& deviceToken) {
  if (hooks().deviceToken) hooks().deviceToken(deviceToken);
  else missing("community message manager");
}

void VLShellHooks::setCommunityRemoteNotificationHandler(PayloadHandler handler) {
  hooks().remoteNotification = std::move(handler);
}

void VLShellHooks::communityDidReceiveRemoteNotification(const QVariantMap& payload) {
  if (hooks().remoteNotification) hooks().remoteNotification(payload);
  else missing("community message manager");
}

void VLShellHooks::setCommunityUserInfoHandler(PayloadHandler handler) { hooks().userInfo = std::move(handler); }

void VLShellHooks::communityHandleUserInfo(const QVariantMap& payload) {
  if (hooks().userInfo) hooks().userInfo(payload);
  else missing("community message manager");
}

void VLShellHooks::setCommunityLoginAppKeyHandler(AppKeyHandler handler) { hooks().loginAppKey = std::move(handler); }

void VLShellHooks::communityLoginSetAppKey(const QString& appKey) {
  if (hooks().loginAppKey) hooks().loginAppKey(appKey);
  else missing("community login manager");
}

void VLShellHooks::reset(TestResetKey) { hooks() = {}; }
