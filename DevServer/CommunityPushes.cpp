/*
 * Turns the answers of the community routes into pushes on the messaging hub. The recording
 * functions read the people concerned from the JSON answer, build a payload and queue it under
 * each person's uid as alias. The payload's marker and post id later serve feedDeleted() to find
 * the pushes that are still held for a post. Fields absent from an answer read as empty strings,
 * and an empty recipient of a comment or like gets no push.
 */
#include "CommunityPushes.h"

#include "MessagingHub.h"

#include <QJsonArray>
#include <QSet>

namespace {

// A push alert shows the start of a notice.
constexpr int kNoticeAlertLength = 40;

// A missing field or one that is not an object gives an empty uid, which the callers take as
// nobody to tell.
QString pushedUidOf(const QJsonObject& record, const char* field) {
  return record.value(QLatin1String(field)).toObject().value(u"uid").toString();
}

}  // namespace

QJsonObject CommunityPushes::feedPayload(const QString& alert, const QString& feedId, const QString& commentId) {
  QJsonObject payload{{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}}},
                      {QStringLiteral("tvwsq"), 1},
                      {QStringLiteral("zuvo_comm_afteropen_controller"), QStringLiteral("TaviFeedDetailViewController")},
                      {QStringLiteral("feed_id"), feedId}};
  // The key is left out, not sent empty, when the push is about the post alone.
  if (!commentId.isEmpty()) payload.insert(QStringLiteral("comment_id"), commentId);
  return payload;
}

void CommunityPushes::commentRecorded(MessagingHub& hub, const QString& actor, const QString& causer,
                                      const QJsonObject& result) {
  const QJsonObject comment = result.value(u"comment").toObject();
  const QJsonObject feed = result.value(u"feed").toObject();
  const QString name = comment.value(u"creator").toObject().value(u"name").toString();
  const QString feedId = feed.value(u"id").toString();
  const QString commentId = comment.value(u"id").toString();
  // Starts with the actor, so neither check below can push to the person who acted.
  QSet<QString> told{actor};
  const QString replied = pushedUidOf(comment, "reply_user");
  if (!replied.isEmpty() && !told.contains(replied)) {
    hub.queuePushToAlias(replied, feedPayload(QStringLiteral("%1回复了你").arg(name), feedId, commentId), causer);
    // Keeps the post's owner from getting two pushes for one comment. If A answers B on B's own
    // post, B gets the reply push only; if A answers C there, C gets the reply push and B the
    // comment push.
    told.insert(replied);
  }
  const QString owner = pushedUidOf(feed, "creator");
  if (!owner.isEmpty() && !told.contains(owner))
    hub.queuePushToAlias(owner, feedPayload(QStringLiteral("%1评论了你的帖子").arg(name), feedId, commentId), causer);
}

void CommunityPushes::likeRecorded(MessagingHub& hub, const QString& actor, const QString& actorName,
                                   const QString& causer, const QJsonObject& result) {
  const QJsonObject feed = result.value(u"feed").toObject();
  const QString owner = pushedUidOf(feed, "creator");
  // Covers an answer without an owner as well as a like of one's own post.
  if (owner.isEmpty() || owner == actor) return;
  hub.queuePushToAlias(owner, feedPayload(QStringLiteral("%1赞了你的帖子").arg(actorName), feed.value(u"id").toString()),
                       causer);
}

void CommunityPushes::feedDeleted(MessagingHub& hub, const QStringList& addressees, const QString& feedId) {
  const auto about = [&](const QJsonObject& payload) {
    // Both conditions count: a notice has the same marker but no feed_id, and an absent value
    // never equals a string, so notices stay queued.
    return payload.value(u"tvwsq") == 1 && payload.value(u"feed_id") == feedId;
  };
  for (const QString& uid : addressees) hub.dropPushesToAlias(uid, about);
}

QJsonObject CommunityPushes::noticePayload(const QString& alert) {
  return {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}}},
          {QStringLiteral("tvwsq"), 1},
          {QStringLiteral("zuvo_comm_afteropen_controller"), QStringLiteral("TaviRemoteNoticeViewController")}};
}

void CommunityPushes::noticeSent(MessagingHub& hub, const QJsonObject& result) {
  const QString text = result.value(u"notice").toObject().value(u"content").toString();
  // Shorter notices are shown whole. The payload is the same for all addressees, so it is built
  // once.
  const QJsonObject payload = noticePayload(QStringLiteral("管理员通知：%1").arg(text.left(kNoticeAlertLength)));
  // An absent or empty "uids" gives an empty array and no push. Unlike comments and likes, no
  // causer is passed.
  for (const QJsonValue& uid : result.value(u"uids").toArray()) hub.queuePushToAlias(uid.toString(), payload);
}
