#pragma once
// The sample posts of the content server, fetched through the community kit as a screen fetches them, and laid
// out for a row.

#include "CommunityFeedSample.h"
#include "CommunityScreenFixture.h"

#include "Community/Feeds/TaviFeedStyle.h"
#include "Kits/CommunityListRequest.h"

class CommunityFeedSamples : public CommunityScreenFixture {
public:
  static CommunityFeedRef samplePost(CommunityFeedSample::Post post) {
    auto request = CommunityListRequest::oneFeed(CommunityFeedSample::feedId(post));
    CommunityFeedRef feed;
    bool answered = false;
    request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      const auto feeds = communityRecordsOf<CommunityFeedRef>(list);
      feed = feeds.value(0);
      answered = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
    EXPECT_TRUE(feed) << CommunityFeedSample::feedId(post).toStdString();
    return feed;
  }
  static std::shared_ptr<TaviFeedStyle> sampleStyle(CommunityFeedSample::Post post, int type = 0, float width = 320) {
    return TaviFeedStyle::feedStyleWithFeed(samplePost(post), width, type);
  }
};
