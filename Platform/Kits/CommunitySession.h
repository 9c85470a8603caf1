#pragma once
// The community kit's session: who is logged in (uid and user), with which account, and what a login in progress
// keeps. One per process. The session survives a restart: the kit archives it in the sandbox, its token in the
// keychain.

#include "Foundation/NSError.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"

#include <memory>
#include <optional>

class UIViewController;

class CommunitySession {
public:
  static CommunitySession& sharedSession();

  CommunitySession(const CommunitySession&) = delete;
  CommunitySession& operator=(const CommunitySession&) = delete;

  // Empty without a community login.
  QString uid() const;
  bool isLoggedIn() const { return !uid().isEmpty(); }
  CommunityUserRef loggedInUser() const { return user_; }
  const std::optional<CommunityAccount>& currentAccount() const { return account_; }
  void setCurrentAccount(const std::optional<CommunityAccount>& account) { account_ = account; }
  const NSError& pendingLoginError() const { return pendingLoginError_; }
  void setPendingLoginError(const NSError& error) { pendingLoginError_ = error; }
  CommunityFeedRef draftFeed() const { return draftFeed_; }
  void setDraftFeed(const CommunityFeedRef& feed) { draftFeed_ = feed; }
  std::shared_ptr<UIViewController> beforeLoginController() const { return beforeLoginController_.lock(); }
  void setBeforeLoginController(const std::shared_ptr<UIViewController>& controller) {
    beforeLoginController_ = controller;
  }
  QString appKey() const { return appKey_; }

  // Removes the uid's "TV_COMMUNITY" alias (through the message manager's hook), forgets the login and deletes
  // the kit's stored data.
  void logout();

private:
  friend class CommunityActions;
  friend class CommunityKit;
  friend class CommunityService;
  CommunitySession() = default;

  CommunityUserRef user_;
  std::optional<CommunityAccount> account_;
  NSError pendingLoginError_;
  CommunityFeedRef draftFeed_;
  std::weak_ptr<UIViewController> beforeLoginController_;
  QString appKey_;
  QString sessionToken_;  // issued by the service at login; kept in the keychain
};
