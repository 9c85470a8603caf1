/*
 * Keeps one process-wide record of callbacks, so that shell code can call the community layer
 * without depending on it. Each setter stores a handler in its entry, replacing the one before;
 * the matching call passes its argument straight to that handler, or only logs when the entry is
 * empty. Nothing is queued: a call made before its setter has run is not repeated later.
 */
#include "VLShellHooks.h"

#include "Foundation/SystemLog.h"

namespace {

struct Hooks {
  VLShellHooks::TokenHandler deviceToken;
  VLShellHooks::PayloadHandler remoteNotification;
  VLShellHooks::PayloadHandler userInfo;
  VLShellHooks::AppKeyHandler loginAppKey;
};

// Built on first use, so a setter may run even during another file's static initialisation.
Hooks& hooks() {
  static Hooks h;
  return h;
}

void missing(const char* what) { NSLog(QStringLiteral("no %1 set up").arg(QLatin1String(what))); }

}  // namespace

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

// Assigning an empty record clears the four entries together; calls then log until handlers are
// set again.
void VLShellHooks::reset(TestResetKey) { hooks() = {}; }
