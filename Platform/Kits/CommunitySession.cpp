#include "Kits/CommunitySession.h"

#include "Kits/CommunityKit.h"

CommunitySession& CommunitySession::sharedSession() {
  static CommunitySession session;
  return session;
}

void CommunitySession::setLoggedInUser(const CommunityUser& user) {
  user_ = user;
  uid_ = user.uid;
}

void CommunitySession::logout() {
  if (!uid_.isEmpty()) CommunityKit::unbindPushAlias(uid_);
  clear();
}

void CommunitySession::setLogin(const CommunityUser& user, const CommunityAccount& account) {
  uid_ = user.uid;
  user_ = user;
  account_ = account;
}

void CommunitySession::clear() {
  uid_.clear();
  user_.reset();
  account_.reset();
}
