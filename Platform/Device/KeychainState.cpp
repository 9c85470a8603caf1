/*
 * Decides from plain fields, with no input or output, where secrets live and when the keyring may
 * be called. The queries build on one another: place() weighs the setting, this run's failures and
 * the remembered choice, and the later ones narrow its result by the keyring's state. The
 * transitions move that state and keep two lists: toKeyring for saves still to move in, and
 * kept.removals for deletes still to be carried out there.
 */
#include "KeychainState.h"

KeychainState::Place KeychainState::place() const {
  if (setting == Setting::Files) return Place::Files;
  if (setting == Setting::Keyring) return Place::Keyring;
  // Tested before the remembered choice, so that a keyring that failed in this run is passed over
  // even while kept.chosen still names it.
  if (filesForTheRun) return Place::Files;
  if (kept.chosen) return *kept.chosen == KeychainStore::SecretService ? Place::Keyring : Place::Files;
  return Place::Undecided;
}

bool KeychainState::keyringMayHoldItems() const {
  if (setting == Setting::Files || !busReachable) return false;
  // place() says Files once filesForTheRun is set, so the remembered choice is tested by itself:
  // such a sandbox may still have items in the keyring.
  if (place() == Place::Keyring || kept.keyringHeldItems || kept.chosen == KeychainStore::SecretService) return true;
  return installationNamed && !kept.chosen;
}

bool KeychainState::keyringClosed() const { return keyring == Keyring::Refused || keyring == Keyring::Silent; }

bool KeychainState::keyringMayBeAsked() const { return !keyringClosed() && keyringMayHoldItems(); }

bool KeychainState::errandsMayRun() const {
  return keyringMayBeAsked() && keyring != Keyring::Locked && keyring != Keyring::Asking;
}

bool KeychainState::readsWait() const { return readsHeld || keyring == Keyring::Asking; }

bool KeychainState::readNeedsPreparing() const {
  // A sandbox that left the keyring for the files asks nobody for it before a login: what it left there is read
  // while the keyring is unlocked.
  return (keyring == Keyring::Unchecked || keyring == Keyring::Locked) && keyringMayBeAsked() &&
         place() != Place::Files;
}

bool KeychainState::removalPending(const Item& item) const { return kept.removals.contains(item); }

void KeychainState::foundLocked() {
  // Asking, Refused and Silent stay as they are: a late report of a lock must neither hide an open
  // prompt nor reopen a closed keyring.
  if (keyring == Keyring::Unchecked || keyring == Keyring::Ready) keyring = Keyring::Locked;
}

void KeychainState::foundLockedSince(int answersThen) {
  // A call begins at answers 0 and the person then unlocks, making it 1: its report of a lock
  // carries 0, is dropped, and Ready stands.
  if (answersThen == answers) foundLocked();
}

void KeychainState::foundSilent() { keyring = Keyring::Silent; }

void KeychainState::askPerson() { keyring = Keyring::Asking; }

bool KeychainState::answered(Answer answer) {
  ++answers;
  switch (answer) {
    // toKeyring is left filled here, since movedToKeyring accepts only items still on it.
    case Answer::Ready: keyring = Keyring::Ready; return false;
    case Answer::Refused: keyring = Keyring::Refused; break;
    case Answer::Silent: keyring = Keyring::Silent; break;
  }
  // What waited to move stays in the files, and the sandbox keeps its secrets there.
  if (std::exchange(toKeyring, {}).isEmpty() || setting != Setting::Auto) return false;
  // Reached only under Auto with at least one save waiting. Remembering the files lets later runs
  // find those saves where they stayed.
  keyringFailed(true);
  return true;
}

void KeychainState::keyringFailed(bool remember) {
  filesForTheRun = true;
  if (remember) kept.chosen = KeychainStore::Files;
}

void KeychainState::chose(KeychainStore store) { kept.chosen = store; }

void KeychainState::savedInKeyring(const Item& item) {
  kept.keyringHeldItems = true;
  // A removal still queued from an earlier delete would otherwise take out the value just saved.
  kept.removals.removeAll(item);
  toKeyring.removeAll(item);
}

void KeychainState::savedForLater(const Item& item) {
  if (!toKeyring.contains(item)) toKeyring.append(item);
}

bool KeychainState::movedToKeyring(const Item& item) {
  if (!toKeyring.contains(item)) return false;
  savedInKeyring(item);
  if (place() == Place::Undecided) kept.chosen = KeychainStore::SecretService;
  return true;
}

void KeychainState::deleted(const Item& item) { toKeyring.removeAll(item); }

void KeychainState::removalQueued(const Item& item) {
  if (!kept.removals.contains(item)) kept.removals.append(item);
}

void KeychainState::removalReached(const Item& item) { kept.removals.removeAll(item); }

void KeychainState::holdReads() { readsHeld = true; }

void KeychainState::releaseReads() { readsHeld = false; }

void KeychainState::login() {
  if (setting != Setting::Auto) return;
  // With no choice, place() becomes Undecided once filesForTheRun is cleared too. A remembered
  // SecretService is kept.
  if (kept.chosen == KeychainStore::Files) kept.chosen.reset();
  filesForTheRun = false;
  // Unchecked lets a person be asked once more. Silent is not reopened, so keyringClosed() stays
  // true for it after a login.
  if (keyring == Keyring::Refused) keyring = Keyring::Unchecked;
}
