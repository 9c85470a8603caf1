#include "Keychain.h"

#include "KeychainChoice.h"
#include "KeychainFileStore.h"
#include "SecretServiceStore.h"

#include "Foundation/Dispatch.h"
#include "Foundation/InstallationId.h"
#include "Foundation/MessageBus.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <QList>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

const QString kInstallationName = QStringLiteral("keychain");

// Under "auto": the keyring failed a call in this run.
std::atomic<bool> keyringFailed{false};
std::atomic<bool> filesNoted{false};
std::atomic<bool> refusalNoted{false};
std::atomic<int> reads{0};

// The launch's held reads and the keyring's readiness in this run. Main thread only.
struct Gate {
  bool held = false;
  bool preparing = false;
  // Made ready in this run: calls need nobody, until one finds the keyring locked again.
  bool ready = false;
  // The person refused the keyring's prompt in this run: nobody is asked again before the next login.
  bool refused = false;
  QList<std::function<void()>> waiting;
  // Saved to the files while the keyring waited for a person: they move there once it is ready.
  QList<KeychainChoice::Item> toKeyring;
};

Gate& gate() {
  static Gate state;
  return state;
}

// The keyring's part of the deletes nobody waits for, one at a time in the order they came. Never destroyed, so
// that the end of static objects cuts none short; an item whose delete did not end stays listed for removal.
OperationQueue& backgroundDeletes() {
  static auto* const queue = new OperationQueue(1);
  return *queue;
}

// What a background delete found, for the main thread to take in.
struct DeleteOutcome {
  KeychainChoice::Item item;
  bool reached = false;
  bool locked = false;
};

struct DeleteOutcomes {
  std::mutex mutex;
  QList<DeleteOutcome> list;
};

DeleteOutcomes& deleteOutcomes() {
  static DeleteOutcomes outcomes;
  return outcomes;
}

// Main thread. An item the keyring gave up leaves the removal list; one it could not be asked for (locked,
// silent) stays there for the next unlock.
void takeDeleteOutcomes() {
  QList<DeleteOutcome> taken;
  {
    std::lock_guard lock(deleteOutcomes().mutex);
    taken.swap(deleteOutcomes().list);
  }
  for (const auto& outcome : taken) {
    if (outcome.reached) KeychainChoice::dropRemoval(outcome.item);
    if (outcome.locked) gate().ready = false;
  }
}

