// The community service's search: users by name and live posts by text, each holding the keyword in any case.
// A keyword of blanks only finds nothing.

#include "CommunityStore.h"
#include "PageCursor.h"

namespace {

bool holds(const QString& text, const QString& keyword) { return text.contains(keyword, Qt::CaseInsensitive); }

}  // namespace

CommunityStore::Page CommunityStore::searchUsers(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  // Every text contains the empty string, so without this return a blank keyword would match every
  // user instead of none.
  if (wanted.isEmpty()) return {};
  // The list holds bare pointers into the store and the lambdas below read through them, so the
  // lock has to last until keptPage has built the page.
  std::lock_guard lock(mutex_);
  const QList<const User*> users = allUsers();
  const auto uidAt = [&](qsizetype i) { return users.at(i)->uid; };
  // The lambdas work on positions in the list, but the page cursor carries a uid, from which
  // usersAfter finds the position where the next page starts.
  return keptPage(
      users.size(), usersAfter(users.size(), uidAt, cursor),
      [&](qsizetype i) { return holds(users.at(i)->name, wanted); }, count,
      [&](qsizetype i) { return personJson(users.at(i)->uid, viewer, imageBase); },
      [&](qsizetype i) { return PageCursor::of({uidAt(i)}); });
}

CommunityStore::Page CommunityStore::searchFeeds(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  if (wanted.isEmpty()) return {};
  // The predicate reads the store's own feeds, so the lock covers the whole of feedPage.
  std::lock_guard lock(mutex_);
  return feedPage([&](const Feed& feed) { return holds(feed.content, wanted); }, viewer, cursor, count, imageBase);
}
