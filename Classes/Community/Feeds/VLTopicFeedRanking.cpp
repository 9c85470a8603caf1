/*
 * Sorts posts by likes and marks rows with a rank picture. mostLiked builds on byLikes, and the
 * badge is found again by its tag.
 */
#include "VLTopicFeedRanking.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"

#include <algorithm>

// Works on its own copy of the list; every entry must be non-null, since the comparison reads
// through it.
QList<CommunityFeedRef> VLTopicFeedRanking::byLikes(QList<CommunityFeedRef> feeds) {
  std::stable_sort(feeds.begin(), feeds.end(),
                   [](const CommunityFeedRef& a, const CommunityFeedRef& b) { return a->likesCount > b->likesCount; });
  return feeds;
}

QList<CommunityFeedRef> VLTopicFeedRanking::mostLiked(const QList<CommunityFeedRef>& feeds, int count) {
  return byLikes(feeds).mid(0, count);
}

void VLTopicFeedRanking::setBadge(UIView& row, int rank) {
  // A copy, because removing a badge changes the row's own list during the loop.
  const auto subviews = row.subviews();
  for (const auto& subview : subviews)
    if (subview->tag() == kBadgeTag) subview->removeFromSuperview();
  if (rank <= 0) return;
  auto badge = std::make_shared<UIImageView>(CGRect(22, 10, 19, 16));
  badge->setTag(kBadgeTag);
  badge->setImage(UIImage::imageNamed(QStringLiteral("topic top%1").arg(rank)));
  row.addSubview(badge);
}
