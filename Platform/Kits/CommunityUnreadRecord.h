#pragma once
// The signed-in community user's unread counts: administrator notices, mentions (posts that @-mention the user),
// comments received and likes received. The kit's session holds one record for the life of the process: it reads
// zero while nobody is signed in, a login fills it from the login answer, the configuration answer refills it,
// and a logout or a login of another user empties it. Screens keep a reference to it and clear a count once the
// matching list's first page has come from the service.

#include <QJsonObject>

struct CommunityUnreadRecord {
  int notices = 0;
  int mentions = 0;
  int comments = 0;
  int likes = 0;

  // Any of mentions, comments and likes (the "我的消息" counts).
  bool hasMessages() const { return mentions > 0 || comments > 0 || likes > 0; }
  void clear() { *this = CommunityUnreadRecord{}; }
  // Takes the service's {"notice", "mention", "comment", "like"}; a missing, negative or malformed count reads 0.
  void take(const QJsonObject& counts);
};
