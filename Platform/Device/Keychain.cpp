#include "Keychain.h"

#include "KeychainFileStore.h"
#include "SecretServiceStore.h"

#include "Foundation/InstallationId.h"
#include "Foundation/MessageBus.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <atomic>

namespace {

const QString kInstallationName = QStringLiteral("keychain");

std::atomic<bool> keyringFailed{false};

// The keyring's name of this installation's item.
QString ownService(const QString& service) {
  return QString::fromLatin1(InstallationId::value(kInstallationName, 16).toHex()) + u'/' + service;
}

QString chosenStore() { return Settings::stringValue(QStringLiteral("keychainStore"), QStringLiteral("auto")); }

// Under "auto" the files take over from a keyring that failed a call; a keyring that was asked for by name
// answers with its failure.
bool mayFallBack() { return chosenStore() == QLatin1String("auto"); }

void fallBackToFiles() {
  if (keyringFailed.exchange(true)) return;
  SystemLog::write(SecretServiceStore::isSilent()
                       ? QStringLiteral("keychain: the session keyring did not answer in time; secrets are kept in "
                                        "owner-only files from now on")
                       : QStringLiteral("keychain: the session keyring did not store an item; secrets are kept in "
                                        "owner-only files from now on"));
}

// An item a run without a keyring left in the files joins the keyring, and leaves the disk.
std::optional<QByteArray> adoptFileItem(const QString& service, const QString& account) {
  auto data = KeychainFileStore::dataForService(service, account);
  if (data && SecretServiceStore::setData(*data, ownService(service), account))
    KeychainFileStore::deleteItem(service, account);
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
  const QString chosen = chosenStore();
  if (chosen == QLatin1String("files")) return KeychainStore::Files;
  if (chosen == QLatin1String("secretService")) return KeychainStore::SecretService;
  return sessionKeyringAnswers() && !keyringFailed ? KeychainStore::SecretService : KeychainStore::Files;
}

bool Keychain::setData(const QByteArray& data, const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::setData(data, service, account);
  if (SecretServiceStore::setData(data, ownService(service), account)) {
    // An older copy in the files would outlive the one replaced here.
    KeychainFileStore::deleteItem(service, account);
    return true;
  }
  if (!mayFallBack()) return false;
  fallBackToFiles();
  return KeychainFileStore::setData(data, service, account);
}

std::optional<QByteArray> Keychain::dataForService(const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::dataForService(service, account);
  if (auto data = SecretServiceStore::dataForService(ownService(service), account)) return data;
  if (SecretServiceStore::isSilent() && mayFallBack()) {
    fallBackToFiles();
    return KeychainFileStore::dataForService(service, account);
  }
  return adoptFileItem(service, account);
}

bool Keychain::deletePasswordForService(const QString& service, const QString& account) {
  if (store() == KeychainStore::Files) return KeychainFileStore::deleteItem(service, account);
  const bool inKeyring = SecretServiceStore::deleteItem(ownService(service), account);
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

std::optional<QString> Keychain::adoptSharedPassword(const QString& service, const QString& account) {
  if (store() != KeychainStore::SecretService) return std::nullopt;
  ownService(service);  // this installation's names exist from here on
  if (!InstallationId::madeThisRun(kInstallationName)) return std::nullopt;
  const auto data = SecretServiceStore::dataForService(service, account);
  if (!data) return std::nullopt;
  if (setData(*data, service, account)) SecretServiceStore::deleteItem(service, account);
  SystemLog::write(QStringLiteral("keychain: an item of this sandbox moved from the keyring's shared name to its own"));
  return QString::fromUtf8(*data);
}
