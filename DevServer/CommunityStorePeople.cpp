// The community service's people: profiles with their counts, follows, fans, user reports, followed topics and
// share statistics.

#include "CommunityStore.h"
#include "PageCursor.h"
#include "ReservedNames.h"
#include "UserStoreBudget.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kPeopleUserNotFound = 10002;
constexpr int kPeopleNameLength = 10010;
constexpr int kPeopleNameSensitive = 10012;
constexpr int kPeopleNameTaken = 10013;
constexpr int kPeopleNameIllegal = 10016;
constexpr int kPeopleAlreadyFollowed = 10007;
constexpr int kPeopleAlreadyReported = 40002;
constexpr int kPeopleFeedNotFound = 20002;
constexpr int kPeopleTopicNotFound = 30002;
constexpr int kPeopleOfficialAccount = 3;
constexpr int kPeopleMaxName = 20;
constexpr int kPeopleMinName = 2;
constexpr int kPeopleStorageFull = 50004;

// A page as the "data" of an answer.
QJsonValue pageValue(const CommunityStore::Page& result) {
  return QJsonObject{{QStringLiteral("items"), result.items},
                     {QStringLiteral("next_cursor"), result.nextCursor},
                     {QStringLiteral("has_next"), result.hasNext}};
}

bool legalName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_\\x{4e00}-\\x{9fa5}]+$"));
  return pattern.match(name).hasMatch();
}

}  // namespace

void CommunityStore::addFollow(const QString& follower, const QString& followed) {
  std::lock_guard lock(mutex_);
  Followed& list = following_[follower];
  if (!list.uids.contains(followed)) {
    list.uids.append(followed);
    list.serials.append(++nextSerial_);
  }
  // The sample's own follows are charged to nobody.
  fans_[followed].emplace(follower, UserStoreBudget::Charge());
}

void CommunityStore::clearRelations() {
  std::lock_guard lock(mutex_);
  // What users followed and reported is given back; the sample's own follows took nothing.
  for (auto* relations : {&fans_, &userReports_})
    for (auto& [uid, made] : *relations) budget_->giveBackAll(made);
  following_.clear();
  fans_.clear();
  followedTopics_.clear();
  userReports_.clear();
  shares_.clear();
}

void CommunityStore::addFollowedTopic(const QString& uid, const QString& topicId) {
  std::lock_guard lock(mutex_);
  QStringList& list = followedTopics_[uid];
  if (!list.contains(topicId)) list.append(topicId);
}

std::optional<int> CommunityStore::platformNameRefusal(const QString& name, int platform, const QString& usid) const {
  if (name.size() < kPeopleMinName || name.size() > kPeopleMaxName) return kPeopleNameLength;
  if (!legalName(name)) return kPeopleNameIllegal;
  if (ReservedNames::refuses(name)) return kPeopleNameSensitive;
  std::lock_guard lock(mutex_);
  for (const User& user : users_)
    if (user.name == name && !(user.platformType == platform && user.usid == usid)) return kPeopleNameTaken;
  return std::nullopt;
}

QSet<qint64> CommunityStore::numberedUids() const {
  static const QRegularExpression numbered(QStringLiteral("^u([1-9][0-9]{0,15})$"));
  std::lock_guard lock(mutex_);
  QSet<qint64> numbers;
  for (const QString& uid : users_.keys()) {
    const QRegularExpressionMatch match = numbered.match(uid);
    if (match.hasMatch()) numbers.insert(match.captured(1).toLongLong());
  }
  return numbers;
}

QJsonObject CommunityStore::personJson(const QString& uid, const QString& viewer, const QString& imageBase) const {
  QJsonObject json = userJson(uid, imageBase);
  if (json.isEmpty()) return json;
  json.insert(QStringLiteral("feed_count"), livePostsBy_.value(uid));
  json.insert(QStringLiteral("follow_count"), int(following_.value(uid).uids.size()));
  const auto fansOf = fans_.find(uid);
  json.insert(QStringLiteral("fans_count"), fansOf == fans_.end() ? 0 : int(fansOf->second.size()));
  json.insert(QStringLiteral("is_follow"), following_.value(viewer).uids.contains(uid));
  json.insert(QStringLiteral("account_type"), users_.value(uid).accountType);
  return json;
}

