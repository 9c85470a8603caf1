#pragma once
// Sample posts that show every way a post row and its pictures can look, with ids "rich1" .. "rich20": mentions of
// the post's users and of others, its own topic and another, links with and without scheme and in capitals, emoji
// tokens, texts of exactly 300 and of 301 characters with an emoji and a surrogate pair at the cut, forwards of
// a live and of a deleted post (and of posts with mentions and a topic), a deleted post, a place near the sample campus, and 1, 2, 4, 9 and 10 wide pictures
// (about 1000 x 500, and other sizes). They are older than the other sample posts, so they come last in lists.
// Draws its pictures: call on a thread that may paint text (the main thread).

#include <QString>

class CommunityStore;

class CommunityFeedSample {
public:
  CommunityFeedSample() = delete;

  // The sample posts by what they show.
  enum Post : int {
    kMentions = 1,
    kTopics,
    kLinks,
    kEmoji,
    kText300,
    kText301,
    kDeleted,
    kForwardOfLive,
    kForwardOfDeleted,
    kPlace,
    kEmpty,
    kOnePicture,
    kTwoPictures,
    kFourPictures,
    kNinePictures,
    kTenPictures,
    kForwardOfPictures,
    kPlaceWithPictures,
    kForwardOfMentions,
    kForwardOfTopics,
  };

  static void fill(CommunityStore& store);
  // The id of sample post `number` (1-based).
  static QString feedId(int number) { return QStringLiteral("rich%1").arg(number); }
};
