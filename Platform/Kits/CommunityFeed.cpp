/*
 * Finds a mentioned user by exact name; the first match wins.
 */
#include "Kits/CommunityFeed.h"

CommunityUserRef CommunityFeed::relatedUserWithName(const QString& name) const {
  for (const CommunityUserRef& user : relatedUsers)
    if (user && user->name == name) return user;
  return nullptr;
}
