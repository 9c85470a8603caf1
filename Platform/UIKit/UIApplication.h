#pragma once
// The one application object: its delegate, life-cycle state, icon badge, status bar, opened URLs, notification
// registration and home-screen quick actions. The host (the program's main or a test) drives the life cycle
// through the "Host" calls, which reach the delegate and post the phone's notifications in the phone's order.
//
// The status bar is 20 points high, 40 during a call; a change posts
// "UIApplicationWillChangeStatusBarFrameNotification" and then "UIApplicationDidChangeStatusBarFrameNotification"
// (object: the application), and in between the key window's root view gives the extra 20 points up.

#include "UIApplicationDelegate.h"
#include "UIApplicationShortcutItem.h"
#include "UIGeometry.h"
#include "UILocalNotification.h"
#include "UIUserNotificationSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class UIWindow;

enum class UIApplicationState { Active, Inactive, Background };
// The phone's raw values.
enum class UIInterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };
enum class UIStatusBarStyle { Default = 0, LightContent = 1 };

inline const QString UIApplicationDidFinishLaunchingNotification =
    QStringLiteral("UIApplicationDidFinishLaunchingNotification");
inline const QString UIApplicationDidBecomeActiveNotification =
    QStringLiteral("UIApplicationDidBecomeActiveNotification");
inline const QString UIApplicationWillResignActiveNotification =
    QStringLiteral("UIApplicationWillResignActiveNotification");
inline const QString UIApplicationDidEnterBackgroundNotification =
    QStringLiteral("UIApplicationDidEnterBackgroundNotification");
inline const QString UIApplicationWillEnterForegroundNotification =
    QStringLiteral("UIApplicationWillEnterForegroundNotification");
inline const QString UIApplicationWillTerminateNotification = QStringLiteral("UIApplicationWillTerminateNotification");
inline const QString UIApplicationDidReceiveMemoryWarningNotification =
    QStringLiteral("UIApplicationDidReceiveMemoryWarningNotification");
inline const QString UIApplicationWillChangeStatusBarFrameNotification =
    QStringLiteral("UIApplicationWillChangeStatusBarFrameNotification");
inline const QString UIApplicationDidChangeStatusBarFrameNotification =
    QStringLiteral("UIApplicationDidChangeStatusBarFrameNotification");
// User info of the status-bar notifications: the new frame (will change) or the old one (did change), a QRectF.
// Posted before the interface turns (object: the application); the user info's
// "UIApplicationStatusBarOrientationUserInfoKey" holds the orientation to come as its integer value.
inline const QString UIApplicationWillChangeStatusBarOrientationNotification =
    QStringLiteral("UIApplicationWillChangeStatusBarOrientationNotification");
inline const QString UIApplicationDidChangeStatusBarOrientationNotification =
    QStringLiteral("UIApplicationDidChangeStatusBarOrientationNotification");
inline const QString UIApplicationStatusBarOrientationUserInfoKey =
    QStringLiteral("UIApplicationStatusBarOrientationUserInfoKey");
inline const QString UIApplicationStatusBarFrameUserInfoKey = QStringLiteral("UIApplicationStatusBarFrameUserInfoKey");
inline const QString UIApplicationLaunchOptionsRemoteNotificationKey =
    QStringLiteral("UIApplicationLaunchOptionsRemoteNotificationKey");
inline const QString UIApplicationLaunchOptionsURLKey = QStringLiteral("UIApplicationLaunchOptionsURLKey");
inline const QString UIApplicationLaunchOptionsShortcutItemKey =
    QStringLiteral("UIApplicationLaunchOptionsShortcutItemKey");

class UIApplication {
public:
  static constexpr CGFloat kStatusBarHeight = 20;
  static constexpr CGFloat kInCallStatusBarHeight = 40;
  static constexpr int kDeviceTokenSize = 32;

  static UIApplication& sharedApplication();

  UIApplication(const UIApplication&) = delete;
  UIApplication& operator=(const UIApplication&) = delete;

  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  // The application keeps its delegate for its whole life, as the phone's application main does.
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  UIApplicationState applicationState() const { return state_; }
  std::shared_ptr<UIWindow> keyWindow() const;

  qint64 applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(qint64 number) { badgeNumber_ = number < 0 ? 0 : number; }

