#include "Keychain.h"

#include "KeychainChoice.h"
#include "KeychainFileStore.h"
#include "KeychainState.h"
#include "SecretServiceStore.h"

#include "Foundation/Dispatch.h"
#include "Foundation/InstallationId.h"
#include "Foundation/MessageBus.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WorkHold.h"

#include <QList>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

using Item = KeychainState::Item;
using Keyring = KeychainState::Keyring;
using Place = KeychainState::Place;
using Reach = SecretServiceStore::Reach;

const QString kInstallationName = QStringLiteral("keychain");

std::atomic<int> reads{0};

// The keychain's one state, and the work that reads, held while the state says reads wait. Main thread only.
struct KeychainRun {
  KeychainState state;
  WorkHold readers;
  bool filesNoted = false;
  bool refusalNoted = false;
};

KeychainRun& keychainRun() {
  static KeychainRun current;
  return current;
}

KeychainState::Setting storeSetting() {
  const QString chosen = Settings::stringValue(QStringLiteral("keychainStore"), QStringLiteral("auto"));
  if (chosen == QLatin1String("files")) return KeychainState::Setting::Files;
  if (chosen == QLatin1String("secretService")) return KeychainState::Setting::Keyring;
  return KeychainState::Setting::Auto;
}

// The state with the outside facts of now and what the sandbox keeps.
KeychainState& currentState() {
  auto& current = keychainRun().state;
  current.setting = storeSetting();
  current.busReachable = MessageBus::sessionMayBeReached();
  current.installationNamed = InstallationId::exists(kInstallationName);
  current.kept = KeychainChoice::read();
  return current;
}

// Every change of the state goes through here, so that what the sandbox keeps is written where it changed.
template <typename Transition>
void changeState(Transition transition) {
  auto& current = keychainRun().state;
  const KeychainState::Kept before = current.kept;
  transition(current);
  if (!(current.kept == before)) KeychainChoice::write(before, current.kept);
}

// Under "auto" the files take over from a keyring that failed a call; a keyring that was asked for by name
// answers with its failure.
bool isAuto() { return keychainRun().state.setting == KeychainState::Setting::Auto; }

// The keyring's name of this installation's item.
QString keyringService(const QString& service) {
  return QString::fromLatin1(InstallationId::value(kInstallationName, 16).toHex()) + u'/' + service;
}

void takeReach(Reach reach) {
  if (reach == Reach::Locked) changeState([](KeychainState& s) { s.foundLocked(); });
  if (reach == Reach::Silent) changeState([](KeychainState& s) { s.foundSilent(); });
}

void noteFiles(const QString& reason) {
  if (std::exchange(keychainRun().filesNoted, true)) return;
  SystemLog::write(QStringLiteral("keychain: %1; secrets are kept in owner-only files from now on").arg(reason));
}

QString failureReason() {
  return keychainRun().state.keyring == Keyring::Silent ? QStringLiteral("the session keyring did not answer in time")
                                                : QStringLiteral("the session keyring did not store an item");
}

// The files serve for the rest of the run; after a save the keyring refused, for later runs as well.
void fallBackToFiles(bool remember) {
  changeState([remember](KeychainState& s) { s.keyringFailed(remember); });
  noteFiles(failureReason());
}

void noteRefusal() {
  if (std::exchange(keychainRun().refusalNoted, true)) return;
  SystemLog::write(QStringLiteral("keychain: the session keyring was not unlocked; its items are not asked for again "
                                  "until the next login"));
}

// Keyring work nobody waits for, on a thread of its own, in the order it came: deletes (a logout's, those a locked
// keyring kept waiting) and moves (saves kept in the files while the keyring waited for a person). The first errand
// that finds the keyring locked or silent ends its batch: the rest sent before the next answer is not tried, and
// stays listed for later.
struct Errand {
  enum class Kind { Delete, Move };
  Kind kind = Kind::Delete;
  Item item;
  QString keyringService;
  QByteArray data;
  int answersThen = 0;
};

struct ErrandOutcome {
  Errand errand;
  Reach reach = Reach::Answered;
  bool done = false;
};

struct Errands {
  std::mutex mutex;
  QList<Errand> queued;
  QList<ErrandOutcome> outcomes;
  bool running = false;
};

Errands& errands() {
  static Errands shared;
  return shared;
}

// Never destroyed, so that the end of static objects cuts no errand short; an item whose delete did not end stays
// listed for removal.
OperationQueue& errandThread() {
  static auto* const queue = new OperationQueue(1);
  return *queue;
}

