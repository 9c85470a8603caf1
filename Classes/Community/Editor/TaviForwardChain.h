#pragma once
// The forward chain of a post as the post editor walks it: the post itself and each post it quotes, inward, that
// is itself a forward, then the root that the last one quotes. The chain is the service's data, so the walk stops
// at a post seen before (a chain that loops) and after kMaxDepth forwards; the post where it stops is the root.

#include "Kits/CommunityFeed.h"

#include <QList>

class TaviForwardChain {
public:
  static constexpr int kMaxDepth = 16;

  explicit TaviForwardChain(const CommunityFeedRef& feed);

  // The forwards from the given post inward, each once.
  const QList<CommunityFeedRef>& forwards() const { return forwards_; }
  // Where the walk stopped: the quoted original, shown in the editor's preview (the given post when it quotes none).
  const CommunityFeedRef& root() const { return root_; }

private:
  QList<CommunityFeedRef> forwards_;
  CommunityFeedRef root_;
};
