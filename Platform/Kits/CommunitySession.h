#pragma once
// The community kit's session: who is logged in (uid and user) and with which account. One per process.

#include "Kits/CommunityAccount.h"
#include "Kits/CommunityUser.h"

#include <optional>

class CommunitySession {
public:
  static CommunitySession& sharedSession();

  CommunitySession(const CommunitySession&) = delete;
  CommunitySession& operator=(const CommunitySession&) = delete;

  // Empty without a community login.
  QString uid() const { return uid_; }
  bool isLoggedIn() const { return !uid_.isEmpty(); }
  const std::optional<CommunityUser>& loggedInUser() const { return user_; }
  void setLoggedInUser(const CommunityUser& user);
  const std::optional<CommunityAccount>& currentAccount() const { return account_; }

  // Unbinds the push alias of the uid (through the kit's hook) and forgets uid, user and account.
  void logout();

  // Kept by the kit on a successful login.
  void setLogin(const CommunityUser& user, const CommunityAccount& account);
  void clear();

private:
  CommunitySession() = default;

  QString uid_;
  std::optional<CommunityUser> user_;
  std::optional<CommunityAccount> account_;
};