  // Status bar
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden, bool animated = false);
  UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(UIStatusBarStyle style, bool animated = false) { statusBarStyle_ = style; }
  UIInterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
  // Screen coordinates; empty while hidden.
  CGRect statusBarFrame() const;
  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

  // URLs handed to other applications. A scheme no installed application handles is refused; the setting
  // "installedURLSchemes" (comma separated) lists the handled ones.
  bool canOpenURL(const QUrl& url) const;
  bool openURL(const QUrl& url);
  // Every URL the application asked to open, refused ones included.
  const QList<QUrl>& openedURLs() const { return openedURLs_; }
  // Where accepted URLs go (the desktop host hands them to the system); none in tests.
  void setOpenURLHandler(std::function<void(const QUrl&)> handler) { openURLHandler_ = std::move(handler); }

  // Notification registration: the answers reach the delegate on a later turn of the run loop.
  void registerUserNotificationSettings(const UIUserNotificationSettings& settings);
  UIUserNotificationSettings currentUserNotificationSettings() const { return notificationSettings_; }
  void registerForRemoteNotifications();
  // The form before system version 8: types as flags, the same values as the settings' types.
  void registerForRemoteNotificationTypes(int types);
  int enabledRemoteNotificationTypes() const { return remoteNotificationTypes_; }
  bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
  void unregisterForRemoteNotifications();

  std::vector<UIApplicationShortcutItem> shortcutItems() const { return shortcutItems_; }
  void setShortcutItems(const std::vector<UIApplicationShortcutItem>& items) { shortcutItems_ = items; }

  // Host: the life cycle.
  bool launch(const QVariantMap& launchOptions = {});
  void becomeActive();
  void resignActive();
  void enterBackground();
  void enterForeground();
  void terminate();
  bool isTerminated() const { return terminated_; }
  void receiveMemoryWarning();
  // Host: what the system hands to the application.
  void receiveRemoteNotification(const QVariantMap& userInfo);
  void receiveLocalNotification(const QVariantMap& userInfo);

  // Local notifications stay presented until tapped; the presenter (the window host's desktop notifications) is
  // told of each one. A tap takes the notification from the list, brings the application to the foreground and
  // delivers its user info to the delegate; false for one no longer presented. A notification that replaces one still
  // presented takes it from the list. Answers the identifier given to the notification.
  qint64 presentLocalNotificationNow(UILocalNotification notification);
  const std::vector<UILocalNotification>& presentedLocalNotifications() const { return presentedNotifications_; }
  bool tapLocalNotification(qint64 identifier);
  void setLocalNotificationPresenter(std::function<void(const UILocalNotification&)> presenter) {
    localNotificationPresenter_ = std::move(presenter);
  }
  bool openURLFromApplication(const QUrl& url, const QString& sourceApplication = {}, const QVariant& annotation = {});
  void performShortcutItem(const UIApplicationShortcutItem& item, std::function<void(bool)> completionHandler = {});
  // Host: a call starts or ends; the status bar grows to 40 points or returns to 20.
  void setInCall(bool inCall);
  bool isInCall() const { return inCall_; }
  // Host: the interface turns; a change posts the will-change and then the did-change orientation notification.
  void setStatusBarOrientation(UIInterfaceOrientation orientation);

  // Back to a fresh, not yet launched application (each test starts from it).
  void reset();

private:
  UIApplication() = default;
  void changeStatusBarFrame(const std::function<void()>& change);
  // Background to inactive, telling the delegate and the observers.
  void leaveBackground();
  void layOutRootViewForStatusBar();
  // The token registration hands to the delegate.
  QByteArray deviceToken() const;

  std::shared_ptr<UIApplicationDelegate> delegate_;
  UIApplicationState state_ = UIApplicationState::Inactive;
  bool terminated_ = false;
  qint64 badgeNumber_ = 0;
  bool statusBarHidden_ = false;
  UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::Default;
  bool inCall_ = false;
  UIInterfaceOrientation statusBarOrientation_ = UIInterfaceOrientation::Portrait;
  bool networkActivityIndicatorVisible_ = false;
  bool idleTimerDisabled_ = false;
  QList<QUrl> openedURLs_;
  std::function<void(const QUrl&)> openURLHandler_;
  UIUserNotificationSettings notificationSettings_;
  std::vector<UILocalNotification> presentedNotifications_;
  std::function<void(const UILocalNotification&)> localNotificationPresenter_;
  qint64 nextNotificationIdentifier_ = 1;
  int remoteNotificationTypes_ = 0;
  bool registeredForRemoteNotifications_ = false;
  std::vector<UIApplicationShortcutItem> shortcutItems_;
  // Bumped by reset so that answers scheduled before it are dropped.
  quint64 generation_ = 0;
};
