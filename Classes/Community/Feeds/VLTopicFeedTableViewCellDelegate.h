#pragma once
// What a topic feed row asks of its list (the topic page, the hot posts list): the row's comment button and its
// like button, with the index path the row was filled with; `isFeedLike` is YES to like the post, NO to take the
// like back.

#include "UIKit/NSIndexPath.h"

class VLTopicFeedTableViewCellDelegate {
public:
  virtual ~VLTopicFeedTableViewCellDelegate() = default;
  virtual void makeComment(const NSIndexPath& indexPath) = 0;
  virtual void thumbUp(const NSIndexPath& indexPath, bool isFeedLike) = 0;
};
