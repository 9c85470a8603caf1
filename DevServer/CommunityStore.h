#pragma once
// The community service's state, in memory for the life of the server process: users (each tied to a user of the
// content server's account set, or to a platform account), session tokens, topics, posts, comments, likes,
// favourites, reports, administrator notices and each user's unread notices, mentions, received comments and likes.
// Every operation acts as the session token's user and answers a JSON "data" value or a service error code, with the
// rules of the service's codes (see docs/CommunityService.md). Lists page by an opaque cursor that names the entry a
// page ended with (PageCursor), so a next page neither repeats nor skips an entry while others come and go. Safe from
// any thread.

#include "PostOrder.h"
#include "UserSessions.h"
#include "UserStoreBudget.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <variant>

class CommunityStore {
public:
  // A service error code, or the answer's "data".
  using Result = std::variant<int, QJsonValue>;
  // Who made a relation to a post or a comment (a like, a favourite, a report); what each was charged the store
  // keeps apart from the records, which are copied.
  using Uids = std::set<QString>;
  // Who made a relation to a user (a follow, a report), each with what it was charged.
  using ChargedUids = UserStoreBudget::ChargesBy<QString>;

  struct User {
    QString uid;
    QString name;
    QString custom;
    int gender = 0;
    int platformType = 15;
    QString usid;
    QString portrait;  // an image name of the store, or empty for the default portrait
    bool hasDeletePermission = false;
    int accountType = 0;           // 1: may be asked for announcements; 3: an official account, never followed or reported
    bool mayAnnounce = false;      // the permission to post announcements
  };
  struct Topic {
    QString id;
    QString name;
    QString description;
    QString image;
  };
  struct Place {
    double longitude = 0;
    double latitude = 0;
    QString name;
    QString address;
  };
  struct Like {
    QString uid;
    QString time;
    qint64 serial = 0;  // given by the store as the like is kept: the likes of a post are in its order
  };
  struct Feed {
    QString id;
    QString creator;
    QString content;
    QStringList topics;
    QStringList mentioned;
    QStringList images;
    QString origin;
    std::optional<Place> place;
    QString createTime;
    int status = 0;
    bool isTop = false;
    QList<Like> likes;  // oldest first
    Uids favouritedBy;
    Uids reportedBy;
    int forwardCount = 0;
    int type = 0;  // 0 ordinary, 1 announcement
  };
  struct Comment {
    QString id;
    QString feed;
    QString creator;
    QString content;
    QString replyUser;
    QString createTime;
    int status = 0;
    Uids likedBy;
    Uids reportedBy;
    qint64 serial = 0;  // given by the store as the comment is filed: a list's comments are in its order
  };
  // An administrator notice to one user.
  struct Notice {
    QString id;
    QString sender;
    QString content;
    QString createTime;
  };
  // A user's unread counts: administrator notices, posts mentioning the user, comments received, likes received.
  struct Unread {
    int notices = 0;
    int mentions = 0;
    int comments = 0;
    int likes = 0;
  };
  struct Page {
    QJsonArray items;
    QString nextCursor;
    bool hasNext = false;
  };

  static constexpr int kDefaultPageSize = 20;
  static constexpr int kMaxCommentLength = 300;
  static constexpr int kMaxPostImages = 9;
  static constexpr qint64 kMaxPostImageBytes = 2 * 1024 * 1024;
  // A posted picture is a JPEG: the post editor sends camera photos at their own size and album pictures at the
  // screen's, and a 12-megapixel camera photo (4032 x 3024) is the largest of them.
  static constexpr qint64 kMaxPostPixels = 4096LL * 4096;
  // And every user a platform login (Weibo, QQ, WeChat) made, about a kilobyte each: past this a login that would
  // make one more is refused (50004). The application's own users are at most the account set's.
  static constexpr int kMaxPlatformUsers = 100000;
  // The longest text of a post, in characters, as the login answer tells the client.
  static constexpr qint32 kMaxFeedLength = 300;
  // A post's place is one of the nearby places this service lists (the post editor sends the name it showed):
  // longer names and addresses, in characters, refuse the post (50001). So do user ids and nicknames past
  // kMaxUserFieldLength.
  static constexpr int kMaxPlaceNameLength = 64;
  static constexpr int kMaxPlaceAddressLength = 128;
  static constexpr int kMaxUserFieldLength = 64;
  // A post names at most as many users as its 300 characters can mention ("@" and a name of two), else 50001.
  static constexpr int kMaxMentions = 100;

