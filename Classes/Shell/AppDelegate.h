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
// One concern per source file: AppDelegate.cpp the start-up sequence and kit set-up, AppDelegateLifeCycle.cpp
// activation, quick actions and opened URLs, AppDelegateSession.cpp session restore, login and the stored files,
// AppDelegatePushes.cpp pushes and local notifications, AppDelegateMessaging.cpp the messaging kit and the badge,
// AppDelegateReachability.cpp the network watcher.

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
#include <memory>
#include <optional>

class Reachability;
class UIAlertView;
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
  static constexpr qint64 kPushAlertTag = 122;
  static constexpr qint64 kAutoLoginAlertTag = 123;

  // The delegate of the running application, when it is one of these.
  static std::shared_ptr<AppDelegate> shared();

  AppDelegate();

  // Properties
  std::shared_ptr<UINavigationController> NavigationController() const { return navigationController_; }
  void setNavigationController(std::shared_ptr<UINavigationController> controller) {
    navigationController_ = std::move(controller);
  }
  QVariantMap userInfo() const { return userInfo_; }
  void setUserInfo(const QVariantMap& userInfo) { userInfo_ = userInfo; }
  std::shared_ptr<Reachability> reach() const { return reach_; }
  UITraitCollection traitCollection() const { return traitCollection_; }
  void setTraitCollection(const UITraitCollection& traits) { traitCollection_ = traits; }

  // Fields others read
  std::shared_ptr<rootViewController> rootVC() const { return rootVC_; }
  std::shared_ptr<UIAlertView> alertV() const { return alertV_; }
  QString tId_fId_userName() const { return tId_fId_userName_; }
  QString userName() const { return userName_; }
  QString userPhotoURL() const { return userPhotoURL_; }
  QString cType() const { return cType_; }
  QString fId() const { return fId_; }
  QString tId() const { return tId_; }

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
  // The chat title while a user's name is unknown.
  static inline const QString kDefaultChatName = QStringLiteral("Vorla小伙伴");

  // Start-up steps with logic of their own.
  void locateSessionFiles();
  void startPushKit(const QVariantMap& launchOptions);
  void makeAutoLoginAlert();
  void makeWindow();
  bool probeServerAtLaunch();
  void restoreOrLogIn(bool serverAnswers, const std::shared_ptr<VLLoginSingle>& record,
                      const std::shared_ptr<VLAllTypeInfoModel>& tree);
  void loadSettings();
  void connectMessaging(const QVariantMap& launchOptions);
  // Connects the messaging kit with the session's token unless it is already connected as the session's user.
  void connectMessagingKit();
  void handleLaunchPush(const QVariantMap& launchOptions);
  void startWatchingNetwork();

  // Automatic login.
  void autoPhoneLogin(const QString& name, const QString& password, const std::shared_ptr<VLLoginSingle>& record);
  void autoAccountLogin(const QString& openid, const QString& platform);
  // A refused or impossible automatic login: the local session comes back when it was archived.
  void restoreLocalSessionAfterFailedLogin();
  void showAutoLoginFailure();
  void firstRunSession(const std::shared_ptr<VLLoginSingle>& record, const std::shared_ptr<VLAllTypeInfoModel>& tree);
  // A login reply names a user: a positive "userId".
  static bool isLoggedInReply(const QJsonValue& reply);

  // Pushes.
  void openTappedPush(const QVariantMap& payload);
  void showPushAlert(const QVariantMap& payload);
  std::shared_ptr<UINavigationController> navigationControllerForPushes() const;
  void pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated);
  void lookUpUserName(const QString& userId, std::function<void(const QJsonObject& reply)> answered);

  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  QString userPhotoURL_;
  QString userName_;
  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel_;
  std::shared_ptr<rootViewController> rootVC_;
  QString cType_;
  QString fId_;
  QString tId_;
  QString tId_fId_userName_;
  QStringList paths_;
  QString path_;
  QString loginPath_;
  QString thirdPartOpenidAndTokenPath_;
  QString localLoginSinglePath_;
  QString localThreeSortModelPath_;
  QString loginedLoginSinglePath_;
  QString loginedThreeSortModel_;
  QString footerPath_;
  QString versionPath_;
  std::shared_ptr<UIAlertView> alertV_;

  std::shared_ptr<UINavigationController> navigationController_;
  std::shared_ptr<UIWindow> window_;
  QVariantMap userInfo_;
  std::shared_ptr<Reachability> reach_;
  UITraitCollection traitCollection_ = UITraitCollection::currentDeviceTraits();

  // The record made at start-up before any archive was read. While it is still the current one and the local
  // session was never loaded in this process, termination must not write it over the local user's archives.
  std::weak_ptr<VLLoginSingle> launchRecord_;
  bool localSessionLoaded_ = false;

  Subscription reachabilitySubscription_;
  Subscription messageSubscription_;
  Subscription messagingLoginSubscription_;
  Subscription messagingLogoutSubscription_;
};
