#pragma once
// The ranks of a topic's posts as the topic page and the hot posts list show them: posts sorted by their like
// count, highest first (equal counts keep the service's order), the leading few of them, and the rank badge
// ("topic top%d", tagged 101) at the top left of a row. A rank without its picture shows no badge.

#include "Kits/CommunityFeed.h"

#include <QList>

class UIView;

class VLTopicFeedRanking {
public:
  static constexpr qint64 kBadgeTag = 101;
  static constexpr int kTopCount = 3;
  static constexpr int kHotCount = 15;

  VLTopicFeedRanking() = delete;

  static QList<CommunityFeedRef> byLikes(QList<CommunityFeedRef> feeds);
  // The first min(count, n) posts by like count.
  static QList<CommunityFeedRef> mostLiked(const QList<CommunityFeedRef>& feeds, int count);
  // Replaces any badge in `row` by the badge of `rank` (from 1); rank 0 only removes it.
  static void setBadge(UIView& row, int rank);
};
