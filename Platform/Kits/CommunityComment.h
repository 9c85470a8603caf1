#pragma once
// A comment on a post, optionally replying to a user. One object per comment id in a process.

#include "Kits/CommunityUser.h"

#include <QString>
#include <memory>

class CommunityFeed;

struct CommunityComment {
  static constexpr int kDeletedStatus = 2;

  QString commentId;
  QString content;
  CommunityUserRef creator;
  std::shared_ptr<CommunityFeed> feed;
  CommunityUserRef replyUser;
  bool liked = false;
  int likeCount = 0;
  QString create_time;
  int status = 0;
};

using CommunityCommentRef = std::shared_ptr<CommunityComment>;
