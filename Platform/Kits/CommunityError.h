#pragma once
// Errors of the community service and of the community kit: one domain, the service's integer codes. Network
// failures keep the HTTP client's NSURLErrorDomain errors as they are, so screens tell them apart by domain.

#include "Foundation/NSError.h"

inline const QString CommunityErrorDomain = QStringLiteral("CommunityErrorDomain");

enum class CommunityErrorCode : int {
  UserNotFound = 10002,
  NotLoggedIn = 10003,
  NoPermission = 10004,
  InvalidSession = 10005,    // the service does not know the session token (it restarted, or the token expired)
  AlreadyFollowed = 10007,
  NameLength = 10010,
  NameSensitive = 10012,
  NameTaken = 10013,
  NameIllegal = 10016,
  AlreadyFavourite = 10019,
  NotFavourite = 10020,
  FeedDeleted = 20001,
  FeedNotFound = 20002,
  AlreadyLiked = 20003,
  CommentLength = 20007,
  NotLiked = 20012,
  CommentDeleted = 20014,
  TopicNotFound = 30002,
  AlreadyReported = 40002,
  BadRequest = 50001,
  ImageUpload = 50002,
  CommunityClosed = 70017,
  RequestPending = 121212,   // the same like, unlike or delete asked again before its answer
};

class CommunityError {
public:
  CommunityError() = delete;

  static NSError make(CommunityErrorCode code, const QString& description = {});
  static bool is(const NSError& error, CommunityErrorCode code);
};
