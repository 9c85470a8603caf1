/*
 * Sets up the community kit and connects it to the code around it through hooks and factories kept
 * in one process-wide state. setAppKey is the starting point: it restores an archived session,
 * passes the key to the hooks and retries a push alias that failed earlier. Hooks therefore have
 * to be set before setAppKey, which does not call them again when they arrive later. The login
 * data itself lives in CommunitySession, not here.
 */
#include "Kits/CommunityKit.h"

#include "Device/Keychain.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityCache.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunitySession.h"
#include "Kits/CommunitySessionArchive.h"

namespace {

struct CommunityState {
  bool log = false;
  CommunityKit::AppKeyHook loginManagerHook;
  CommunityKit::AppKeyHook messageManagerHook;
  CommunityKit::AliasHook addAliasHook;
  CommunityKit::AliasHook removeAliasHook;
  CommunityKit::FeedsFactory feedsFactory;
  CommunityKit::ModalFeedsFactory modalFeedsFactory;
};

CommunityState& communityState() {
  static CommunityState s;
  return s;
}

}  // namespace

void CommunityKit::setAppKey(const QString& appKey) {
  auto& s = communityState();
  auto& session = CommunitySession::sharedSession();
  session.appKey_ = appKey;
  // A session that is already logged in is not replaced by the archived one, so setting the key
  // again is possible while a user is active.
  if (!session.isLoggedIn()) {
    if (const std::optional<CommunitySessionArchive::Saved> saved = CommunitySessionArchive::load()) {
      session.user_ = saved->user;
      session.account_ = saved->account;
      session.takePostingSettings(saved->postingSettings);
      // User and account are restored at once, but the token has to wait until the keychain can be
      // read. The flag is set before the callback is registered, so it is already true whenever
      // takeArchivedToken runs.
      session.tokenPending_ = true;
      Keychain::whenReadable([] { CommunitySession::sharedSession().takeArchivedToken(); });
    }
  }
  if (s.loginManagerHook) s.loginManagerHook(appKey);
  if (s.messageManagerHook) s.messageManagerHook(appKey);
  // Read after the restore, so the alias of a user who just came from the archive can be retried
  // too.
  const QString uid = session.uid();
  if (UserDefaults::standardUserDefaults().boolForKey(aliasFailedDefaultsKey) && !uid.isEmpty()) bindPushAlias(uid);
}

QString CommunityKit::appKey() { return CommunitySession::sharedSession().appKey(); }

// A configured "communityServiceURL" is used as it is. Otherwise the address is the server root
// without trailing slashes plus "/community"; a root that is empty or only slashes gives an empty
// URL.
QUrl CommunityKit::serviceBaseURL() {
  const QString configured = Settings::stringValue(QStringLiteral("communityServiceURL"));
  if (!configured.isEmpty()) return QUrl(configured);
  QString root = Settings::stringValue(QStringLiteral("serverRoot"));
  while (root.endsWith(u'/')) root.chop(1);
  if (root.isEmpty()) return {};
  return QUrl(root + QStringLiteral("/community"));
}

void CommunityKit::setLogEnabled(bool enabled) { communityState().log = enabled; }

bool CommunityKit::logEnabled() { return communityState().log; }

void CommunityKit::log(const QString& text) {
  if (communityState().log) NSLog(text);
}

void CommunityKit::setLoginManagerAppKeyHook(AppKeyHook hook) { communityState().loginManagerHook = std::move(hook); }

void CommunityKit::setMessageManagerAppKeyHook(AppKeyHook hook) { communityState().messageManagerHook = std::move(hook); }

void CommunityKit::setAddAliasHook(AliasHook hook) { communityState().addAliasHook = std::move(hook); }

void CommunityKit::setRemoveAliasHook(AliasHook hook) { communityState().removeAliasHook = std::move(hook); }

// The outcome is remembered in the user defaults: a failure sets the flag that setAppKey checks, a
// success removes it. Without a hook nothing happens, and an earlier failure stays marked for a
// later try.
void CommunityKit::bindPushAlias(const QString& uid) {
  if (!communityState().addAliasHook) return;
  communityState().addAliasHook(uid, aliasType, [](const NSError& error) {
    auto& defaults = UserDefaults::standardUserDefaults();
    if (error.isNull()) {
      defaults.removeObjectForKey(aliasFailedDefaultsKey);
    } else {
      defaults.setBool(true, aliasFailedDefaultsKey);
      log(QStringLiteral("add alias error is %1").arg(error.localizedDescription()));
    }
    defaults.synchronize();
  });
}

// The result is ignored, so a failed removal is not retried.
void CommunityKit::unbindPushAlias(const QString& uid) {
  if (communityState().removeAliasHook) communityState().removeAliasHook(uid, aliasType, [](const NSError&) {});
}

void CommunityKit::setFeedsViewControllerFactory(FeedsFactory factory) { communityState().feedsFactory = std::move(factory); }

void CommunityKit::setModalFeedsViewControllerFactory(ModalFeedsFactory factory) {
  communityState().modalFeedsFactory = std::move(factory);
}

std::shared_ptr<UIViewController> CommunityKit::feedsViewController() {
  return communityState().feedsFactory ? communityState().feedsFactory() : nullptr;
}

// Without a modal factory the plain feeds controller is returned; without a feeds factory the
// result is null and the modal factory is not called.
std::shared_ptr<UIViewController> CommunityKit::modalFeedsViewController() {
  auto root = feedsViewController();
  if (!root || !communityState().modalFeedsFactory) return root;
  return communityState().modalFeedsFactory(root);
}

void CommunityKit::reset(TestResetKey key) {
  communityState() = CommunityState{};
  // The shared session is cleared field by field, so references to it stay valid; a new session
  // field has to be cleared here as well.
  auto& session = CommunitySession::sharedSession();
  session.user_.reset();
  session.account_.reset();
  session.pendingLoginError_ = {};
  session.draftFeed_.reset();
  session.unread_.clear();
  session.takePostingSettings({});
  session.beforeLoginController_.reset();
  session.appKey_.clear();
  session.sessionToken_.clear();
  session.tokenPending_ = false;
  session.configRequest_.reset();
  CommunityIdentityMap::reset(key);
  // Only closes the cache; the file and its rows stay for the next open.
  CommunityCache::close();
}
