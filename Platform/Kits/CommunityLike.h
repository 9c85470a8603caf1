#pragma once
// A like of a post: who, which post, when.

#include "Kits/CommunityUser.h"

#include <QString>
#include <memory>

class CommunityFeed;

struct CommunityLike {
  QString likeId;
  CommunityUserRef creator;
  std::shared_ptr<CommunityFeed> feed;
  QString create_time;
};

using CommunityLikeRef = std::shared_ptr<CommunityLike>;