ErrandOutcome carryOut(const Errand& errand) {
  if (errand.kind == Errand::Kind::Delete) {
    const auto reply = SecretServiceStore::deleteItem(errand.keyringService, errand.item.second);
    // A delete the keyring answered reached it, the item there or not.
    return {errand, reply.reach, reply.reach == Reach::Answered};
  }
  const auto reply = SecretServiceStore::setData(errand.data, errand.keyringService, errand.item.second);
  return {errand, reply.reach, reply.value};
}

void takeErrandOutcomes();

void runErrands() {
  auto& shared = errands();
  for (;;) {
    Errand next;
    {
      std::lock_guard lock(shared.mutex);
      if (shared.queued.isEmpty()) {
        shared.running = false;
        break;
      }
      next = shared.queued.takeFirst();
    }
    const ErrandOutcome outcome = carryOut(next);
    std::lock_guard lock(shared.mutex);
    shared.outcomes.append(outcome);
    if (outcome.reach == Reach::Answered) continue;
    // What was sent before the next answer meets the same keyring; what came after that answer is still tried.
    QList<Errand> later;
    for (Errand& left : shared.queued) {
      if (left.answersThen == next.answersThen) shared.outcomes.append({left, outcome.reach, false});
      else later.append(std::move(left));
    }
    shared.queued = std::move(later);
  }
  // Told before the work stops counting, so that a loop waiting for it cannot miss the outcomes.
  RunLoop::main().post(takeErrandOutcomes);
  RunLoop::main().endExternalWork();
}

void sendErrand(Errand errand) {
  errand.answersThen = keychainRun().state.answers;
  auto& shared = errands();
  std::lock_guard lock(shared.mutex);
  shared.queued.append(std::move(errand));
  if (std::exchange(shared.running, true)) return;
  RunLoop::main().beginExternalWork();
  errandThread().addOperationWithBlock(runErrands);
}

void sendRemovals() {
  for (const Item& item : keychainRun().state.kept.removals)
    sendErrand({Errand::Kind::Delete, item, keyringService(item.first), {}});
}

void startPreparing(bool forStore);

void sendMoves() {
  for (const Item& item : keychainRun().state.toKeyring) {
    const auto data = KeychainFileStore::dataForService(item.first, item.second);
    if (!data) changeState([&item](KeychainState& s) { s.deleted(item); });
    else sendErrand({Errand::Kind::Move, item, keyringService(item.first), *data});
  }
}

// Main thread. A delete that reached the keyring leaves the removal list, a move leaves the files; one that found the
// keyring locked or silent stays listed, and a save that still waits to move asks the person again.
void takeErrandOutcomes() {
  QList<ErrandOutcome> taken;
  {
    std::lock_guard lock(errands().mutex);
    taken.swap(errands().outcomes);
  }
  if (taken.isEmpty()) return;
  currentState();
  bool moveFoundLocked = false;
  for (const ErrandOutcome& outcome : taken) {
    const Errand& errand = outcome.errand;
    const Item& item = errand.item;
    if (outcome.reach == Reach::Locked) {
      changeState([&errand](KeychainState& s) { s.foundLockedSince(errand.answersThen); });
      moveFoundLocked = moveFoundLocked || errand.kind == Errand::Kind::Move;
    } else if (outcome.reach == Reach::Silent) {
      changeState([](KeychainState& s) { s.foundSilent(); });
    } else if (errand.kind == Errand::Kind::Delete) {
      changeState([&item](KeychainState& s) { s.removalReached(item); });
    } else if (!outcome.done) {
      // Refused by the keyring: it stays in the files.
      changeState([&item](KeychainState& s) { s.deleted(item); });
    } else {
      bool moved = false;
      changeState([&](KeychainState& s) { moved = s.movedToKeyring(item); });
      if (moved) KeychainFileStore::deleteItem(item.first, item.second);
    }
  }
  if (moveFoundLocked && !keychainRun().state.toKeyring.isEmpty()) startPreparing(true);
}

// Every call but a background delete comes after the errands, as it would after deletes that waited.
void afterErrands() {
  errandThread().waitUntilAllOperationsAreFinished();
  takeErrandOutcomes();
}

void prepared(SecretServiceStore::Readiness readiness) {
  currentState();
  const auto answer = readiness == SecretServiceStore::Readiness::Ready     ? KeychainState::Answer::Ready
                      : readiness == SecretServiceStore::Readiness::Silent ? KeychainState::Answer::Silent
                                                                            : KeychainState::Answer::Refused;
  bool movedToFiles = false;
  changeState([&](KeychainState& s) { movedToFiles = s.answered(answer); });
  if (answer == KeychainState::Answer::Ready) {
    sendRemovals();
    sendMoves();
  }
  // One answer settles every read that waited: a refusal is not asked again in this run.
  if (answer == KeychainState::Answer::Refused) noteRefusal();
  if (movedToFiles) noteFiles(failureReason());
  if (!keychainRun().state.readsWait()) keychainRun().readers.release();
}

