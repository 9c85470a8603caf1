#pragma once
// The community's sample content: Chinese topics with drawn 16:9 pictures (one without a description, one with a
// long name), about forty posts by the sample members of the account set (mentions, "#topic#", links, "[smile]",
// "[cry]", "[hei]", one to ten pictures, forwards, a deleted post, a pinned post, posts near a sample campus),
// comments, replies and likes, and unread received comments and likes for the sample user. Draws its pictures:
// call on a thread that may paint text (the main thread).

#include <QString>

class CommunityStore;

class CommunitySample {
public:
  CommunitySample() = delete;

  static void fill(CommunityStore& store);
  // The community uid of an application user.
  static QString uidOfUser(qint64 userId);
};
