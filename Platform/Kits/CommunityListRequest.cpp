/*
 * Each list kind maps to a route, a record type and a login rule, and the named constructors pack
 * their arguments into the query parameters. First and next pages both go through fetchPage, which
 * sends the query, lets the paging object bound the answer and move the cursor, and turns the kept
 * items into records. A first page is also cached under storageKey() and the asking user's uid,
 * where fetchStoredResult looks it up. The callbacks hold the request weakly, so they carry copies
 * of whatever they need after it is gone.
 */
#include "Kits/CommunityListRequest.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityCache.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"

#include <limits>

namespace {

using Kind = CommunityListRequest::Kind;
using RecordKind = CommunityIdentityMap::RecordKind;

// What the fetch code needs to know of a kind: where to ask, which record type its items are read
// as, and whether to refuse before sending when nobody is logged in.
struct KindInfo {
  const char16_t* route;
  RecordKind records;
  bool needsLogin;
};

// The switch has no default label, so a compiler can warn when a new kind is added without its row
// here. Routes must stay distinct, because the route is the only part of storageKey() that names
// the kind.
KindInfo info(Kind kind) {
  switch (kind) {
    case Kind::AllTopics: return {u"/topics", RecordKind::Topic, false};
    case Kind::TopicFeeds: return {u"/topic/feeds", RecordKind::Feed, false};
    case Kind::OneFeed: return {u"/feed", RecordKind::Feed, false};
    case Kind::FeedComments: return {u"/feed/comments", RecordKind::Comment, false};
    case Kind::FeedLikes: return {u"/feed/likes", RecordKind::Like, false};
    case Kind::CommentsReceived: return {u"/me/comments/received", RecordKind::Comment, true};
    case Kind::CommentsSent: return {u"/me/comments/sent", RecordKind::Comment, true};
    case Kind::LikesReceived: return {u"/me/likes/received", RecordKind::Like, true};
    case Kind::NearbyFeeds: return {u"/feeds/nearby", RecordKind::Feed, false};
    case Kind::RecommendedUsers: return {u"/users/recommended", RecordKind::User, false};
    case Kind::RecommendedTopics: return {u"/topics/recommended", RecordKind::Topic, false};
    case Kind::NearbyPlaces: return {u"/places/nearby", RecordKind::Place, false};
    case Kind::UserProfile: return {u"/user/profile", RecordKind::User, false};
    case Kind::UserFeeds: return {u"/user/feeds", RecordKind::Feed, false};
    case Kind::UserAlbum: return {u"/user/album", RecordKind::Feed, false};
    case Kind::Following: return {u"/user/following", RecordKind::User, false};
    case Kind::Fans: return {u"/user/fans", RecordKind::User, false};
    case Kind::FollowedTopics: return {u"/user/topics", RecordKind::Topic, false};
    case Kind::UserNotifications: return {u"/me/notices", RecordKind::Notification, true};
    case Kind::FriendsFeeds: return {u"/feeds/friends", RecordKind::Feed, true};
    case Kind::NewestFeeds: return {u"/feeds/newest", RecordKind::Feed, false};
    case Kind::MentionFeeds: return {u"/me/feeds/mentioned", RecordKind::Feed, true};
    case Kind::FavouriteFeeds: return {u"/me/favourites", RecordKind::Feed, true};
    case Kind::SearchFeeds: return {u"/search/feeds", RecordKind::Feed, false};
    case Kind::SearchUsers: return {u"/search/users", RecordKind::User, false};
  }
  // Reached only by a value outside the enumerators, which is then treated as the list of all
  // topics.
  return {u"/topics", RecordKind::Topic, false};
}

// The service clears a list's unread count with its first page; the session's record follows it.
void clearUnreadCount(Kind kind) {
  // A reference, so the assignments below change the session's own record and not a copy.
  CommunityUnreadRecord& unread = CommunitySession::sharedSession().unreadRecord();
  switch (kind) {
    case Kind::CommentsReceived: unread.comments = 0; return;
    case Kind::LikesReceived: unread.likes = 0; return;
    case Kind::UserNotifications: unread.notices = 0; return;
    case Kind::MentionFeeds: unread.mentions = 0; return;
    default: return;
  }
}

// A count is a limit the service applies; it is sent within 1 ... 2^31 - 1.
qint64 boundedCount(qint64 count) { return std::clamp<qint64>(count, 1, std::numeric_limits<qint32>::max()); }

}  // namespace

// Uses new because the constructor is private and std::make_shared could not call it. The
// shared_ptr must exist before a fetch, which takes a weak reference to the request.
std::shared_ptr<CommunityListRequest> CommunityListRequest::make(Kind kind, qint64 count, QJsonObject parameters) {
  return std::shared_ptr<CommunityListRequest>(new CommunityListRequest(kind, count, std::move(parameters)));
}

