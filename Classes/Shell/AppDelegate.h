#pragma once
// The application delegate: the one object the platform talks to for the life of the process. At launch it sets
// up the kits, builds the window (the first-use guide on the very first launch, the tab root afterwards), probes
// the content server, restores the session or logs in again automatically, connects the messaging kit, opens an
// article carried by a launch push and starts watching the network; afterwards it turns pushes, messaging
// notifications, opened URLs and network changes into screens and app-wide notifications.
//
// Launching it from code (the program's main, the demo, tests):
//   auto delegate = std::make_shared<AppDelegate>();
//   UIApplication::sharedApplication().setDelegate(delegate);
//   UIApplication::sharedApplication().launch(launchOptions);   // runs didFinishLaunchingWithOptions
// The server root and the kit keys are settings (VLServerBase, KitKeys).
//
// Session restore (VLSessionRestore), the network watcher (VLNetworkWatch), the messaging kit's side
// (VLMessagingBridge) and where notifications lead (VLPushRouter) are collaborators the delegate owns and hands the
// platform's calls on to. Its own source files: AppDelegate.cpp the start-up sequence and kit set-up,
// AppDelegateLifeCycle.cpp activation, quick actions and opened URLs, AppDelegateSession.cpp the public session
// calls and the version check, AppDelegatePushes.cpp push registration and the alerts' answers.

#include "VLMessagingBridge.h"
#include "VLNetworkWatch.h"
#include "VLPushRouter.h"
#include "VLSessionRestore.h"

#include "Foundation/Subscription.h"
#include "Kits/MessagingConnectionStatusDelegate.h"
#include "Kits/MessagingGroupInfoDataSource.h"
#include "Kits/MessagingReceiveMessageDelegate.h"
#include "Kits/MessagingUserInfoDataSource.h"
#include "Kits/SocialAccount.h"
#include "UIKit/UIAlertViewDelegate.h"
#include "UIKit/UIApplicationDelegate.h"
#include "UIKit/UIResponder.h"
#include "UIKit/UITraitCollection.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Reachability;
class UIAlertView;
class HTTPClient;
class UINavigationController;
class UIViewController;
class UIWindow;
class VLAllTypeInfoModel;
class VLCommonSingleValueModel;
class VLLoginSingle;
class VLWebviewInfoModel;
class rootViewController;
struct Notification;

