// The community service's people: profiles with their counts, follows, fans, user reports, followed topics and
// share statistics.

#include "CommunityStore.h"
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
  QStringList& list = following_[follower];
  if (!list.contains(followed)) list.append(followed);
  // The sample's own follows are charged to nobody.
  fans_[followed].emplace(follower, UserStoreBudget::Charge());
}

void CommunityStore::clearRelations() {
  std::lock_guard lock(mutex_);
  // What users followed and reported is given back; the sample's own follows took nothing.
  for (ChargedUids& made : fans_) budget_->giveBackAll(made);
  for (ChargedUids& made : userReports_) budget_->giveBackAll(made);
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
  json.insert(QStringLiteral("follow_count"), int(following_.value(uid).size()));
  const auto fansOf = fans_.constFind(uid);
  json.insert(QStringLiteral("fans_count"), fansOf == fans_.cend() ? 0 : int(fansOf->size()));
  json.insert(QStringLiteral("is_follow"), following_.value(viewer).contains(uid));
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
  const PostOrder& pinned = orderOf(pinnedPostsBy_, uid);
  const PostOrder& others = orderOf(unpinnedPostsBy_, uid);
  return pageValue(page(pinned.size() + others.size(), cursor, count, [&](qsizetype i) {
    const qsizetype number = i < pinned.size() ? pinned.newest(i) : others.newest(i - pinned.size());
    return feedJson(feedNumbered(number), viewer, imageBase);
  }));
}

CommunityStore::Result CommunityStore::people(const QString& viewer, const QStringList& uids, const QString& cursor,
                                              qint64 count, const QString& imageBase) const {
  return pageValue(keptPage(
      uids.size(), [&](qsizetype i) { return users_.contains(uids.at(i)); }, cursor, count,
      [&](qsizetype i) { return personJson(uids.at(i), viewer, imageBase); }));
}

CommunityStore::Result CommunityStore::following(const QString& viewer, const QString& uid, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  return people(viewer, following_.value(uid), cursor, count, imageBase);
}

CommunityStore::Result CommunityStore::fans(const QString& viewer, const QString& uid, const QString& cursor,
                                            qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  // In the order of their uids, as the map keeps them.
  QStringList sorted;
  const auto fansOf = fans_.constFind(uid);
  if (fansOf != fans_.cend())
    for (const auto& [fan, charge] : *fansOf) sorted.append(fan);
  return people(viewer, sorted, cursor, count, imageBase);
}

CommunityStore::Result CommunityStore::followedTopics(const QString& viewer, const QString& uid,
                                                      const QString& cursor, qint64 count,
                                                      const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid)) return kPeopleUserNotFound;
  const QStringList ids = followedTopics_.value(uid);
  return pageValue(keptPage(
      topics_.size(), [&](qsizetype i) { return ids.contains(topics_.at(i).id); }, cursor, count,
      [&](qsizetype i) { return viewerTopicJson(topics_.at(i), viewer, imageBase); }));
}

CommunityStore::Page CommunityStore::recommendedPeople(const QString& viewer, const QString& cursor, qint64 count,
                                                       const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  // Every user but the viewer, in the order of their uids.
  const qsizetype viewerAt = std::lower_bound(uidOrder_.cbegin(), uidOrder_.cend(), viewer) - uidOrder_.cbegin();
  const bool listed = viewerAt < uidOrder_.size() && uidOrder_.at(viewerAt) == viewer;
  return page(uidOrder_.size() - (listed ? 1 : 0), cursor, count, [&](qsizetype i) {
    return personJson(uidOrder_.at(listed && i >= viewerAt ? i + 1 : i), viewer, imageBase);
  });
}

CommunityStore::Page CommunityStore::recommendedTopicsFor(const QString& viewer, const QString& cursor, qint64 count,
                                                          const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return page(topics_.size(), cursor, count,
              [&](qsizetype i) { return viewerTopicJson(topics_.at(i), viewer, imageBase); });
}

CommunityStore::Result CommunityStore::followUser(const QString& actor, const QString& uid, bool follow,
                                                  const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid) || uid == actor) return kPeopleUserNotFound;
  QStringList& list = following_[actor];
  if (follow && list.contains(uid)) return kPeopleAlreadyFollowed;
  if (follow && !relate(fans_[uid], actor)) return kPeopleStorageFull;
  if (follow) list.append(uid);
  else if (list.removeAll(uid) > 0) unrelate(fans_[uid], actor);
  return QJsonValue(QJsonObject{{QStringLiteral("user"), personJson(uid, actor, imageBase)},
                                {QStringLiteral("me"), personJson(actor, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::reportUser(const QString& actor, const QString& uid) {
  std::lock_guard lock(mutex_);
  if (!users_.contains(uid) || users_.value(uid).accountType == kPeopleOfficialAccount) return kPeopleUserNotFound;
  const auto reported = userReports_.constFind(actor);
  if (reported != userReports_.cend() && reported->contains(uid)) return kPeopleAlreadyReported;
  const std::optional<UserStoreBudget::Charge> charged = charge(actor, UserStoreBudget::kRelationBytes);
  if (!charged) return kPeopleStorageFull;
  userReports_[actor].emplace(uid, *charged);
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