  // Image URLs are built on `imageBase` ("<root>/community/image?name="). What users post, like, follow and
  // report, and their portraits, count in their budgets (an application user's is its account's): past its
  // budget a user's new thing is refused (50004); a deleted post or comment gives back its texts and pictures.
  explicit CommunityStore(std::shared_ptr<UserStoreBudget> budget);
  CommunityStore();
  ~CommunityStore();

  void setPageSize(int size);
  int pageSize() const;

  // Filling (the sample content, tests).
  void addUser(const User& user);
  void addTopic(const Topic& topic);
  void addFeed(const Feed& feed);
  void addComment(const Comment& comment);
  void addImage(const QString& name, const QByteArray& png);
  std::optional<QByteArray> image(const QString& name) const;
  void setUnread(const QString& uid, int comments, int likes);
  void setUnread(const QString& uid, const Unread& unread);
  Unread unread(const QString& uid) const;
  // Takes what a reader was shown as unread off the user's counts; what came since stays unread.
  void markRead(const QString& uid, const Unread& seen);
  // A notice for `uid` (newest last added first), counted as unread.
  void addNotice(const QString& uid, const Notice& notice);
  // Where the rest of the server serves an application user's portrait: its path on the server (the latest one the
  // user uploaded, or a sample user's drawn one), empty for none. The record of an application user without a
  // portrait of the community's own carries that one. Called under the store's lock: it must not call the store.
  using AccountPortraits = std::function<QString(qint64 userId)>;
  void setAccountPortraits(AccountPortraits portraits);

  // The switch: every request of one route ("/feed/like") answers `code` until cleared (code 0 clears it).
  void setForcedCode(const QString& route, int code);
  std::optional<int> forcedCode(const QString& route) const;
  void clearForcedCodes();
  // A one-shot switch: the next request of the route answers `code`, later ones are served again. Cleared with
  // the forced codes.
  void refuseNext(const QString& route, int code);
  std::optional<int> takeRefusal(const QString& route);
  // Every read of one route is answered `seconds` of real time late (0 clears it), so that a test can act before
  // the answer comes whatever the machine's load. Cleared with the forced codes.
  void setAnswerDelay(const QString& route, double seconds);
  double answerDelay(const QString& route) const;

  // Sessions. A type-15 login names an application user and must carry that user's application token; its name
  // is the application's nickname of that user (`tokenUserName`), or else one that claims no official role (10012).
  Result login(const QJsonObject& body, const std::optional<qint64>& tokenUser, const QString& tokenUserName,
               const QString& imageBase);
  // The uid of a session token; nothing for an unknown one.
  std::optional<QString> sessionUser(const QString& token) const;
  std::optional<User> user(const QString& uid) const;
  // The numbers of the uids "u<number>": the uid a type-15 login of that application user would take.
  QSet<qint64> numberedUids() const;
  // The key of the user's budget: an application user's is its account's.
  QString budgetKeyOf(const QString& uid) const;
  // Whether `uid` is the community user of the application user `appUserId` (made by that user's type-15 login).
  bool isCommunityUserOf(const QString& uid, const QString& appUserId) const;
  // Forgets every session token, as a restart of the server does.
  void forgetSessions();
  // Forgets one session token (a logout).
  void forgetSession(const QString& token);
  // The posts, comments, likes and users every list page has looked at so far: what a page costs, counted.
  qint64 entriesRead() const;

