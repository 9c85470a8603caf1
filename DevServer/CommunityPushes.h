#pragma once
// The community's pushes: when the service records a comment on, a reply to or a like of a user's post, the user
// it concerns gets a community push, queued on the messaging hub for the push channels that bound that user's
// community uid as alias ("TV_COMMUNITY"). The payload marks a community push ("tvwsq") and names the post, and
// for a comment the comment, that "查看" opens. Nobody is told of their own action. An administrator notice is
// pushed to each addressed user and opens the administrator notices.

#include <QJsonObject>
#include <QString>
#include <QStringList>

class MessagingHub;

class CommunityPushes {
public:
  CommunityPushes() = delete;

  // The payload of a push that opens the post (and the comment, when one is given).
  static QJsonObject feedPayload(const QString& alert, const QString& feedId, const QString& commentId = {});

  // The payload of a push that opens the administrator notices.
  static QJsonObject noticePayload(const QString& alert);
  // `result` is the answer of the notice route: {"notice", "uids"}.
  static void noticeSent(MessagingHub& hub, const QJsonObject& result);

  // `result` is the answer of the comment route: {"comment", "feed"}. A push is held in the budget of its actor's
  // user (`causer`, CommunityStore::budgetKeyOf).
  static void commentRecorded(MessagingHub& hub, const QString& actor, const QString& causer,
                              const QJsonObject& result);
  // `result` is the answer of the like route: {"feed"}; `actorName` the liker's name.
  static void likeRecorded(MessagingHub& hub, const QString& actor, const QString& actorName, const QString& causer,
                           const QJsonObject& result);
  // The post went: the pushes about it still held for `addressees` (CommunityStore::pushedAbout) go with it.
  static void feedDeleted(MessagingHub& hub, const QStringList& addressees, const QString& feedId);
};
