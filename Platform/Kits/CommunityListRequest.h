#pragma once
// A paged list request of the community service, of one kind with its parameters. The object keeps its paging
// position (the server's cursor), so screens that share it continue each other's paging.
//
// - fetchStoredResult answers what the last first-page answer of the same kind, parameters and community user
//   left in the kit's cache (empty without one), also without a network.
// - fetchFirstPage starts over; fetchNextPage continues after the last page answered. A page holds at most the
//   count asked (and never more than the service's page size); hasNextPage is the only paging signal. The
//   service is outside input: CommunityPaging bounds what a list takes from it.
// - Every answer comes once, on the main run loop, after the call returned. Records come from the kit's identity
//   map: one object per id.

#include "Foundation/NSError.h"
#include "Kits/CommunityLocation.h"
#include "Kits/CommunityPaging.h"
#include "Kits/CommunityRecord.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class CommunityListRequest : public std::enable_shared_from_this<CommunityListRequest> {
public:
  enum class Kind : int {
    AllTopics,
    TopicFeeds,
    OneFeed,
    FeedComments,
    FeedLikes,
    CommentsReceived,
    CommentsSent,
    LikesReceived,
    NearbyFeeds,
    RecommendedUsers,
    RecommendedTopics,
    NearbyPlaces,
    UserProfile,
    UserFeeds,
    UserAlbum,
    Following,
    Fans,
    FollowedTopics,
    UserNotifications,
    FriendsFeeds,
    NewestFeeds,
    MentionFeeds,
    FavouriteFeeds,
    SearchFeeds,
    SearchUsers,
  };
  // The service's page size, the count of a request made without one.
  static constexpr qint64 kPageSize = 20;
  enum class CommentOrder : int { Default = 0, Newest = 1, Oldest = 2, MostLiked = 3 };

  using StoredCompletion = std::function<void(const CommunityList& list, const NSError& error)>;
  using PageCompletion = std::function<void(const CommunityList& list, bool hasNextPage, const NSError& error)>;

  static std::shared_ptr<CommunityListRequest> allTopics(qint64 count);
  static std::shared_ptr<CommunityListRequest> topicFeeds(const QString& topicId, qint64 count, int order,
                                                          bool reverse);
  // `extra` carries "feed_id" and "comment_id" of a push that opens the post.
  static std::shared_ptr<CommunityListRequest> oneFeed(const QString& feedId, const QJsonObject& extra = {});
  static std::shared_ptr<CommunityListRequest> feedComments(const QString& feedId, CommentOrder order,
                                                            qint64 count);
  static std::shared_ptr<CommunityListRequest> feedLikes(const QString& feedId, qint64 count);
  static std::shared_ptr<CommunityListRequest> commentsReceived(qint64 count);
  static std::shared_ptr<CommunityListRequest> commentsSent(qint64 count);
  static std::shared_ptr<CommunityListRequest> likesReceived(qint64 count);
  static std::shared_ptr<CommunityListRequest> nearbyFeeds(const CommunityLocation& location, qint64 count);
  static std::shared_ptr<CommunityListRequest> recommendedUsers(qint64 count);
  static std::shared_ptr<CommunityListRequest> recommendedTopics(qint64 count);
  // Places near a location, nearest first (CommunityPlaceRef records).
  static std::shared_ptr<CommunityListRequest> nearbyPlaces(double latitude, double longitude, qint64 count);
  // A user's profile (one user, with counts and the follow flag), posts of a type (0: all), album entries (posts
  // with their pictures), followed users, fans and followed topics. A first page of posts, followed users or fans
  // is also kept on the user record (storedFeeds, storedFollowing, storedFans).
  static std::shared_ptr<CommunityListRequest> userProfile(const QString& uid);
  static std::shared_ptr<CommunityListRequest> userFeeds(const QString& uid, qint64 count, int type);
  static std::shared_ptr<CommunityListRequest> userAlbum(const QString& uid, qint64 count);
  static std::shared_ptr<CommunityListRequest> following(const QString& uid, qint64 count);
  static std::shared_ptr<CommunityListRequest> fans(const QString& uid, qint64 count);
  static std::shared_ptr<CommunityListRequest> followedTopics(const QString& uid, qint64 count);
  // The signed-in user's lists (each answers 10003 logged out): administrator notices (CommunityNotificationRef
  // records), the posts of the users followed, the posts that mention the user, and the user's favourites. A first
  // page of notices or mentions makes the service clear that unread count, as a first page of received comments or
  // likes does; the session's unread record follows. Newest posts of everybody need no login.
  static std::shared_ptr<CommunityListRequest> userNotifications(qint64 count);
  static std::shared_ptr<CommunityListRequest> friendsFeeds(qint64 count);
  static std::shared_ptr<CommunityListRequest> newestFeeds(qint64 count);
  static std::shared_ptr<CommunityListRequest> mentionFeeds(qint64 count);
  static std::shared_ptr<CommunityListRequest> favouriteFeeds(qint64 count = kPageSize);
  // Live posts whose text, and users whose name, holds the keyword (sent as the query value "keyword").
  static std::shared_ptr<CommunityListRequest> searchFeeds(const QString& keyword, qint64 count);
  static std::shared_ptr<CommunityListRequest> searchUsers(const QString& keyword, qint64 count);

  CommunityListRequest(const CommunityListRequest&) = delete;
  CommunityListRequest& operator=(const CommunityListRequest&) = delete;

  Kind kind() const { return kind_; }
  qint64 count() const { return count_; }
  const QJsonObject& parameters() const { return parameters_; }
  bool hasNextPage() const { return paging_.hasNextPage(); }

  void fetchStoredResult(StoredCompletion completion);
  void fetchFirstPage(PageCompletion completion);
  void fetchNextPage(PageCompletion completion);

  // The key of this request's stored results: kind and parameters (the community user is added by the cache).
  QString storageKey() const;

private:
  CommunityListRequest(Kind kind, qint64 count, QJsonObject parameters);
  static std::shared_ptr<CommunityListRequest> make(Kind kind, qint64 count, QJsonObject parameters);
  void fetchPage(const QString& cursor, PageCompletion completion);
  // The user's stored relations, from a first page of posts, followed users or fans.
  void keepOnUser(const CommunityList& list) const;

  Kind kind_ = Kind::AllTopics;
  qint64 count_ = 20;
  QJsonObject parameters_;
  CommunityPaging paging_;
};
