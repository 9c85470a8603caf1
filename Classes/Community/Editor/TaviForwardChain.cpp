/*
 * Follows quoted posts inward from the given one: A quoting B quoting C gives forwards A, B and
 * root C.
 */
#include "TaviForwardChain.h"

#include <QSet>

TaviForwardChain::TaviForwardChain(const CommunityFeedRef& feed) : root_(feed) {
  QSet<const CommunityFeed*> seen;
  while (root_ && root_->originFeed && forwards_.size() < kMaxDepth) {
    seen.insert(root_.get());
    if (seen.contains(root_->originFeed.get())) break;
    forwards_.append(root_);
    root_ = root_->originFeed;
  }
}
