#pragma once
// A topic's posts as the topic screens ask for them: one request of the topic (order 0, newest first) for its
// first server page and, when the server says more remain, its next page once; no further page is asked for.
// `first` gets the first page's posts; `next` gets the next page's posts, and is not called without a next page. A
// first page that fails (no network, an answer past the reply bound) is said as the community's failures are, with
// its toast, and `failed` runs instead of `first`: what the screen shows stays. All run on the main run loop; the
// request lives until its answers came.

#include "Kits/CommunityFeed.h"

#include <QList>
#include <functional>

class VLTopicFeedPages {
public:
  using Posts = std::function<void(const QList<CommunityFeedRef>& posts)>;
  using Failed = std::function<void()>;

  // The topic requests ask for every post at once.
  static constexpr qint64 kAllPostsCount = 2147483647;

  VLTopicFeedPages() = delete;

  static void load(const QString& topicId, qint64 count, Posts first, Posts next, Failed failed);
};