QJsonObject CommunityStore::viewerTopicJson(const Topic& topic, const QString& viewer,
                                            const QString& imageBase) const {
  QJsonObject json = topicJson(topic, imageBase);
  json.insert(QStringLiteral("is_focused"), followedTopics_.value(viewer).contains(topic.id));
  return json;
}

CommunityStore::Result CommunityStore::userProfile(const QString& viewer, const QString& uid,
                                                   const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  return QJsonValue(QJsonObject{{QStringLiteral("items"), QJsonArray{personJson(uid, viewer, imageBase)}},
                                {QStringLiteral("has_next"), false}});
}

CommunityStore::Result CommunityStore::userFeeds(const QString& viewer, const QString& uid, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  // The pinned posts first, each part newest first.
  const PostOrder& pinned = orderOf(pinnedPostsBy_, uid);
  const PostOrder& others = orderOf(unpinnedPostsBy_, uid);
  const auto numberAt = [&](qsizetype i) {
    return i < pinned.size() ? pinned.newest(i) : others.newest(i - pinned.size());
  };
  const std::optional<qsizetype> last = cursorPost(cursor);
  qsizetype from = 0;
  if (!cursor.isEmpty() && !last) from = pinned.size() + others.size();
  else if (last && feedNumbered(*last).isTop) from = pinned.newestAfter(*last);
  else if (last) from = pinned.size() + others.newestAfter(*last);
  return pageValue(page(
      pinned.size() + others.size(), from, count,
      [&](qsizetype i) { return feedJson(feedNumbered(numberAt(i)), viewer, imageBase); },
      [&](qsizetype i) { return postCursor(numberAt(i)); }));
}

CommunityStore::Result CommunityStore::people(const QString& viewer, const QStringList& uids, qsizetype from,
                                              qint64 count, const QString& imageBase, const CursorAt& cursorOf) const {
  return pageValue(keptPage(
      uids.size(), from, [&](qsizetype i) { return users_.contains(uids.at(i)); }, count,
      [&](qsizetype i) { return personJson(uids.at(i), viewer, imageBase); }, cursorOf));
}

CommunityStore::Result CommunityStore::following(const QString& viewer, const QString& uid, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  // In the order followed: a follow is named by its serial, which holds after it is undone.
  const Followed followed = following_.value(uid);
  qsizetype from = 0;
  if (!cursor.isEmpty()) {
    const std::optional<qint64> serial = PageCursor::number(cursor);
    from = serial ? std::upper_bound(followed.serials.cbegin(), followed.serials.cend(), *serial) -
                        followed.serials.cbegin()
                  : followed.uids.size();
  }
  return people(viewer, followed.uids, from, count, imageBase,
                [&](qsizetype i) { return QString::number(followed.serials.at(i)); });
}

CommunityStore::Result CommunityStore::fans(const QString& viewer, const QString& uid, const QString& cursor,
                                            qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  // In the order of their uids, as the map keeps them.
  QStringList sorted;
  const auto fansOf = fans_.find(uid);
  if (fansOf != fans_.end())
    for (const auto& [fan, charge] : fansOf->second) sorted.append(fan);
  const auto uidAt = [&](qsizetype i) { return sorted.at(i); };
  return people(viewer, sorted, usersAfter(sorted.size(), uidAt, cursor), count, imageBase,
                [&](qsizetype i) { return PageCursor::of({sorted.at(i)}); });
}

CommunityStore::Result CommunityStore::followedTopics(const QString& viewer, const QString& uid,
                                                      const QString& cursor, qint64 count,
                                                      const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  const QStringList ids = followedTopics_.value(uid);
  return pageValue(keptPage(
      topics_.size(), topicsAfter(cursor), [&](qsizetype i) { return ids.contains(topics_.at(i).id); }, count,
      [&](qsizetype i) { return viewerTopicJson(topics_.at(i), viewer, imageBase); },
      [&](qsizetype i) { return PageCursor::of({topics_.at(i).id}); }));
}

