#include "Kits/CommunityKit.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityBackend.h"
#include "Kits/CommunitySession.h"

#include <QSet>

namespace {

struct CommunityState {
  QString appKey;
  bool log = false;
  CommunityKit::AppKeyHook loginManagerHook;
  CommunityKit::AppKeyHook messageManagerHook;
  CommunityKit::AliasHook addAliasHook;
  CommunityKit::AliasHook removeAliasHook;
  CommunityKit::FeedsFactory feedsFactory;
  QSet<QString> pendingLikes;
};

CommunityState& state() {
  static CommunityState s;
  return s;
}

}  // namespace

void CommunityKit::setAppKey(const QString& appKey) {
  auto& s = state();
  s.appKey = appKey;
  if (s.loginManagerHook) s.loginManagerHook(appKey);
  if (s.messageManagerHook) s.messageManagerHook(appKey);
  const QString uid = CommunitySession::sharedSession().uid();
  if (UserDefaults::standardUserDefaults().boolForKey(aliasFailedDefaultsKey) && !uid.isEmpty() && s.addAliasHook)
    s.addAliasHook(uid, aliasType);
}

QString CommunityKit::appKey() { return state().appKey; }

void CommunityKit::setLogEnabled(bool enabled) { state().log = enabled; }

bool CommunityKit::logEnabled() { return state().log; }

void CommunityKit::setLoginManagerAppKeyHook(AppKeyHook hook) { state().loginManagerHook = std::move(hook); }

void CommunityKit::setMessageManagerAppKeyHook(AppKeyHook hook) { state().messageManagerHook = std::move(hook); }

void CommunityKit::setAddAliasHook(AliasHook hook) { state().addAliasHook = std::move(hook); }

void CommunityKit::setRemoveAliasHook(AliasHook hook) { state().removeAliasHook = std::move(hook); }

void CommunityKit::unbindPushAlias(const QString& uid) {
  if (state().removeAliasHook) state().removeAliasHook(uid, aliasType);
}

void CommunityKit::setFeedsViewControllerFactory(FeedsFactory factory) { state().feedsFactory = std::move(factory); }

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
    NSLog(QStringLiteral("Community: login %1")
              .arg(error.isNull() ? QStringLiteral("succeeded") : QString::number(error.code())));
  deliver([account, users, error, completion = std::move(completion)] {
    // The session changes when the answer arrives, as it would after the server's reply.
    if (error.isNull()) CommunitySession::sharedSession().setLogin(users.first(), account);
    if (completion) completion(users, error);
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
      if (CommunitySession::sharedSession().uid() == user.uid) CommunitySession::sharedSession().setLoggedInUser(user);
    }
    if (completion) completion(error);
  });
}

void CommunityKit::fetchFeeds(FeedsCompletion completion) {
  const NSError error = CommunityBackend::actionError();
  const QList<CommunityFeed> feeds = error.isNull() ? CommunityBackend::feeds() : QList<CommunityFeed>{};
  deliver([feeds, error, completion = std::move(completion)] {
    if (completion) completion(feeds, error);
  });
}

void CommunityKit::likeFeed(const QString& feedId, bool like, UpdateCompletion completion) {
  if (state().pendingLikes.contains(feedId)) {
    RunLoop::main().post([completion = std::move(completion)] {
      if (completion)
        completion(NSError::withDescription(CommunityKitErrorDomain,
                                            static_cast<int>(CommunityKitError::RequestPending),
                                            QStringLiteral("request pending")));
    });
    return;
  }
  const NSError error = actionRefusal(feedId);
  state().pendingLikes.insert(feedId);
  deliver([feedId, like, error, completion = std::move(completion)] {
    state().pendingLikes.remove(feedId);
    std::optional<CommunityFeed> feed = CommunityBackend::feedWithId(feedId);
    if (error.isNull() && feed && feed->liked != like) {
      feed->liked = like;
      feed->likeCount = qMax(0, feed->likeCount + (like ? 1 : -1));
      CommunityBackend::storeFeed(*feed);
    }
    if (completion) completion(error);
  });
}

void CommunityKit::commentFeed(const QString& feedId, const QString& text, const QString& replyUid,
                               CommentCompletion completion) {
  NSError error;
  if (text.trimmed().isEmpty())
    error = NSError::withDescription(CommunityKitErrorDomain, static_cast<int>(CommunityKitError::EmptyComment),
                                     QStringLiteral("empty comment"));
  if (!error.isNull()) {
    RunLoop::main().post([error, completion = std::move(completion)] {
      if (completion) completion({}, error);
    });
    return;
  }
  error = actionRefusal(feedId);
  const QString uid = CommunitySession::sharedSession().uid();
  deliver([feedId, text, replyUid, uid, error, completion = std::move(completion)] {
    CommunityComment comment;
    if (error.isNull()) {
      comment = CommunityBackend::addComment({{}, feedId, uid, text, replyUid});
      if (std::optional<CommunityFeed> feed = CommunityBackend::feedWithId(feedId)) {
        ++feed->commentCount;
        CommunityBackend::storeFeed(*feed);
      }
    }
    if (completion) completion(comment, error);
  });
}

void CommunityKit::reset(TestResetKey) {
  state() = CommunityState{};
  CommunitySession::sharedSession().clear();
}

NSError CommunityKit::actionRefusal(const QString& feedId) {
  if (!CommunityBackend::actionError().isNull()) return CommunityBackend::actionError();
  if (!CommunitySession::sharedSession().isLoggedIn())
    return NSError::withDescription(CommunityKitErrorDomain, static_cast<int>(CommunityKitError::NotLoggedIn),
                                    QStringLiteral("not logged in"));
  if (!CommunityBackend::feedWithId(feedId))
    return NSError::withDescription(CommunityKitErrorDomain, static_cast<int>(CommunityKitError::NoSuchFeed),
                                    QStringLiteral("no such post"));
  return {};
}

void CommunityKit::deliver(std::function<void()> task) {
  const double delay = CommunityBackend::responseDelay();
  if (delay > 0) dispatchAfter(delay, std::move(task));
  else RunLoop::main().post(std::move(task));
}