  // Reads; `viewer` may be empty (logged out).
  Result config(const QString& viewer) const;
  Page topics(const QString& cursor, qint64 count, const QString& imageBase) const;
  Result topicFeeds(const QString& viewer, const QString& topicId, bool reverse, const QString& cursor, qint64 count,
                    const QString& imageBase) const;
  Result feed(const QString& viewer, const QString& feedId, const QString& imageBase) const;
  Result feedComments(const QString& viewer, const QString& feedId, int order, const QString& cursor, qint64 count,
                      const QString& imageBase) const;
  Result feedLikes(const QString& viewer, const QString& feedId, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  // Comments received and sent, likes received. Reads change nothing: what a first page showed unread is marked
  // read with markRead.
  Page commentsReceived(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page commentsSent(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page likesReceived(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page nearbyFeeds(const QString& viewer, double longitude, double latitude, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  // The viewer's administrator notices, newest first.
  Page notices(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  // Live posts, newest first: of the users the viewer follows; of everybody; mentioning the viewer; favourited by
  // the viewer.
  Page friendsFeeds(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page newestFeeds(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page mentionFeeds(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page favouriteFeeds(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page recommendedUsers(const QString& cursor, qint64 count, const QString& imageBase) const;
  // The sample places, nearest to the point first, each with its distance in metres.
  Page places(double longitude, double latitude, const QString& cursor, qint64 count) const;
  void addPlace(const Place& place);

  // Actions, each as `actor` (the session token's user).
  Result likeFeed(const QString& actor, const QString& feedId, bool like, const QString& imageBase);
  Result likeComment(const QString& actor, const QString& commentId, bool like, const QString& imageBase);
  Result favouriteFeed(const QString& actor, const QString& feedId, bool favourite, const QString& imageBase);
  Result comment(const QString& actor, const QJsonObject& body, const QString& imageBase);
  // A deleted post keeps its record alone: its likes, favourites, reports and comments (with their likes and
  // reports) go, each given back to who paid for it.
  Result deleteFeed(const QString& actor, const QString& feedId, const QString& imageBase);
  // The uids a push about the post may be held for: its author and those its comments reply to.
  QStringList pushedAbout(const QString& feedId) const;
  Result deleteComment(const QString& actor, const QString& commentId, const QString& imageBase);
  Result reportFeed(const QString& actor, const QString& feedId);
  // An administrator's notice ("content", 1 to 300 characters) to "uid", or to every other user without one:
  // {"notice", "uids" (the addressed users)}; 10004 unless the actor is an administrator, 10002 for an unknown uid.
  Result sendNotice(const QString& actor, const QJsonObject& body, const QString& imageBase);
  Result reportComment(const QString& actor, const QString& commentId, const QString& imageBase);
  Result updateProfile(const QString& actor, const QJsonObject& body, const QString& imageBase);
  // The asker's own user record.
  Result profile(const QString& actor, const QString& imageBase) const;
  // A new post of `actor` with "content", "topic_ids" and "images" (base64 JPEG pictures).
  // Also "related_uids" (mentioned users), "location" ({name, address, geo_point}) and "type" (1 asks for an
  // announcement: 10004 unless the actor may post them).
  Result createFeed(const QString& actor, const QJsonObject& body, const QString& imageBase);
  // A forward of "feed_id" with "content" (at most kMaxFeedLength characters, else 20008) and "related_uids"; the
  // forwarded post counts one more forward.
  Result forwardFeed(const QString& actor, const QJsonObject& body, const QString& imageBase);
  // What a login answer tells the client about posting ("posting_settings").
  QJsonObject postingSettings(const QString& uid) const;

  // People: profiles with counts and the viewer's follow flag, follows, reports, followed topics and shares.
  void addFollow(const QString& follower, const QString& followed);
  // Forgets every follow, followed topic, user report and share count.
  void clearRelations();
  void addFollowedTopic(const QString& uid, const QString& topicId);
  Result userProfile(const QString& viewer, const QString& uid, const QString& imageBase) const;
  // A user's live posts, newest first (pinned ones first); also the user's album entries.
  Result userFeeds(const QString& viewer, const QString& uid, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  Result following(const QString& viewer, const QString& uid, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  Result fans(const QString& viewer, const QString& uid, const QString& cursor, qint64 count,
              const QString& imageBase) const;
  Result followedTopics(const QString& viewer, const QString& uid, const QString& cursor, qint64 count,
                        const QString& imageBase) const;
  // Users whose name and live posts whose text hold `keyword` (trimmed), in any case; nothing for a blank one.
  Page searchUsers(const QString& viewer, const QString& keyword, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  Page searchFeeds(const QString& viewer, const QString& keyword, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  Page recommendedPeople(const QString& viewer, const QString& cursor, qint64 count, const QString& imageBase) const;
  Page recommendedTopicsFor(const QString& viewer, const QString& cursor, qint64 count,
                            const QString& imageBase) const;
  // Following an already followed user answers 10007; reporting a user twice 40002.
  Result followUser(const QString& actor, const QString& uid, bool follow, const QString& imageBase);
  Result reportUser(const QString& actor, const QString& uid);
  Result followTopic(const QString& actor, const QString& topicId, bool follow, const QString& imageBase);
  Result shareFeed(const QString& actor, const QString& feedId, const QString& platform);
  int shareCount(const QString& feedId) const;
  // The name errors of a platform login (10010, 10012, 10013, 10016); nothing for a good name.
  std::optional<int> platformNameRefusal(const QString& name, int platform, const QString& usid) const;

private:
  QJsonObject userJson(const QString& uid, const QString& imageBase) const;
  // The address of the user's portrait: the community's own, else its application account's; empty for none.
  QString portraitUrl(const User& user, const QString& imageBase) const;
  QJsonObject topicJson(const Topic& topic, const QString& imageBase) const;
  QJsonObject feedJson(const Feed& feed, const QString& viewer, const QString& imageBase, int depth = 0) const;
  QJsonObject commentJson(const Comment& comment, const QString& viewer, const QString& imageBase) const;
  // The same around its post already written for the viewer.
  QJsonObject commentJson(const Comment& comment, const QString& viewer, const QString& imageBase,
                          const QJsonObject& feed) const;
  QJsonObject noticeJson(const Notice& notice, const QString& imageBase) const;
  // Live posts passing `keep`, newest first, as a page for the viewer.
  Page feedPage(const std::function<bool(const Feed&)>& keep, const QString& viewer, const QString& cursor,
                qint64 count, const QString& imageBase) const;
  // Every user, in the order of their uids; valid while the lock is held.
  QList<const User*> allUsers() const;
  // Adds a post of the store's, under the lock, with its counts.
  void addFeedLocked(const Feed& feed);
  // The post `feedOrder_` holds at `index`, and the one added as `number` (0 the first).
  const Feed& feedAt(qsizetype index) const;
  const Feed& feedNumbered(qsizetype number) const;
  // The order kept for `key`; an empty one when none is.
  static const PostOrder& orderOf(const QHash<QString, PostOrder>& orders, const QString& key);
  // Adds a user, or replaces the one of that uid, under the lock.
  void addUserLocked(const User& user);
  // Keeps the counts a post adds to (its author's and its topics' live posts) as it comes (1) or goes (-1).
  void countFeed(const Feed& feed, int delta);
  // Files a new comment under its post, its author and whoever receives it, and counts it when it is live.
  void fileComment(const Comment& comment);
  // Counts a new post's mentions as unread for the mentioned users other than its author.
  void countMentions(const Feed& feed);
  // A like around its post, written as the viewer who reads the like sees it.
  QJsonObject likeJson(const QJsonObject& feed, const Like& like, const QString& imageBase) const;
  std::optional<int> feedRefusal(const QString& feedId) const;
  // The known uids among `uids`, each once, in order.
  QStringList knownUsers(const QJsonArray& uids) const;
  // The pictures of a new post, decoded and checked; a code when one is refused.
  static std::variant<int, QList<QByteArray>> postImages(const QJsonArray& images);
  // Of a list's items 0 ... total - 1, the page of those from `from` on (`total` for a cursor that names no
  // entry: an empty page), only the page's own made by `item` (from its index); the next cursor is `cursorOf` the
  // page's last item.
  using ItemAt = std::function<QJsonObject(qsizetype)>;
  using CursorAt = std::function<QString(qsizetype)>;
  Page page(qsizetype total, qsizetype from, qint64 count, const ItemAt& item, const CursorAt& cursorOf) const;
  // The same of the items from `from` on that `keep` takes. The walk ends at the first kept item past the page, so
  // a page costs what it walks over and never what comes after.
  Page keptPage(qsizetype total, qsizetype from, const std::function<bool(qsizetype)>& keep, qint64 count,
                const ItemAt& item, const CursorAt& cursorOf) const;
  // The most items a page of `count` holds.
  qint64 pageLength(qint64 count) const;
  // Where a list goes on after the entry its cursor names (0 without a cursor, `total` for one naming no entry):
  // of the topics in their order; of a post order read newest (or oldest) first; of `total` users in the order of
  // their uids; of `total` entries kept oldest first and read newest first, named by their place from the oldest.
  qsizetype topicsAfter(const QString& cursor) const;
  qsizetype postsAfter(const PostOrder& posts, const QString& cursor, bool newestFirst) const;
  static qsizetype usersAfter(qsizetype total, const std::function<QString(qsizetype)>& uidAt, const QString& cursor);
  static qsizetype newestAfterPlace(qsizetype total, const QString& cursor);
  // The number of the post a cursor names; none for a cursor that names no post.
  std::optional<qsizetype> cursorPost(const QString& cursor) const;
  // The cursor naming the post of `number`.
  QString postCursor(qsizetype number) const;
  // The live comments of `ids` (oldest first), newest first, as a page for the viewer. A comment is named by its
  // serial, which holds while comments before it go with their posts.
  Page commentPage(const QStringList& ids, const QString& viewer, const QString& cursor, qint64 count,
                   const QString& imageBase) const;
  QJsonObject personJson(const QString& uid, const QString& viewer, const QString& imageBase) const;
  QJsonObject viewerTopicJson(const Topic& topic, const QString& viewer, const QString& imageBase) const;
  // The people of `uids` from `from` on.
  Result people(const QString& viewer, const QStringList& uids, qsizetype from, qint64 count, const QString& imageBase,
                const CursorAt& cursorOf) const;
  QString nextId(const QString& prefix);
  static QString now();
  // Under the lock: the user's key in the budget, and a charge of the acting user's.
  QString budgetKey(const QString& uid) const;
  std::optional<UserStoreBudget::Charge> charge(const QString& uid, qint64 bytes);
  // What the users' relations to the record of one id, each by its user's uid, were charged: keyed by the
  // record's own id, whose text the key shares.
  using RelationCharges = UserStoreBudget::ChargesBy<std::pair<QString, QString>>;
  // Under the lock: the actor's relation made, charged (false when its budget has no room), or undone and given
  // back; to a user, or to the record `recordId` (whose charge goes to `charges`).
  bool relate(ChargedUids& relations, const QString& actor);
  void unrelate(ChargedUids& relations, const QString& actor);
  bool relate(Uids& relations, RelationCharges& charges, const QString& recordId, const QString& actor);
  void unrelate(Uids& relations, RelationCharges& charges, const QString& recordId, const QString& actor);
  // Every relation to the record given back, none left.
  void unrelateAll(Uids& relations, RelationCharges& charges, const QString& recordId);
  // What a post (beside its pictures' bytes) or a comment keeps, as it is now.
  static qint64 keptCost(const Feed& feed, qint64 pictureBytes);
  static qint64 keptCost(const Comment& comment);
  // Under the lock: what a deleted post or comment gives back (its texts and pictures; its record stays).
  void release(Feed& feed);
  void release(Comment& comment);
  // Under the lock: what others made for a deleted post goes, given back: its relations and its comments.
  void dropWhatWasMadeFor(Feed& feed);
  void dropComments(const QString& feedId);

  mutable std::mutex mutex_;
  int pageSize_ = kDefaultPageSize;
  QMap<QString, User> users_;
  int platformUsers_ = 0;  // of users_, those of a platform account
  UserSessions sessions_;
  QList<Topic> topics_;
  QMap<QString, Feed> feeds_;
  QStringList feedOrder_;  // newest first
  QHash<QString, qsizetype> postNumbers_;  // post id -> its number (feedNumbered)
  PostOrder livePosts_;
  QHash<QString, PostOrder> topicPosts_;       // topic id -> every post in it, deleted ones too
  QHash<QString, PostOrder> pinnedPostsBy_;    // uid -> the user's live pinned posts
  QHash<QString, PostOrder> unpinnedPostsBy_;  // uid -> the user's other live posts
  QStringList uidOrder_;  // every user's uid, in order
  mutable qint64 entriesRead_ = 0;
  QMap<QString, Comment> comments_;
  // What a read would otherwise count or look for through the whole store, kept as posts and comments come and go.
  QHash<QString, QStringList> postsBy_;         // uid -> post ids, newest first
  QHash<QString, int> livePostsBy_;             // uid -> live posts
  QHash<QString, int> livePostsIn_;             // topic id -> live posts
  QHash<QString, QStringList> commentsOn_;      // post id -> comment ids, oldest first
  QHash<QString, int> liveCommentsOn_;          // post id -> live comments
  QHash<QString, QStringList> commentsBy_;      // uid -> comment ids, oldest first
  QHash<QString, QStringList> commentsTo_;      // uid -> ids of comments on the user's posts or replying to the user
  QHash<QString, Unread> unread_;
  QHash<QString, QList<Notice>> notices_;  // uid -> notices, newest first
  QMap<QString, QByteArray> images_;
  std::shared_ptr<UserStoreBudget> budget_;
  AccountPortraits accountPortraits_;
  QHash<QString, int> forced_;
  QHash<QString, double> answerDelays_;
  QHash<QString, int> refuseNext_;
  QList<Place> places_;
  // The users one user follows, in the order followed, each with the serial its follow took.
  struct Followed {
    QStringList uids;
    QList<qint64> serials;
  };
  QHash<QString, Followed> following_;
  std::unordered_map<QString, ChargedUids> fans_;         // uid -> the uids following the user, each follow's charge
  QHash<QString, QStringList> followedTopics_;            // uid -> topic ids
  std::unordered_map<QString, ChargedUids> userReports_;  // reporter -> the uids it reported
  // What users were charged for what they made, apart from the records, which are copied: a post's or a comment's
  // own charge by its id, a like of a post by the like's serial, favourites, reports and likes of comments by the
  // record's id and the user's uid, and an uploaded portrait by its user's uid. The sample's own have none.
  std::unordered_map<QString, UserStoreBudget::Charge> recordCharges_;
  std::unordered_map<qint64, UserStoreBudget::Charge> likeCharges_;
  RelationCharges favouriteCharges_;
  RelationCharges reportCharges_;
  RelationCharges commentLikeCharges_;
  std::unordered_map<QString, UserStoreBudget::Charge> portraitCharges_;
  QHash<QString, int> shares_;                  // feed id -> shares
  qint64 nextId_ = 1;
  qint64 nextSerial_ = 0;  // of likes, follows and comments, in the order they are made
};
