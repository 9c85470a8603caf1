#include "Kits/CommunitySession.h"

#include "Kits/CommunityCache.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySessionArchive.h"

CommunitySession& CommunitySession::sharedSession() {
  static CommunitySession session;
  return session;
}

QString CommunitySession::uid() const { return user_ ? user_->uid : QString(); }

void CommunitySession::logout() {
  if (user_) CommunityKit::unbindPushAlias(user_->uid);
  user_.reset();
  account_.reset();
  pendingLoginError_ = {};
  draftFeed_.reset();
  sessionToken_.clear();
  CommunitySessionArchive::remove();
  CommunityCache::removeAll();
}
