/*
 * Keeps a community's users, topics, posts, comments, likes and pictures in memory and answers
 * requests with JSON or an error code. An entry point such as likeFeed() locks the one mutex,
 * checks the request, changes the records and writes the answer with the ...Json helpers, which
 * expect the mutex to be held already. What users add is charged to a budget before it is stored,
 * and given back when it is removed. Lists run through page() or keptPage(), whose cursors name
 * the last item shown rather than a page number. A deleted post keeps its record and its number,
 * so orders and cursors stay valid.
 */
#include "CommunityStore.h"
#include "Foundation/PictureReader.h"
#include "PageCursor.h"
#include "ReservedNames.h"
#include "UploadedPortrait.h"
#include "UserStoreBudget.h"

#include <QDateTime>
#include <QImage>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// A Result holds either one of these codes, for a refused request, or the JSON of the answer.
constexpr int kUnknownToken = 50003;
constexpr int kUserNotFound = 10002;
constexpr int kStoreNotLoggedIn = 10003;
constexpr int kNoPermission = 10004;
constexpr int kNameLength = 10010;
constexpr int kNameSensitive = 10012;
constexpr int kAlreadyFavourite = 10019;
constexpr int kNotFavourite = 10020;
constexpr int kFeedDeleted = 20001;
constexpr int kFeedNotFound = 20002;
constexpr int kAlreadyLiked = 20003;
constexpr int kCommentLength = 20007;
constexpr int kFeedLength = 20008;
constexpr int kNotLiked = 20012;
constexpr int kCommentDeleted = 20014;
constexpr int kAlreadyReported = 40002;
constexpr int kStoreBadRequest = 50001;
constexpr int kImageUpload = 50002;
constexpr int kStorageFull = 50004;
constexpr int kTopicNotFound = 30002;
// Checks compare with >=, so a sample record with a higher status counts as deleted too; the store
// itself sets exactly this value.
constexpr int kDeletedStatus = 2;
// The usid of such an account is the application's user id in decimal, which login() compares with
// the token's user.
constexpr int kSelfAccountType = 15;
// Sina Weibo, QQ, WeChat and the application's own users: the accounts the service knows how to check.
constexpr int kKnownPlatformTypes[] = {0, 1, 2, kSelfAccountType};
// Ends the recursion of feedJson(): counted from depth 0, a post carries its origin and that one's
// origin, and nothing deeper.
constexpr int kMaxForwardDepth = 2;

// The name is percent-encoded, so "a b.png" becomes "a%20b.png". It is appended without a
// separator, so the base must bring its own.
QString imageUrl(const QString& imageBase, const QString& name) {
  return imageBase + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// One picture serves under each size key, as no scaled copies are kept.
QJsonObject sizes(const QString& url) {
  return {{QStringLiteral("240"), url},
          {QStringLiteral("360"), url},
          {QStringLiteral("640"), url},
          {QStringLiteral("origin"), url}};
}

// The page a shared post links to, beside the service's images.
QString shareLinkOf(const QString& imageBase, const QString& feedId) {
  // A base ending in "/dev/image/" gives "/dev/share/f12" for post f12. Without "/image" in it,
  // lastIndexOf() is -1 and left(-1) keeps the whole base.
  return imageBase.left(imageBase.lastIndexOf(QLatin1String("/image"))) + QStringLiteral("/share/") + feedId;
}

// Counts code points, not UTF-16 units: an emoji beyond the basic plane is two units but one
// character here.
int characters(const QString& text) { return int(text.toUcs4().size()); }

// A text never has more code points than UTF-16 units, so one within the limit by size() needs no
// conversion. With a limit of 200, 150 such emoji are 300 units, get converted, and pass as 150
// characters.
bool longerThan(const QString& text, int limit) { return text.size() > limit && characters(text) > limit; }

// Counts the entries as posted, before knownUsers() drops unknown and repeated ones, so a huge
// list is refused without being looked up. A body without the field counts zero.
bool mentionsTooMany(const QJsonObject& body) {
  return body.value(u"related_uids").toArray().size() > CommunityStore::kMaxMentions;
}

// The haversine distance on a sphere. One degree of latitude along a meridian comes to about
// 111195 metres.
double metresBetween(double lon1, double lat1, double lon2, double lat2) {
  constexpr double kEarthRadius = 6371000.0;
  const double toRad = M_PI / 180.0;
  const double dLat = (lat2 - lat1) * toRad;
  const double dLon = (lon2 - lon1) * toRad;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * toRad) * std::cos(lat2 * toRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift `a` slightly above 1 for opposite points; asin() would then give NaN, which
  // compares false with everything and would upset the sorting by distance.
  return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, a)));
}

// A posted place: a name and a coordinate of two finite numbers; anything else is no place.
std::optional<CommunityStore::Place> postedPlace(const QJsonObject& json) {
  const QJsonArray point = json.value(u"geo_point").toArray();
  // The longitude comes first, then the latitude. A number sent as a string is not a double in
  // JSON and makes no place.
  if (point.size() != 2 || !point.at(0).isDouble() || !point.at(1).isDouble()) return std::nullopt;
  const double longitude = point.at(0).toDouble();
  const double latitude = point.at(1).toDouble();
  if (!std::isfinite(longitude) || !std::isfinite(latitude)) return std::nullopt;
  return CommunityStore::Place{longitude, latitude, json.value(u"name").toString(),
                               json.value(u"address").toString()};
}

QJsonObject postingSettingsLocked(const CommunityStore::User& user) {
  return {{QStringLiteral("max_feed_length"), CommunityStore::kMaxFeedLength},
          {QStringLiteral("show_topic_name"), true},
          {QStringLiteral("account_type"), user.accountType},
          {QStringLiteral("bulletin_permission"), user.mayAnnounce}};
}

// Where a comment stands in its post's list: its likes, and its place among the post's comments, oldest first.
struct CommentKey {
  // For the comment a cursor names, this is the count written in the cursor, not the present one.
  qsizetype likes;
  // Deleted comments are counted in it, so deleting one doesn't shift the places of the others.
  qsizetype place;
};

// Points into the store's comments, so a list of these may be used only while the mutex is held
// and no comment is added or removed.
struct ListedComment {
  const CommunityStore::Comment* comment;
  CommentKey key;
};

// Whether a comment of key `a` comes before one of `b` in the order asked: 0 and 1 newest first, 3 the most liked
// first (the older of two as liked), any other oldest first.
bool commentBefore(int order, const CommentKey& a, const CommentKey& b) {
  // No two comments of a thread share a place, so ties in likes are always settled. With 3 likes
  // each at places 4 and 9, order 3 puts place 4 first, while orders 0 and 1 put place 9 first
  // whatever the likes.
  if (order == 0 || order == 1) return a.place > b.place;
  if (order == 3 && a.likes != b.likes) return a.likes > b.likes;
  return a.place < b.place;
}

QJsonObject unreadJson(const CommunityStore::Unread& unread) {
  return {{QStringLiteral("notice"), unread.notices},
          {QStringLiteral("mention"), unread.mentions},
          {QStringLiteral("comment"), unread.comments},
          {QStringLiteral("like"), unread.likes}};
}

}  // namespace

// The budget comes as a shared pointer, so several stores can count against one; the constructor
// below gives the store a budget of its own.
CommunityStore::CommunityStore(std::shared_ptr<UserStoreBudget> budget) : budget_(std::move(budget)) {}

CommunityStore::CommunityStore() : CommunityStore(std::make_shared<UserStoreBudget>()) {}

// The budget may outlive the store in other hands. Charges still held are given back here, or the
// accounts would go on paying for records that no longer exist.
CommunityStore::~CommunityStore() {
  budget_->giveBackAll(recordCharges_);
  budget_->giveBackAll(portraitCharges_);
  budget_->giveBackAll(likeCharges_);
  for (RelationCharges* charges : {&favouriteCharges_, &reportCharges_, &commentLikeCharges_})
    budget_->giveBackAll(*charges);
  // These two hold a map of charges for each uid, one level deeper than the ones above.
  for (auto* relations : {&fans_, &userReports_})
    for (auto& [uid, made] : *relations) budget_->giveBackAll(made);
}

// An application user with uid "u17" and usid "17" is charged under "17"; a platform user, or a
// uid the store doesn't know, under the uid itself. Expects the mutex held; budgetKeyOf() is the
// variant that locks.
QString CommunityStore::budgetKey(const QString& uid) const {
  const auto found = users_.constFind(uid);
  // An application user's things count with its account's.
  const bool ownUser = found != users_.cend() && found->platformType == kSelfAccountType && !found->usid.isEmpty();
  return ownUser ? found->usid : uid;
}

QString CommunityStore::budgetKeyOf(const QString& uid) const {
  std::lock_guard lock(mutex_);
  return budgetKey(uid);
}

// An empty result means the budget refused, and the caller must then store nothing.
std::optional<UserStoreBudget::Charge> CommunityStore::charge(const QString& uid, qint64 bytes) {
  return budget_->charge(budgetKey(uid), bytes);
}

// Charges first and records after, so a false leaves the relations as they were. The caller checks
// beforehand that the actor isn't among them, as emplace() keeps an existing entry.
bool CommunityStore::relate(ChargedUids& relations, const QString& actor) {
  std::optional<UserStoreBudget::Charge> charged = charge(actor, UserStoreBudget::kRelationBytes);
  if (!charged) return false;
  relations.emplace(actor, std::move(*charged));
  return true;
}

