// Start-up: the launch sequence, its steps and the set-up of the kits it starts. Each other concern of the
// delegate has its own AppDelegate*.cpp file beside this one (life cycle, push registration, session) or its own
// collaborator (VLMessagingBridge, VLNetworkWatch, VLPushRouter).
#include "AppDelegate.h"

#include "Reachability.h"
#include "ServerProbe.h"
#include "VLShellHooks.h"
#include "VLUserGuideViewController.h"
#include "rootViewController.h"

#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviMessageManager.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLRequestManager.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLUserThirdPartLoginData.h"
#include "Other/VLWebviewInfoModel.h"

#include "Device/Keychain.h"
#include "Foundation/Bundle.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsDeviceId.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/CommunityKit.h"
#include "Kits/KitKeys.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"
#include "UIKit/WindowHost.h"

#include <QJsonDocument>
#include <future>

namespace {

const QString kFirstLaunchKey = QStringLiteral("firstLaunch");

// Whether the device is online is read here; the server's answer comes on a thread of its own.
std::shared_future<bool> askServer() {
  // Two short-lived watchers, read once: the default route, else the local Wi-Fi.
  const auto internet = Reachability::reachabilityForInternetConnection();
  const auto wifi = Reachability::reachabilityForLocalWiFi();
  const bool online = (internet && internet->currentReachabilityStatus() != Reachability::NotReachable) ||
                      (wifi && wifi->currentReachabilityStatus() != Reachability::NotReachable);
  if (!online) {
    std::promise<bool> offline;
    offline.set_value(false);
    return offline.get_future().share();
  }
  const QString url = VLServerBase::longBase() + QStringLiteral("/recommend/getRecommendPage");
  return std::async(std::launch::async, [url] { return ServerProbe::answers(url); }).share();
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication().delegate());
}

AppDelegate::AppDelegate() = default;

// Start-up

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const QVariantMap& launchOptions) {
  // The first frame never waits for a keyring: secrets (the session token, the community's) are read once it is
  // on the display, and requests that carry them wait until then.
  Keychain::holdReads();
  locateSessionFiles();
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  shareSet();
  zuvoStatistics();
  topic();
  startPushKit(launchOptions);
  application.setStatusBarStyle(UIStatusBarStyle::LightContent, true);

  const auto record = VLLoginSingle::newinstance();
  session_.begin(record, commonSingleValueModel_);
  const auto tree = VLAllTypeInfoModel::newinstance();
  pushes_.takeRecords(commonSingleValueModel_, VLWebviewInfoModel::newinstance());

  // A stored login waits for the server's answer: the question goes out before the window is built, which takes
  // longer than the answer, instead of after it.
  // A stored login's automatic login asks the server, with a secret from the keychain.
  const bool storedLogin = VLSessionFiles::hasStoredLogin();
  // Its login ends the stored token: requests that carry the token wait for the login's answer and its new token.
  if (storedLogin) VLSessionFiles::holdTokenForLogin();
  const std::shared_future<bool> serverAnswer = storedLogin ? askServer() : std::shared_future<bool>();
  makeAutoLoginAlert();
  makeWindow();
  if (traitCollection_.forceTouchCapability == UIForceTouchCapability::Available) touch3D(application);
  AnalyticsKit::event(QStringLiteral("openVorla"));

  const auto serverAnswers = [this, serverAnswer] {
    return serverAnswer.valid() ? serverAnswer.get() : probeServerAtLaunch();
  };
  if (!storedLogin) session_.restoreOrLogIn(serverAnswers, record, tree);
  loadSettings();
  // The first frame needs neither the keychain nor a connection: it shows what the login files decide. The
  // secrets, a stored login (whose secret may wait on a keyring's prompt), the messaging kit with the chat's stores
  // and the network watcher come once it is on the display; the kit connects once, after the automatic login's
  // answer if one is out.
  WindowHost::afterFirstFrame([weak = weakSelf(this), launchOptions, storedLogin, serverAnswers, record, tree] {
    Keychain::releaseReads();
    auto loginAndConnect = [weak, launchOptions, storedLogin, serverAnswers, record, tree] {
      auto self = weak.lock();
      if (!self) return;
      if (storedLogin) self->session_.restoreOrLogIn(serverAnswers, record, tree);
      self->messaging_.connect(launchOptions, self->session_.automaticLoginPending());
      self->networkWatch_.start();
    };
    // The stored login reads its password: with the other reads, once a locked keyring's one prompt is answered,
    // while the window goes on. A logged-out launch reads nothing and asks no keyring.
    if (storedLogin) Keychain::whenReadable(std::move(loginAndConnect));
    else loginAndConnect();
  });
  pushes_.handleLaunchPush(launchOptions);
  return true;
}

