/*
 * Turns the service's JSON into shared records and keeps one table per kind that is held by id.
 * Each reader checks the id first, fetches or makes the object through held, then overwrites its
 * fields, so reading a post also updates the users, topics and quoted post nested in it. Places
 * and notices bypass the tables. Replies with mixed content enter through records, which picks the
 * reader by kind.
 */
#include "Kits/CommunityIdentityMap.h"

#include "Foundation/JSON.h"
#include "Foundation/OutsideText.h"

#include <QHash>
#include <cmath>

namespace {

// A forward quotes a post that may quote another; deeper chains are cut.
constexpr int kMaxFeedDepth = 3;
// Bounds the records kept from one array, not the entries looked at: dropped entries do not count
// towards it.
constexpr int kMaxListEntries = 1000;

struct RecordTables {
  QHash<QString, CommunityUserRef> users;
  QHash<QString, CommunityTopicRef> topics;
  QHash<QString, CommunityFeedRef> feeds;
  QHash<QString, CommunityCommentRef> comments;
  QHash<QString, CommunityLikeRef> likes;
};

RecordTables& tables() {
  static RecordTables r;
  return r;
}

// A negative number from the service becomes 0, so -5 likes read as none.
int count(const QJsonObject& json, QStringView key) { return std::max(0, jsonInt(json, key)); }

// The table owns a reference, so a record lives until clear even when no screen holds it. Callers
// must check for an empty id first, because the lookup inserts an entry for whatever id it is
// given. The pointer is returned by value, since a reference into the table would not survive
// later inserts made by nested records.
template <typename T>
std::shared_ptr<T> held(QHash<QString, std::shared_ptr<T>>& table, const QString& id) {
  std::shared_ptr<T>& entry = table[id];
  if (!entry) entry = std::make_shared<T>();
  return entry;
}

CommunityImage image(const QJsonObject& json) {
  CommunityImage result;
  result.original = jsonString(json, u"origin");
  result.medium = jsonString(json, u"640");
  result.preview = jsonString(json, u"360");
  result.thumbnail = jsonString(json, u"240");
  // The order matters, because each size falls back on the one filled just before it. With only
  // "origin" and "360" given, medium becomes the origin, while preview and thumbnail both use the
  // "360" picture.
  if (result.medium.isEmpty()) result.medium = result.original;
  if (result.preview.isEmpty()) result.preview = result.medium;
  if (result.thumbnail.isEmpty()) result.thumbnail = result.preview;
  return result;
}

QList<CommunityImage> images(const QJsonArray& list) {
  QList<CommunityImage> result;
  for (const QJsonValue& entry : list) {
    if (result.size() >= kMaxListEntries) break;
    if (entry.isObject()) result.append(image(entry.toObject()));
  }
  return result;
}

std::optional<CommunityLocation> location(const QJsonObject& json) {
  const QJsonArray point = jsonArray(json, u"geo_point");
  // The pair is longitude first: [120.5, 30.25] means longitude 120.5 and latitude 30.25. Swapping
  // the two reads below would move every place.
  if (point.size() != 2 || !point.at(0).isDouble() || !point.at(1).isDouble()) return std::nullopt;
  const double longitude = point.at(0).toDouble();
  const double latitude = point.at(1).toDouble();
  if (!std::isfinite(longitude) || !std::isfinite(latitude)) return std::nullopt;
  const QJsonObject place = jsonObject(json, u"location");
  CommunityLocation result{jsonString(place, u"name"), jsonString(place, u"address"), longitude, latitude};
  // The distance is optional; a missing or non-finite one leaves the field unset and still gives a
  // location.
  const QJsonValue distance = json.value(u"distance");
  if (distance.isDouble() && std::isfinite(distance.toDouble())) result.distance = distance.toDouble();
  return result;
}

// Reads each entry with the given reader and leaves out those it answers with null, so the lists
// of a record hold no null pointers.
template <typename Ref, typename Read>
QList<Ref> list(const QJsonArray& entries, Read read) {
  QList<Ref> result;
  for (const QJsonValue& entry : entries) {
    if (result.size() >= kMaxListEntries) break;
    if (Ref record = read(entry)) result.append(record);
  }
  return result;
}

}  // namespace

