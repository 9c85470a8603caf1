// The community service's search: users by name and live posts by text, each holding the keyword in any case.
// A keyword of blanks only finds nothing.

#include "CommunityStore.h"

namespace {

bool holds(const QString& text, const QString& keyword) { return text.contains(keyword, Qt::CaseInsensitive); }

}  // namespace

CommunityStore::Page CommunityStore::searchUsers(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  if (wanted.isEmpty()) return {};
  std::lock_guard lock(mutex_);
  const QList<const User*> users = allUsers();
  return keptPage(
      users.size(), [&](qsizetype i) { return holds(users.at(i)->name, wanted); }, cursor, count,
      [&](qsizetype i) { return personJson(users.at(i)->uid, viewer, imageBase); });
}

CommunityStore::Page CommunityStore::searchFeeds(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  if (wanted.isEmpty()) return {};
  std::lock_guard lock(mutex_);
  return feedPage([&](const Feed& feed) { return holds(feed.content, wanted); }, viewer, cursor, count, imageBase);
}
