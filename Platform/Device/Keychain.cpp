#include "Keychain.h"

#include "KeychainFileStore.h"
#include "SecretServiceStore.h"

#include "Foundation/MessageBus.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

namespace {

// An item a run without a keyring left in the files joins the keyring, and leaves the disk.
std::optional<QByteArray> adoptFileItem(const QString& service, const QString& account) {
  auto data = KeychainFileStore::dataForService(service, account);
  if (data && SecretServiceStore::setData(*data, service, account)) KeychainFileStore::deleteItem(service, account);
  return data;
}

}  // namespace

bool Keychain::sessionKeyringAnswers() {
  static const bool answers = [] {
    const bool found = MessageBus::sessionMayBeReached() && SecretServiceStore::answers();
    if (!found) {
      SystemLog::write(QStringLiteral("keychain: no session keyring answers; secrets are kept in owner-only files"));
    }
    return found;
  }();
  return answers;
}

KeychainStore Keychain::store() {
  const QString chosen = Settings::stringValue(QStringLiteral("keychainStore"), QStringLiteral("auto"));
  if (chosen == QLatin1String("files")) return KeychainStore::Files;
  if (chosen == QLatin1String("secretService")) return KeychainStore::SecretService;
  return sessionKeyringAnswers() ? KeychainStore::SecretService : KeychainStore::Files;
}

bool Keychain::setData(const QByteArray& data, const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::setData(data, service, account);
  if (!SecretServiceStore::setData(data, service, account)) return false;
  // An older copy in the files would outlive the one replaced here.
  KeychainFileStore::deleteItem(service, account);
  return true;
}

std::optional<QByteArray> Keychain::dataForService(const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::dataForService(service, account);
  if (auto data = SecretServiceStore::dataForService(service, account)) return data;
  return adoptFileItem(service, account);
}

bool Keychain::deletePasswordForService(const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::deleteItem(service, account);
  const bool inKeyring = SecretServiceStore::deleteItem(service, account);
  const bool inFiles = KeychainFileStore::deleteItem(service, account);
  return inKeyring || inFiles;
}

bool Keychain::setPassword(const QString& password, const QString& service, const QString& account) {
  return setData(password.toUtf8(), service, account);
}

std::optional<QString> Keychain::passwordForService(const QString& service, const QString& account) {
  const auto data = dataForService(service, account);
  if (!data) return std::nullopt;
  return QString::fromUtf8(*data);
}