void startPreparing(bool forStore) {
  if (keychainRun().state.keyring == Keyring::Asking) return;
  changeState([](KeychainState& s) { s.askPerson(); });
  keychainRun().readers.hold();
  SecretServiceStore::prepare(forStore, prepared);
}

// Runs `work` where a read needs nobody. Otherwise it waits, and asks again at the release: a preparation it
// still needs holds it and the work after it.
void readOrWait(std::function<void()> work) {
  auto& readers = keychainRun().readers;
  if (!readers.isHeld() && !currentState().readNeedsPreparing()) return work();
  if (!readers.isHeld()) startPreparing(false);
  readers.add([work = std::move(work)] { readOrWait(work); });
}

SecretServiceStore::Reply<bool> saveInKeyring(const QByteArray& data, const Item& item) {
  const auto reply = SecretServiceStore::setData(data, keyringService(item.first), item.second);
  takeReach(reply.reach);
  if (!reply.value) return reply;
  changeState([&item](KeychainState& s) { s.savedInKeyring(item); });
  // An older copy in the files would outlive the one replaced here.
  KeychainFileStore::deleteItem(item.first, item.second);
  return reply;
}

// A save while the keyring waits for a person: kept in the files now, so that nothing is lost or waits, and moved
// to the keyring once the person has made it ready.
bool deferToKeyring(const QByteArray& data, const Item& item) {
  if (!KeychainFileStore::setData(data, item.first, item.second)) return false;
  changeState([&item](KeychainState& s) { s.savedForLater(item); });
  startPreparing(true);
  return true;
}

// The keyring's copy, where one may be asked for without a person; nothing when it was not asked.
std::optional<SecretServiceStore::Reply<std::optional<QByteArray>>> keyringCopy(const Item& item) {
  const auto& s = keychainRun().state;
  if (!s.keyringMayBeAsked() || s.removalPending(item)) return std::nullopt;
  auto reply = SecretServiceStore::dataForService(keyringService(item.first), item.second);
  takeReach(reply.reach);
  return reply;
}

// The first save under "auto" chooses the store, and the sandbox remembers it.
bool saveAndChoose(const QByteArray& data, const Item& item) {
  if (!keychainRun().state.busReachable) {
    changeState([](KeychainState& s) { s.chose(KeychainStore::Files); });
    noteFiles(QStringLiteral("no session keyring can be reached"));
    return KeychainFileStore::setData(data, item.first, item.second);
  }
  if (!keychainRun().state.keyringClosed()) {
    const auto reply = saveInKeyring(data, item);
    if (reply.value) {
      changeState([](KeychainState& s) { s.chose(KeychainStore::SecretService); });
      return true;
    }
    // The choice waits for the person's answer to the keyring's prompt.
    if (reply.reach == Reach::Locked) return deferToKeyring(data, item);
  }
  fallBackToFiles(true);
  return KeychainFileStore::setData(data, item.first, item.second);
}

std::optional<QByteArray> readFromKeyring(const Item& item) {
  const auto copy = keyringCopy(item);
  if (copy && copy->value) return copy->value;
  auto data = KeychainFileStore::dataForService(item.first, item.second);
  if (keychainRun().state.keyring == Keyring::Silent && isAuto()) fallBackToFiles(false);
  // An item a run without a keyring left in the files joins the keyring that answered, and leaves the disk.
  else if (data && copy && copy->reach == Reach::Answered) saveInKeyring(*data, item);
  return data;
}

// The files, then the keyring's copy of a sandbox that kept items there (from before the choice was remembered,
// or before it moved to the files).
std::optional<QByteArray> readFilesFirst(Place where, const Item& item) {
  if (auto data = KeychainFileStore::dataForService(item.first, item.second)) return data;
  const auto copy = keyringCopy(item);
  if (!copy || !copy->value) return std::nullopt;
  if (where == Place::Undecided) changeState([](KeychainState& s) { s.chose(KeychainStore::SecretService); });
  return copy->value;
}

}  // namespace

KeychainStore Keychain::store() {
  return currentState().place() == Place::Keyring ? KeychainStore::SecretService : KeychainStore::Files;
}

void Keychain::reconsiderStore() {
  currentState();
  changeState([](KeychainState& s) { s.login(); });
}

