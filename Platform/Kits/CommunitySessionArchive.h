#pragma once
// Keeps the community session across launches: the user, the account (without any token) and the posting settings
// of the login as JSON in the sandbox's Library ("community-session.json"), the service's session token in the
// keychain. A missing or corrupt file reads as no session; an archive without settings reads as the defaults. The
// file and the token are read apart, so that a launch can show the session before it may ask the keychain.

#include "Kits/CommunityAccount.h"
#include "Kits/CommunityUser.h"

#include <QJsonObject>
#include <optional>

class CommunitySessionArchive {
public:
  struct Saved {
    CommunityUserRef user;
    std::optional<CommunityAccount> account;
    QJsonObject postingSettings;  // the keys of a login answer's "posting_settings"
  };

  CommunitySessionArchive() = delete;

  static void save(const CommunityUser& user, const std::optional<CommunityAccount>& account, const QString& token,
                   const QJsonObject& postingSettings);
  static std::optional<Saved> load();
  // The session token kept with the archive; nothing when there is none.
  static std::optional<QString> loadToken();
  static void remove();
  static QString filePath();
};
