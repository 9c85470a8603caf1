#pragma once
// What a list request answers: one record of the kinds the service lists, shared with the kit's identity map.

#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityLike.h"
#include "Kits/CommunityLocation.h"
#include "Kits/CommunityNotification.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"

#include <QList>
#include <variant>

// A place of a nearby-places list.
using CommunityPlaceRef = std::shared_ptr<CommunityLocation>;

using CommunityRecord = std::variant<CommunityFeedRef, CommunityTopicRef, CommunityCommentRef, CommunityLikeRef,
                                     CommunityUserRef, CommunityPlaceRef, CommunityNotificationRef>;
using CommunityList = QList<CommunityRecord>;

// The records of one kind in a list, in order (null for none).
template <typename Ref>
QList<Ref> communityRecordsOf(const CommunityList& list) {
  QList<Ref> records;
  for (const CommunityRecord& record : list)
    if (const Ref* ref = std::get_if<Ref>(&record)) records.append(*ref);
  return records;
}