bool Keychain::setData(const QByteArray& data, const QString& service, const QString& account) {
  afterErrands();
  const Item item{service, account};
  const auto& now = currentState();
  switch (now.place()) {
    case Place::Undecided: return saveAndChoose(data, item);
    case Place::Files:
      // A keyring that failed a read in this run keeps an older copy: later runs read the files.
      if (now.filesForTheRun && isAuto()) changeState([](KeychainState& s) { s.chose(KeychainStore::Files); });
      return KeychainFileStore::setData(data, service, account);
    case Place::Keyring: break;
  }
  if (!now.keyringClosed()) {
    const auto reply = saveInKeyring(data, item);
    if (reply.value) return true;
    if (reply.reach == Reach::Locked) {
      if (isAuto()) return deferToKeyring(data, item);
      startPreparing(true);
      return false;
    }
  }
  if (!isAuto()) return false;
  fallBackToFiles(true);
  return KeychainFileStore::setData(data, service, account);
}

std::optional<QByteArray> Keychain::dataForService(const QString& service, const QString& account) {
  ++reads;
  afterErrands();
  const Place where = currentState().place();
  if (where == Place::Keyring) return readFromKeyring({service, account});
  return readFilesFirst(where, {service, account});
}

bool Keychain::deletePasswordForService(const QString& service, const QString& account) {
  afterErrands();
  const Item item{service, account};
  const auto& now = currentState();
  changeState([&item](KeychainState& s) { s.deleted(item); });
  const bool inFiles = KeychainFileStore::deleteItem(service, account);
  if (!now.keyringMayHoldItems() || now.removalPending(item)) return inFiles;
  if (now.keyringMayBeAsked()) {
    const auto reply = SecretServiceStore::deleteItem(keyringService(service), account);
    takeReach(reply.reach);
    if (reply.reach == Reach::Answered) return reply.value || inFiles;
  }
  // A keyring that cannot be asked now: the item is gone for reads, and from the keyring at its next unlock.
  changeState([&item](KeychainState& s) { s.removalQueued(item); });
  return true;
}

void Keychain::deletePasswordInBackground(const QString& service, const QString& account) {
  const Item item{service, account};
  const auto& now = currentState();
  changeState([&item](KeychainState& s) { s.deleted(item); });
  KeychainFileStore::deleteItem(service, account);
  if (!now.keyringMayHoldItems() || now.removalPending(item)) return;
  // Gone for every read from now on, and from the keyring once a delete reaches it.
  changeState([&item](KeychainState& s) { s.removalQueued(item); });
  if (now.errandsMayRun()) sendErrand({Errand::Kind::Delete, item, keyringService(service), {}});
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
  afterErrands();
  const auto& now = currentState();
  const Place where = now.place();
  if (where == Place::Files || (where == Place::Undecided && !now.busReachable) || now.keyringClosed())
    return std::nullopt;
  keyringService(service);  // this installation's names exist from here on
  if (!InstallationId::madeThisRun(kInstallationName)) return std::nullopt;
  const auto shared = SecretServiceStore::dataForService(service, account);
  takeReach(shared.reach);
  if (!shared.value) return std::nullopt;
  if (isAuto()) changeState([](KeychainState& s) { s.chose(KeychainStore::SecretService); });
  if (setData(*shared.value, service, account)) SecretServiceStore::deleteItem(service, account);
  SystemLog::write(QStringLiteral("keychain: an item of this sandbox moved from the keyring's shared name to its own"));
  return QString::fromUtf8(*shared.value);
}

void Keychain::whenReadable(std::function<void()> work) {
  if (work) readOrWait(std::move(work));
}

void Keychain::holdReads() {
  currentState();
  changeState([](KeychainState& s) { s.holdReads(); });
  keychainRun().readers.hold();
}

void Keychain::releaseReads() {
  const auto& now = currentState();
  changeState([](KeychainState& s) { s.releaseReads(); });
  // Deletes an earlier run could not carry out, now that the keyring may take them (no person is asked).
  if (!now.kept.removals.isEmpty() && now.errandsMayRun()) sendRemovals();
  // Each read that waited asks for a preparation it still needs, and waits again for it.
  if (!now.readsWait()) keychainRun().readers.release();
}

bool Keychain::isWaitingForKeyring() { return keychainRun().state.keyring == Keyring::Asking; }

bool Keychain::isReadable() {
  const auto& now = currentState();
  return !now.readsWait() && !now.readNeedsPreparing();
}

int Keychain::readCount() { return reads; }

void Keychain::reset(TestResetKey) {
  afterErrands();
  keychainRun().state = KeychainState{};
  keychainRun().readers.clear();
  keychainRun().filesNoted = false;
  keychainRun().refusalNoted = false;
}
