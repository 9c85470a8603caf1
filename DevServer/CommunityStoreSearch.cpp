// The community service's search: users by name and live posts by text, each holding the keyword in any case.
// A keyword of blanks only finds nothing.

#include "CommunityStore.h"

namespace {

constexpr int kSearchDeletedStatus = 2;

bool holds(const QString& text, const QString& keyword) { return text.contains(keyword, Qt::CaseInsensitive); }

}  // namespace

CommunityStore::Page CommunityStore::searchUsers(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  if (wanted.isEmpty()) return {};
  std::lock_guard lock(mutex_);
  QList<QJsonObject> found;
  for (const User& user : users_)
    if (holds(user.name, wanted)) found.append(personJson(user.uid, viewer, imageBase));
  return page(found, cursor, count);
}

CommunityStore::Page CommunityStore::searchFeeds(const QString& viewer, const QString& keyword, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  const QString wanted = keyword.trimmed();
  if (wanted.isEmpty()) return {};
  std::lock_guard lock(mutex_);
  QList<QJsonObject> found;
  for (const QString& id : feedOrder_) {
    const Feed& feed = *feeds_.constFind(id);
    if (feed.status < kSearchDeletedStatus && holds(feed.content, wanted))
      found.append(feedJson(feed, viewer, imageBase));
  }
  return page(found, cursor, count);
}
