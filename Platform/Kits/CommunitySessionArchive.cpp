/*
 * Writes a login to two places and reads them back apart: the user, account and posting settings
 * as one JSON file, the token in the keychain. Loading passes the user through the identity map,
 * so the restored user is a shared record. It gives nothing when the file is missing, too large,
 * unreadable as JSON or without a user. The token is loaded by a call of its own, so a caller must
 * be ready for an archive without one; removal covers both places.
 */
#include "Kits/CommunitySessionArchive.h"

#include "Device/Keychain.h"
#include "Foundation/JSON.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Kits/CommunityIdentityMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kKeychainService = QStringLiteral("community");
const QString kKeychainAccount = QStringLiteral("session");
// The limit is 65536 bytes: a file of exactly that size is read, while one byte more counts as no
// session.
constexpr qint64 kMaxArchiveBytes = 64 * 1024;

// The keys must stay the same as those read in account() below, or a field is lost at the next
// launch.
QJsonObject accountJson(const CommunityAccount& account) {
  return {{QStringLiteral("platform_type"), account.platformType}, {QStringLiteral("usid"), account.usid},
          {QStringLiteral("name"), account.name},                  {QStringLiteral("icon_url"), account.iconURL},
          {QStringLiteral("gender"), account.gender},              {QStringLiteral("custom"), account.customText}};
}

CommunityAccount account(const QJsonObject& json) {
  CommunityAccount result;
  result.platformType = jsonInt(json, u"platform_type");
  result.usid = jsonString(json, u"usid");
  result.name = jsonString(json, u"name");
  result.iconURL = jsonString(json, u"icon_url");
  result.gender = jsonInt(json, u"gender");
  result.customText = jsonString(json, u"custom");
  return result;
}

}  // namespace

QString CommunitySessionArchive::filePath() {
  return Sandbox::libraryDirectory() + QStringLiteral("/community-session.json");
}

void CommunitySessionArchive::save(const CommunityUser& user, const std::optional<CommunityAccount>& account,
                                   const QString& token, const QJsonObject& postingSettings) {
  QJsonObject json{{QStringLiteral("user"), CommunityIdentityMap::userJson(user)},
                   {QStringLiteral("posting_settings"), postingSettings}};
  // The key is written only when there is an account, so load can tell no account from one with
  // empty fields.
  if (account) json.insert(QStringLiteral("account"), accountJson(*account));
  // Opening a file does not create its directory, so the path is made first.
  QDir().mkpath(QFileInfo(filePath()).absolutePath());
  QFile file(filePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(JSON::serialize(json)) < 0)
    NSLog(QStringLiteral("Community: the session was not archived"));
  // The token is stored even when the file could not be written; each failure is only logged, and
  // the caller is not told.
  if (!Keychain::setPassword(token, kKeychainService, kKeychainAccount))
    NSLog(QStringLiteral("Community: the session token was not kept"));
}

std::optional<CommunitySessionArchive::Saved> CommunitySessionArchive::load() {
  QFile file(filePath());
  // A missing file is the normal state without a login, so this returns without a log line, unlike
  // a corrupt one below.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxArchiveBytes) return std::nullopt;
  const JSON::ParseResult parsed = JSON::parse(file.readAll());
  const QJsonObject json = jsonObject(parsed.value);
  CommunityUserRef user = CommunityIdentityMap::user(json.value(u"user"));
  if (!parsed.ok() || !user) {
    NSLog(QStringLiteral("Community: the archived session cannot be read; logged out"));
    return std::nullopt;
  }
  Saved saved{user, std::nullopt, jsonObject(json, u"posting_settings")};
  if (json.contains(u"account")) saved.account = account(jsonObject(json, u"account"));
  return saved;
}

std::optional<QString> CommunitySessionArchive::loadToken() {
  auto token = Keychain::passwordForService(kKeychainService, kKeychainAccount);
  // An empty token counts as none, so takeArchivedToken drops the login instead of keeping one
  // that would send no token.
  if (!token || token->isEmpty()) return std::nullopt;
  return token;
}

void CommunitySessionArchive::remove() {
  QFile::remove(filePath());
  Keychain::deletePasswordInBackground(kKeychainService, kKeychainAccount);
}