void CommunityStore::unrelate(ChargedUids& relations, const QString& actor) { budget_->giveBack(relations, actor); }

// The set says who is related to the record, and the map holds what each of them was charged,
// under the pair of record id and actor. Both must change together, or unrelate() could not find
// the charge. Posts and comments share the map for reports, which works because nextId() gives no
// id that either already has.
bool CommunityStore::relate(Uids& relations, RelationCharges& charges, const QString& recordId, const QString& actor) {
  std::optional<UserStoreBudget::Charge> charged = charge(actor, UserStoreBudget::kRelationBytes);
  if (!charged) return false;
  relations.insert(actor);
  charges.emplace(std::pair(recordId, actor), std::move(*charged));
  return true;
}

void CommunityStore::unrelate(Uids& relations, RelationCharges& charges, const QString& recordId,
                              const QString& actor) {
  relations.erase(actor);
  budget_->giveBack(charges, std::pair(recordId, actor));
}

void CommunityStore::unrelateAll(Uids& relations, RelationCharges& charges, const QString& recordId) {
  // The charges go first, because the uids in the set are what their keys are built from.
  for (const QString& uid : relations) budget_->giveBack(charges, std::pair(recordId, uid));
  relations.clear();
}

// createFeed() and forwardFeed() charge this sum, and release() works it out again for the emptied
// post, so both sides must use the one formula. A post with two mentions and a picture of 3000
// bytes costs its texts' record cost, plus 3000, plus two relations.
qint64 CommunityStore::keptCost(const Feed& feed, qint64 pictureBytes) {
  const QString placeName = feed.place ? feed.place->name : QString();
  const QString placeAddress = feed.place ? feed.place->address : QString();
  return UserStoreBudget::recordCost({feed.content, placeName, placeAddress}) + pictureBytes +
         feed.mentioned.size() * UserStoreBudget::kRelationBytes;
}

qint64 CommunityStore::keptCost(const Comment& comment) { return UserStoreBudget::recordCost({comment.content}); }

// Strips a deleted post of its text and pictures but leaves the record, with its place and
// mentions. The charge therefore shrinks to what is left instead of being given back whole.
void CommunityStore::release(Feed& feed) {
  // The sample's pictures are the store's own, and stay.
  const auto charge = recordCharges_.find(feed.id);
  // A post added through addFeed() has no charge and ends here with its text kept; feedJson()
  // hides that text by the status.
  if (charge == recordCharges_.end()) return;
  for (const QString& name : std::as_const(feed.images)) images_.remove(name);
  feed.content.clear();
  feed.images.clear();
  // Must come after the clearing: the cost is taken from the post as it now stands.
  budget_->shrink(charge->second, keptCost(feed, 0));
}

// As for a post: the emptied record stays in its thread and costs only what an empty comment
// costs. A comment without a charge is left as it is.
void CommunityStore::release(Comment& comment) {
  const auto charge = recordCharges_.find(comment.id);
  if (charge == recordCharges_.end()) return;
  comment.content.clear();
  budget_->shrink(charge->second, keptCost(comment));
}

void CommunityStore::setPageSize(int size) {
  std::lock_guard lock(mutex_);
  // pageLength() clamps to the range from 1 to this value, and std::clamp() is undefined when the
  // upper bound is below the lower.
  pageSize_ = std::max(1, size);
}

int CommunityStore::pageSize() const {
  std::lock_guard lock(mutex_);
  return pageSize_;
}

void CommunityStore::addUser(const User& user) {
  std::lock_guard lock(mutex_);
  addUserLocked(user);
}

// Adding a uid again replaces the record and leaves the order and the count alone, so neither
// holds a user twice.
void CommunityStore::addUserLocked(const User& user) {
  if (!users_.contains(user.uid)) {
    // Keeps the uids sorted, which the binary search in usersAfter() relies on. The order is that
    // of strings: "u10" stands before "u9".
    uidOrder_.insert(std::lower_bound(uidOrder_.begin(), uidOrder_.end(), user.uid), user.uid);
    // login() measures this count against kMaxPlatformUsers; the application's own users are
    // outside that limit.
    if (user.platformType != kSelfAccountType) ++platformUsers_;
  }
  users_.insert(user.uid, user);
}

void CommunityStore::addTopic(const Topic& topic) {
  std::lock_guard lock(mutex_);
  // Topics are listed in the order they were added, and feedJson() writes a post's topics in this
  // order too.
  topics_.append(topic);
}

void CommunityStore::addFeed(const Feed& feed) {
  std::lock_guard lock(mutex_);
  addFeedLocked(feed);
}

// Files a post in each index. Its number is how many posts came before it: the first gets 0, and
// the number stays, since a deleted post keeps its entry. feedOrder_ runs the other way, newest
// first, so post n of a total t stands at t - 1 - n. Call it with the mutex held and the post
// complete, as the store keeps a copy.
void CommunityStore::addFeedLocked(const Feed& added) {
  const qsizetype number = feedOrder_.size();
  Feed feed = added;
  // Likes that arrive with the post get rising serials in list order; feedLikes() searches the
  // list by serial and needs it sorted that way.
  for (Like& like : feed.likes) like.serial = ++nextSerial_;
  feeds_.insert(feed.id, feed);
  feedOrder_.prepend(feed.id);
  postsBy_[feed.creator].prepend(feed.id);
  postNumbers_.insert(feed.id, number);
  // The set makes a topic named twice count the post once. Deleted posts are entered here too, so
  // a topic's list shows them with their status.
  for (const QString& topic : QSet<QString>(feed.topics.cbegin(), feed.topics.cend())) topicPosts_[topic].add(number);
  // A post may be added already deleted. It gets its number but stays out of the live counts and
  // orders, just as after deleteFeed().
  if (feed.status >= kDeletedStatus) return;
  countFeed(feed, 1);
  livePosts_.add(number);
  (feed.isTop ? pinnedPostsBy_ : unpinnedPostsBy_)[feed.creator].add(number);
}

void CommunityStore::addComment(const Comment& comment) {
  std::lock_guard lock(mutex_);
  fileComment(comment);
}

// Called with 1 when a live post is filed and with -1 when it is deleted. The creator and the
// topics must be the same both times, or the counts drift; release() leaves both in place.
void CommunityStore::countFeed(const Feed& feed, int delta) {
  livePostsBy_[feed.creator] += delta;
  for (const QString& topic : QSet<QString>(feed.topics.cbegin(), feed.topics.cend())) livePostsIn_[topic] += delta;
}

// Files a comment under its post, its writer and those it is addressed to. Each reader gets it
// once and nobody gets his own: when B answers C under A's post, both A and C receive it; when B
// answers A there, A receives it once.
void CommunityStore::fileComment(const Comment& filed) {
  Comment comment = filed;
  // Serials rise with each filing, so every list of ids below is sorted by them, which
  // commentPage() needs for its search.
  comment.serial = ++nextSerial_;
  comments_.insert(comment.id, comment);
  commentsOn_[comment.feed].append(comment.id);
  commentsBy_[comment.creator].append(comment.id);
  const auto feed = feeds_.constFind(comment.feed);
  // A comment whose post is unknown is filed without an author to receive it.
  const QString author = feed == feeds_.cend() ? QString() : feed->creator;
  if (!author.isEmpty() && author != comment.creator) commentsTo_[author].append(comment.id);
  if (!comment.replyUser.isEmpty() && comment.replyUser != comment.creator && comment.replyUser != author)
    commentsTo_[comment.replyUser].append(comment.id);
  // Counts only comments that are not deleted; deleteComment() takes one off again, and feedJson()
  // shows the number.
  if (comment.status < kDeletedStatus) ++liveCommentsOn_[comment.feed];
}

void CommunityStore::addImage(const QString& name, const QByteArray& png) {
  std::lock_guard lock(mutex_);
  images_.insert(name, png);
}

std::optional<QByteArray> CommunityStore::image(const QString& name) const {
  std::lock_guard lock(mutex_);
  const auto found = images_.constFind(name);
  // Returns the bytes by value, so they stay valid after the mutex is released, even if the
  // picture is removed meanwhile.
  return found == images_.cend() ? std::nullopt : std::optional(*found);
}

// Sets two of the four counters; those for notices and mentions keep their values.
void CommunityStore::setUnread(const QString& uid, int comments, int likes) {
  std::lock_guard lock(mutex_);
  unread_[uid].comments = comments;
  unread_[uid].likes = likes;
}

// The code holds for every later look at the route until it is set to 0 or cleared, unlike one
// from refuseNext(), which is used up by the first.
void CommunityStore::setForcedCode(const QString& route, int code) {
  std::lock_guard lock(mutex_);
  if (code == 0) forced_.remove(route);
  else forced_.insert(route, code);
}

std::optional<int> CommunityStore::forcedCode(const QString& route) const {
  std::lock_guard lock(mutex_);
  const auto found = forced_.constFind(route);
  return found == forced_.cend() ? std::nullopt : std::optional(*found);
}

// Clears all three kinds of arranged behaviour: lasting codes, single refusals and delays.
void CommunityStore::clearForcedCodes() {
  std::lock_guard lock(mutex_);
  forced_.clear();
  refuseNext_.clear();
  answerDelays_.clear();
}

void CommunityStore::setAnswerDelay(const QString& route, double seconds) {
  std::lock_guard lock(mutex_);
  // Zero or a negative delay removes the entry, and answerDelay() then gives 0.
  if (seconds <= 0) answerDelays_.remove(route);
  else answerDelays_.insert(route, seconds);
}