class AppDelegate : public UIResponder,
                    public UIApplicationDelegate,
                    public UIAlertViewDelegate,
                    public MessagingConnectionStatusDelegate,
                    public MessagingReceiveMessageDelegate,
                    public MessagingUserInfoDataSource,
                    public MessagingGroupInfoDataSource {
public:
  static constexpr qint64 kPushAlertTag = VLPushRouter::kPushAlertTag;
  static constexpr qint64 kAutoLoginAlertTag = 123;

  // The delegate of the running application, when it is one of these.
  static std::shared_ptr<AppDelegate> shared();

  AppDelegate();

  // Properties
  std::shared_ptr<UINavigationController> NavigationController() const { return navigationController_; }
  void setNavigationController(std::shared_ptr<UINavigationController> controller) {
    navigationController_ = std::move(controller);
  }
  // The shared form-and-raw request manager (VLRequestManager); the friend search posts through it.
  static const std::shared_ptr<HTTPClient>& manager();
  QVariantMap userInfo() const { return pushes_.userInfo(); }
  void setUserInfo(const QVariantMap& userInfo) { pushes_.setUserInfo(userInfo); }
  std::shared_ptr<Reachability> reach() const { return networkWatch_.reach(); }
  const VLNetworkWatch& networkWatch() const { return networkWatch_; }
  UITraitCollection traitCollection() const { return traitCollection_; }
  void setTraitCollection(const UITraitCollection& traits) { traitCollection_ = traits; }

  // Fields others read
  std::shared_ptr<rootViewController> rootVC() const { return rootVC_; }
  std::shared_ptr<UIAlertView> alertV() const { return alertV_; }
  QString tId_fId_userName() const { return pushes_.tId_fId_userName(); }
  QString userName() const { return messaging_.userName(); }
  QString userPhotoURL() const { return messaging_.userPhotoURL(); }
  QString cType() const { return pushes_.cType(); }
  QString fId() const { return pushes_.fId(); }
  QString tId() const { return pushes_.tId(); }

  // Kit set-up and quick actions
  void topic();
  void zuvoStatistics();
  void shareSet();
  void touch3D(UIApplication& application);
  // The instant-messaging kit's own set-up; the start-up sequence does not call it.
  void Imkit();

  // Version check; the start-up sequence does not call it.
  void updateVersion();
  bool isUpDatedType();
  void writeVersionInfo();
  void deleteSqlite();

  // Session restore and automatic login
  void setLoginData(const QJsonObject& reply, const QString& userTel);
  // True when either archive was restored (one that does not decode is set aside).
  bool setLocalData(const QString& loginSinglePath, const QString& threeModelPath);
  std::optional<SocialAccount> loginWithType(int type, const std::shared_ptr<UIViewController>& vc);
  void thirdPart(const QString& platform, const QString& openId, const QString& token);
  void saveOpenidAndToken(const QString& openid, const QString& token, const QString& platform);

  // Network changes ("kNetworkReachabilityChangedNotification").
  void reachabilityChanged(const Notification& notification);
  // A message dispatched by the instant-messaging kit.
  void didReceiveMessageNotification(const Notification& notification);

  // UIApplicationDelegate:
  bool didFinishLaunchingWithOptions(UIApplication& application, const QVariantMap& launchOptions) override;
  void applicationWillResignActive(UIApplication& application) override;
  void applicationDidEnterBackground(UIApplication& application) override;
  void applicationDidBecomeActive(UIApplication& application) override;
  void applicationWillTerminate(UIApplication& application) override;
  void didRegisterUserNotificationSettings(UIApplication& application,
                                           const UIUserNotificationSettings& settings) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                        const QByteArray& deviceToken) override;
  void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application, const QString& error) override;
  void didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo) override;
  void didReceiveLocalNotification(UIApplication& application, const QVariantMap& userInfo) override;
  void handleActionWithIdentifier(UIApplication& application, const QString& identifier,
                                  const QVariantMap& forRemoteNotification,
                                  const std::function<void()>& completionHandler) override;
  bool openURL(UIApplication& application, const QUrl& url, const QString& sourceApplication,
               const QVariant& annotation) override;
  bool handleOpenURL(UIApplication& application, const QUrl& url) override;
  void performActionForShortcutItem(UIApplication& application, const UIApplicationShortcutItem& shortcutItem,
                                    const std::function<void(bool succeeded)>& completionHandler) override;
  bool shouldAllowExtensionPointIdentifier(UIApplication& application, const QString& identifier) override;
  UIWindow* window() const override { return window_.get(); }

  // UIAlertViewDelegate:
  void clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) override;

  // MessagingConnectionStatusDelegate:
  void onConnectionStatusChanged(MessagingConnectionStatus status) override;
  // MessagingReceiveMessageDelegate:
  void onReceived(const MessagingMessage& message, int left) override;
  // MessagingUserInfoDataSource:
  void getUserInfoWithUserId(const QString& userId,
                             std::function<void(const MessagingUserInfo& userInfo)> completion) override;
  // MessagingGroupInfoDataSource:
  void getGroupInfoWithGroupId(const QString& groupId,
                               std::function<void(const MessagingGroupInfo& groupInfo)> completion) override;

  // UIResponder:
  QString className() const override { return QStringLiteral("AppDelegate"); }

private:
  // Start-up steps with logic of their own.
  void locateSessionFiles();
  void bindCommunityAliases();
  // The message manager gets its handler maker and becomes the shell's and the kit's push entries.
  void connectCommunityPushes();
  void startPushKit(const QVariantMap& launchOptions);
  void makeAutoLoginAlert();
  void makeWindow();
  bool probeServerAtLaunch();
  void loadSettings();

  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<rootViewController> rootVC_;
  QStringList paths_;
  QString path_;
  QString footerPath_;
  QString versionPath_;
  std::shared_ptr<UIAlertView> alertV_;

  std::shared_ptr<UINavigationController> navigationController_;
  std::shared_ptr<UIWindow> window_;
  UITraitCollection traitCollection_ = UITraitCollection::currentDeviceTraits();

  // A community alias binding asked for before the device token was registered.
  std::function<void()> aliasAwaitingToken_;

  VLNetworkWatch networkWatch_;
  VLMessagingBridge messaging_{*this};
  VLPushRouter pushes_{*this};
  VLSessionRestore session_{*this};
};
