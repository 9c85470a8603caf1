#pragma once
// A post of the community service as the community kit answers it; `liked` is the session user's own like.

#include <QString>

struct CommunityFeed {
  QString feedId;
  QString uid;  // the author
  QString text;
  int likeCount = 0;
  int commentCount = 0;
  bool liked = false;
};