// The count is bounded once here, so the rest of the class can rely on at least 1: a count of 0 or
// -5 becomes 1.
CommunityListRequest::CommunityListRequest(Kind kind, qint64 count, QJsonObject parameters)
    : kind_(kind), count_(boundedCount(count)), parameters_(std::move(parameters)) {}

std::shared_ptr<CommunityListRequest> CommunityListRequest::allTopics(qint64 count) {
  return make(Kind::AllTopics, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::topicFeeds(const QString& topicId, qint64 count,
                                                                       int order, bool reverse) {
  return make(Kind::TopicFeeds, count,
              {{QStringLiteral("topic_id"), topicId}, {QStringLiteral("order"), order},
               {QStringLiteral("reverse"), reverse ? 1 : 0}});
}

// Only "comment_id" is read from `extra`; the post is always the one named by `feedId`. With a
// comment id the parameters differ, so that answer is cached apart from the plain request for the
// same post.
std::shared_ptr<CommunityListRequest> CommunityListRequest::oneFeed(const QString& feedId, const QJsonObject& extra) {
  QJsonObject parameters{{QStringLiteral("feed_id"), feedId}};
  const QString commentId = jsonString(extra, u"comment_id");
  if (!commentId.isEmpty()) parameters.insert(QStringLiteral("comment_id"), commentId);
  return make(Kind::OneFeed, 1, parameters);
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::feedComments(const QString& feedId, CommentOrder order,
                                                                         qint64 count) {
  // The enumerator's number goes to the service and into the storage key, so Newest is sent as 1;
  // renumbering CommentOrder would change both.
  return make(Kind::FeedComments, count,
              {{QStringLiteral("feed_id"), feedId}, {QStringLiteral("order"), static_cast<int>(order)}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::feedLikes(const QString& feedId, qint64 count) {
  return make(Kind::FeedLikes, count, {{QStringLiteral("feed_id"), feedId}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::commentsReceived(qint64 count) {
  return make(Kind::CommentsReceived, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::commentsSent(qint64 count) {
  return make(Kind::CommentsSent, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::likesReceived(qint64 count) {
  return make(Kind::LikesReceived, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::nearbyFeeds(const CommunityLocation& location,
                                                                        qint64 count) {
  return make(Kind::NearbyFeeds, count,
              {{QStringLiteral("longitude"), location.longitude}, {QStringLiteral("latitude"), location.latitude}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::recommendedUsers(qint64 count) {
  return make(Kind::RecommendedUsers, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::recommendedTopics(qint64 count) {
  return make(Kind::RecommendedTopics, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::nearbyPlaces(double latitude, double longitude,
                                                                         qint64 count) {
  return make(Kind::NearbyPlaces, count,
              {{QStringLiteral("longitude"), longitude}, {QStringLiteral("latitude"), latitude}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::userProfile(const QString& uid) {
  return make(Kind::UserProfile, 1, {{QStringLiteral("uid"), uid}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::userFeeds(const QString& uid, qint64 count, int type) {
  return make(Kind::UserFeeds, count, {{QStringLiteral("uid"), uid}, {QStringLiteral("type"), type}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::userAlbum(const QString& uid, qint64 count) {
  return make(Kind::UserAlbum, count, {{QStringLiteral("uid"), uid}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::following(const QString& uid, qint64 count) {
  return make(Kind::Following, count, {{QStringLiteral("uid"), uid}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::fans(const QString& uid, qint64 count) {
  return make(Kind::Fans, count, {{QStringLiteral("uid"), uid}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::followedTopics(const QString& uid, qint64 count) {
  return make(Kind::FollowedTopics, count, {{QStringLiteral("uid"), uid}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::userNotifications(qint64 count) {
  return make(Kind::UserNotifications, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::friendsFeeds(qint64 count) {
  return make(Kind::FriendsFeeds, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::newestFeeds(qint64 count) {
  return make(Kind::NewestFeeds, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::mentionFeeds(qint64 count) {
  return make(Kind::MentionFeeds, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::favouriteFeeds(qint64 count) {
  return make(Kind::FavouriteFeeds, count, {});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::searchFeeds(const QString& keyword, qint64 count) {
  return make(Kind::SearchFeeds, count, {{QStringLiteral("keyword"), keyword}});
}

std::shared_ptr<CommunityListRequest> CommunityListRequest::searchUsers(const QString& keyword, qint64 count) {
  return make(Kind::SearchUsers, count, {{QStringLiteral("keyword"), keyword}});
}

// The count is not part of the key: requests that differ only in count, say 20 and 50, share one
// stored result, the first page answered last.
QString CommunityListRequest::storageKey() const {
  return QString::fromUtf16(info(kind_).route) + u'?' + QString::fromUtf8(JSON::serialize(parameters_));
}

// The cache is read during the call, for the user of that moment; only building the records and
// answering wait for the run loop. The callback does not capture the request, which may be dropped
// meanwhile. A missing entry gives an empty list and no error, just as a stored empty page does.
void CommunityListRequest::fetchStoredResult(StoredCompletion completion) {
  const std::optional<QByteArray> bytes = CommunityCache::stored(storageKey(), CommunitySession::sharedSession().uid());
  const KindInfo kindInfo = info(kind_);
  RunLoop::main().post([bytes, kindInfo, completion = std::move(completion)] {
    CommunityList list;
    if (bytes) list = CommunityIdentityMap::records(jsonArray(JSON::parse(*bytes).value), kindInfo.records);
    if (completion) completion(list, {});
  });
}

// An empty cursor is what marks a first page throughout fetchPage and the paging.
void CommunityListRequest::fetchFirstPage(PageCompletion completion) { fetchPage({}, std::move(completion)); }

// Before any first page has been answered hasNextPage() is still false, so this answers an empty
// page without asking the service, exactly as at the end of the list.
void CommunityListRequest::fetchNextPage(PageCompletion completion) {
  if (!paging_.hasNextPage()) {
    RunLoop::main().post([completion = std::move(completion)] {
      if (completion) completion({}, false, {});
    });
    return;
  }
  fetchPage(paging_.cursor(), std::move(completion));
}

void CommunityListRequest::fetchPage(const QString& cursor, PageCompletion completion) {
  const KindInfo kindInfo = info(kind_);
  // Adapts the page completion to the callback form refuse() takes; the data value is ignored.
  const auto answer = [completion](const QJsonValue&, const NSError& error) {
    if (completion) completion({}, false, error);
  };
  if (kindInfo.needsLogin && !CommunitySession::sharedSession().isLoggedIn()) {
    CommunityService::refuse(CommunityError::make(CommunityErrorCode::NotLoggedIn), answer);
    return;
  }
  // Count and cursor go into a copy. Adding them to parameters_ would change storageKey() from
  // page to page.
  QJsonObject query = parameters_;
  query.insert(QStringLiteral("count"), count_);
  if (!cursor.isEmpty()) query.insert(QStringLiteral("cursor"), cursor);
  // Uid and key are taken at sending time, so an answer that arrives after a change of account is
  // still stored for the user who asked.
  const QString uid = CommunitySession::sharedSession().uid();
  const auto weak = weakSelf(this);
  const bool first = cursor.isEmpty();
  const QString key = storageKey();
  const qint64 count = count_;
  const Kind kind = kind_;
  CommunityService::getPage(
      QString::fromUtf16(kindInfo.route), query, CommunityPaging::rowsAsked(count),
      [weak, first, cursor, count, key, uid, kind, kindInfo, completion](const QJsonValue& data, const NSError& error) {
        // An error returns before the paging is touched, so the cursor stays where it was and
        // fetchNextPage can ask for the same page again.
        if (!error.isNull()) {
          if (completion) completion({}, false, error);
          return;
        }
        // A request dropped meanwhile reads its page on a paging of its own.
        CommunityPaging detached;
        // The locked pointer keeps the request alive until this callback ends, even if the
        // completion drops the last other reference.
        const auto self = weak.lock();
        const CommunityPaging::Page page = (self ? self->paging_ : detached).take(jsonObject(data), cursor, count);
        // What is stored is the bounded item array, not the whole answer, which is why
        // fetchStoredResult reads the bytes as an array. Later pages are not stored.
        if (first) CommunityCache::store(key, uid, JSON::serialize(page.items));
        // If another user has logged in since the request was sent, the unread record is no longer
        // the asker's and must keep its counts.
        if (first && uid == CommunitySession::sharedSession().uid()) clearUnreadCount(kind);
        const CommunityList list = CommunityIdentityMap::records(page.items, kindInfo.records);
        if (self && first) self->keepOnUser(list);
        if (completion) completion(list, page.hasNext, error);
      });
}

// Does nothing when the identity map has no user for the "uid" parameter. Other kinds that carry a
// uid, such as UserAlbum or FollowedTopics, match none of the branches. Each first page replaces
// the list kept before, and later pages are not added to it.
void CommunityListRequest::keepOnUser(const CommunityList& list) const {
  const CommunityUserRef user = CommunityIdentityMap::existingUser(jsonString(parameters_, u"uid"));
  if (!user) return;
  if (kind_ == Kind::UserFeeds) user->storedFeeds = communityRecordsOf<CommunityFeedRef>(list);
  if (kind_ == Kind::Following) user->storedFollowing = communityRecordsOf<CommunityUserRef>(list);
  if (kind_ == Kind::Fans) user->storedFans = communityRecordsOf<CommunityUserRef>(list);
}
