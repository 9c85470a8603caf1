/*
 * Connects the app to a replaceable login handler and turns the outcome of an account login into
 * session changes, messages and callbacks. One shared manager holds the handler and the completion
 * of the latest performLogin. The handler shows the login screen; finishLoginWithAccount then
 * sends the account to the community service and sorts the answer into cancelled, refused name,
 * other error or success. Success goes through saveData, which announces the login and binds the
 * push alias. A refused name detours through the profile settings and reaches saveData from there.
 */
#include "TaviLoginManager.h"

#include "TaviMessageManager.h"
#include "TaviShowToast.h"
#include "TaviUpdateProfileAction.h"

#include "Foundation/NSError.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/TextMatching.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIViewController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

namespace {

struct ManagerState {
  // Guards the creation and reset of the instance.
  std::mutex lock;
  std::unique_ptr<TaviLoginManager> instance;
  TaviLoginManager::HandlerMaker maker;
};

ManagerState& state() {
  // A function-local static is built on first use, so callers need not care about the
  // initialisation order of other statics.
  static ManagerState shared;
  return shared;
}

// Anchored at both ends and needing at least one character: "abc_1" matches, "a b" and an empty
// text do not.
const QString kNamePattern = QStringLiteral("(^[a-zA-Z0-9_\u4e00-\u9fa5]+$)");

// The screen, or a container of it, already on its way out.
bool isLeaving(UIViewController& screen) {
  for (auto controller = sharedSelf(&screen); controller; controller = controller->parentViewController())
    if (controller->isBeingDismissed()) return true;
  return false;
}

}  // namespace

TaviLoginManager::TaviLoginManager() {
  // This runs while shareInstance holds the lock, which is not recursive: a maker that calls
  // shareInstance would deadlock. The maker is consulted once per instance, so it has to be set
  // before the first use.
  if (state().maker) loginHandler_ = state().maker();
}

TaviLoginManager& TaviLoginManager::shareInstance() {
  ManagerState& shared = state();
  std::lock_guard guard(shared.lock);
  if (!shared.instance) shared.instance.reset(new TaviLoginManager());
  return *shared.instance;
}

void TaviLoginManager::setLoginHandlerMaker(HandlerMaker maker) { state().maker = std::move(maker); }

void TaviLoginManager::reset(TestResetKey) {
  std::lock_guard guard(state().lock);
  // References obtained from shareInstance earlier dangle after this; the next call builds a new
  // manager.
  state().instance.reset();
  state().maker = {};
}

void TaviLoginManager::setAppKey(const QString& appKey) {
  TaviLoginManager& manager = shareInstance();
  // The key is kept only if the handler takes one.
  if (!manager.loginHandler_ || !manager.loginHandler_->answers(TaviLoginOperation::SetAppKey)) return;
  manager.appKey_ = appKey;
  manager.loginHandler_->setAppKey(appKey);
}

void TaviLoginManager::performLogin(UIViewController& controller, TaviLoginCompletion completion) {
  // The session learns the starting screen even when no handler exists.
  CommunitySession::sharedSession().setBeforeLoginController(sharedSelf(&controller));
  TaviLoginManager& manager = shareInstance();
  // A local copy keeps the handler alive during the call, even if it is replaced from within.
  auto handler = manager.loginHandler_;
  if (!handler) return;
  // Stored for finishDismissViewController, which reports to the latest login's completion; the
  // handler receives the same one directly.
  manager.loginCompletion_ = completion;
  if (!handler->answers(TaviLoginOperation::PresentLogin)) return;
  handler->presentLoginViewController(controller, [completion](const std::any& data, const NSError& error) {
    if (completion) completion(data, error);
  });
}

std::shared_ptr<TaviLoginDelegate> TaviLoginManager::getLoginHandler() { return shareInstance().loginHandler_; }

bool TaviLoginManager::isLogin() { return CommunitySession::sharedSession().isLoggedIn(); }

void TaviLoginManager::setLoginHandler(std::shared_ptr<TaviLoginDelegate> handler) {
  shareInstance().loginHandler_ = std::move(handler);
}

bool TaviLoginManager::handleOpenURL(const QUrl& url) {
  auto handler = getLoginHandler();
  return handler && handler->answers(TaviLoginOperation::HandleOpenURL) && handler->handleOpenURL(url);
}

bool TaviLoginManager::isIncludeSpecialCharact(const QString& text) {
  // Anything outside the name pattern counts as special, so an empty text returns true.
  return !TextMatching::evaluateMatches(text, kNamePattern);
}

