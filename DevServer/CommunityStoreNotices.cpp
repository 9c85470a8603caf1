// The community service's administrator notices, unread counts and the signed-in user's post lists: friends',
// newest, mentioning and favourite posts.

#include "CommunityStore.h"

#include <QDateTime>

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
                                             const QString& imageBase) {
  std::lock_guard lock(mutex_);
  const QList<Notice> list = notices_.value(viewer);
  if (cursor.isEmpty()) unread_[viewer].notices = 0;
  return page(list.size(), cursor, count, [&](qsizetype i) { return noticeJson(list.at(i), imageBase); });
}

CommunityStore::Page CommunityStore::friendsFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                  const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const QStringList following = following_.value(viewer);
  const QSet<QString> followed(following.cbegin(), following.cend());
  return feedPage([&](const Feed& feed) { return followed.contains(feed.creator); }, viewer, cursor, count,
                  imageBase);
}

CommunityStore::Page CommunityStore::newestFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                 const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return page(livePosts_.size(), cursor, count,
              [&](qsizetype i) { return feedJson(feedNumbered(livePosts_.newest(i)), viewer, imageBase); });
}

CommunityStore::Page CommunityStore::mentionFeeds(const QString& viewer, const QString& cursor, qint64 count,
                                                  const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (cursor.isEmpty()) unread_[viewer].mentions = 0;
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
  return keptPage(
      feedOrder_.size(), [&](qsizetype i) { return feedAt(i).status < kNoticeDeletedStatus && keep(feedAt(i)); },
      cursor, count, [&](qsizetype i) { return feedJson(feedAt(i), viewer, imageBase); });
}

void CommunityStore::countMentions(const Feed& feed) {
  for (const QString& uid : feed.mentioned)
    if (uid != feed.creator) ++unread_[uid].mentions;
}
