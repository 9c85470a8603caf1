#pragma once
// The session user's profile and new posts. Answers come once, on the main run loop, after the call returned,
// as in CommunityActions.
//
// - fetchStoredSessionUser answers the user the session keeps (stored at login), without the network; an empty
//   list without a login.
// - postFeed also sends the mentioned users' uids, the place (name, address, coordinate) when the entity has one and
//   the type when the entity has one; a type-1 post of a user without announcement permission answers 10004.
// - fetchSessionUser asks the service; the answer updates the identity map's user, so every screen sees it.
// - postFeed sends the text, the topics' ids and each picture as a JPEG of at most 1280 pixels a side; the kit
//   refuses without sending when nobody is logged in (10003) or with more than nine pictures (50001). A success
//   lists the created post (the first of `feeds`).

#include "Foundation/NSError.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityFeedEntity.h"
#include "Kits/CommunityUser.h"

#include <QList>
#include <functional>

class CommunityPosting {
public:
  using UsersCompletion = std::function<void(const QList<CommunityUserRef>& users, const NSError& error)>;
  using FeedsCompletion = std::function<void(const QList<CommunityFeedRef>& feeds, const NSError& error)>;

  static constexpr int kMaxImageSide = 1280;

  CommunityPosting() = delete;

  static void fetchStoredSessionUser(UsersCompletion completion);
  static void fetchSessionUser(UsersCompletion completion);
  static void postFeed(const CommunityFeedEntity& entity, FeedsCompletion completion);
  // Forwards `feed` with the entity's text and mentioned users (its pictures, topics and place are not sent).
  // A success lists the new forward.
  static void forwardFeed(const CommunityFeedRef& feed, const CommunityFeedEntity& entity, FeedsCompletion completion);

  // The JPEG bytes a picture is sent as.
  static QByteArray imageData(const UIImage& image);
};
