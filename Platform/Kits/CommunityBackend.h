#pragma once
// The community kit's local stand-in for the hosted community service: it keeps its users in memory and gives
// every account (platform type and user id) one community uid. Logins and profile updates succeed unless an
// error is forced here or the account lacks a user id or a name.

#include "Foundation/NSError.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityUser.h"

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

  static void setResponseDelay(double seconds);
  static double responseDelay();

  static void reset();
};
