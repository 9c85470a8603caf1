#include "Kits/CommunityBackend.h"

#include <QHash>

namespace {

struct CommunityBackendState {
  NSError loginError;
  NSError updateError;
  QHash<QString, QString> uidByAccount;
  QHash<QString, CommunityUser> users;
  int nextUid = 1;
  QList<CommunityFeed> feeds;
  QList<CommunityComment> comments;
  int nextCommentId = 1;
  NSError actionError;
  double delay = 0.0;
};

CommunityBackendState& state() {
  static CommunityBackendState s;
  return s;
}

}  // namespace

void CommunityBackend::setLoginError(const NSError& error) { state().loginError = error; }

NSError CommunityBackend::loginError() { return state().loginError; }

void CommunityBackend::setUpdateError(const NSError& error) { state().updateError = error; }

NSError CommunityBackend::updateError() { return state().updateError; }

CommunityUser CommunityBackend::userForAccount(const CommunityAccount& account) {
  auto& s = state();
  // The platform is part of the key, so the same usid on two platforms gets two uids; usid "7" on
  // platform 3 is kept under "3:7".
  const QString key = QString::number(account.platformType) + QLatin1Char(':') + account.usid;
  QString uid = s.uidByAccount.value(key);
  if (uid.isEmpty()) {
    // Uids are the counter padded to eight digits, so the first account gets "00000001".
    uid = QStringLiteral("%1").arg(s.nextUid++, 8, 10, QLatin1Char('0'));
    s.uidByAccount.insert(key, uid);
  }
  // Starting from the stored user keeps the fields an account does not carry; name, gender, icon
  // and custom text are taken from the account on each call, even after storeUser changed them.
  CommunityUser user = s.users.value(uid);
  user.uid = uid;
  user.name = account.name;
  user.gender = account.gender;
  user.iconURL = account.iconURL;
  user.customText = account.customText;
  s.users.insert(uid, user);
  return user;
}

std::optional<CommunityUser> CommunityBackend::userWithId(const QString& uid) {
  const auto it = state().users.constFind(uid);
  if (it == state().users.constEnd()) return std::nullopt;
  return *it;
}

void CommunityBackend::storeUser(const CommunityUser& user) { state().users.insert(user.uid, user); }

void CommunityBackend::addFeed(const CommunityFeed& feed) { state().feeds.prepend(feed); }

QList<CommunityFeed> CommunityBackend::feeds() { return state().feeds; }

std::optional<CommunityFeed> CommunityBackend::feedWithId(const QString& feedId) {
  for (const CommunityFeed& feed : state().feeds)
    if (feed.feedId == feedId) return feed;
  return std::nullopt;
}

// Replaces each stored post with this id in its place, so the order stays; an unknown id changes
// nothing and adds nothing.
void CommunityBackend::storeFeed(const CommunityFeed& feed) {
  for (CommunityFeed& stored : state().feeds)
    if (stored.feedId == feed.feedId) stored = feed;
}

CommunityComment CommunityBackend::addComment(CommunityComment comment) {
  comment.commentId = QStringLiteral("c%1").arg(state().nextCommentId++);
  state().comments.append(comment);
  return comment;
}

QList<CommunityComment> CommunityBackend::commentsOfFeed(const QString& feedId) {
  QList<CommunityComment> found;
  for (const CommunityComment& comment : state().comments)
    if (comment.feedId == feedId) found.append(comment);
  return found;
}

void CommunityBackend::setActionError(const NSError& error) { state().actionError = error; }

NSError CommunityBackend::actionError() { return state().actionError; }

void CommunityBackend::setResponseDelay(double seconds) { state().delay = seconds < 0 ? 0 : seconds; }

double CommunityBackend::responseDelay() { return state().delay; }

void CommunityBackend::reset(TestResetKey) { state() = CommunityBackendState{}; }
