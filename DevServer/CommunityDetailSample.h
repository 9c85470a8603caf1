#pragma once
// Sample content of the layer's post detail: a forward by another member ("detail1", of "f3") liked by twelve
// members, so that the likers row ends in "more", with comments over three pages of twenty, replies among them;
// and the sample user's own post ("detail2") commented on by others. The member "社团管理员" (u1106) holds the
// delete permission.

#include <QString>

class CommunityStore;

class CommunityDetailSample {
public:
  CommunityDetailSample() = delete;

  static constexpr int kForwardLikes = 12;
  static constexpr int kForwardComments = 50;
  static constexpr int kOwnPostComments = 4;

  static QString forwardId() { return QStringLiteral("detail1"); }
  static QString ownPostId() { return QStringLiteral("detail2"); }
  static QString forwardCommentId(int index) { return QStringLiteral("dc1-%1").arg(index); }

  static void fill(CommunityStore& store);
};
