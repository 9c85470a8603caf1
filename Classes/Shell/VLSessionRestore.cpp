#include "VLSessionRestore.h"

#include "AppDelegate.h"

#include "Account/VLCommunitySignIn.h"
#include "Chat/DmHttpTool.h"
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
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/URLCoding.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunitySession.h"
#include "Kits/CommunitySessionArchive.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIAlertView.h"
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

std::weak_ptr<VLSessionRestore> VLSessionRestore::weakRestore() {
  // The session restore lives as long as its delegate.
  return std::shared_ptr<VLSessionRestore>(sharedSelf(&delegate_), this);
}

void VLSessionRestore::begin(const std::shared_ptr<VLLoginSingle>& record,
                             std::shared_ptr<VLCommonSingleValueModel> state) {
  launchRecord_ = record;
  state_ = std::move(state);
  sessionChanges_ = NotificationCenter::defaultCenter().addObserverForName(
      VLSessionFiles::sessionChangedNotification(), nullptr, [this](const Notification&) { sessionChanged(); });
}

void VLSessionRestore::restoreOrLogIn(const std::function<bool()>& serverAnswers,
                                      const std::shared_ptr<VLLoginSingle>& record,
                                      const std::shared_ptr<VLAllTypeInfoModel>& tree) {
  decide(serverAnswers, record, tree);
  // The token held for an automatic login is let go once that login answers; without one, now.
  if (!automaticLoginPending_) VLSessionFiles::releaseTokenHold();
}

void VLSessionRestore::decide(const std::function<bool()>& serverAnswers, const std::shared_ptr<VLLoginSingle>& record,
                              const std::shared_ptr<VLAllTypeInfoModel>& tree) {
  if (FileManager::fileExistsAtPath(VLSessionFiles::loginPath())) {
    const auto login = VLSessionFiles::phoneLogin().value_or(VLSessionFiles::PhoneLogin{});
    // Without its password (a keychain that lost it) the stored login cannot run, as without the server.
    if (!login.password.isEmpty() && serverAnswers()) {
      autoPhoneLogin(login.name, login.password, record);
      return;
    }
    showAutoLoginFailure();
    state_->remainUserName = login.name;
    forgetStoredLogin();
    restoreLocalSessionAfterFailedLogin();
    return;
  }

  if (FileManager::fileExistsAtPath(VLSessionFiles::thirdPartPath())) {
    if (!serverAnswers()) {
      showAutoLoginFailure();
      forgetStoredLogin();
      restoreLocalSessionAfterFailedLogin();
      return;
    }
    const auto login = VLSessionFiles::thirdPartLogin().value_or(VLSessionFiles::ThirdPartLogin{});
    if (ShareLoginKit::isTokenValid(login.platform)) {
      autoAccountLogin(login.openid);
      return;
    }
    // The launch has no screen of its own to present the kit's login from: the window's root serves.
    if (const int type = typeForPlatform(login.platform)) loginWithType(type, delegate_.window()->rootViewController());
    return;
  }

  NSLog(QStringLiteral("不存在login.plist,从来没有登录过或者注销登录了"));
  // Archives that are all unreadable were set aside: the launch then starts as the first one did.
  if (VLSessionFiles::hasLocalSession() &&
      setLocalData(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath())) {
    localSessionLoaded_ = true;
    post(kLocalRelogin);
    return;
  }
  firstRunSession(record, tree);
}

void VLSessionRestore::firstRunSession(const std::shared_ptr<VLLoginSingle>& record,
                                       const std::shared_ptr<VLAllTypeInfoModel>& tree) {
  NSLog(QStringLiteral("不存在LocalLoginSingle.data(第一次进入程序"));
  record->userInterestStructArray = tree->useFocuArrayReturnInterestStruct(record->userFocusId);
  record->userInterestNoStructArray = tree->ReturnInterestNoStruct();
  record->userAllTypeArray = tree->allTypeArray;
  VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath());
  localSessionLoaded_ = true;
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setBool(false, QStringLiteral("isOnlyImageInWiFi"));
  defaults.setObject(QStringLiteral("中号字体"), QStringLiteral("fontSizeStr"));
  defaults.synchronize();
}

bool VLSessionRestore::isLoggedInReply(const QJsonValue& reply) {
  return reply.isObject() && jsonInteger(reply.toObject(), u"userId") > 0;
}

