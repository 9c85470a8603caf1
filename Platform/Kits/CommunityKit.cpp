#include "Kits/CommunityKit.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityBackend.h"
#include "Kits/CommunitySession.h"

namespace {

struct CommunityState {
  QString appKey;
  bool log = false;
  CommunityKit::AppKeyHook loginManagerHook;
  CommunityKit::AppKeyHook messageManagerHook;
  CommunityKit::AliasHook addAliasHook;
  CommunityKit::AliasHook removeAliasHook;
  CommunityKit::FeedsFactory feedsFactory;
};

CommunityState& state() {
  static CommunityState s;
  return s;
}

}  // namespace

void CommunityKit::setAppKey(const QString& appKey) {
  auto& s = state();
  s.appKey = appKey;
  if (s.loginManagerHook)
    s.loginManagerHook(appKey);
  if (s.messageManagerHook)
    s.messageManagerHook(appKey);
  const QString uid = CommunitySession::sharedSession().uid();
  if (UserDefaults::standardUserDefaults().boolForKey(aliasFailedDefaultsKey) && !uid.isEmpty() && s.addAliasHook)
    s.addAliasHook(uid, aliasType);
}

QString CommunityKit::appKey() {
  return state().appKey;
}

void CommunityKit::setLogEnabled(bool enabled) {
  state().log = enabled;
}

bool CommunityKit::logEnabled() {
  return state().log;
}

void CommunityKit::setLoginManagerAppKeyHook(AppKeyHook hook) {
  state().loginManagerHook = std::move(hook);
}

void CommunityKit::setMessageManagerAppKeyHook(AppKeyHook hook) {
  state().messageManagerHook = std::move(hook);
}

void CommunityKit::setAddAliasHook(AliasHook hook) {
  state().addAliasHook = std::move(hook);
}

void CommunityKit::setRemoveAliasHook(AliasHook hook) {
  state().removeAliasHook = std::move(hook);
}

void CommunityKit::unbindPushAlias(const QString& uid) {
  if (state().removeAliasHook)
    state().removeAliasHook(uid, aliasType);
}

void CommunityKit::setFeedsViewControllerFactory(FeedsFactory factory) {
  state().feedsFactory = std::move(factory);
}

std::shared_ptr<UIViewController> CommunityKit::feedsViewController() {
  return state().feedsFactory ? state().feedsFactory() : nullptr;
}

void CommunityKit::loginWithAccount(const CommunityAccount& account, LoginCompletion completion) {
  NSError error = CommunityBackend::loginError();
  if (error.isNull() && (account.usid.isEmpty() || account.name.isEmpty()))
    error = NSError::withDescription(CommunityKitErrorDomain, static_cast<int>(CommunityKitError::InvalidAccount),
                                     QStringLiteral("account without user id or name"));
  QList<CommunityUser> users;
  if (error.isNull()) {
    const CommunityUser user = CommunityBackend::userForAccount(account);
    users.append(user);
  }
  if (state().log)
    NSLog(QStringLiteral("Community: login %1").arg(error.isNull() ? QStringLiteral("succeeded")
                                                                   : QString::number(error.code())));
  deliver([account, users, error, completion = std::move(completion)] {
    // The session changes when the answer arrives, as it would after the server's reply.
    if (error.isNull())
      CommunitySession::sharedSession().setLogin(users.first(), account);
    if (completion)
      completion(users, error);
  });
}

void CommunityKit::updateUser(const CommunityUser& user, UpdateCompletion completion) {
  auto& session = CommunitySession::sharedSession();
  NSError error = CommunityBackend::updateError();
  if (error.isNull() && (!session.isLoggedIn() || user.uid != session.uid()))
    error = NSError::withDescription(CommunityKitErrorDomain, static_cast<int>(CommunityKitError::NotLoggedIn),
                                     QStringLiteral("not the logged-in community user"));
  deliver([user, error, completion = std::move(completion)] {
    if (error.isNull()) {
      CommunityBackend::storeUser(user);
      if (CommunitySession::sharedSession().uid() == user.uid)
        CommunitySession::sharedSession().setLoggedInUser(user);
    }
    if (completion)
      completion(error);
  });
}

void CommunityKit::reset() {
  state() = CommunityState{};
  CommunitySession::sharedSession().clear();
}

void CommunityKit::deliver(std::function<void()> task) {
  const double delay = CommunityBackend::responseDelay();
  if (delay > 0)
    RunLoop::main().schedule(delay, TimerModes::Common, std::move(task));
  else
    RunLoop::main().post(std::move(task));
}
