#pragma once
// The community service's operations on people and topics: follow or unfollow a user (10007: already followed),
// report a user (40002: already reported), follow or unfollow a topic, and the share statistics of a post. Every
// answer comes once, on the main run loop, after the call returned; an error is null on success. Each needs a
// community login (10003 otherwise, nothing sent). A success stores what changed in the kit's identity map: the
// user's follow flag and counts, the logged-in user's counts, the topic's follow flag.

#include "Foundation/NSError.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"

#include <functional>

class CommunityPeople {
public:
  using ErrorCompletion = std::function<void(const NSError& error)>;

  CommunityPeople() = delete;

  static void followUser(const CommunityUserRef& user, bool follow, ErrorCompletion completion);
  static void spamUser(const CommunityUserRef& user, ErrorCompletion completion);
  static void followTopic(const CommunityTopicRef& topic, bool follow, ErrorCompletion completion);
  // Counts a share of the post to the platform ("sina", "qq", ...).
  static void shareStatistics(const QString& platform, const CommunityFeedRef& feed, ErrorCompletion completion);
};