double CommunityStore::answerDelay(const QString& route) const {
  std::lock_guard lock(mutex_);
  return answerDelays_.value(route, 0.0);
}

// Signs an account in, making it on its first login, and opens a session under a fresh token. The
// fields and the name are checked before the mutex is taken, so a refused request holds nobody up.
CommunityStore::Result CommunityStore::login(const QJsonObject& body, const std::optional<qint64>& tokenUser,
                                             const QString& tokenUserName, const QString& imageBase) {
  // A missing type becomes -1, which is not in the list of known ones; a default of 0 would pass
  // as a known platform.
  const int platform = body.value(u"platform_type").toInt(-1);
  const QString usid = body.value(u"usid").toString();
  const QString name = body.value(u"name").toString();
  const bool known = std::find(std::begin(kKnownPlatformTypes), std::end(kKnownPlatformTypes), platform) !=
                     std::end(kKnownPlatformTypes);
  if (!known || usid.isEmpty() || longerThan(usid, kMaxUserFieldLength) || longerThan(name, kMaxUserFieldLength))
    return kStoreBadRequest;
  // The application's token must belong to the very user named: with token user 17, the usid "17"
  // passes and "017" does not.
  if (platform == kSelfAccountType && (!tokenUser || QString::number(*tokenUser) != usid)) return kUnknownToken;
  // The name the application itself gave the user passes; any other name is checked against the
  // reserved ones.
  if (platform == kSelfAccountType && name != tokenUserName && ReservedNames::refuses(name))
    return kNameSensitive;
  // A platform account carries the platform's access token. This server cannot ask the platform whether the
  // token is good, so it only refuses an account without one; a real service checks it with the platform.
  if (platform != kSelfAccountType && body.value(u"platform_token").toString().isEmpty()) return kUnknownToken;
  // The application's own users are never refused for their names: their nickname is the application's.
  if (platform != kSelfAccountType) {
    if (const auto refused = platformNameRefusal(name, platform, usid)) return *refused;
  }
  std::lock_guard lock(mutex_);
  QString uid;
  // The search goes by platform and usid, not by a uid built from them, because a sample member's
  // uid need not follow the pattern below: u4001 has platform 1, for which the pattern would give
  // "p1-u4001".
  for (const User& user : std::as_const(users_))
    if (user.platformType == platform && user.usid == usid) uid = user.uid;
  const bool created = uid.isEmpty();
  // Only a new platform account can meet the limit; one that exists still signs in when the store
  // is full.
  if (created && platform != kSelfAccountType && platformUsers_ >= kMaxPlatformUsers) return kStorageFull;
  if (created) {
    // Usid "17" of the application becomes "u17", and usid "abc" of platform 1 becomes "p1-abc".
    // The prefix keeps equal usids of different platforms apart.
    uid = platform == kSelfAccountType ? QStringLiteral("u") + usid : QStringLiteral("p%1-%2").arg(platform).arg(usid);
    addUserLocked({uid, name.isEmpty() ? uid : name, name, body.value(u"gender").toInt(), platform, usid});
  }
  // fillRange() counts in 32-bit words, so the 24 bytes are six words, and the length must stay a
  // multiple of four. In hex the token has 48 digits. system() draws from the operating system's
  // generator, which makes tokens impractical to guess.
  QByteArray random(24, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  const QString token = QString::fromLatin1(random.toHex());
  sessions_.open(token, uid);
  QJsonObject user = userJson(uid, imageBase);
  // Replaces the 1 that userJson() writes, so the client can tell by a 0 that this login made the
  // account.
  user.insert(QStringLiteral("registered"), created ? 0 : 1);
  return QJsonValue(QJsonObject{{QStringLiteral("user"), user},
                                {QStringLiteral("session_token"), token},
                                {QStringLiteral("posting_settings"), postingSettingsLocked(users_.value(uid))},
                                {QStringLiteral("unread"), unreadJson(unread_.value(uid))}});
}

std::optional<QString> CommunityStore::sessionUser(const QString& token) const {
  std::lock_guard lock(mutex_);
  return sessions_.userOf(token);
}

std::optional<CommunityStore::User> CommunityStore::user(const QString& uid) const {
  std::lock_guard lock(mutex_);
  const auto found = users_.constFind(uid);
  return found == users_.cend() ? std::nullopt : std::optional(*found);
}

// user() takes the mutex itself, so it must not be held here. The last test keeps an empty id from
// matching an account whose usid is empty.
bool CommunityStore::isCommunityUserOf(const QString& uid, const QString& appUserId) const {
  const std::optional<User> found = user(uid);
  return found && found->platformType == kSelfAccountType && found->usid == appUserId && !appUserId.isEmpty();
}

void CommunityStore::forgetSessions() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
}

CommunityStore::Result CommunityStore::config(const QString& viewer) const {
  std::lock_guard lock(mutex_);
  // A viewer without an entry gets a default-made Unread, and reading with value() adds none to
  // the map.
  const Unread unread = unread_.value(viewer);
  return QJsonValue(QJsonObject{
      {QStringLiteral("msg_box"),
       QJsonObject{{QStringLiteral("comment"), unread.comments}, {QStringLiteral("like"), unread.likes}}},
      {QStringLiteral("unread"), unreadJson(unread)}});
}

CommunityStore::Page CommunityStore::topics(const QString& cursor, qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return page(
      topics_.size(), topicsAfter(cursor), count, [&](qsizetype i) { return topicJson(topics_.at(i), imageBase); },
      [&](qsizetype i) { return PageCursor::of({topics_.at(i).id}); });
}

// Pages through all posts of a topic in either direction. Deleted ones are included, without text
// or pictures, and carry their status for the client to act on.
CommunityStore::Result CommunityStore::topicFeeds(const QString& viewer, const QString& topicId, bool reverse,
                                                  const QString& cursor, qint64 count,
                                                  const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const bool known = std::any_of(topics_.cbegin(), topics_.cend(), [&](const Topic& t) { return t.id == topicId; });
  if (!known) return 30002;
  // Newest first when `reverse`, else oldest first.
  const PostOrder& posts = orderOf(topicPosts_, topicId);
  // postsAfter() counts its index in the same direction, so both must go by the same `reverse`.
  const auto numberAt = [&](qsizetype i) { return reverse ? posts.newest(i) : posts.oldest(i); };
  const Page result = page(
      posts.size(), postsAfter(posts, cursor, reverse), count,
      [&](qsizetype i) { return feedJson(feedNumbered(numberAt(i)), viewer, imageBase); },
      [&](qsizetype i) { return postCursor(numberAt(i)); });
  return QJsonValue(QJsonObject{{QStringLiteral("items"), result.items},
                                {QStringLiteral("next_cursor"), result.nextCursor},
                                {QStringLiteral("has_next"), result.hasNext}});
}

CommunityStore::Result CommunityStore::feed(const QString& viewer, const QString& feedId,
                                            const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const auto found = feeds_.constFind(feedId);
  // Only an unknown id is refused. A deleted post is still answered, with its status and an empty
  // text.
  if (found == feeds_.cend()) return kFeedNotFound;
  return QJsonValue(QJsonObject{{QStringLiteral("items"), QJsonArray{feedJson(*found, viewer, imageBase)}},
                                {QStringLiteral("has_next"), false}});
}

// Builds the thread's whole order anew for each page, then drops everything up to the cursor's
// comment. That costs a walk of the thread but holds when comments were added, liked or deleted
// since the last page.
CommunityStore::Result CommunityStore::feedComments(const QString& viewer, const QString& feedId, int order,
                                                    const QString& cursor, qint64 count,
                                                    const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!feeds_.contains(feedId)) return kFeedNotFound;
  // The most liked first names its last comment with the likes it had: one liked meanwhile moves alone.
  const bool byLikes = order == 3;
  const std::optional<QStringList> key = PageCursor::parts(cursor, byLikes ? 2 : 1);
  // An unreadable cursor leaves this empty; no comment is then recognised as the last one.
  const QString lastId = key ? key->back() : QString();
  std::optional<CommentKey> last;
  QList<ListedComment> list;
  qsizetype place = 0;
  const auto thread = commentsOn_.constFind(feedId);
  // Deleted comments are walked too: they take up a place, and a cursor naming one deleted since
  // the last page still finds where it stood.
  for (const QString& id : thread == commentsOn_.cend() ? QStringList() : *thread) {
    ++entriesRead_;
    const Comment& comment = *comments_.constFind(id);
    // For the order by likes the count comes from the cursor. If it is not a number it becomes -1,
    // which no comment can follow, so the page is empty.
    if (id == lastId) last = CommentKey{byLikes ? PageCursor::number(key->front()).value_or(-1) : 0, place};
    if (comment.status < kDeletedStatus) list.append({&comment, {qsizetype(comment.likedBy.size()), place}});
    ++place;
  }
  // A cursor that names no comment of this thread gives an empty page instead of starting again
  // from the top.
  if (!cursor.isEmpty() && !last) list.clear();
  if (order == 0 || order == 1) std::reverse(list.begin(), list.end());
  if (byLikes) {
    // The list is oldest first at this point, and a stable sort keeps it so among comments with
    // equal likes, the same tie rule as in commentBefore().
    std::stable_sort(list.begin(), list.end(),
                     [](const ListedComment& a, const ListedComment& b) { return a.key.likes > b.key.likes; });
  }
  // Keeps what comes after the cursor's comment. In order 0 a cursor at place 4 leaves places 3 to
  // 0; in order 3 a cursor of 2 likes at place 5 leaves comments with fewer than 2 likes, and
  // those with 2 at later places.
  if (last) list.removeIf([&](const ListedComment& listed) { return !commentBefore(order, *last, listed.key); });
  // Only the page's comments are written, around one writing of their post: a long thread costs one walk.
  const QJsonObject feed = feedJson(*feeds_.constFind(feedId), viewer, imageBase);
  const Page result = page(
      list.size(), 0, count, [&](qsizetype i) { return commentJson(*list.at(i).comment, viewer, imageBase, feed); },
      [&](qsizetype i) {
        const ListedComment& listed = list.at(i);
        return byLikes ? PageCursor::of({QString::number(listed.key.likes), listed.comment->id})
                       : PageCursor::of({listed.comment->id});
      });
  return QJsonValue(QJsonObject{{QStringLiteral("items"), result.items},
                                {QStringLiteral("next_cursor"), result.nextCursor},
                                {QStringLiteral("has_next"), result.hasNext}});
}

