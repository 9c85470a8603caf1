#pragma once
// The community kit's records by id: one object per user, topic, post, comment and like id in a process. Reading a
// record of the service's JSON updates the object already held for its id in place (so every screen holding it
// sees the answer) or makes it. The reader takes replies as outside input: numbers pass the checked JSON
// conversions, counts never go below zero, nesting is bounded, a "geo_point" that is not two finite numbers gives
// no location, a record without an id is dropped, and users' and topics' names and the texts of posts, comments,
// notices and topics are bounded (OutsideText). Main thread only.

#include "Foundation/TestResetKey.h"
#include "Kits/CommunityRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

class CommunityIdentityMap {
public:
  CommunityIdentityMap() = delete;

  static CommunityUserRef user(const QJsonValue& json);
  static CommunityTopicRef topic(const QJsonValue& json);
  static CommunityFeedRef feed(const QJsonValue& json);
  static CommunityCommentRef comment(const QJsonValue& json);
  static CommunityLikeRef like(const QJsonValue& json);
  // A place is a value, not held by id: each answer makes new ones; one without a valid point is dropped.
  static CommunityPlaceRef place(const QJsonValue& json);
  // A notice is a value too; one without an id is dropped.
  static CommunityNotificationRef notification(const QJsonValue& json);
  enum class RecordKind { Feed, Topic, Comment, Like, User, Place, Notification };
  // A reply's "items" as records of the kind the request lists; entries that are no record are left out.
  static CommunityList records(const QJsonArray& items, RecordKind kind);

  // Records already held (null when none).
  static CommunityFeedRef existingFeed(const QString& feedId);
  static CommunityUserRef existingUser(const QString& uid);

  // The JSON a user is written back as (the session archive keeps it).
  static QJsonObject userJson(const CommunityUser& user);

  static void clear();
  static void reset(TestResetKey) { clear(); }

private:
  static CommunityFeedRef feedAtDepth(const QJsonValue& json, int depth);
  static std::optional<CommunityRecord> recordOfKind(const QJsonValue& json, RecordKind kind);
};
