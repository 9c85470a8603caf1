/*
 * Checks the rules by which KeychainState picks between keyring and files, using plain values and
 * no running keyring. One table applies events such as a found lock, an answer, a save or a delete
 * to a starting state and compares the whole result. The other asks a state what it permits. Both
 * build their states from a signed-in sandbox and change just the fields a row is about, so a
 * field that a row leaves out must keep its value.
 */
#include "Device/KeychainState.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>

// GoogleTest finds this printer through the argument's type, so it stands in the global namespace
// and not in the unnamed one below. Removals and waiting saves are printed as counts.
void PrintTo(const KeychainState& state, std::ostream* out) {
  // Indexed by the enumerator's value, so the names must keep the order of KeychainState::Keyring.
  static const char* const keyrings[] = {"Unchecked", "Locked", "Asking", "Ready", "Refused", "Silent"};
  const auto store = [](const std::optional<KeychainStore>& store) {
    return !store ? "none" : *store == KeychainStore::SecretService ? "keyring" : "files";
  };
  *out << "{keyring " << keyrings[int(state.keyring)] << ", answers " << state.answers << ", chosen "
       << store(state.kept.chosen) << ", keyringHeldItems " << state.kept.keyringHeldItems << ", removals "
       << state.kept.removals.size() << ", toKeyring " << state.toKeyring.size() << ", filesForTheRun "
       << state.filesForTheRun << "}";
}