CommunityStore::Result CommunityStore::feedLikes(const QString& viewer, const QString& feedId, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const auto found = feeds_.constFind(feedId);
  if (found == feeds_.cend()) return kFeedNotFound;
  // Newest first, around one writing of their post.
  const QJsonObject feed = feedJson(*found, viewer, imageBase);
  const QList<Like>& likes = found->likes;
  const qsizetype total = likes.size();
  qsizetype from = 0;
  if (!cursor.isEmpty()) {
    const std::optional<qint64> serial = PageCursor::number(cursor);
    // Likes lie in rising serials, so the search finds the place even when the cursor's like was
    // taken back. With serials 3, 5, 8, 9 and cursor 8, two are older, so `from` is 4 - 2 = 2, and
    // likeAt(2) is serial 5.
    const auto older = std::lower_bound(likes.cbegin(), likes.cend(), serial.value_or(0),
                                        [](const Like& like, qint64 s) { return like.serial < s; });
    // An unreadable cursor starts at the end, which gives an empty page.
    from = serial ? total - (older - likes.cbegin()) : total;
  }
  const auto likeAt = [&](qsizetype i) -> const Like& { return likes.at(total - 1 - i); };
  const Page result = page(
      total, from, count, [&](qsizetype i) { return likeJson(feed, likeAt(i), imageBase); },
      [&](qsizetype i) { return QString::number(likeAt(i).serial); });
  return QJsonValue(QJsonObject{{QStringLiteral("items"), result.items},
                                {QStringLiteral("next_cursor"), result.nextCursor},
                                {QStringLiteral("has_next"), result.hasNext}});
}

CommunityStore::Page CommunityStore::commentsReceived(const QString& viewer, const QString& cursor, qint64 count,
                                                      const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return commentPage(commentsTo_.value(viewer), viewer, cursor, count, imageBase);
}

CommunityStore::Page CommunityStore::commentsSent(const QString& viewer, const QString& cursor, qint64 count,
                                                  const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  return commentPage(commentsBy_.value(viewer), viewer, cursor, count, imageBase);
}

// Serves received and sent comments alike. The ids are oldest first with rising serials and are
// read from the back. The cursor is a serial, so it marks its position even when its comment went
// away together with its post.
CommunityStore::Page CommunityStore::commentPage(const QStringList& ids, const QString& viewer, const QString& cursor,
                                                 qint64 count, const QString& imageBase) const {
  // Newest first.
  const qsizetype total = ids.size();
  // Looks ids up unchecked, so each id in these lists must have its record; dropComments() clears
  // the lists for that reason.
  const auto at = [&](qsizetype i) -> const Comment& { return *comments_.constFind(ids.at(total - 1 - i)); };
  const std::optional<qint64> serial = PageCursor::number(cursor);
  // An empty cursor starts at the newest; an unreadable one stays at the end and gives an empty
  // page.
  qsizetype from = cursor.isEmpty() ? 0 : total;
  if (serial) {
    const auto older = std::partition_point(
        ids.cbegin(), ids.cend(), [&](const QString& id) { return comments_.constFind(id)->serial < *serial; });
    from = total - (older - ids.cbegin());
  }
  return keptPage(
      total, from, [&](qsizetype i) { return at(i).status < kDeletedStatus; }, count,
      [&](qsizetype i) { return commentJson(at(i), viewer, imageBase); },
      [&](qsizetype i) { return QString::number(at(i).serial); });
}

// Gathers the likes of all the viewer's posts, as no index of received likes is kept, and orders
// only as many as the page shows. The pointers lead into the stored posts and hold while the mutex
// does.
CommunityStore::Page CommunityStore::likesReceived(const QString& viewer, const QString& cursor, qint64 count,
                                                   const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  struct Received {
    const Feed* feed;
    const Like* like;
  };
  // Newest first; likes of one time by post id, then as they came. The cursor names the last like by that key,
  // which holds after the like is taken back.
  struct Key {
    QString time;
    QString feedId;
    qint64 serial;
  };
  const auto newer = [](const Key& a, const Key& b) {
    // Times are text written as year, month, day, hour, minute, second with fixed widths, so
    // comparing the strings compares the times.
    if (a.time != b.time) return a.time > b.time;
    return a.feedId != b.feedId ? a.feedId < b.feedId : a.serial < b.serial;
  };
  const auto keyOf = [](const Received& r) { return Key{r.like->time, r.feed->id, r.like->serial}; };
  std::optional<Key> last;
  if (!cursor.isEmpty()) {
    const std::optional<QStringList> parts = PageCursor::parts(cursor, 3);
    const std::optional<qint64> serial = parts ? PageCursor::number(parts->at(2)) : std::nullopt;
    if (!serial) return {};
    last = Key{parts->at(0), parts->at(1), *serial};
  }
  QList<Received> received;
  for (const QString& id : postsBy_.value(viewer)) {
    const Feed& feed = *feeds_.constFind(id);
    entriesRead_ += 1 + feed.likes.size();
    // The viewer's own likes are left out, as likeFeed() doesn't count them as unread either. With
    // a cursor, only likes that come after it in the order are taken.
    for (const Like& like : feed.likes)
      if (like.uid != viewer && (!last || newer(*last, keyOf(Received{&feed, &like})))) received.append({&feed, &like});
  }
  const auto shownBefore = [&](const Received& a, const Received& b) { return newer(keyOf(a), keyOf(b)); };
  // Must be the length page() works out below, since entries past it are in no particular order.
  const qsizetype shown = std::min<qsizetype>(received.size(), pageLength(count));
  std::partial_sort(received.begin(), received.begin() + shown, received.end(), shownBefore);
  return page(
      received.size(), 0, count,
      [&](qsizetype i) {
        const Received& entry = received.at(i);
        return likeJson(feedJson(*entry.feed, viewer, imageBase), *entry.like, imageBase);
      },
      [&](qsizetype i) {
        const Key key = keyOf(received.at(i));
        return PageCursor::of({key.time, key.feedId, QString::number(key.serial)});
      });
}

// Lists live posts that have a place, by distance from the given point. The cursor is only a post
// id, and its distance is worked out again on each page, so the client must send the same point
// throughout the paging.
CommunityStore::Page CommunityStore::nearbyFeeds(const QString& viewer, double longitude, double latitude,
                                                 const QString& cursor, qint64 count,
                                                 const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  struct Near {
    double distance;
    qsizetype number;
    const Feed* feed;
  };
  // Nearest first, the newer of two as near.
  const auto nearer = [](const Near& a, const Near& b) {
    // The number settles equal distances, so no two posts rank alike and the cursor's own post
    // never comes after itself.
    return a.distance != b.distance ? a.distance < b.distance : a.number > b.number;
  };
  const auto nearOf = [&](qsizetype number) {
    const Feed& feed = feedNumbered(number);
    return Near{metresBetween(longitude, latitude, feed.place->longitude, feed.place->latitude), number, &feed};
  };
  std::optional<Near> last;
  if (!cursor.isEmpty()) {
    const std::optional<qsizetype> number = cursorPost(cursor);
    // A post deleted since the last page still serves as the cursor: it keeps its number, and
    // release() leaves its place.
    if (!number || !feedNumbered(*number).place) return {};
    last = nearOf(*number);
  }
  QList<Near> near;
  entriesRead_ += feedOrder_.size();
  for (qsizetype number = 0; number < feedOrder_.size(); ++number) {
    const Feed& feed = feedNumbered(number);
    // The test for a place must come before nearOf(), which reads the place without asking.
    if (!feed.place || feed.status >= kDeletedStatus) continue;
    const Near entry = nearOf(number);
    if (!last || nearer(*last, entry)) near.append(entry);
  }
  // Only as far as the page is put in order.
  const qsizetype shown = std::min<qsizetype>(near.size(), pageLength(count));
  std::partial_sort(near.begin(), near.begin() + shown, near.end(), nearer);
  return page(
      near.size(), 0, count,
      [&](qsizetype i) {
        QJsonObject json = feedJson(*near.at(i).feed, viewer, imageBase);
        // Rounded to whole metres for the answer only; the order and the cursor go by the exact
        // distance.
        json.insert(QStringLiteral("distance"), std::round(near.at(i).distance));
        return json;
      },
      [&](qsizetype i) { return postCursor(near.at(i).number); });
}

