// Session: who is using the application. Session restore and automatic login at launch, the session files, the
// archives written when the process ends, and the local store dropped when the version changes.
#include "AppDelegate.h"

#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLUserThirdPartLoginData.h"
#include "Other/VLWhetherLoginModel.h"

#include "Foundation/Bundle.h"
#include "Foundation/FileManager.h"
#include "Foundation/JSON.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/PropertyList.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/URLCoding.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Kits/ShareLoginKit.h"
#include "Network/SynchronousRequest.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIWindow.h"

namespace {

const QString kLocalRelogin = QStringLiteral("LOCAL_RELOGIN");
const QString kUserReloginSucceed = QStringLiteral("USER_RELOGIN_SUCCEED");
const QString kChongxindenglu = QStringLiteral("chongxindenglu");
constexpr qint64 kRefusedUserId = -1;

void post(const QString& name) { NotificationCenter::defaultCenter().postNotificationName(name); }

int typeForPlatform(const QString& platform) {
  if (platform == u"qq") return 1;
  if (platform == u"wechat") return 2;
  if (platform == u"sina") return 3;
  return 0;
}

}  // namespace

// The launch decision (start-up step 14).
void AppDelegate::restoreOrLogIn(bool serverAnswers, const std::shared_ptr<VLLoginSingle>& record,
                                 const std::shared_ptr<VLAllTypeInfoModel>& tree) {
  if (FileManager::fileExistsAtPath(loginPath_)) {
    const auto login = VLSessionFiles::phoneLogin().value_or(VLSessionFiles::PhoneLogin{});
    // Without its password (a keychain that lost it) the stored login cannot run, as without the server.
    if (serverAnswers && !login.password.isEmpty()) {
      autoPhoneLogin(login.name, login.password, record);
      return;
    }
    showAutoLoginFailure();
    commonSingleValueModel_->remainUserName = login.name;
    VLSessionFiles::removePhoneLogin();
    restoreLocalSessionAfterFailedLogin();
    return;
  }

  if (FileManager::fileExistsAtPath(thirdPartOpenidAndTokenPath_)) {
    if (!serverAnswers) {
      showAutoLoginFailure();
      VLSessionFiles::removeThirdPartLogin();
      restoreLocalSessionAfterFailedLogin();
      return;
    }
    const auto login = VLSessionFiles::thirdPartLogin().value_or(VLSessionFiles::ThirdPartLogin{});
    if (ShareLoginKit::isTokenValid(login.platform)) {
      autoAccountLogin(login.openid, login.platform);
      return;
    }
    // The launch has no screen of its own to present the kit's login from: the window's root serves.
    if (const int type = typeForPlatform(login.platform)) loginWithType(type, window_->rootViewController());
    return;
  }

  NSLog(QStringLiteral("不存在login.plist,从来没有登录过或者注销登录了"));
  // Archives that are all unreadable were set aside: the launch then starts as the first one did.
  if (VLSessionFiles::hasLocalSession() && setLocalData(localLoginSinglePath_, localThreeSortModelPath_)) {
    localSessionLoaded_ = true;
    post(kLocalRelogin);
    return;
  }
  firstRunSession(record, tree);
}

void AppDelegate::firstRunSession(const std::shared_ptr<VLLoginSingle>& record,
                                  const std::shared_ptr<VLAllTypeInfoModel>& tree) {
  NSLog(QStringLiteral("不存在LocalLoginSingle.data(第一次进入程序"));
  record->userInterestStructArray = tree->useFocuArrayReturnInterestStruct(record->userFocusId);
  record->userInterestNoStructArray = tree->ReturnInterestNoStruct();
  record->userAllTypeArray = tree->allTypeArray;
  VLSessionFiles::archiveSession(localLoginSinglePath_, localThreeSortModelPath_);
  localSessionLoaded_ = true;
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setBool(false, QStringLiteral("isOnlyImageInWiFi"));
  defaults.setObject(QStringLiteral("中号字体"), QStringLiteral("fontSizeStr"));
  defaults.synchronize();
}

bool AppDelegate::isLoggedInReply(const QJsonValue& reply) {
  return reply.isObject() && jsonInteger(reply.toObject(), u"userId") > 0;
}

void AppDelegate::autoPhoneLogin(const QString& name, const QString& password,
                                 const std::shared_ptr<VLLoginSingle>& record) {
  const auto weak = weakSelf(this);
  auto failed = [weak, name] {
    auto self = weak.lock();
    if (!self) return;
    self->showAutoLoginFailure();
    self->commonSingleValueModel_->remainUserName = name;
    VLSessionFiles::removePhoneLogin();
    // The local user's session comes back, so that it is neither lost for this run nor overwritten at the end.
    self->restoreLocalSessionAfterFailedLogin();
  };
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      VLPostParametersModel::setLoginParameters(kRefusedUserId, name, password),
      [weak, name, record, failed](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (isLoggedInReply(reply)) {
          record->userID = jsonInteger(reply.toObject(), u"userId");
          self->setLoginData(reply.toObject(), name);
          return;
        }
        if (!reply.isObject() || jsonInteger(reply.toObject(), u"userId") != kRefusedUserId) {
          // An error reply is a failed login, not a logged-in session.
          failed();
          return;
        }
        record->userID = kRefusedUserId;
        self->commonSingleValueModel_->remainUserName = name;
        VLSessionFiles::removePhoneLogin();
        self->restoreLocalSessionAfterFailedLogin();
        self->showAutoLoginFailure();
      },
      [failed](const NSError&) { failed(); });
}

