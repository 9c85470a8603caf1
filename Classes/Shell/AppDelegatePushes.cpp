// Notifications: registration for pushes and the answers the system waits for; where a notification leads is the
// push router's (VLPushRouter).
#include "AppDelegate.h"

#include "VLShellHooks.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Kits/PushKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"

#include <utility>

void AppDelegate::didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) {
  pushes_.didReceiveRemoteNotification(application, userInfo);
}

void AppDelegate::didReceiveLocalNotification(UIApplication&, const QVariantMap& userInfo) {
  pushes_.didReceiveLocalNotification(userInfo);
}

void AppDelegate::clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) {
  if (buttonIndex != 1) return;
  if (alertView.tag() == kPushAlertTag) {
    pushes_.openAlertedPush();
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
  // The device token addresses the device's pushes: it stays out of the log.
  NSLog(QStringLiteral("push: device token registered"));
  PushKit::registerDeviceToken(deviceToken);
  VLShellHooks::communityRegisterDeviceToken(deviceToken);
  if (auto binding = std::exchange(aliasAwaitingToken_, {})) binding();
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const QString& error) {
  NSLog(QStringLiteral("Failed to get token, error:%1").arg(error));
}