void TaviLoginManager::finishDismissViewController(UIViewController& loginScreen, const std::any& data,
                                                   const NSError& error) {
  // Data and error are copied because the dismissal may end after the references have expired. The
  // completion is looked up when the block runs, not now.
  const auto call = [data, error] {
    if (auto completion = shareInstance().loginCompletion_) completion(data, error);
  };
  // After a refused name the opener has already taken the login screen away to present the profile settings:
  // dismissing it again would take the settings with it.
  if (!loginScreen.presentingViewController() || isLeaving(loginScreen)) {
    call();
    return;
  }
  loginScreen.dismissViewControllerAnimated(true, call);
}

CommunityUserRef TaviLoginManager::firstUser(const std::any& data) {
  // The pointer form of any_cast yields null for an empty value or another type instead of
  // throwing.
  const auto* users = std::any_cast<QList<CommunityUserRef>>(&data);
  return users && !users->isEmpty() ? users->first() : nullptr;
}

void TaviLoginManager::saveData(const std::any& data, const NSError& error, TaviLoginCompletion completion) {
  // Without a first user this is no login: the completion gets empty data plus the error, and no
  // notification or alias follows.
  if (!firstUser(data)) {
    if (completion) completion(std::any(), error);
    return;
  }
  // The caller hears of the login before the notification's observers do.
  if (completion) completion(data, error);
  NotificationCenter::defaultCenter().postNotificationName(kUserLoginSucceedNotification);
  CommunityKit::log(QStringLiteral("error is %1").arg(error.isNull() ? QStringLiteral("(null)")
                                                                        : error.localizedDescription()));
  bindAliasRememberingFailure(firstUser(data)->uid);
}

void TaviLoginManager::bindAliasRememberingFailure(const QString& uid) {
  TaviMessageManager::addAlias(uid, CommunityKit::aliasType, [](const QVariantMap& response, const NSError& error) {
    if (error.isNull()) return;
    auto& defaults = UserDefaults::standardUserDefaults();
    // The failure is written to the user defaults so that it outlives this run; success returns
    // above and does not touch the flag.
    defaults.setBool(true, CommunityKit::aliasFailedDefaultsKey);
    defaults.synchronize();
    CommunityKit::log(QStringLiteral("add alias is %1 error is %2")
                          .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(response)).toJson(
                                   QJsonDocument::Compact)),
                               error.localizedDescription()));
  });
}

// These are the refusals the user can cure by choosing another name.
bool TaviLoginManager::isNameError(const NSError& error) {
  if (error.isNull()) return false;
  const qint64 code = error.code();
  return code == kNameLengthError || code == kSensitiveNameError || code == kNameTakenError ||
         code == kIllegalNameError;
}

void TaviLoginManager::finishLoginWithAccount(const std::optional<CommunityAccount>& account,
                                              TaviLoginCompletion completion) {
  if (!account) {
    if (completion) completion(std::any(), NSError(kLoginErrorDomain, 0));
    return;
  }
  // The account is copied into the block because the answer comes after the caller's reference may
  // be gone.
  CommunityActions::login(*account, [account = *account, completion](const QList<CommunityUserRef>& users,
                                                                     const NSError& error) {
    // An empty list becomes an empty value, the form firstUser reads as no user.
    const std::any data = users.isEmpty() ? std::any() : std::any(users);
    if (error.domain() == NSURLErrorDomain && error.code() == NSURLErrorCancelled) {
      // Outdated by a later login or a logout: nothing to tell the user.
      if (completion) completion(data, error);
    } else if (isNameError(error)) {
      // The profile settings open before the completion runs, since finishDismissViewController
      // relies on the login screen already leaving by then.
      openProfileForNameError(account, error, completion);
      if (completion) completion(data, error);
    } else if (!error.isNull()) {
      if (completion) completion(data, error);
      TaviShowToast::showFetchResultTipWithError(error);
    } else if (!users.isEmpty()) {
      saveData(data, NSError(), completion);
    }
  });
}

void TaviLoginManager::openProfileForNameError(const CommunityAccount& account, const NSError& error,
                                               const TaviLoginCompletion& completion) {
  CommunitySession& session = CommunitySession::sharedSession();
  // The account is put in the session before the profile step starts, although the login itself
  // was refused.
  session.setCurrentAccount(account);
  TaviShowToast::showFetchResultTipWithError(error);
  session.setPendingLoginError(error);
  auto profile = TaviUpdateProfileAction::action<TaviUpdateProfileAction>();
  profile->loginSuccessPerformAction(std::any(error), std::any(QList<CommunityAccount>{account}), nullptr,
                                     [completion](const std::any& data, const NSError& error2) {
                                       // The completion already received the name error; it is
                                       // called again here with the result of the profile step.
                                       saveData(data, error2, completion);
                                     });
}

void TaviLoginManager::userLogout() { CommunitySession::sharedSession().logout(); }
