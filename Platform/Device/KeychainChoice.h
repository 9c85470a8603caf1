#pragma once
// What this sandbox's keychain keeps across launches, beside its installation's own values (Library/Installation):
// where the "auto" setting put its secrets at their first save (the session keyring or the owner-only files), so
// that a later launch reads from there and asks no keyring first; whether a save ever went to the keyring, so that
// items left there are still found after the sandbox moved to the files; and the items whose keyring copy is to go
// (deleted while the keyring could not be reached), by name only. A missing or unreadable file reads as nothing
// kept. Used by Keychain only.

#include "KeychainState.h"

#include <QString>

class KeychainChoice {
public:
  KeychainChoice() = delete;

  static KeychainState::Kept read();
  // Writes the parts of `now` that differ from `before`.
  static void write(const KeychainState::Kept& before, const KeychainState::Kept& now);
  static QString path();
};
