#pragma once
// Everything the keychain knows, in one value: what the sandbox keeps across launches (where "auto" put its
// secrets, whether the keyring ever held any, the keyring items still to be deleted), what this run learnt of the
// keyring (locked, a person being asked, ready, refused, silent), the saves waiting to move into it, and the
// outside facts the decisions read. The transitions below are the events that change it and the queries the
// decisions taken on it. It asks no store and writes no file: Keychain asks the stores, feeds their outcomes back
// through the transitions, and writes the kept part back (KeychainChoice) where a transition changed it.
// Used by Keychain only.

#include "Keychain.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class KeychainState {
public:
  using Item = std::pair<QString, QString>;  // service and account

  enum class Setting { Auto, Keyring, Files };  // "keychainStore"
  // The keyring as far as this run knows it.
  enum class Keyring {
    Unchecked,  // not made ready in this run: work that reads waits for one preparation first
    Locked,     // a call found it locked (or a store found none): the same
    Asking,     // a preparation is out, and its prompt may be before a person
    Ready,      // made ready: calls need nobody
    Refused,    // the person cancelled: nothing asks it again before a login, and its items read as absent
    Silent,     // a call went unanswered within the bound: nothing asks it again in this run
  };
  enum class Answer { Ready, Refused, Silent };  // how a preparation ended
  enum class Place { Keyring, Files, Undecided };

  // What the sandbox keeps across launches.
  struct Kept {
    std::optional<KeychainStore> chosen;  // where "auto" put its first save
    bool keyringHeldItems = false;        // a save went to the keyring once
    QList<Item> removals;                 // keyring items to delete once a delete reaches it (names only)
    bool operator==(const Kept&) const = default;
  };

  // Outside facts, taken in at each call.
  Setting setting = Setting::Auto;
  bool busReachable = true;
  bool installationNamed = false;  // the sandbox has keyring names of its own, from this run or one before

  Kept kept;
  Keyring keyring = Keyring::Unchecked;
  int answers = 0;              // preparations answered in this run
  bool filesForTheRun = false;  // "auto": the keyring failed a call, and the files serve until a login
  bool readsHeld = false;       // the launch holds reads until its first frame
  QList<Item> toKeyring;        // kept in the files while the keyring waited for a person

  bool operator==(const KeychainState&) const = default;

  Place place() const;
  // This sandbox's items may be in the keyring: it is the store, a save went there once (the sandbox may have
  // moved to the files since), or the sandbox is from before the choice was remembered.
  bool keyringMayHoldItems() const;
  // Nothing asks the keyring in this run (until a login, after a refusal).
  bool keyringClosed() const;
  // The keyring may be called without a person: not closed, and it may hold this sandbox's items.
  bool keyringMayBeAsked() const;
  // Keyring work nobody waits for may start now: a preparation would not be answered first.
  bool errandsMayRun() const;
  // Work that reads waits: the launch holds reads, or a person is being asked.
  bool readsWait() const;
  // A read would ask a keyring not made ready in this run: the work that reads waits for a preparation. Never on
  // the files: their reads ask the keyring only where it needs nobody.
  bool readNeedsPreparing() const;
  bool removalPending(const Item& item) const;

  // A call of this run found the keyring locked.
  void foundLocked();
  // The same, told by a call that began when `answersThen` preparations had been answered: one that began before
  // the latest answer tells nothing of the keyring now.
  void foundLockedSince(int answersThen);
  void foundSilent();
  void askPerson();
  // Tells whether saves that waited for the keyring stayed in the files, and the sandbox moved to them.
  bool answered(Answer answer);
  // A save the keyring refused (`remember`: later runs too), or a read it left unanswered.
  void keyringFailed(bool remember);
  void chose(KeychainStore store);
  void savedInKeyring(const Item& item);
  void savedForLater(const Item& item);
  // A save that waited in the files reached the keyring; false when the item was deleted or saved since.
  bool movedToKeyring(const Item& item);
  // A delete: the item no longer waits to move.
  void deleted(const Item& item);
  // A delete that has not reached the keyring (locked, silent, refused, or in the background).
  void removalQueued(const Item& item);
  void removalReached(const Item& item);
  void holdReads();
  void releaseReads();
  // A login: under "auto", a sandbox on the files (or whose prompt was refused) tries the keyring again.
  void login();
};