// Every call but a background delete comes after the background deletes, as it would after deletes that waited.
void afterBackgroundDeletes() {
  backgroundDeletes().waitUntilAllOperationsAreFinished();
  takeDeleteOutcomes();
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

// Whether this sandbox's items may be in the keyring: it is the store, a save went there once (the sandbox may
// have moved to the files since), or the sandbox is from before the choice was remembered.
bool keyringMayHoldItems() {
  if (chosenStore() == QLatin1String("files") || !MessageBus::sessionMayBeReached()) return false;
  if (place() == Place::Keyring || KeychainChoice::keyringHeldItems()) return true;
  return InstallationId::exists(kInstallationName) && !KeychainChoice::remembered();
}

// The keyring may be asked in this run without a person: not refused, not silent.
bool keyringMayBeAsked() { return !gate().refused && !SecretServiceStore::isSilent() && keyringMayHoldItems(); }

// A call found the keyring locked: the next work that reads waits for it to be made ready.
bool foundLocked() {
  if (!SecretServiceStore::isLocked()) return false;
  gate().ready = false;
  return true;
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
  KeychainChoice::noteKeyringItems();
  KeychainChoice::dropRemoval({service, account});
  // An older copy in the files would outlive the one replaced here.
  KeychainFileStore::deleteItem(service, account);
  return true;
}

void prepared(SecretServiceStore::Readiness readiness);

void startPreparing(bool forStore) {
  auto& state = gate();
  if (state.preparing) return;
  state.preparing = true;
  SecretServiceStore::prepare(forStore, prepared);
}

// A save while the keyring waits for a person: kept in the files now, so that nothing is lost or waits, and moved
// to the keyring once the person has made it ready.
bool deferToKeyring(const QByteArray& data, const QString& service, const QString& account) {
  if (!KeychainFileStore::setData(data, service, account)) return false;
  auto& state = gate();
  if (!state.toKeyring.contains(KeychainChoice::Item{service, account})) state.toKeyring.append({service, account});
  startPreparing(true);
  return true;
}

void moveDeferredItems() {
  auto& state = gate();
  for (const auto& [service, account] : std::exchange(state.toKeyring, {})) {
    const auto data = KeychainFileStore::dataForService(service, account);
    if (!data) continue;
    if (saveInKeyring(*data, service, account)) continue;
    if (foundLocked()) state.toKeyring.append({service, account});
  }
  if (!state.toKeyring.isEmpty()) return startPreparing(true);
  if (place() == Place::Undecided && KeychainChoice::keyringHeldItems())
    KeychainChoice::remember(KeychainStore::SecretService);
}

// Deletes that found the keyring locked, carried out now that it is ready.
void carryOutRemovals() {
  for (const auto& item : KeychainChoice::removals()) {
    SecretServiceStore::deleteItem(ownService(item.first), item.second);
    if (!SecretServiceStore::isLocked() && !SecretServiceStore::isSilent()) KeychainChoice::dropRemoval(item);
  }
}

void noteRefusal() {
  if (refusalNoted.exchange(true)) return;
  SystemLog::write(QStringLiteral("keychain: the session keyring was not unlocked; its items are not asked for again "
                                  "until the next login"));
}

void runWaiting() {
  // Work run here may hand over more work, which then runs at once.
  for (const auto& work : std::exchange(gate().waiting, {})) work();
}

void prepared(SecretServiceStore::Readiness readiness) {
  afterBackgroundDeletes();
  auto& state = gate();
  state.preparing = false;
  if (readiness == SecretServiceStore::Readiness::Ready) {
    state.ready = true;
    carryOutRemovals();
    moveDeferredItems();
  } else {
    // One answer settles every read that waited: a refusal is not asked again in this run.
    if (!SecretServiceStore::isSilent()) {
      state.refused = true;
      noteRefusal();
    }
    // What waited to move stays in the files, and the sandbox keeps its secrets there.
    if (!std::exchange(state.toKeyring, {}).isEmpty() && isAuto()) fallBackToFiles(true);
  }
  if (!state.preparing && !state.held) runWaiting();
}

bool needsPreparing() { return !gate().ready && keyringMayBeAsked(); }

bool pendingRemoval(const QString& service, const QString& account) {
  return KeychainChoice::removals().contains(KeychainChoice::Item{service, account});
}

// The keyring's copy, where one may be asked for without a person.
std::optional<QByteArray> keyringCopy(const QString& service, const QString& account) {
  if (!keyringMayBeAsked() || pendingRemoval(service, account)) return std::nullopt;
  auto data = SecretServiceStore::dataForService(ownService(service), account);
  foundLocked();
  return data;
}

// The first save under "auto" chooses the store, and the sandbox remembers it.
bool saveAndChoose(const QByteArray& data, const QString& service, const QString& account) {
  if (!MessageBus::sessionMayBeReached()) {
    KeychainChoice::remember(KeychainStore::Files);
    noteFiles(QStringLiteral("no session keyring can be reached"));
  } else if (!gate().refused && saveInKeyring(data, service, account)) {
    KeychainChoice::remember(KeychainStore::SecretService);
    return true;
  } else if (!gate().refused && foundLocked()) {
    // The choice waits for the person's answer to the keyring's prompt.
    return deferToKeyring(data, service, account);
  } else {
    fallBackToFiles(true);
  }
  return KeychainFileStore::setData(data, service, account);
}

// An item a run without a keyring left in the files joins the keyring when it takes it, and leaves the disk.
std::optional<QByteArray> adoptFileItem(const QString& service, const QString& account) {
  auto data = KeychainFileStore::dataForService(service, account);
  if (data && keyringMayBeAsked() && !foundLocked()) saveInKeyring(*data, service, account);
  return data;
}

std::optional<QByteArray> readFromKeyring(const QString& service, const QString& account) {
  if (auto data = keyringCopy(service, account)) return data;
  if (SecretServiceStore::isSilent() && isAuto()) {
    fallBackToFiles(false);
    return KeychainFileStore::dataForService(service, account);
  }
  return adoptFileItem(service, account);
}

// The files, then the keyring's copy of a sandbox that kept items there (from before the choice was remembered,
// or before it moved to the files).
std::optional<QByteArray> readFilesFirst(Place where, const QString& service, const QString& account) {
  if (auto data = KeychainFileStore::dataForService(service, account)) return data;
  auto data = keyringCopy(service, account);
  if (data && where == Place::Undecided) KeychainChoice::remember(KeychainStore::SecretService);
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
  gate().refused = false;
}

bool Keychain::setData(const QByteArray& data, const QString& service, const QString& account) {
  afterBackgroundDeletes();
  switch (place()) {
    case Place::Undecided: return saveAndChoose(data, service, account);
    case Place::Files:
      // A keyring that failed a read in this run keeps an older copy: later runs read the files.
      if (keyringFailed && isAuto()) KeychainChoice::remember(KeychainStore::Files);
      return KeychainFileStore::setData(data, service, account);
    case Place::Keyring: break;
  }
  if (!gate().refused && saveInKeyring(data, service, account)) return true;
  if (!gate().refused && foundLocked()) {
    if (isAuto()) return deferToKeyring(data, service, account);
    startPreparing(true);
    return false;
  }
  if (!isAuto()) return false;
  fallBackToFiles(true);
  return KeychainFileStore::setData(data, service, account);
}

std::optional<QByteArray> Keychain::dataForService(const QString& service, const QString& account) {
  ++reads;
  afterBackgroundDeletes();
  const Place where = place();
  if (where == Place::Keyring) return readFromKeyring(service, account);
  return readFilesFirst(where, service, account);
}

bool Keychain::deletePasswordForService(const QString& service, const QString& account) {
  afterBackgroundDeletes();
  const KeychainChoice::Item item{service, account};
  gate().toKeyring.removeAll(item);
  const bool inFiles = KeychainFileStore::deleteItem(service, account);
  if (!keyringMayHoldItems() || pendingRemoval(service, account)) return inFiles;
  if (keyringMayBeAsked()) {
    const bool inKeyring = SecretServiceStore::deleteItem(ownService(service), account);
    if (!foundLocked() && !SecretServiceStore::isSilent()) return inKeyring || inFiles;
  }
  // A keyring that cannot be asked now: the item is gone for reads, and from the keyring at its next unlock.
  KeychainChoice::addRemoval(item);
  return true;
}

void Keychain::deletePasswordInBackground(const QString& service, const QString& account) {
  const KeychainChoice::Item item{service, account};
  gate().toKeyring.removeAll(item);
  KeychainFileStore::deleteItem(service, account);
  if (!keyringMayHoldItems() || pendingRemoval(service, account)) return;
  // Gone for every read from now on, and from the keyring once a delete reaches it.
  KeychainChoice::addRemoval(item);
  if (!keyringMayBeAsked()) return;
  backgroundDeletes().addOperationWithBlock([item, keyringService = ownService(service)] {
    SecretServiceStore::deleteItem(keyringService, item.second);
    const bool locked = SecretServiceStore::isLocked();
    {
      std::lock_guard lock(deleteOutcomes().mutex);
      deleteOutcomes().list.append({item, !locked && !SecretServiceStore::isSilent(), locked});
    }
    RunLoop::main().post(takeDeleteOutcomes);
  });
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
  afterBackgroundDeletes();
  const Place where = place();
  if (where == Place::Files || (where == Place::Undecided && !MessageBus::sessionMayBeReached()) || gate().refused)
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
  auto& state = gate();
  if (state.held || state.preparing) return state.waiting.append(std::move(work));
  if (!needsPreparing()) return work();
  state.waiting.append(std::move(work));
  startPreparing(false);
}

void Keychain::holdReads() { gate().held = true; }

void Keychain::releaseReads() {
  auto& state = gate();
  state.held = false;
  if (state.waiting.isEmpty() || state.preparing) return;
  if (needsPreparing()) return startPreparing(false);
  runWaiting();
}

bool Keychain::isWaitingForKeyring() { return gate().preparing; }

int Keychain::readCount() { return reads; }

void Keychain::reset(TestResetKey) {
  afterBackgroundDeletes();
  gate() = Gate{};
  keyringFailed = false;
  filesNoted = false;
  refusalNoted = false;
}