void VLSessionRestore::autoPhoneLogin(const QString& name, const QString& password,
                                      const std::shared_ptr<VLLoginSingle>& record) {
  const auto weak = weakRestore();
  automaticLoginPending_ = true;
  auto failed = [weak, name] {
    auto self = weak.lock();
    if (!self) return;
    self->showAutoLoginFailure();
    self->state_->remainUserName = name;
    self->forgetStoredLogin();
    // The local user's session comes back, so that it is neither lost for this run nor overwritten at the end.
    self->restoreLocalSessionAfterFailedLogin();
    self->automaticLoginAnswered();
  };
  VLHTTPTool::postLoginWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      VLPostParametersModel::setLoginParameters(kRefusedUserId, name, password),
      [weak, name, record, failed](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (isLoggedInReply(reply)) {
          record->userID = jsonInteger(reply.toObject(), u"userId");
          self->setLoginData(reply.toObject(), name);
          self->automaticLoginAnswered();
          return;
        }
        // An error reply is a failed login, not a logged-in session; a refusal names the refused user id.
        if (reply.isObject() && jsonInteger(reply.toObject(), u"userId") == kRefusedUserId) record->userID = kRefusedUserId;
        failed();
      },
      [failed](const NSError&) { failed(); });
}

void VLSessionRestore::autoAccountLogin(const QString& openid) {
  const auto weak = weakRestore();
  automaticLoginPending_ = true;
  const auto failed = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->restoreLocalSessionAfterFailedLogin();
    self->automaticLoginAnswered();
  };
  // The path names no secret: the server takes the login only from the device holding the account's token.
  VLHTTPTool::postLoginWithUrlStr(
      VLServerBase::shortBase() + QStringLiteral("/user/thirdPart/login/") + URLCoding::pathSegment(openid), {},
      [weak, failed](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (isLoggedInReply(reply)) {
          self->setLoginData(reply.toObject(), QString());
          self->automaticLoginAnswered();
          return;
        }
        // A refusal (the token ended elsewhere) is a failed login: its stored secrets can never log in again.
        self->showAutoLoginFailure();
        self->forgetStoredLogin();
        failed();
      },
      [failed](const NSError&) { failed(); }, VLSessionFiles::tokenForAutomaticLogin());
}

void VLSessionRestore::automaticLoginAnswered() {
  automaticLoginPending_ = false;
  VLSessionFiles::releaseTokenHold();
}

void VLSessionRestore::forgetStoredLogin() {
  // A logged-out sandbox keeps no secret of the login: its password or account token, the content server's token,
  // the community session and the contacts cookie.
  // The cookie is kept under the messaging user, the application user whose community account this is. A session
  // whose token the keychain did not give (a cancelled unlock) is logged out in memory; its archive still names it.
  auto account = CommunitySession::sharedSession().currentAccount();
  if (const auto saved = account ? std::nullopt : CommunitySessionArchive::load()) account = saved->account;
  if (account && account->platformType == CommunityAccount::selfAccountType) DmHttpTool::removeCookie(account->usid);
  // A community session that ended meanwhile (the service answered 10005 after a forced offline) names nobody: the
  // logged-in session's archive still names the user.
  if (const auto user = VLSessionFiles::archivedUserId(VLSessionFiles::loginedLoginSinglePath()))
    DmHttpTool::removeCookie(QString::number(*user));
  VLSessionFiles::removePhoneLogin();
  VLSessionFiles::removeThirdPartLogin();
  VLSessionFiles::removeUserToken();
  CommunitySession::sharedSession().logout();
}

void VLSessionRestore::restoreLocalSessionAfterFailedLogin() {
  // Only while nobody has logged in since launch: a login made meanwhile on the login screen stays.
  const auto current = VLLoginSingle::newinstance();
  if (current->isLogined || current != launchRecord_.lock()) return;
  if (!VLSessionFiles::hasLocalSession()) return;
  setLocalData(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath());
  localSessionLoaded_ = true;
  post(kLocalRelogin);
}

void VLSessionRestore::showAutoLoginFailure() {
  const auto alert = delegate_.alertV();
  if (alert && !alert->isVisible()) alert->show();
}