void AppDelegate::locateSessionFiles() {
  paths_ = QStringList{Sandbox::documentsDirectory()};
  path_ = paths_.first();
  footerPath_ = VLSessionFiles::footerPath();
  versionPath_ = VLSessionFiles::versionPath();
}

void AppDelegate::startPushKit(const QVariantMap& launchOptions) {
  // The kit reaches the system's registration and the icon badge through the application object.
  PushKit::setRegistrationHook([](int types, const QStringList& categories) {
    auto& application = UIApplication::sharedApplication();
    if (UIDevice::currentDevice().systemVersionNumber() >= 8.0) {
      application.registerUserNotificationSettings({types, categories});
    } else {
      application.registerForRemoteNotificationTypes(types);
    }
  });
  PushKit::setBadgeHook([](qint64 badge) { UIApplication::sharedApplication().setApplicationIconBadgeNumber(badge); });
  PushKit::startWithAppkey(KitKeys::vendorAppKey(), launchOptions);
  PushKit::setLogEnabled(true);
  // The device token is asked for at every launch, not only from the first launch's guide: without it the push
  // kit has no channel and no push reaches a later launch.
  UIApplication::sharedApplication().registerForRemoteNotifications();
}

void AppDelegate::makeAutoLoginAlert() {
  alertV_ = std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("自动登录失败，请重新登录"),
                                          sharedSelf(this), QStringLiteral("取消"), QStringList{QStringLiteral("好")});
  alertV_->setTag(kAutoLoginAlertTag);
}

void AppDelegate::makeWindow() {
  window_ = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
  auto& defaults = UserDefaults::standardUserDefaults();
  if (defaults.boolForKey(kFirstLaunchKey)) {
    NSLog(QStringLiteral("不是第一启动"));
    commonSingleValueModel_->isFirstUsing = false;
    rootVC_ = std::make_shared<rootViewController>();
    window_->setRootViewController(rootVC_);
  } else {
    defaults.setBool(true, kFirstLaunchKey);
    NSLog(QStringLiteral("第一次启动"));
    window_->setRootViewController(std::make_shared<VLUserGuideViewController>());
    commonSingleValueModel_->isFirstUsing = true;
  }
  window_->setBackgroundColor(Qt::white);
  window_->makeKeyAndVisible();
}

bool AppDelegate::probeServerAtLaunch() { return askServer().get(); }

void AppDelegate::loadSettings() {
  auto& defaults = UserDefaults::standardUserDefaults();
  commonSingleValueModel_->isOnlyImageInWiFi = defaults.boolForKey(QStringLiteral("isOnlyImageInWiFi"));
  commonSingleValueModel_->fontSizeStr = defaults.stringForKey(QStringLiteral("fontSizeStr"));
}

// Kit set-up

void AppDelegate::shareSet() {
  ShareLoginKit::setAppKey(KitKeys::vendorAppKey());
  VLUserThirdPartLoginData::setUpPlatformHandlers();
  ShareLoginKit::openNewSinaSSOWithRedirectURL(KitKeys::sinaRedirectURL());
}

