#include "Keychain.h"

#include "KeychainChoice.h"
#include "KeychainFileStore.h"
#include "SecretServiceStore.h"

#include "Foundation/InstallationId.h"
#include "Foundation/MessageBus.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <QList>
#include <atomic>
#include <utility>

namespace {

const QString kInstallationName = QStringLiteral("keychain");

// Under "auto": the keyring failed a call in this run.
std::atomic<bool> keyringFailed{false};
std::atomic<bool> filesNoted{false};
std::atomic<int> reads{0};

struct HeldReads {
  bool held = false;
  QList<std::function<void()>> waiting;
};

HeldReads& heldReads() {
  static HeldReads state;
  return state;
}

enum class Place { Keyring, Files, Undecided };

// The keyring's name of this installation's item.
QString ownService(const QString& service) {
  return QString::fromLatin1(InstallationId::value(kInstallationName, 16).toHex()) + u'/' + service;
}

QString chosenStore() { return Settings::stringValue(QStringLiteral("keychainStore"), QStringLiteral("auto")); }

// Under "auto" the files take over from a keyring that failed a call; a keyring that was asked for by name
// answers with its failure.
bool isAuto() { return chosenStore() == QLatin1String("auto"); }

Place place() {
  const QString chosen = chosenStore();
  if (chosen == QLatin1String("files")) return Place::Files;
  if (chosen == QLatin1String("secretService")) return Place::Keyring;
  if (keyringFailed) return Place::Files;
  if (const auto remembered = KeychainChoice::remembered())
    return *remembered == KeychainStore::SecretService ? Place::Keyring : Place::Files;
  return Place::Undecided;
}

// A sandbox from before the choice was remembered may keep items in the keyring under its own names.
bool mayHaveKeyringItems() {
  return InstallationId::exists(kInstallationName) && MessageBus::sessionMayBeReached();
}

void noteFiles(const QString& reason) {
  if (filesNoted.exchange(true)) return;
  SystemLog::write(QStringLiteral("keychain: %1; secrets are kept in owner-only files from now on").arg(reason));
}

// The files serve for the rest of the run; after a save the keyring refused, for later runs as well.
void fallBackToFiles(bool remember) {
  keyringFailed = true;
  if (remember) KeychainChoice::remember(KeychainStore::Files);
  noteFiles(SecretServiceStore::isSilent() ? QStringLiteral("the session keyring did not answer in time")
                                           : QStringLiteral("the session keyring did not store an item"));
}

bool saveInKeyring(const QByteArray& data, const QString& service, const QString& account) {
  if (!SecretServiceStore::setData(data, ownService(service), account)) return false;
  // An older copy in the files would outlive the one replaced here.
  KeychainFileStore::deleteItem(service, account);
  return true;
}

// The first save under "auto" chooses the store, and the sandbox remembers it.
bool saveAndChoose(const QByteArray& data, const QString& service, const QString& account) {
  if (!MessageBus::sessionMayBeReached()) {
    KeychainChoice::remember(KeychainStore::Files);
    noteFiles(QStringLiteral("no session keyring can be reached"));
  } else if (saveInKeyring(data, service, account)) {
    KeychainChoice::remember(KeychainStore::SecretService);
    return true;
  } else {
    fallBackToFiles(true);
  }
  return KeychainFileStore::setData(data, service, account);
}

// An item a run without a keyring left in the files joins the keyring, and leaves the disk.
std::optional<QByteArray> adoptFileItem(const QString& service, const QString& account) {
  auto data = KeychainFileStore::dataForService(service, account);
  if (data && SecretServiceStore::setData(*data, ownService(service), account))
    KeychainFileStore::deleteItem(service, account);
  return data;
}

std::optional<QByteArray> readFromKeyring(const QString& service, const QString& account) {
  if (auto data = SecretServiceStore::dataForService(ownService(service), account)) return data;
  if (SecretServiceStore::isSilent() && isAuto()) {
    fallBackToFiles(false);
    return KeychainFileStore::dataForService(service, account);
  }
  return adoptFileItem(service, account);
}

// Nothing chosen yet: the files, and the keyring only for a sandbox that used it before choices were remembered.
std::optional<QByteArray> readUndecided(const QString& service, const QString& account) {
  if (auto data = KeychainFileStore::dataForService(service, account)) return data;
  if (!mayHaveKeyringItems()) return std::nullopt;
  auto data = SecretServiceStore::dataForService(ownService(service), account);
  if (data) KeychainChoice::remember(KeychainStore::SecretService);
  return data;
}

}  // namespace

KeychainStore Keychain::store() {
  return place() == Place::Keyring ? KeychainStore::SecretService : KeychainStore::Files;
}

void Keychain::reconsiderStore() {
  if (!isAuto()) return;
  if (KeychainChoice::remembered() == KeychainStore::Files) KeychainChoice::forget();
  keyringFailed = false;
}

bool Keychain::setData(const QByteArray& data, const QString& service, const QString& account) {
  switch (place()) {
    case Place::Undecided: return saveAndChoose(data, service, account);
    case Place::Files:
      // A keyring that failed a read in this run keeps an older copy: later runs read the files.
      if (keyringFailed && isAuto()) KeychainChoice::remember(KeychainStore::Files);
      return KeychainFileStore::setData(data, service, account);
    case Place::Keyring: break;
  }
  if (saveInKeyring(data, service, account)) return true;
  if (!isAuto()) return false;
  fallBackToFiles(true);
  return KeychainFileStore::setData(data, service, account);
}

std::optional<QByteArray> Keychain::dataForService(const QString& service, const QString& account) {
  ++reads;
  switch (place()) {
    case Place::Files: return KeychainFileStore::dataForService(service, account);
    case Place::Undecided: return readUndecided(service, account);
    case Place::Keyring: return readFromKeyring(service, account);
  }
  return std::nullopt;
}

bool Keychain::deletePasswordForService(const QString& service, const QString& account) {
  const Place where = place();
  const bool inFiles = KeychainFileStore::deleteItem(service, account);
  if (where == Place::Files || (where == Place::Undecided && !mayHaveKeyringItems())) return inFiles;
  const bool inKeyring = SecretServiceStore::deleteItem(ownService(service), account);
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
  const Place where = place();
  if (where == Place::Files || (where == Place::Undecided && !MessageBus::sessionMayBeReached()))
    return std::nullopt;
  ownService(service);  // this installation's names exist from here on
  if (!InstallationId::madeThisRun(kInstallationName)) return std::nullopt;
  const auto data = SecretServiceStore::dataForService(service, account);
  if (!data) return std::nullopt;
  if (isAuto()) KeychainChoice::remember(KeychainStore::SecretService);
  if (setData(*data, service, account)) SecretServiceStore::deleteItem(service, account);
  SystemLog::write(QStringLiteral("keychain: an item of this sandbox moved from the keyring's shared name to its own"));
  return QString::fromUtf8(*data);
}

void Keychain::whenReadable(std::function<void()> work) {
  if (!work) return;
  auto& state = heldReads();
  if (state.held) state.waiting.append(std::move(work));
  else work();
}

void Keychain::holdReads() { heldReads().held = true; }

void Keychain::releaseReads() {
  auto& state = heldReads();
  state.held = false;
  // Work run here may hand over more work, which then runs at once.
  const auto waiting = std::exchange(state.waiting, {});
  for (const auto& work : waiting) work();
}

int Keychain::readCount() { return reads; }

void Keychain::reset(TestResetKey) { heldReads() = HeldReads{}; }