void AppDelegate::autoAccountLogin(const QString& openid, const QString&) {
  const auto weak = weakSelf(this);
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::shortBase() + QStringLiteral("/user/thirdPart/login/") + URLCoding::pathSegment(openid),
      std::nullopt,
      [weak](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (isLoggedInReply(reply)) {
          self->setLoginData(reply.toObject(), QString());
        } else {
          self->restoreLocalSessionAfterFailedLogin();
        }
      },
      [weak](const NSError&) {
        if (auto self = weak.lock()) self->restoreLocalSessionAfterFailedLogin();
      });
}

void AppDelegate::restoreLocalSessionAfterFailedLogin() {
  // Only while nobody has logged in since launch: a login made meanwhile on the login screen stays.
  const auto current = VLLoginSingle::newinstance();
  if (current->isLogined || current != launchRecord_.lock()) return;
  if (!VLSessionFiles::hasLocalSession()) return;
  setLocalData(localLoginSinglePath_, localThreeSortModelPath_);
  localSessionLoaded_ = true;
  post(kLocalRelogin);
}

void AppDelegate::showAutoLoginFailure() {
  if (alertV_ && !alertV_->isVisible()) alertV_->show();
}

void AppDelegate::setLoginData(const QJsonObject& reply, const QString& userTel) {
  VLLoginModel::loginSingleModelWithDictionary(reply);
  const auto record = VLLoginSingle::newinstance();
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  commonSingleValueModel_->remainUserName = userTel;
  record->userCounter = userTel;
  record->userPhoto.reset();
  const QString photoURL = jsonString(reply, u"userPhoto");
  if (!photoURL.isEmpty()) {
    if (const auto data = SynchronousRequest::dataWithContentsOfURL(QUrl(photoURL))) {
      record->userPhoto = UIImage::imageWithData(*data);
    }
  }
  VLSessionFiles::archiveSession(loginedLoginSinglePath_, loginedThreeSortModel_);
  post(kUserReloginSucceed);
}

bool AppDelegate::setLocalData(const QString& loginSinglePath, const QString& threeModelPath) {
  return VLSessionFiles::restoreSession(loginSinglePath, threeModelPath);
}

std::optional<SocialAccount> AppDelegate::loginWithType(int type, const std::shared_ptr<UIViewController>& vc) {
  const auto weak = weakSelf(this);
  return VLUserThirdPartLoginData::loginWithType(type, vc, [weak, type](const SocialAccount& account) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto server = VLUserThirdPartLoginData::serverAccount(type, account)) {
      self->thirdPart(server->platform, server->openId, account.accessToken);
    }
  });
}

void AppDelegate::thirdPart(const QString& platform, const QString& openId, const QString& token) {
  const auto weak = weakSelf(this);
  // The account id and the token become path segments: they cannot change the shape of the URL.
  const QString url = VLServerBase::shortBase() + QStringLiteral("/user/thirdPart/register/") +
                      URLCoding::pathSegment(platform) + u'/' + URLCoding::pathSegment(openId) + u'/' +
                      URLCoding::pathSegment(token);
  VLHTTPTool::postRequestWithUrlStr(
      url, VLPostParametersModel::setRegisterParameters(QString(), QString(), commonSingleValueModel_->uuid, 0),
      [weak, platform, openId, token](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!isLoggedInReply(reply)) {
          self->restoreLocalSessionAfterFailedLogin();
          return;
        }
        self->setLoginData(reply.toObject(), QString());
        self->saveOpenidAndToken(openId, token, platform);
      },
      [weak](const NSError&) {
        if (auto self = weak.lock()) self->restoreLocalSessionAfterFailedLogin();
      });
}

void AppDelegate::saveOpenidAndToken(const QString& openid, const QString& token, const QString& platform) {
  VLSessionFiles::saveThirdPartLogin(openid, token, platform);
}

void AppDelegate::applicationWillTerminate(UIApplication&) {
  if (VLWhetherLoginModel::userWhetherLogin()) {
    VLSessionFiles::archiveSession(loginedLoginSinglePath_, loginedThreeSortModel_);
    return;
  }
  // A launch whose automatic login never brought the local session back still holds the blank start-up record:
  // writing it would destroy the local user's session and subscriptions.
  const bool blankLaunchRecord = VLLoginSingle::newinstance() == launchRecord_.lock() && !localSessionLoaded_;
  if (blankLaunchRecord && VLSessionFiles::hasLocalSession()) return;
  // Replaced atomically: a write that fails keeps the archive there was.
  if (FileManager::fileExistsAtPath(localThreeSortModelPath_)) {
    KeyedArchiver::archiveRootObject(VLThreeSortModel::shareInstance(), localThreeSortModelPath_);
  }
  KeyedArchiver::archiveRootObject(VLLoginSingle::newinstance(), localLoginSinglePath_);
}

// Version check

void AppDelegate::updateVersion() {
  if (!isUpDatedType()) deleteSqlite();
}

bool AppDelegate::isUpDatedType() {
  const auto stored = PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::versionPath());
  writeVersionInfo();
  if (!stored) return true;
  return stored->value(QStringLiteral("version")).toString() == Bundle::mainBundle().shortVersionString();
}

void AppDelegate::writeVersionInfo() {
  PropertyList::writeToFile(QVariantMap{{QStringLiteral("version"), Bundle::mainBundle().shortVersionString()}},
                            VLSessionFiles::versionPath());
}

void AppDelegate::deleteSqlite() {
  const QString footer = VLSessionFiles::footerPath();
  if (FileManager::fileExistsAtPath(footer)) FileManager::removeItemAtPath(footer);
}