CommunityUserRef CommunityIdentityMap::user(const QJsonValue& json) {
  const QJsonObject object = jsonObject(json);
  const QString uid = jsonString(object, u"uid");
  if (uid.isEmpty()) return nullptr;
  CommunityUserRef user = held(tables().users, uid);
  user->uid = uid;
  user->name = OutsideText::name(jsonString(object, u"name"));
  user->customText = OutsideText::name(jsonString(object, u"custom"));
  user->gender = jsonInt(object, u"gender");
  user->icon_url = jsonObject(object, u"icon_url");
  // A key tested with contains keeps the held value when the reply lacks it: a user known with 12
  // posts still has 12 after a record without "feed_count". The name, custom text, gender, icon
  // and delete permission are replaced either way.
  if (object.contains(u"registered")) user->registered = jsonInt(object, u"registered");
  user->hasDeletePermission = jsonBool(object, u"has_delete_permission");
  if (object.contains(u"feed_count")) user->feedCount = count(object, u"feed_count");
  if (object.contains(u"follow_count")) user->followCount = count(object, u"follow_count");
  if (object.contains(u"fans_count")) user->fansCount = count(object, u"fans_count");
  if (object.contains(u"is_follow")) user->isFollow = jsonBool(object, u"is_follow");
  if (object.contains(u"account_type")) user->accountType = jsonInt(object, u"account_type");
  return user;
}

CommunityTopicRef CommunityIdentityMap::topic(const QJsonValue& json) {
  const QJsonObject object = jsonObject(json);
  const QString id = jsonString(object, u"id");
  if (id.isEmpty()) return nullptr;
  CommunityTopicRef topic = held(tables().topics, id);
  topic->topicId = id;
  topic->name = OutsideText::title(jsonString(object, u"name"));
  topic->descriptor = OutsideText::text(jsonString(object, u"description"));
  topic->imageList = images(jsonArray(object, u"image_urls"));
  topic->feedCount = count(object, u"feed_count");
  topic->isFocused = jsonBool(object, u"is_focused");
  return topic;
}

CommunityFeedRef CommunityIdentityMap::feed(const QJsonValue& json) { return feedAtDepth(json, 0); }

// Reads a post and, one level deeper, the post it quotes. Depths 0, 1 and 2 are read; at depth 3
// the answer is null, so the third post in a chain gets no origin. The depth check comes before
// held, so a post that is cut off leaves no entry in the table.
CommunityFeedRef CommunityIdentityMap::feedAtDepth(const QJsonValue& json, int depth) {
  const QJsonObject object = jsonObject(json);
  const QString id = jsonString(object, u"id");
  if (id.isEmpty() || depth >= kMaxFeedDepth) return nullptr;
  CommunityFeedRef feed = held(tables().feeds, id);
  feed->feedId = id;
  feed->status = jsonInt(object, u"status");
  // The status has to be set before this, since isDeleted reads it. With status 2 or more the text
  // and pictures are emptied even if the reply still carries them, and also on an object that held
  // them before.
  const bool deleted = feed->isDeleted();
  feed->text = deleted ? QString() : OutsideText::text(jsonString(object, u"content"));
  feed->image_urls = deleted ? QJsonArray() : jsonArray(object, u"image_urls");
  // Built from the field just set, so a deleted post ends up with both picture lists empty.
  feed->images = images(feed->image_urls);
  feed->creator = user(object.value(u"creator"));
  feed->topics = list<CommunityTopicRef>(jsonArray(object, u"topics"), &CommunityIdentityMap::topic);
  feed->relatedUsers = list<CommunityUserRef>(jsonArray(object, u"related_user"), &CommunityIdentityMap::user);
  feed->originFeed = feedAtDepth(object.value(u"origin_feed"), depth + 1);
  feed->location = location(object);
  feed->create_time = jsonString(object, u"create_time");
  feed->shareLink = jsonString(object, u"share_link");
  feed->likesCount = count(object, u"likes_count");
  feed->commentsCount = count(object, u"comments_count");
  feed->forwardCount = count(object, u"forward_count");
  feed->liked = jsonBool(object, u"liked");
  feed->isFavourite = jsonBool(object, u"is_collected");
  feed->isTop = jsonBool(object, u"is_top");
  // A post without a type counts as public instead of keeping the type it had before.
  feed->type = object.contains(u"type") ? jsonInt(object, u"type") : CommunityFeed::kPublicType;
  return feed;
}

