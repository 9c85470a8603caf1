#pragma once
// A post of the community service. One object per post id in a process (the kit's identity map): a like, a
// comment or a deletion the kit stores changes the very object every screen holds. A deleted post (status 2 or
// more) comes without its text and pictures.

#include "Kits/CommunityImage.h"
#include "Kits/CommunityLocation.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class CommunityFeed;
using CommunityFeedRef = std::shared_ptr<CommunityFeed>;

class CommunityFeed {
public:
  static constexpr int kPublicType = 1;
  static constexpr int kDeletedStatus = 2;

  QString feedId;
  QString text;
  CommunityUserRef creator;
  QList<CommunityTopicRef> topics;
  QList<CommunityUserRef> relatedUsers;  // the users the text mentions
  QJsonArray image_urls;                 // entries whose "origin" value is the picture URL
  QList<CommunityImage> images;
  CommunityFeedRef originFeed;           // the post a forward quotes
  std::optional<CommunityLocation> location;
  QString create_time;                   // "yyyy-MM-dd HH:mm:ss"
  QString shareLink;                     // the page a share of the post links to
  int likesCount = 0;
  int commentsCount = 0;
  int forwardCount = 0;
  bool liked = false;
  bool isFavourite = false;
  bool isTop = false;
  int type = kPublicType;
  int status = 0;

  bool isDeleted() const { return status >= kDeletedStatus; }
  // The mentioned user of that name (without "@"), or null.
  CommunityUserRef relatedUserWithName(const QString& name) const;
};
