#pragma once
// Keeps the community session across launches: the user and the account (without any token) as JSON in the
// sandbox's Library ("community-session.json"), the service's session token in the keychain. A missing or corrupt
// file reads as no session.

#include "Kits/CommunityAccount.h"
#include "Kits/CommunityUser.h"

#include <optional>

class CommunitySessionArchive {
public:
  struct Saved {
    CommunityUserRef user;
    std::optional<CommunityAccount> account;
    QString token;
  };

  CommunitySessionArchive() = delete;

  static void save(const CommunityUser& user, const std::optional<CommunityAccount>& account, const QString& token);
  static std::optional<Saved> load();
  static void remove();
  static QString filePath();
};
