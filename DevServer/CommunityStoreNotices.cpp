// The community service's administrator notices, unread counts and the signed-in user's post lists: friends',
// newest, mentioning and favourite posts.

#include "CommunityStore.h"
#include "PageCursor.h"

#include <QDateTime>
#include <algorithm>

namespace {

constexpr int kNoticeUserNotFound = 10002;
constexpr int kNoticeNoPermission = 10004;
constexpr int kNoticeLength = 20007;
constexpr int kNoticeMaxLength = 300;
constexpr int kNoticeDeletedStatus = 2;

int noticeCharacters(const QString& text) { return int(text.toUcs4().size()); }

}  // namespace

void CommunityStore::setUnread(const QString& uid, const Unread& unread) {
  std::lock_guard lock(mutex_);
  unread_[uid] = unread;
}

CommunityStore::Unread CommunityStore::unread(const QString& uid) const {
  std::lock_guard lock(mutex_);
  return unread_.value(uid);
}

void CommunityStore::markRead(const QString& uid, const Unread& seen) {
  std::lock_guard lock(mutex_);
  const auto found = unread_.find(uid);
  if (found == unread_.end()) return;
  Unread& left = *found;
  left.notices = std::max(0, left.notices - seen.notices);
  left.mentions = std::max(0, left.mentions - seen.mentions);
  left.comments = std::max(0, left.comments - seen.comments);
  left.likes = std::max(0, left.likes - seen.likes);
}

void CommunityStore::addNotice(const QString& uid, const Notice& notice) {
  std::lock_guard lock(mutex_);
  notices_[uid].prepend(notice);
  ++unread_[uid].notices;
}

void CommunityStore::forgetSession(const QString& token) {
  std::lock_guard lock(mutex_);
  sessions_.close(token);
}

CommunityStore::Page CommunityStore::notices(const QString& viewer, const QString& cursor, qint64 count,
                                             const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const QList<Notice> list = notices_.value(viewer);
  // Newest first; notices are only added, so one is named by its place from the oldest.
  const qsizetype total = list.size();
  return page(
      total, newestAfterPlace(total, cursor), count, [&](qsizetype i) { return noticeJson(list.at(i), imageBase); },
      [&](qsizetype i) { return QString::number(total - 1 - i); });
}

CommunityStore::Page CommunityStore::friendsFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                  const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const QStringList following = following_.value(viewer).uids;
  const QSet<QString> followed(following.cbegin(), following.cend());
  return feedPage([&](const Feed& feed) { return followed.contains(feed.creator); }, viewer, cursor, count,
                  imageBase);
}

CommunityStore::Page CommunityStore::newestFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                 const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return page(
      livePosts_.size(), postsAfter(livePosts_, cursor, true), count,
      [&](qsizetype i) { return feedJson(feedNumbered(livePosts_.newest(i)), viewer, imageBase); },
      [&](qsizetype i) { return postCursor(livePosts_.newest(i)); });
}

CommunityStore::Page CommunityStore::mentionFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                  const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return feedPage([&](const Feed& feed) { return feed.mentioned.contains(viewer); }, viewer, cursor, count,
                  imageBase);
}

CommunityStore::Page CommunityStore::favouriteFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                    const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return feedPage([&](const Feed& feed) { return feed.favouritedBy.contains(viewer); }, viewer, cursor, count,
                  imageBase);
}

CommunityStore::Result CommunityStore::sendNotice(const QString& actor, const QJsonObject& body,
                                                  const QString& imageBase) {
  const QString content = body.value(u"content").toString();
  const QString addressed = body.value(u"uid").toString();
  std::lock_guard lock(mutex_);
  if (!users_.value(actor).hasDeletePermission) return kNoticeNoPermission;
  if (content.trimmed().isEmpty() || noticeCharacters(content) > kNoticeMaxLength) return kNoticeLength;
  if (!addressed.isEmpty() && !users_.contains(addressed)) return kNoticeUserNotFound;
  const QStringList uids = addressed.isEmpty() ? users_.keys() : QStringList{addressed};
  const Notice notice{nextId(QStringLiteral("n")), actor, content, now()};
  QJsonArray told;
  for (const QString& uid : uids) {
    if (uid == actor) continue;
    notices_[uid].prepend(notice);
    ++unread_[uid].notices;
    told.append(uid);
  }
  return QJsonValue(QJsonObject{{QStringLiteral("notice"), noticeJson(notice, imageBase)},
                                {QStringLiteral("uids"), told}});
}

QJsonObject CommunityStore::noticeJson(const Notice& notice, const QString& imageBase) const {
  return {{QStringLiteral("id"), notice.id},
          {QStringLiteral("sender"), userJson(notice.sender, imageBase)},
          {QStringLiteral("content"), notice.content},
          {QStringLiteral("create_time"), notice.createTime}};
}

CommunityStore::Page CommunityStore::feedPage(const std::function<bool(const Feed&)>& keep, const QString& viewer,
                                              const QString& cursor, qint64 count, const QString& imageBase) const {
  // Newest first: the post numbered n stands at feedOrder_.size() - 1 - n.
  const std::optional<qsizetype> last = cursorPost(cursor);
  const qsizetype total = feedOrder_.size();
  const qsizetype from = cursor.isEmpty() ? 0 : last ? total - *last : total;
  return keptPage(
      total, from, [&](qsizetype i) { return feedAt(i).status < kNoticeDeletedStatus && keep(feedAt(i)); }, count,
      [&](qsizetype i) { return feedJson(feedAt(i), viewer, imageBase); },
      [&](qsizetype i) { return PageCursor::of({feedAt(i).id}); });
}

void CommunityStore::countMentions(const Feed& feed) {
  for (const QString& uid : feed.mentioned)
    if (uid != feed.creator) ++unread_[uid].mentions;
}
