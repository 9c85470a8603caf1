#pragma once
// The sample content of the notice lists, the likers list and the community pushes: for the sample user,
// comments received over two pages of twenty (replies to the user among them, one on the user's deleted post,
// one on a post of 301 UTF-16 units whose cut falls inside a surrogate pair), comments the user sent, and a post
// with twelve likers plus one like whose author the service does not know. kPushFeedId and kPushCommentId name
// the post and comment the sample community push opens.

#include <QString>

class CommunityStore;

class CommunityNoticeSample {
public:
  static inline const QString kLongPostId = QStringLiteral("nf1");
  static inline const QString kDeletedPostId = QStringLiteral("nf2");
  static inline const QString kLikedPostId = QStringLiteral("nf3");
  static inline const QString kPushFeedId = kLikedPostId;
  static inline const QString kPushCommentId = QStringLiteral("nc1");
  static constexpr int kReceivedComments = 26;
  static constexpr int kLikers = 12;
  static constexpr int kLongPostUnits = 301;

  CommunityNoticeSample() = delete;

  // After the members and the other sample posts.
  static void fill(CommunityStore& store, const QString& sampleUid);
};
