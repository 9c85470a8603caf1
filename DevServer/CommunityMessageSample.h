#pragma once
// The sample content of the community's messages for the sample user: administrator notices from 社团管理员 over
// two pages of twenty (texts of one to five lines, some holding an @mention or a link), posts by other members
// that mention the user, posts the user keeps as favourites, and the user's four unread counts.

#include <QString>

class CommunityStore;

class CommunityMessageSample {
public:
  static constexpr int kNotices = 24;
  static constexpr int kMentionPosts = 4;
  static constexpr int kFavourites = 3;
  static constexpr int kUnreadNotices = 3;
  static constexpr int kUnreadMentions = 2;
  static constexpr int kUnreadComments = 3;
  static constexpr int kUnreadLikes = 5;
  // The newest notice and the newest post that mentions the sample user.
  static inline const QString kNewestNoticeId = QStringLiteral("an24");
  static inline const QString kNewestMentionId = QStringLiteral("mf4");

  CommunityMessageSample() = delete;

  // After the members and the other sample posts.
  static void fill(CommunityStore& store, const QString& sampleUid);
};
