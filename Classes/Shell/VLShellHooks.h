#pragma once
// What the application delegate needs of the community layer, which is set up on top of the shell: the community
// message manager's class calls (TaviMessageManager, TaviLoginManager). Each of those fills its entry when it is
// set up; until then the delegate does the rest of its work and skips the call. The article page comes from
// VLRoutes.

#include "Foundation/TestResetKey.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

class VLShellHooks {
public:
  using TokenHandler = std::function<void(const QByteArray& deviceToken)>;
  using PayloadHandler = std::function<void(const QVariantMap& payload)>;
  using AppKeyHandler = std::function<void(const QString& appKey)>;

  VLShellHooks() = delete;

  // TaviMessageManager registerDeviceToken:
  static void setCommunityDeviceTokenHandler(TokenHandler handler);
  static void communityRegisterDeviceToken(const QByteArray& deviceToken);
  // TaviMessageManager didReceiveRemoteNotification:
  static void setCommunityRemoteNotificationHandler(PayloadHandler handler);
  static void communityDidReceiveRemoteNotification(const QVariantMap& payload);
  // TaviMessageManager handleUserInfo: (opens what a community push names)
  static void setCommunityUserInfoHandler(PayloadHandler handler);
  static void communityHandleUserInfo(const QVariantMap& payload);
  // TaviLoginManager setAppKey:
  static void setCommunityLoginAppKeyHandler(AppKeyHandler handler);
  static void communityLoginSetAppKey(const QString& appKey);

  // Forgets every entry.
  static void reset(TestResetKey);
};