CommunityStore::Page CommunityStore::recommendedPeople(const QString& viewer, const QString& cursor, qint64 count,
                                                       const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  // Every user but the viewer, in the order of their uids.
  const qsizetype viewerAt = std::lower_bound(uidOrder_.cbegin(), uidOrder_.cend(), viewer) - uidOrder_.cbegin();
  const bool listed = viewerAt < uidOrder_.size() && uidOrder_.at(viewerAt) == viewer;
  const auto uidAt = [&](qsizetype i) { return uidOrder_.at(listed && i >= viewerAt ? i + 1 : i); };
  const qsizetype after = usersAfter(uidOrder_.size(), [&](qsizetype i) { return uidOrder_.at(i); }, cursor);
  return page(
      uidOrder_.size() - (listed ? 1 : 0), listed && after > viewerAt ? after - 1 : after, count,
      [&](qsizetype i) { return personJson(uidAt(i), viewer, imageBase); },
      [&](qsizetype i) { return PageCursor::of({uidAt(i)}); });
}

CommunityStore::Page CommunityStore::recommendedTopicsFor(const QString& viewer, const QString& cursor, qint64 count,
                                                          const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return page(
      topics_.size(), topicsAfter(cursor), count,
      [&](qsizetype i) { return viewerTopicJson(topics_.at(i), viewer, imageBase); },
      [&](qsizetype i) { return PageCursor::of({topics_.at(i).id}); });
}

CommunityStore::Result CommunityStore::followUser(const QString& actor, const QString& uid, bool follow,
                                                  const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid) || uid == actor) return kPeopleUserNotFound;
  Followed& list = following_[actor];
  const qsizetype at = list.uids.indexOf(uid);
  if (follow && at >= 0) return kPeopleAlreadyFollowed;
  if (follow && !relate(fans_[uid], actor)) return kPeopleStorageFull;
  if (follow) {
    list.uids.append(uid);
    list.serials.append(++nextSerial_);
  } else if (at >= 0) {
    list.uids.removeAt(at);
    list.serials.removeAt(at);
    unrelate(fans_[uid], actor);
  }
  return QJsonValue(QJsonObject{{QStringLiteral("user"), personJson(uid, actor, imageBase)},
                                {QStringLiteral("me"), personJson(actor, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::reportUser(const QString& actor, const QString& uid) {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid) || users_.value(uid).accountType == kPeopleOfficialAccount) return kPeopleUserNotFound;
  const auto reported = userReports_.find(actor);
  if (reported != userReports_.end() && reported->second.contains(uid)) return kPeopleAlreadyReported;
  std::optional<UserStoreBudget::Charge> charged = charge(actor, UserStoreBudget::kRelationBytes);
  if (!charged) return kPeopleStorageFull;
  userReports_[actor].emplace(uid, std::move(*charged));
  return QJsonValue(QJsonObject{});
}

CommunityStore::Result CommunityStore::followTopic(const QString& actor, const QString& topicId, bool follow,
                                                   const QString& imageBase) {
  std::lock_guard lock(mutex_);
  const auto topic = std::find_if(topics_.cbegin(), topics_.cend(), [&](const Topic& t) { return t.id == topicId; });
  if (topic == topics_.cend()) return kPeopleTopicNotFound;
  QStringList& list = followedTopics_[actor];
  if (follow && !list.contains(topicId)) list.append(topicId);
  if (!follow) list.removeAll(topicId);
  return QJsonValue(QJsonObject{{QStringLiteral("topic"), viewerTopicJson(*topic, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::shareFeed(const QString&, const QString& feedId, const QString& platform) {
  std::lock_guard lock(mutex_);
  if (!feeds_.contains(feedId) || platform.isEmpty()) return kPeopleFeedNotFound;
  ++shares_[feedId];
  return QJsonValue(QJsonObject{{QStringLiteral("share_count"), shares_.value(feedId)}});
}

int CommunityStore::shareCount(const QString& feedId) const {
  std::lock_guard lock(mutex_);
  return shares_.value(feedId);
}