void AppDelegate::zuvoStatistics() {
  AnalyticsKit::startWithAppkey(KitKeys::vendorAppKey(), AnalyticsReportPolicy::Batch, QStringLiteral("App Store"));
  AnalyticsKit::setEncryptEnabled(true);
  AnalyticsKit::setAppVersion(Bundle::mainBundle().shortVersionString());
  const QString deviceId = AnalyticsDeviceId::deviceId();
  if (!deviceId.isEmpty()) commonSingleValueModel_->uuid = deviceId;
  const QJsonObject oid{{QStringLiteral("oid"), deviceId}};
  NSLog(QString::fromUtf8(QJsonDocument(oid).toJson(QJsonDocument::Indented)));
}

void AppDelegate::topic() {
  SystemLog::installUncaughtExceptionHandler();
  CommunityKit::setLogEnabled(true);
  CommunityKit::setLoginManagerAppKeyHook(TaviLoginManager::setAppKey);
  VLShellHooks::setCommunityLoginAppKeyHandler(TaviLoginManager::setAppKey);
  connectCommunityPushes();
  // Before the set-up: it retries an alias binding that failed last time.
  bindCommunityAliases();
  CommunityKit::setAppKey(KitKeys::communityAppKey());
  VLShellHooks::communityLoginSetAppKey(KitKeys::communityAppKey());
  TaviHomeFeedViewController::registerFeedsEntryPoint();
}

void AppDelegate::connectCommunityPushes() {
  CommunityKit::setMessageManagerAppKeyHook(TaviMessageManager::setAppkey);
  VLShellHooks::setCommunityDeviceTokenHandler(TaviMessageManager::registerDeviceToken);
  VLShellHooks::setCommunityRemoteNotificationHandler(TaviMessageManager::didReceiveRemoteNotification);
  VLShellHooks::setCommunityUserInfoHandler(TaviMessageManager::handleUserInfo);
}

void AppDelegate::bindCommunityAliases() {
  // The community binds its user's alias through the message manager, whose handler asks the push kit.
  auto bind = [](bool add) {
    return [add](const QString& alias, const QString& type, CommunityKit::AliasResponse response) {
      auto answered = [response](const QVariantMap&, const NSError& error) {
        if (response) response(error);
      };
      if (add) TaviMessageManager::addAlias(alias, type, answered);
      else TaviMessageManager::removeAlias(alias, type, answered);
    };
  };
  CommunityKit::setAddAliasHook([weak = weakSelf(this), add = bind(true)](const QString& alias, const QString& type,
                                                                         CommunityKit::AliasResponse response) {
    auto self = weak.lock();
    // The set-up's retry comes before the push kit has its device token: it waits for the token.
    if (self && PushKit::deviceToken().isEmpty()) {
      self->aliasAwaitingToken_ = [add, alias, type, response] { add(alias, type, response); };
      return;
    }
    add(alias, type, response);
  });
  CommunityKit::setRemoveAliasHook(bind(false));
}

// Network changes and messaging: handed on to the collaborators.

void AppDelegate::reachabilityChanged(const Notification& notification) {
  networkWatch_.reachabilityChanged(notification);
}

void AppDelegate::Imkit() { messaging_.setUpKit(); }

void AppDelegate::didReceiveMessageNotification(const Notification& notification) {
  messaging_.didReceiveMessageNotification(notification);
}

void AppDelegate::applicationDidEnterBackground(UIApplication& application) {
  messaging_.applicationDidEnterBackground(application);
}

void AppDelegate::onConnectionStatusChanged(MessagingConnectionStatus status) {
  messaging_.onConnectionStatusChanged(status);
}

void AppDelegate::onReceived(const MessagingMessage&, int) {
  // The badge counts dispatched messages through the kit's notification.
}

void AppDelegate::getGroupInfoWithGroupId(const QString&, std::function<void(const MessagingGroupInfo&)>) {
  // No group lookup here: the kit shows groups without a name and portrait.
}

void AppDelegate::getUserInfoWithUserId(const QString& userId,
                                        std::function<void(const MessagingUserInfo& userInfo)> completion) {
  // A lookup of the user a local notification named also titles that chat.
  messaging_.getUserInfoWithUserId(userId, std::move(completion),
                                   [this](const QString& id, const QString& name) { pushes_.userNamed(id, name); });
}

const std::shared_ptr<HTTPClient>& AppDelegate::manager() { return VLRequestManager::shared(); }
