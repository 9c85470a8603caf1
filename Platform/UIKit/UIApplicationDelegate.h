#pragma once
// The application's delegate: every callback is optional and does nothing by default. openURL with a source
// application falls back to handleOpenURL, as the phone does for a delegate that implements only the older one.

#include "UIApplicationShortcutItem.h"
#include "UIUserNotificationSettings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class UIApplication;
class UIWindow;

class UIApplicationDelegate {
public:
  virtual ~UIApplicationDelegate() = default;

  // Life cycle
  virtual bool didFinishLaunchingWithOptions(UIApplication& application, const QVariantMap& launchOptions) {
    return true;
  }
  virtual void applicationWillResignActive(UIApplication& application) {}
  virtual void applicationDidEnterBackground(UIApplication& application) {}
  virtual void applicationWillEnterForeground(UIApplication& application) {}
  virtual void applicationDidBecomeActive(UIApplication& application) {}
  virtual void applicationWillTerminate(UIApplication& application) {}
  virtual void applicationDidReceiveMemoryWarning(UIApplication& application) {}

  // Notifications
  virtual void didRegisterUserNotificationSettings(UIApplication& application,
                                                   const UIUserNotificationSettings& settings) {}
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                const QByteArray& deviceToken) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application, const QString& error) {}
  virtual void didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) {}
  // The local notification is given by its user info, all the application reads of it.
  virtual void didReceiveLocalNotification(UIApplication& application, const QVariantMap& userInfo) {}
  virtual void handleActionWithIdentifier(UIApplication& application, const QString& identifier,
                                          const QVariantMap& forRemoteNotification,
                                          const std::function<void()>& completionHandler) {
    if (completionHandler) completionHandler();
  }

  // Opened URLs
  virtual bool openURL(UIApplication& application, const QUrl& url, const QString& sourceApplication,
                       const QVariant& annotation) {
    return handleOpenURL(application, url);
  }
  virtual bool handleOpenURL(UIApplication& application, const QUrl& url) { return false; }

  // Home-screen quick actions; the completion reports whether the action was handled.
  virtual void performActionForShortcutItem(UIApplication& application, const UIApplicationShortcutItem& shortcutItem,
                                            const std::function<void(bool succeeded)>& completionHandler) {}

  // Extension points such as "com.apple.keyboard-service" (keyboards of other applications).
  virtual bool shouldAllowExtensionPointIdentifier(UIApplication& application, const QString& identifier) {
    return true;
  }

  // The window the delegate keeps, when it keeps one.
  virtual UIWindow* window() const { return nullptr; }
};