CommunityCommentRef CommunityIdentityMap::comment(const QJsonValue& json) {
  const QJsonObject object = jsonObject(json);
  const QString id = jsonString(object, u"id");
  if (id.isEmpty()) return nullptr;
  CommunityCommentRef comment = held(tables().comments, id);
  comment->commentId = id;
  comment->content = OutsideText::text(jsonString(object, u"content"));
  comment->creator = user(object.value(u"creator"));
  // A comment record without its post keeps the post already held. When the post is there, reading
  // it updates the shared post object as well.
  if (object.contains(u"feed")) comment->feed = feed(object.value(u"feed"));
  comment->replyUser = user(object.value(u"reply_user"));
  comment->liked = jsonBool(object, u"liked");
  comment->likeCount = count(object, u"likes_count");
  comment->create_time = jsonString(object, u"create_time");
  comment->status = jsonInt(object, u"status");
  return comment;
}

CommunityLikeRef CommunityIdentityMap::like(const QJsonValue& json) {
  const QJsonObject object = jsonObject(json);
  const QString id = jsonString(object, u"id");
  if (id.isEmpty()) return nullptr;
  CommunityLikeRef like = held(tables().likes, id);
  like->likeId = id;
  like->creator = user(object.value(u"creator"));
  like->feed = feed(object.value(u"feed"));
  like->create_time = jsonString(object, u"create_time");
  return like;
}

// Makes a new object on each call, so two answers about one place share nothing.
CommunityPlaceRef CommunityIdentityMap::place(const QJsonValue& json) {
  const std::optional<CommunityLocation> found = location(jsonObject(json));
  return found ? std::make_shared<CommunityLocation>(*found) : nullptr;
}

CommunityNotificationRef CommunityIdentityMap::notification(const QJsonValue& json) {
  const QJsonObject object = jsonObject(json);
  const QString id = jsonString(object, u"id");
  if (id.isEmpty()) return nullptr;
  auto notice = std::make_shared<CommunityNotification>();
  notice->notificationId = id;
  notice->sender = user(object.value(u"sender"));
  notice->create_time = jsonString(object, u"create_time");
  notice->text = OutsideText::text(jsonString(object, u"content"));
  return notice;
}

// Keeps the order of the items. An id that occurs twice puts the same object in the list twice, as
// duplicates are not removed here.
CommunityList CommunityIdentityMap::records(const QJsonArray& items, RecordKind kind) {
  CommunityList result;
  for (const QJsonValue& entry : items) {
    if (result.size() >= kMaxListEntries) break;
    if (std::optional<CommunityRecord> record = recordOfKind(entry, kind)) result.append(*record);
  }
  return result;
}

std::optional<CommunityRecord> CommunityIdentityMap::recordOfKind(const QJsonValue& json, RecordKind kind) {
  // Turns a reader's null into "no record", so a CommunityRecord is not made from a null pointer.
  const auto some = [](auto ref) -> std::optional<CommunityRecord> {
    if (!ref) return std::nullopt;
    return CommunityRecord(ref);
  };
  switch (kind) {
    case RecordKind::Feed: return some(feed(json));
    case RecordKind::Topic: return some(topic(json));
    case RecordKind::Comment: return some(comment(json));
    case RecordKind::Like: return some(like(json));
    case RecordKind::User: return some(user(json));
    case RecordKind::Place: return some(place(json));
    case RecordKind::Notification: return some(notification(json));
  }
  return std::nullopt;
}

// value() does not insert, so asking for an unknown id leaves no empty entry behind.
CommunityFeedRef CommunityIdentityMap::existingFeed(const QString& feedId) { return tables().feeds.value(feedId); }

CommunityUserRef CommunityIdentityMap::existingUser(const QString& uid) { return tables().users.value(uid); }

// Writes keys that user() reads back. The counts, the follow state and the account type are left
// out, so reading this JSON again leaves those fields of a held user as they are.
QJsonObject CommunityIdentityMap::userJson(const CommunityUser& user) {
  return {{QStringLiteral("uid"), user.uid},           {QStringLiteral("name"), user.name},
          {QStringLiteral("custom"), user.customText}, {QStringLiteral("gender"), user.gender},
          {QStringLiteral("icon_url"), user.icon_url}, {QStringLiteral("registered"), user.registered},
          {QStringLiteral("has_delete_permission"), user.hasDeletePermission}};
}

// Objects still held elsewhere stay alive, but the next record with the same id makes a new
// object, and updates no longer reach the old one.
void CommunityIdentityMap::clear() { tables() = RecordTables{}; }