// Lists every user in the order of uids, not by any measure of interest.
CommunityStore::Page CommunityStore::recommendedUsers(const QString& cursor, qint64 count,
                                                      const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  const auto uidAt = [&](qsizetype i) { return uidOrder_.at(i); };
  return page(
      uidOrder_.size(), usersAfter(uidOrder_.size(), uidAt, cursor), count,
      [&](qsizetype i) { return userJson(uidOrder_.at(i), imageBase); },
      [&](qsizetype i) { return PageCursor::of({uidOrder_.at(i)}); });
}

// Takes no lock and returns pointers into the map: the caller must hold the mutex for as long as
// it uses them, and adding a user may invalidate them.
QList<const CommunityStore::User*> CommunityStore::allUsers() const {
  QList<const User*> users;
  users.reserve(users_.size());
  for (const User& user : users_) users.append(&user);
  return users;
}

// Likes a post or takes the like back. Repeating either is refused with a code of its own, so each
// user has at most one like on a post through this method.
CommunityStore::Result CommunityStore::likeFeed(const QString& actor, const QString& feedId, bool like,
                                                const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (const auto refusal = feedRefusal(feedId)) return *refusal;
  // feedRefusal() has shown that the post exists; [] on an unknown id would create an empty one.
  Feed& feed = feeds_[feedId];
  const auto mine = std::find_if(feed.likes.begin(), feed.likes.end(), [&](const Like& l) { return l.uid == actor; });
  if (like && mine != feed.likes.end()) return kAlreadyLiked;
  if (!like && mine == feed.likes.end()) return kNotLiked;
  if (like) {
    // Charged before anything changes, so a full budget leaves the post as it was.
    std::optional<UserStoreBudget::Charge> charged = charge(actor, UserStoreBudget::kRelationBytes);
    if (!charged) return kStorageFull;
    feed.likes.append({actor, now(), ++nextSerial_});
    // Filed under the like's serial, which is unique across all posts, so neither post id nor uid
    // is needed to give it back.
    likeCharges_.emplace(feed.likes.last().serial, std::move(*charged));
    if (feed.creator != actor) ++unread_[feed.creator].likes;
  } else {
    // Must come before the erase, which invalidates `mine`.
    budget_->giveBack(likeCharges_, mine->serial);
    feed.likes.erase(mine);
  }
  return QJsonValue(QJsonObject{{QStringLiteral("feed"), feedJson(feed, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::likeComment(const QString& actor, const QString& commentId, bool like,
                                                   const QString& imageBase) {
  std::lock_guard lock(mutex_);
  const auto found = comments_.find(commentId);
  if (found == comments_.end() || found->status >= kDeletedStatus) return kCommentDeleted;
  // A comment can be liked only while its post is live as well.
  if (const auto refusal = feedRefusal(found->feed)) return *refusal;
  if (like && found->likedBy.contains(actor)) return kAlreadyLiked;
  if (!like && !found->likedBy.contains(actor)) return kNotLiked;
  // relate() runs only for a like and unrelate() only for taking one back; the checks above make
  // sure that there is nothing to add twice and something to remove.
  if (like && !relate(found->likedBy, commentLikeCharges_, found->id, actor)) return kStorageFull;
  if (!like) unrelate(found->likedBy, commentLikeCharges_, found->id, actor);
  return QJsonValue(QJsonObject{{QStringLiteral("comment"), commentJson(*found, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::favouriteFeed(const QString& actor, const QString& feedId, bool favourite,
                                                     const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (const auto refusal = feedRefusal(feedId)) return *refusal;
  Feed& feed = feeds_[feedId];
  if (favourite && feed.favouritedBy.contains(actor)) return kAlreadyFavourite;
  if (!favourite && !feed.favouritedBy.contains(actor)) return kNotFavourite;
  if (favourite && !relate(feed.favouritedBy, favouriteCharges_, feed.id, actor)) return kStorageFull;
  if (!favourite) unrelate(feed.favouritedBy, favouriteCharges_, feed.id, actor);
  return QJsonValue(QJsonObject{{QStringLiteral("feed"), feedJson(feed, actor, imageBase)}});
}

// Files a comment, perhaps as a reply, and raises the unread counters of those it concerns. All
// checks and the charge come before fileComment(), so a refused one leaves no record.
CommunityStore::Result CommunityStore::comment(const QString& actor, const QJsonObject& body,
                                               const QString& imageBase) {
  const QString content = body.value(u"content").toString();
  // Trimming serves only the test for emptiness; the text is counted and stored as it was sent.
  if (content.trimmed().isEmpty() || characters(content) > kMaxCommentLength) return kCommentLength;
  const QString feedId = body.value(u"feed_id").toString();
  std::lock_guard lock(mutex_);
  if (const auto refusal = feedRefusal(feedId)) return *refusal;
  Comment comment{nextId(QStringLiteral("c")), feedId, actor, content, body.value(u"reply_uid").toString(), now()};
  const QString replyTo = body.value(u"reply_comment_id").toString();
  if (!replyTo.isEmpty()) {
    const auto replied = comments_.constFind(replyTo);
    // The comment answered must be live and stand under the same post, or the reply would point
    // into another thread.
    if (replied == comments_.cend() || replied->status >= kDeletedStatus || replied->feed != feedId)
      return kCommentDeleted;
    // The writer of the comment answered replaces whatever uid the request gave.
    comment.replyUser = replied->creator;
  }
  // An unknown user to reply to is dropped and the comment filed as a plain one, not refused.
  if (!comment.replyUser.isEmpty() && !users_.contains(comment.replyUser)) comment.replyUser.clear();
  std::optional<UserStoreBudget::Charge> charged = charge(actor, keptCost(comment));
  if (!charged) return kStorageFull;
  recordCharges_.emplace(comment.id, std::move(*charged));
  fileComment(comment);
  const Feed& feed = *feeds_.constFind(feedId);
  // Follows the rule by which fileComment() fills the lists: the post's author once, the user
  // replied to unless he is that author, and never the writer himself. The two must be changed
  // together, or the counter and the list disagree.
  if (feed.creator != actor) ++unread_[feed.creator].comments;
  if (!comment.replyUser.isEmpty() && comment.replyUser != actor && comment.replyUser != feed.creator)
    ++unread_[comment.replyUser].comments;
  // This copy lacks the serial that the stored comment was given, which does not matter as
  // commentJson() writes none.
  return QJsonValue(QJsonObject{{QStringLiteral("comment"), commentJson(comment, actor, imageBase)},
                                {QStringLiteral("feed"), feedJson(feed, actor, imageBase)}});
}

// Marks the post as deleted and frees what it held, but leaves it in feeds_, feedOrder_ and the
// topic orders. Post numbers therefore don't shift, and a forward still finds its origin, shown as
// deleted.
CommunityStore::Result CommunityStore::deleteFeed(const QString& actor, const QString& feedId,
                                                  const QString& imageBase) {
  std::lock_guard lock(mutex_);
  if (const auto refusal = feedRefusal(feedId)) return *refusal;
  Feed& feed = feeds_[feedId];
  // The author may delete the post, and so may a user with the delete permission.
  if (feed.creator != actor && !users_.value(actor).hasDeletePermission) return kNoPermission;
  feed.status = kDeletedStatus;
  release(feed);
  dropWhatWasMadeFor(feed);
  // Needs the creator and topics the post was filed with, which the steps before don't touch.
  countFeed(feed, -1);
  const qsizetype number = postNumbers_.value(feedId, -1);
  livePosts_.remove(number);
  (feed.isTop ? pinnedPostsBy_ : unpinnedPostsBy_)[feed.creator].remove(number);
  return QJsonValue(QJsonObject{{QStringLiteral("feed"), feedJson(feed, actor, imageBase)}});
}

// Returns what other users paid for their likes, favourites, reports and comments on the post, so
// that a deletion frees their budgets as well as the author's.
void CommunityStore::dropWhatWasMadeFor(Feed& feed) {
  for (const Like& like : std::as_const(feed.likes)) budget_->giveBack(likeCharges_, like.serial);
  feed.likes.clear();
  unrelateAll(feed.favouritedBy, favouriteCharges_, feed.id);
  unrelateAll(feed.reportedBy, reportCharges_, feed.id);
  dropComments(feed.id);
}

// Removes the thread's comments altogether, whereas deleteComment() leaves an emptied record. The
// ids must also leave the lists by writer and by reader, because commentPage() looks each one up
// without checking that it exists.
void CommunityStore::dropComments(const QString& feedId) {
  const QStringList ids = commentsOn_.take(feedId);
  liveCommentsOn_.remove(feedId);
  const QSet<QString> gone(ids.cbegin(), ids.cend());
  // Collecting the uids first lets each user's list be filtered once, however many of the comments
  // it holds.
  QSet<QString> writers;
  QSet<QString> readers;
  for (const QString& id : ids) {
    Comment comment = comments_.take(id);
    budget_->giveBack(recordCharges_, id);
    unrelateAll(comment.likedBy, commentLikeCharges_, id);
    unrelateAll(comment.reportedBy, reportCharges_, id);
    writers.insert(comment.creator);
    readers.insert(comment.replyUser);
  }
  // The author receives comments without being named in them. The post itself is still in feeds_,
  // so its creator can be read.
  readers.insert(feeds_.value(feedId).creator);
  const auto isGone = [&](const QString& id) { return gone.contains(id); };
  for (const QString& uid : std::as_const(writers)) commentsBy_[uid].removeIf(isGone);
  // Users without received comments are passed over, as [] would make an empty list for them. An
  // empty reply user, from a plain comment, is passed over the same way.
  for (const QString& uid : std::as_const(readers))
    if (commentsTo_.contains(uid)) commentsTo_[uid].removeIf(isGone);
}

// Names the post's author and everyone replied to in its thread, each once, deleted comments
// included. Ask before deleteFeed(): afterwards the thread is gone and only the author is left.
QStringList CommunityStore::pushedAbout(const QString& feedId) const {
  std::lock_guard lock(mutex_);
  const auto feed = feeds_.constFind(feedId);
  if (feed == feeds_.cend()) return {};
  QStringList uids{feed->creator};
  for (const QString& id : commentsOn_.value(feedId)) {
    const QString& replied = comments_.constFind(id)->replyUser;
    if (!replied.isEmpty() && !uids.contains(replied)) uids.append(replied);
  }
  return uids;
}

// The comment's writer, the post's author and a user with the delete permission may do this. The
// record stays in its thread, so the places of the others and cursors naming this one still hold.
CommunityStore::Result CommunityStore::deleteComment(const QString& actor, const QString& commentId,
                                                     const QString& imageBase) {
  std::lock_guard lock(mutex_);
  const auto found = comments_.find(commentId);
  if (found == comments_.end() || found->status >= kDeletedStatus) return kCommentDeleted;
  const Feed& feed = feeds_[found->feed];
  const bool allowed =
      found->creator == actor || feed.creator == actor || users_.value(actor).hasDeletePermission;
  if (!allowed) return kNoPermission;
  found->status = kDeletedStatus;
  release(*found);
  // Matches the one counted in fileComment(); the check for a deleted comment above keeps it from
  // being taken off twice.
  --liveCommentsOn_[found->feed];
  return QJsonValue(QJsonObject{{QStringLiteral("comment"), commentJson(*found, actor, imageBase)},
                                {QStringLiteral("feed"), feedJson(feed, actor, imageBase)}});
}

CommunityStore::Result CommunityStore::reportFeed(const QString& actor, const QString& feedId) {
  std::lock_guard lock(mutex_);
  if (const auto refusal = feedRefusal(feedId)) return *refusal;
  Feed& feed = feeds_[feedId];
  // A user reports a post once; the second time is refused and costs nothing.
  if (feed.reportedBy.contains(actor)) return kAlreadyReported;
  if (!relate(feed.reportedBy, reportCharges_, feed.id, actor)) return kStorageFull;
  return QJsonValue(QJsonObject{});
}

CommunityStore::Result CommunityStore::reportComment(const QString& actor, const QString& commentId,
                                                     const QString& imageBase) {
  std::lock_guard lock(mutex_);
  const auto found = comments_.find(commentId);
  if (found == comments_.end() || found->status >= kDeletedStatus) return kCommentDeleted;
  if (found->reportedBy.contains(actor)) return kAlreadyReported;
  if (!relate(found->reportedBy, reportCharges_, found->id, actor)) return kStorageFull;
  return QJsonValue(QJsonObject{{QStringLiteral("comment"), commentJson(*found, actor, imageBase)}});
}

// Changes the fields that the request carries. The portrait is decoded and the names are checked
// before the mutex is taken, and the portrait is charged before the first field changes, so a
// refusal leaves the profile as it was.
CommunityStore::Result CommunityStore::updateProfile(const QString& actor, const QJsonObject& body,
                                                     const QString& imageBase) {
  QByteArray png;
  const QString portrait = body.value(u"portrait").toString();
  if (!portrait.isEmpty()) {
    const std::optional<QByteArray> uploaded = UploadedPortrait::png(portrait);
    if (!uploaded) return kImageUpload;
    png = *uploaded;
  }
  const QString name = body.value(u"name").toString();
  const QString custom = body.value(u"custom").toString();
  if (longerThan(custom, kMaxUserFieldLength)) return kStoreBadRequest;
  // user() locks by itself, so it has to be called before the lock below.
  const std::optional<User> current = user(actor);
  if (!current) return kStoreNotLoggedIn;
  // A new name follows the rules of a platform login's, whatever account the user came with.
  if (!name.isEmpty() && name != current->name) {
    if (const auto refused = platformNameRefusal(name, current->platformType, current->usid)) return *refused;
  }
  // The custom field is shown as a nickname: the one rule of names holds for it too.
  if (custom != current->custom && ReservedNames::refuses(custom)) return kNameSensitive;
  std::lock_guard lock(mutex_);
  // Looked up again, since the earlier copy was made under a lock that has been released.
  const auto found = users_.find(actor);
  if (found == users_.end()) return kStoreNotLoggedIn;
  // Only uploaded portraits are counted: a sample one is the store's own.
  const bool samePortrait = !found->portrait.isEmpty() && images_.value(found->portrait) == png;
  if (!png.isEmpty() && !samePortrait) {
    // Makes an entry without a charge if the user has none yet, for replace() to fill. If that is
    // refused, only an entry made here is removed; an earlier portrait keeps its own.
    const auto [charge, added] = portraitCharges_.try_emplace(actor);
    if (!budget_->replace(charge->second, budgetKey(actor), png.size())) {
      if (added) portraitCharges_.erase(charge);
      return kStorageFull;
    }
  }
  if (!name.isEmpty()) found->name = name;
  // An empty name means no change, but a custom field that is present and empty clears the old
  // one.
  if (body.contains(u"custom")) found->custom = custom;
  if (body.contains(u"gender")) found->gender = body.value(u"gender").toInt();
  // The program sends its portrait again at every account sync: the same picture keeps its address, which the
  // screens that fetched it a moment before still load.
  if (!png.isEmpty() && !samePortrait) {
    // One portrait a user: the earlier one goes. A new name gives the new one an address of its own.
    if (!found->portrait.isEmpty()) images_.remove(found->portrait);
    // The number comes from the counter that nextId() uses too, so a new portrait doesn't take the
    // name of an earlier one.
    const QString name = QStringLiteral("portrait-%1-%2.png").arg(actor).arg(nextId_++);
    images_.insert(name, png);
    found->portrait = name;
  }
  return QJsonValue(QJsonObject{{QStringLiteral("user"), userJson(actor, imageBase)}});
}

CommunityStore::Result CommunityStore::profile(const QString& actor, const QString& imageBase) const {
  std::lock_guard lock(mutex_);
  if (!users_.contains(actor)) return kStoreNotLoggedIn;
  return QJsonValue(QJsonObject{{QStringLiteral("users"), QJsonArray{userJson(actor, imageBase)}}});
}

// Gives the decoded pictures in their order, or the code of the first problem: one bad picture
// refuses them all. It touches no records, so createFeed() runs it without the mutex.
std::variant<int, QList<QByteArray>> CommunityStore::postImages(const QJsonArray& images) {
  if (images.size() > kMaxPostImages) return kStoreBadRequest;
  QList<QByteArray> pictures;
  for (const QJsonValue& value : images) {
    const QString base64 = value.toString();
    // Base64 writes 3 bytes as 4 characters, so the length can be checked before decoding; the 4
    // spare ones allow for padding. A limit of 3000 bytes would allow 4004 characters. A value
    // that is not a string reads as empty and is refused.
    if (base64.isEmpty() || base64.size() > kMaxPostImageBytes * 4 / 3 + 4) return kImageUpload;
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    // Decoded an eighth of its size, as a JPEG decoder does as it reads: the whole picture checked at a fraction
    // of a full decoding's cost.
    const PictureHeader header(bytes);
    if (header.format() != PictureHeader::Format::Jpeg ||
        PictureReader::read(bytes, header.size() / 8, {.maxPixels = kMaxPostPixels}).isNull())
      return kImageUpload;
    pictures.append(std::move(bytes));
  }
  return pictures;
}

// Makes a post in three stages: checks that need no records, then, under the mutex, those that do,
// then the charge and the filing. Pictures are stored only after the charge has passed.
CommunityStore::Result CommunityStore::createFeed(const QString& actor, const QJsonObject& body,
                                                  const QString& imageBase) {
  const QString content = body.value(u"content").toString();
  if (content.size() > kMaxFeedLength) return kFeedLength;
  const QJsonObject location = body.value(u"location").toObject();
  if (longerThan(location.value(u"name").toString(), kMaxPlaceNameLength) ||
      longerThan(location.value(u"address").toString(), kMaxPlaceAddressLength))
    return kStoreBadRequest;
  const auto checked = postImages(body.value(u"images").toArray());
  if (const int* code = std::get_if<int>(&checked)) return *code;
  const auto& pictures = std::get<QList<QByteArray>>(checked);
  // A post may be text alone or pictures alone, but not neither.
  if (content.isEmpty() && pictures.isEmpty()) return kStoreBadRequest;
  if (mentionsTooMany(body)) return kStoreBadRequest;
  qint64 pictureBytes = 0;
  for (const QByteArray& picture : pictures) pictureBytes += picture.size();
  std::lock_guard lock(mutex_);
  if (!users_.contains(actor)) return kStoreNotLoggedIn;
  QStringList topicIds;
  for (const QJsonValue& id : body.value(u"topic_ids").toArray()) {
    const bool known = std::any_of(topics_.cbegin(), topics_.cend(), [&](const Topic& t) { return t.id == id.toString(); });
    // One unknown topic refuses the whole post, whereas unknown mentioned users are just left out
    // by knownUsers().
    if (!known) return kTopicNotFound;
    if (!topicIds.contains(id.toString())) topicIds.append(id.toString());
  }
  const int type = body.value(u"type").toInt(0);
  // Posts of type 1 are for users with the permission to announce, the one that the posting
  // settings report to the client.
  if (type == 1 && !users_.value(actor).mayAnnounce) return kNoPermission;
  Feed feed{nextId(QStringLiteral("f")), actor, content, topicIds};
  feed.mentioned = knownUsers(body.value(u"related_uids").toArray());
  // A location without a usable coordinate leaves the post without a place; it is not refused.
  feed.place = postedPlace(location);
  // Its pictures and texts count in its author's budget until it is deleted; past it, not one more post.
  std::optional<UserStoreBudget::Charge> charged = charge(actor, keptCost(feed, pictureBytes));
  if (!charged) return kStorageFull;
  recordCharges_.emplace(feed.id, std::move(*charged));
  feed.createTime = now();
  feed.type = type;
  for (const QByteArray& picture : pictures) {
    // The second picture of post f12 is "post-f12-1.jpg". Post ids are not used again, so the
    // names aren't either.
    const QString name = QStringLiteral("post-%1-%2.jpg").arg(feed.id).arg(feed.images.size());
    images_.insert(name, picture);
    feed.images.append(name);
  }
  // Copies the post into the store, so everything on it must be set by now.
  addFeedLocked(feed);
  countMentions(feed);
  return QJsonValue(QJsonObject{{QStringLiteral("feeds"), QJsonArray{feedJson(feed, actor, imageBase)}}});
}

// The function is later called from portraitUrl() while the mutex is held, so it must not call
// back into methods that lock this store.
void CommunityStore::setAccountPortraits(AccountPortraits portraits) {
  std::lock_guard lock(mutex_);
  accountPortraits_ = std::move(portraits);
}

// An uploaded portrait wins; otherwise an application user gets the one of his account, asked for
// by the number in his usid. An empty result means no portrait.
QString CommunityStore::portraitUrl(const User& user, const QString& imageBase) const {
  if (!user.portrait.isEmpty()) return imageUrl(imageBase, user.portrait);
  bool numbered = false;
  const qint64 userId = user.usid.toLongLong(&numbered);
  if (user.platformType != kSelfAccountType || !numbered || !accountPortraits_) return {};
  const QString path = accountPortraits_(userId);
  // A path on the server that serves the community's own images.
  return path.isEmpty() ? QString() : QUrl(imageBase).resolved(QUrl(path)).toString();
}

// An unknown uid gives an empty object, so a post or comment by such a creator can still be
// written.
QJsonObject CommunityStore::userJson(const QString& uid, const QString& imageBase) const {
  const auto found = users_.constFind(uid);
  if (found == users_.cend()) return {};
  const QString portrait = portraitUrl(*found, imageBase);
  return {{QStringLiteral("uid"), found->uid},
          {QStringLiteral("name"), found->name},
          {QStringLiteral("custom"), found->custom},
          {QStringLiteral("gender"), found->gender},
          {QStringLiteral("icon_url"), portrait.isEmpty() ? QJsonObject() : sizes(portrait)},
          {QStringLiteral("registered"), 1},
          {QStringLiteral("has_delete_permission"), found->hasDeletePermission}};
}

QJsonObject CommunityStore::topicJson(const Topic& topic, const QString& imageBase) const {
  QJsonArray images;
  if (!topic.image.isEmpty()) images.append(sizes(imageUrl(imageBase, topic.image)));
  return {{QStringLiteral("id"), topic.id},
          {QStringLiteral("name"), topic.name},
          {QStringLiteral("description"), topic.description},
          {QStringLiteral("image_urls"), images},
          {QStringLiteral("feed_count"), livePostsIn_.value(topic.id)}};
}

// Writes a post as `viewer` sees it, including whether he liked or collected it. The text and
// pictures of a deleted post are left out by its status, as a sample post still holds them after
// deletion.
QJsonObject CommunityStore::feedJson(const Feed& feed, const QString& viewer, const QString& imageBase,
                                     int depth) const {
  const bool deleted = feed.status >= kDeletedStatus;
  QJsonArray topics;
  for (const Topic& topic : topics_)
    if (feed.topics.contains(topic.id)) topics.append(topicJson(topic, imageBase));
  QJsonArray mentioned;
  for (const QString& uid : feed.mentioned) mentioned.append(userJson(uid, imageBase));
  QJsonArray images;
  if (!deleted)
    for (const QString& name : feed.images) images.append(sizes(imageUrl(imageBase, name)));
  const bool liked =
      std::any_of(feed.likes.cbegin(), feed.likes.cend(), [&](const Like& l) { return l.uid == viewer; });
  QJsonObject json{{QStringLiteral("id"), feed.id},
                   {QStringLiteral("content"), deleted ? QString() : feed.content},
                   {QStringLiteral("creator"), userJson(feed.creator, imageBase)},
                   {QStringLiteral("topics"), topics},
                   {QStringLiteral("related_user"), mentioned},
                   {QStringLiteral("image_urls"), images},
                   {QStringLiteral("create_time"), feed.createTime},
                   {QStringLiteral("share_link"), shareLinkOf(imageBase, feed.id)},
                   {QStringLiteral("likes_count"), int(feed.likes.size())},
                   {QStringLiteral("comments_count"), liveCommentsOn_.value(feed.id)},
                   {QStringLiteral("forward_count"), feed.forwardCount},
                   {QStringLiteral("liked"), liked},
                   {QStringLiteral("is_collected"), feed.favouritedBy.contains(viewer)},
                   {QStringLiteral("is_top"), feed.isTop},
                   {QStringLiteral("type"), 1},
                   {QStringLiteral("feed_type"), feed.type},
                   {QStringLiteral("status"), feed.status}};
  if (feed.place) {
    json.insert(QStringLiteral("geo_point"), QJsonArray{feed.place->longitude, feed.place->latitude});
    json.insert(QStringLiteral("location"), QJsonObject{{QStringLiteral("name"), feed.place->name},
                                                        {QStringLiteral("address"), feed.place->address}});
  }
  // Looked up by id each time, so the origin appears in its present state, deleted or not; a post
  // that forwards nothing finds none here.
  const auto origin = feeds_.constFind(feed.origin);
  if (origin != feeds_.cend() && depth < kMaxForwardDepth)
    json.insert(QStringLiteral("origin_feed"), feedJson(*origin, viewer, imageBase, depth + 1));
  return json;
}

QJsonObject CommunityStore::commentJson(const Comment& comment, const QString& viewer,
                                        const QString& imageBase) const {
  // Writes the post for this one comment. Lists of a single thread use the other overload with a
  // post already written, which saves building it for every comment.
  return commentJson(comment, viewer, imageBase, feedJson(feeds_.value(comment.feed), viewer, imageBase));
}

QJsonObject CommunityStore::commentJson(const Comment& comment, const QString& viewer, const QString& imageBase,
                                        const QJsonObject& feed) const {
  QJsonObject json{{QStringLiteral("id"), comment.id},
                   {QStringLiteral("content"), comment.status >= kDeletedStatus ? QString() : comment.content},
                   {QStringLiteral("creator"), userJson(comment.creator, imageBase)},
                   {QStringLiteral("feed"), feed},
                   {QStringLiteral("liked"), comment.likedBy.contains(viewer)},
                   {QStringLiteral("likes_count"), int(comment.likedBy.size())},
                   {QStringLiteral("create_time"), comment.createTime},
                   {QStringLiteral("status"), comment.status}};
  if (!comment.replyUser.isEmpty()) json.insert(QStringLiteral("reply_user"), userJson(comment.replyUser, imageBase));
  return json;
}

// The id joins post and user, "f12-u17" for a like of u17 on f12, which names one like because
// likeFeed() lets a user like a post once.
QJsonObject CommunityStore::likeJson(const QJsonObject& feed, const Like& like, const QString& imageBase) const {
  return {{QStringLiteral("id"), QString(feed.value(u"id").toString() + u'-' + like.uid)},
          {QStringLiteral("creator"), userJson(like.uid, imageBase)},
          {QStringLiteral("feed"), feed},
          {QStringLiteral("create_time"), like.time}};
}

const CommunityStore::Feed& CommunityStore::feedAt(qsizetype index) const {
  return *feeds_.constFind(feedOrder_.at(index));  // not [], which copies on a const map
}

// Returns a reference even for an unknown key: the static empty order stands in, and the map gains
// no entry.
const PostOrder& CommunityStore::orderOf(const QHash<QString, PostOrder>& orders, const QString& key) {
  static const PostOrder none;
  const auto found = orders.constFind(key);
  return found == orders.cend() ? none : *found;
}

const CommunityStore::Feed& CommunityStore::feedNumbered(qsizetype number) const {
  // With five posts, number 0, the oldest, is at index 4 and number 4 at index 0.
  return feedAt(feedOrder_.size() - 1 - number);
}

// A running tally of the records that the lists have looked at, by which the cost of a request can
// be measured. It is not a count of stored records.
qint64 CommunityStore::entriesRead() const {
  std::lock_guard lock(mutex_);
  return entriesRead_;
}

// Callers use this before feeds_[feedId], as it rules out ids that [] would create.
std::optional<int> CommunityStore::feedRefusal(const QString& feedId) const {
  const auto found = feeds_.constFind(feedId);
  if (found == feeds_.cend()) return kFeedNotFound;
  if (found->status >= kDeletedStatus) return kFeedDeleted;
  return std::nullopt;
}

// With a page size of 20, a count of 500 gives 20, and 0 or a negative count gives 1, so a page
// always moves on.
qint64 CommunityStore::pageLength(qint64 count) const { return std::clamp<qint64>(count, 1, pageSize_); }

// Cuts one page out of a list whose entries are all shown. With 45 entries, `from` 20 and a length
// of 20 it writes 20 to 39, and as 40 is below 45, the cursor names entry 39. The callbacks run
// under the caller's lock.
CommunityStore::Page CommunityStore::page(qsizetype total, qsizetype from, qint64 count, const ItemAt& item,
                                          const CursorAt& cursorOf) const {
  const qint64 to = std::min<qint64>(total, from + pageLength(count));
  Page result;
  entriesRead_ += std::max<qint64>(0, to - from);
  for (qint64 i = from; i < to; ++i) result.items.append(item(i));
  result.hasNext = to < total;
  if (result.hasNext) result.nextCursor = cursorOf(to - 1);
  return result;
}

// For lists with entries to skip, where the number kept is unknown in advance. It reads on after
// the page is full until one more kept entry proves that there is a next page. With a length of 2
// and kept entries 0, 3 and 7, it writes 0 and 3, meets 7, and names 3 in the cursor.
CommunityStore::Page CommunityStore::keptPage(qsizetype total, qsizetype from,
                                              const std::function<bool(qsizetype)>& keep, qint64 count,
                                              const ItemAt& item, const CursorAt& cursorOf) const {
  const qint64 length = pageLength(count);
  Page result;
  qsizetype lastKept = -1;
  for (qsizetype i = from; i < total; ++i) {
    ++entriesRead_;
    if (!keep(i)) continue;
    if (result.items.size() == length) {
      result.hasNext = true;
      // lastKept is set by now: a page is at least one long, so something was written before it
      // could be full.
      result.nextCursor = cursorOf(lastKept);
      break;
    }
    result.items.append(item(i));
    lastKept = i;
  }
  return result;
}

qsizetype CommunityStore::topicsAfter(const QString& cursor) const {
  if (cursor.isEmpty()) return 0;
  const std::optional<QStringList> key = PageCursor::parts(cursor, 1);
  const auto named = [&](const Topic& topic) { return key && topic.id == key->front(); };
  const auto found = std::find_if(topics_.cbegin(), topics_.cend(), named);
  // An unreadable or unknown cursor counts as the end, so the page is empty.
  return found == topics_.cend() ? topics_.size() : found - topics_.cbegin() + 1;
}

std::optional<qsizetype> CommunityStore::cursorPost(const QString& cursor) const {
  const std::optional<QStringList> key = PageCursor::parts(cursor, 1);
  // Deleted posts keep their numbers, so a cursor naming one still works.
  const auto found = key ? postNumbers_.constFind(key->front()) : postNumbers_.cend();
  return found == postNumbers_.cend() ? std::nullopt : std::optional<qsizetype>(*found);
}

QString CommunityStore::postCursor(qsizetype number) const { return PageCursor::of({feedNumbered(number).id}); }

// Gives the index in the chosen direction at which the next page starts; a cursor naming no post
// gives the end.
qsizetype CommunityStore::postsAfter(const PostOrder& posts, const QString& cursor, bool newestFirst) const {
  if (cursor.isEmpty()) return 0;
  const std::optional<qsizetype> number = cursorPost(cursor);
  if (!number) return posts.size();
  return newestFirst ? posts.newestAfter(*number) : posts.oldestAfter(*number);
}

// A binary search, so uidAt() must give uids in rising string order. Among u1, u3 and u5 the
// cursor u3 gives index 2, and u2, which isn't there, gives 1.
qsizetype CommunityStore::usersAfter(qsizetype total, const std::function<QString(qsizetype)>& uidAt,
                                     const QString& cursor) {
  if (cursor.isEmpty()) return 0;
  const std::optional<QStringList> key = PageCursor::parts(cursor, 1);
  if (!key) return total;
  // The first uid past the cursor's, which need not be a user any more.
  qsizetype low = 0;
  qsizetype high = total;
  while (low < high) {
    const qsizetype middle = low + (high - low) / 2;
    if (uidAt(middle) <= key->front()) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The place counts from the oldest entry, the result from the newest. With 10 entries and place 7,
// places 9, 8 and 7 have been shown, so the next index is 3. If two more arrive, the result is 5
// and the same entry comes next.
qsizetype CommunityStore::newestAfterPlace(qsizetype total, const QString& cursor) {
  if (cursor.isEmpty()) return 0;
  const std::optional<qint64> place = PageCursor::number(cursor);
  return place && *place >= 0 && *place < total ? total - *place : total;
}

// Sample records take ids of the same form, so a new id skips those already held.
QString CommunityStore::nextId(const QString& prefix) {
  QString id;
  // One counter serves all prefixes and moves past ids that are taken. An id is not reserved until
  // its record is stored, but the held mutex keeps others out until then.
  do id = prefix + QString::number(nextId_++);
  while (feeds_.contains(id) || comments_.contains(id));
  return id;
}

// Local time in fixed-width fields, so that later times are also greater as text, which
// likesReceived() relies on.
QString CommunityStore::now() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void CommunityStore::refuseNext(const QString& route, int code) {
  std::lock_guard lock(mutex_);
  if (code == 0) refuseNext_.remove(route);
  else refuseNext_.insert(route, code);
}

// Reading the code removes it, so exactly one request is refused for each refuseNext().
std::optional<int> CommunityStore::takeRefusal(const QString& route) {
  std::lock_guard lock(mutex_);
  const auto found = refuseNext_.find(route);
  if (found == refuseNext_.end()) return std::nullopt;
  const int code = *found;
  refuseNext_.erase(found);
  return code;
}

// Keeps the order of the request and drops unknown and repeated users, so each is charged for,
// counted and shown once.
QStringList CommunityStore::knownUsers(const QJsonArray& uids) const {
  QStringList known;
  for (const QJsonValue& uid : uids)
    if (users_.contains(uid.toString()) && !known.contains(uid.toString())) known.append(uid.toString());
  return known;
}

void CommunityStore::addPlace(const Place& place) {
  std::lock_guard lock(mutex_);
  places_.append(place);
}

CommunityStore::Page CommunityStore::places(double longitude, double latitude, const QString& cursor,
                                            qint64 count) const {
  std::lock_guard lock(mutex_);
  // Nearest first, the first added of two as near; a place is named by its index, as places are only added.
  using Near = std::pair<double, qsizetype>;
  const auto nearOf = [&](qsizetype index) {
    const Place& place = places_.at(index);
    return Near{metresBetween(longitude, latitude, place.longitude, place.latitude), index};
  };
  std::optional<Near> last;
  if (!cursor.isEmpty()) {
    const std::optional<qint64> index = PageCursor::number(cursor);
    // The bounds are checked before nearOf(), whose at() needs a valid index.
    if (!index || *index < 0 || *index >= places_.size()) return {};
    last = nearOf(*index);
  }
  QList<Near> near;
  for (qsizetype index = 0; index < places_.size(); ++index)
    if (!last || *last < nearOf(index)) near.append(nearOf(index));
  // Pairs compare by distance first and by index second, which is the order described above.
  std::sort(near.begin(), near.end());
  return page(
      near.size(), 0, count,
      [&](qsizetype i) {
        const Place& place = places_.at(near.at(i).second);
        return QJsonObject{{QStringLiteral("geo_point"), QJsonArray{place.longitude, place.latitude}},
                           {QStringLiteral("location"), QJsonObject{{QStringLiteral("name"), place.name},
                                                                    {QStringLiteral("address"), place.address}}},
                           {QStringLiteral("distance"), std::round(near.at(i).first)}};
      },
      [&](qsizetype i) { return QString::number(near.at(i).second); });
}

// Makes a post that refers to another one. The origin is the post named, even when that is a
// forward itself, and feedJson() follows the chain. The text may be empty, as the origin is the
// content.
CommunityStore::Result CommunityStore::forwardFeed(const QString& actor, const QJsonObject& body,
                                                   const QString& imageBase) {
  const QString originId = body.value(u"feed_id").toString();
  if (longerThan(body.value(u"content").toString(), kMaxFeedLength)) return kFeedLength;
  if (mentionsTooMany(body)) return kStoreBadRequest;
  std::lock_guard lock(mutex_);
  if (!users_.contains(actor)) return kStoreNotLoggedIn;
  if (const auto refusal = feedRefusal(originId)) return *refusal;
  Feed feed{nextId(QStringLiteral("f")), actor, body.value(u"content").toString()};
  feed.createTime = now();
  feed.origin = originId;
  feed.mentioned = knownUsers(body.value(u"related_uids").toArray());
  // The forward pays for its own text and mentions; the origin's pictures are not copied and stay
  // charged to their author.
  std::optional<UserStoreBudget::Charge> charged = charge(actor, keptCost(feed, 0));
  if (!charged) return kStorageFull;
  recordCharges_.emplace(feed.id, std::move(*charged));
  // Raised only after every check and the charge have passed, so a refused forward isn't counted.
  feeds_[originId].forwardCount += 1;
  addFeedLocked(feed);
  countMentions(feed);
  return QJsonValue(QJsonObject{{QStringLiteral("feeds"), QJsonArray{feedJson(feed, actor, imageBase)}}});
}

QJsonObject CommunityStore::postingSettings(const QString& uid) const {
  std::lock_guard lock(mutex_);
  return postingSettingsLocked(users_.value(uid));
}
