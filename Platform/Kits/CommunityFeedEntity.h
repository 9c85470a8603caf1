#pragma once
// What a new post is made of before the service has it: the text, the topics it goes into, the users it mentions,
// the place it was written at, its pictures (at most nine) and, when the composer asked, its type (0 ordinary,
// 1 announcement). `uid` is the composer's idea of the author; the service takes the author from the session, so
// a post made before the composer knew its user still goes out as the logged-in user.

#include "Kits/CommunityLocation.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class UIImage;

struct CommunityFeedEntity {
  static constexpr int kMaxImages = 9;
  static constexpr int kOrdinaryType = 0;
  static constexpr int kAnnouncementType = 1;

  QString uid;
  QString text;
  QList<CommunityTopicRef> topics;
  QList<CommunityUserRef> relatedUsers;
  // Set (an empty name counts) only when the composer picked a place; `location` then holds its coordinate.
  std::optional<QString> locationDescription;
  std::optional<CommunityLocation> location;
  QList<std::shared_ptr<UIImage>> images;
  std::optional<int> type;
};

using CommunityFeedEntityRef = std::shared_ptr<CommunityFeedEntity>;