namespace {

using Keyring = KeychainState::Keyring;
using Answer = KeychainState::Answer;
using StateItem = KeychainState::Item;

const StateItem kPassword{"Vorla login.plist", "13800138001"};
const StateItem kToken{"Vorla userToken", "userToken"};
const StateItem kCommunity{"community", "session"};
const StateItem kCookie{"contacts cookie", "1101"};

// A sandbox whose login went to the keyring, at the start of a run.
KeychainState signedInState(Keyring keyring = Keyring::Unchecked) {
  KeychainState state;
  // The keyring is chosen, keyringHeldItems is true and no delete is owed. Only the keyring's
  // condition varies between callers, because what is kept outlasts a run and the condition is
  // found out anew.
  state.kept = {KeychainStore::SecretService, true, {}};
  state.keyring = keyring;
  return state;
}

// Works on its own copy, so a row can change a base state inside an expression.
KeychainState edited(KeychainState state, const std::function<void(KeychainState&)>& edit) {
  edit(state);
  return state;
}

// The run's events, one after another, and the state they leave.
TEST(KeychainState, Transitions) {
  struct Case {
    const char* name;
    KeychainState from;
    std::function<void(KeychainState&)> events;
    KeychainState to;
  };
  const Case cases[] = {
      {"a locked keyring", signedInState(Keyring::Ready), [](auto& s) { s.foundLocked(); }, signedInState(Keyring::Locked)},
      {"a prompt", signedInState(Keyring::Locked), [](auto& s) { s.askPerson(); }, signedInState(Keyring::Asking)},
      {"a locked call while the person is asked", signedInState(Keyring::Asking), [](auto& s) { s.foundLocked(); },
       signedInState(Keyring::Asking)},
      {"an answer", signedInState(Keyring::Asking), [](auto& s) { s.answered(Answer::Ready); },
       edited(signedInState(Keyring::Ready), [](auto& s) { s.answers = 1; })},
      {"a cancel", signedInState(Keyring::Asking), [](auto& s) { s.answered(Answer::Refused); },
       edited(signedInState(Keyring::Refused), [](auto& s) { s.answers = 1; })},
      {"a silent service", signedInState(Keyring::Asking), [](auto& s) { s.answered(Answer::Silent); },
       edited(signedInState(Keyring::Silent), [](auto& s) { s.answers = 1; })},
      {"a cancel while a save waits to move: the sandbox keeps to the files",
       edited(signedInState(Keyring::Asking), [](auto& s) { s.savedForLater(kToken); }),
       [](auto& s) { s.answered(Answer::Refused); },
       edited(signedInState(Keyring::Refused), [](auto& s) {
         // Unlike the plain cancel above, this one finds a save waiting. The secret cannot go to
         // the keyring, so the choice moves to the files, and the expected state has nothing left
         // in toKeyring.
         s.answers = 1;
         s.kept.chosen = KeychainStore::Files;
         s.filesForTheRun = true;
       })},
      {"a refused save", signedInState(Keyring::Ready), [](auto& s) { s.keyringFailed(true); },
       edited(signedInState(Keyring::Ready), [](auto& s) {
         // The keyring stays Ready and answers stays 0, since a failed save is not a person's
         // answer; only the choice of store changes.
         s.kept.chosen = KeychainStore::Files;
         s.filesForTheRun = true;
       })},
      {"a save while locked, then a delete while locked", signedInState(Keyring::Locked),
       [](auto& s) {
         // The delete must also cancel the waiting save. If the token stayed in toKeyring, a later
         // unlock would put a deleted secret back; only the removal remains.
         s.savedForLater(kToken);
         s.deleted(kToken);
         s.removalQueued(kToken);
       },
       edited(signedInState(Keyring::Locked), [](auto& s) { s.kept.removals = {kToken}; })},
      {"a logout after a cancel: every item of the login waits for the keyring", signedInState(Keyring::Refused),
       [](auto& s) {
         // Each item needs both calls: one forgets a save that may be waiting, the other records
         // that the keyring still owes the delete.
         for (const StateItem& item : {kCookie, kPassword, kToken, kCommunity}) {
           s.deleted(item);
           s.removalQueued(item);
         }
       },
       edited(signedInState(Keyring::Refused), [](auto& s) { s.kept.removals = {kCookie, kPassword, kToken, kCommunity}; })},
      {"a later unlock carries the deletes out", edited(signedInState(Keyring::Ready), [](auto& s) {
         s.kept.removals = {kPassword, kToken};
       }),
       [](auto& s) {
         // A removal is struck off once the keyring has been reached for it, one item at a time;
         // after both, the state equals a plain ready one.
         s.removalReached(kPassword);
         s.removalReached(kToken);
       },
       signedInState(Keyring::Ready)},
      {"a locked delete told after a later answer keeps its item and the keyring ready",
       edited(signedInState(Keyring::Asking), [](auto& s) { s.removalQueued(kToken); }),
       [](auto& s) {
         // The count is 0 when the delete is sent and 1 after the answer. A lock reported for
         // count 0 is therefore older than the unlock and must not undo it.
         const int answersWhenSent = s.answers;
         s.answered(Answer::Ready);
         s.foundLockedSince(answersWhenSent);
       },
       edited(signedInState(Keyring::Ready), [](auto& s) {
         // The delete itself did not get through, so the token stays in removals for a later try.
         s.answers = 1;
         s.kept.removals = {kToken};
       })},
      {"a locked delete sent after the answer locks it again", edited(signedInState(Keyring::Ready), [](auto& s) {
         // The counterpart: the call was sent at count 1 and the count is still 1, so the report
         // is current and Ready becomes Locked.
         s.answers = 1;
       }),
       [](auto& s) { s.foundLockedSince(1); }, edited(signedInState(Keyring::Locked), [](auto& s) { s.answers = 1; })},
      {"a save that waited moves in and chooses the keyring",
       edited(KeychainState{}, [](auto& s) {
         // Nothing is chosen yet. The move returns true because the token is still waiting, and it
         // sets the choice, marks the keyring as holding items and empties toKeyring. The next row
         // has no waiting token, so there the move returns false and changes nothing.
         s.keyring = Keyring::Ready;
         s.toKeyring = {kToken};
       }),
       [](auto& s) { EXPECT_TRUE(s.movedToKeyring(kToken)); }, signedInState(Keyring::Ready)},
      {"a move of an item deleted since leaves its delete queued",
       edited(signedInState(Keyring::Ready), [](auto& s) { s.kept.removals = {kToken}; }),
       [](auto& s) { EXPECT_FALSE(s.movedToKeyring(kToken)); },
       edited(signedInState(Keyring::Ready), [](auto& s) { s.kept.removals = {kToken}; })},
      {"a new save in the keyring replaces a queued delete",
       edited(signedInState(Keyring::Ready), [](auto& s) { s.kept.removals = {kToken}; }),
       [](auto& s) { s.savedInKeyring(kToken); }, signedInState(Keyring::Ready)},
      {"a login after a cancel asks again", edited(signedInState(Keyring::Refused), [](auto& s) {
         // A login clears the choice, the files-only run and the refusal, so the next save may try
         // the keyring again. keyringHeldItems stays true, as older items may still be there.
         s.kept.chosen = KeychainStore::Files;
         s.filesForTheRun = true;
       }),
       [](auto& s) { s.login(); },
       edited(signedInState(Keyring::Unchecked), [](auto& s) { s.kept.chosen.reset(); })},
      {"a login does not ask a silent keyring", signedInState(Keyring::Silent), [](auto& s) { s.login(); },
       signedInState(Keyring::Silent)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeychainState state = c.from;
    c.events(state);
    // Compares complete states, so a side effect on a field the row does not mention fails too.
    EXPECT_EQ(state, c.to);
  }
}

// What the state decides: whether work that reads waits for a person, and whether keyring work nobody waits for
// may go out (no person is asked for it).
TEST(KeychainState, Decisions) {
  struct Case {
    const char* name;
    KeychainState state;
    // The two answers vary separately: an unchecked keyring gives true for both, a locked one only
    // the first, a ready one only the second, and a refused or silent one neither. The files
    // setting or a missing bus turns both off, even for a sandbox that had chosen the keyring.
    bool readNeedsPreparing;
    bool errandsMayRun;
  };
  const Case cases[] = {
      {"a new sandbox asks no keyring before a login", KeychainState{}, false, false},
      {"a sandbox from before the choice was kept", edited(KeychainState{}, [](auto& s) { s.installationNamed = true; }),
       true, true},
      {"signed in, at the launch", signedInState(), true, true},
      {"signed in, found locked", signedInState(Keyring::Locked), true, false},
      {"signed in, while the person is asked", signedInState(Keyring::Asking), false, false},
      {"signed in, ready", signedInState(Keyring::Ready), false, true},
      {"signed in, refused", signedInState(Keyring::Refused), false, false},
      {"signed in, silent", signedInState(Keyring::Silent), false, false},
      {"moved to the files after a refused save or a cancel: what it left in the keyring is read while unlocked",
       edited(signedInState(), [](auto& s) { s.kept.chosen = KeychainStore::Files; }), false, true},
      {"the files by setting", edited(signedInState(), [](auto& s) { s.setting = KeychainState::Setting::Files; }), false,
       false},
      {"no session bus", edited(signedInState(), [](auto& s) { s.busReachable = false; }), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.state.readNeedsPreparing(), c.readNeedsPreparing);
    EXPECT_EQ(c.state.errandsMayRun(), c.errandsMayRun);
  }
}

}  // namespace