void VLSessionRestore::setLoginData(const QJsonObject& reply, const QString& userTel) {
  VLLoginModel::loginSingleModelWithDictionary(reply);
  const auto record = VLLoginSingle::newinstance();
  state_ = VLCommonSingleValueModel::newinstance();
  state_->remainUserName = userTel;
  record->userCounter = userTel;
  record->userPhoto.reset();
  VLSessionFiles::archiveSession(VLSessionFiles::loginedLoginSinglePath(), VLSessionFiles::loginedThirdTypePath());
  // The login ended the token the community session was opened with.
  VLCommunitySignIn::renewAfterAutomaticLogin();
  // The portrait is fetched and decoded off the main thread, and kept with the session once it is in.
  VLLoginSingle::loadPhoto(jsonString(reply, u"userPhoto"), [] {
    VLSessionFiles::archiveSession(VLSessionFiles::loginedLoginSinglePath(), VLSessionFiles::loginedThirdTypePath());
  });
  post(kUserReloginSucceed);
}

bool VLSessionRestore::setLocalData(const QString& loginSinglePath, const QString& threeModelPath) {
  return VLSessionFiles::restoreSession(loginSinglePath, threeModelPath);
}

std::optional<SocialAccount> VLSessionRestore::loginWithType(int type, const std::shared_ptr<UIViewController>& vc) {
  const auto weak = weakRestore();
  return VLUserThirdPartLoginData::loginWithType(type, vc, [weak, type](const SocialAccount& account) {
    auto self = weak.lock();
    if (!self) return;
    if (const auto server = VLUserThirdPartLoginData::serverAccount(type, account)) {
      self->thirdPart(server->platform, server->openId, account.accessToken);
    }
  });
}

void VLSessionRestore::thirdPart(const QString& platform, const QString& openId, const QString& token) {
  const auto weak = weakRestore();
  // The account id and the token become path segments: they cannot change the shape of the URL.
  const QString url = VLServerBase::shortBase() + QStringLiteral("/user/thirdPart/register/") +
                      URLCoding::pathSegment(platform) + u'/' + URLCoding::pathSegment(openId) + u'/' +
                      URLCoding::pathSegment(token);
  VLHTTPTool::postRequestWithUrlStr(
      url, VLPostParametersModel::setRegisterParameters(QString(), QString(), state_->uuid, 0),
      [weak, platform, openId, token](const QJsonValue& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!isLoggedInReply(reply)) {
          self->restoreLocalSessionAfterFailedLogin();
          return;
        }
        self->setLoginData(reply.toObject(), QString());
        VLSessionFiles::saveThirdPartLogin(openId, token, platform);
      },
      [weak](const NSError&) {
        if (auto self = weak.lock()) self->restoreLocalSessionAfterFailedLogin();
      });
}

void VLSessionRestore::archiveAtTermination() {
  pendingArchive_.reset();
  if (VLWhetherLoginModel::userWhetherLogin()) {
    VLSessionFiles::archiveSession(VLSessionFiles::loginedLoginSinglePath(), VLSessionFiles::loginedThirdTypePath());
    return;
  }
  archiveLocalSession();
}

void VLSessionRestore::archiveLocalSession() {
  // A launch whose automatic login never brought the local session back still holds the blank start-up record:
  // writing it would destroy the local user's session and subscriptions.
  const bool blankLaunchRecord = VLLoginSingle::newinstance() == launchRecord_.lock() && !localSessionLoaded_;
  if (blankLaunchRecord && VLSessionFiles::hasLocalSession()) return;
  // Replaced atomically: a write that fails, or a process killed while writing, keeps the archive there was.
  if (FileManager::fileExistsAtPath(VLSessionFiles::localThirdTypePath())) {
    KeyedArchiver::archiveRootObject(VLThreeSortModel::shareInstance(), VLSessionFiles::localThirdTypePath());
  }
  KeyedArchiver::archiveRootObject(VLLoginSingle::newinstance(), VLSessionFiles::localLoginSinglePath());
}

void VLSessionRestore::sessionChanged() {
  // A logged-in user's lists are kept by the server and come back with the next login.
  if (VLWhetherLoginModel::userWhetherLogin() || pendingArchive_.isActive()) return;
  pendingArchive_ = RunLoop::main().schedule(0, TimerModes::Common, [this] {
    pendingArchive_.reset();
    if (!VLWhetherLoginModel::userWhetherLogin()) archiveLocalSession();
  });
}
