#pragma once
// The community kit's local stand-in for the hosted community service: it keeps its users in memory and gives
// every account (platform type and user id) one community uid, and its posts and comments. Logins, profile updates
// and post actions succeed unless an error is forced here or the request itself is refused (see CommunityKit).

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"

#include <QList>

#include <optional>

class CommunityBackend {
public:
  CommunityBackend() = delete;

  // Every login answers this error until cleared.
  static void setLoginError(const NSError& error);
  static NSError loginError();
  static void setUpdateError(const NSError& error);
  static NSError updateError();

  // The user for an account, made on first sight.
  static CommunityUser userForAccount(const CommunityAccount& account);
  static std::optional<CommunityUser> userWithId(const QString& uid);
  static void storeUser(const CommunityUser& user);

  // Posts, newest first; tests and the demo add them.
  static void addFeed(const CommunityFeed& feed);
  static QList<CommunityFeed> feeds();
  static std::optional<CommunityFeed> feedWithId(const QString& feedId);
  static void storeFeed(const CommunityFeed& feed);
  static CommunityComment addComment(CommunityComment comment);
  static QList<CommunityComment> commentsOfFeed(const QString& feedId);
  // Every post action (like, comment) answers this error until cleared.
  static void setActionError(const NSError& error);
  static NSError actionError();

  static void setResponseDelay(double seconds);
  static double responseDelay();

  static void reset(TestResetKey);
};
