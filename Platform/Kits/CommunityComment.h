#pragma once
// A comment on a community post, optionally in reply to a user.

#include <QString>

struct CommunityComment {
  QString commentId;
  QString feedId;
  QString uid;
  QString text;
  QString replyUid;
};
