#pragma once
// Where the keychain's "auto" setting put this sandbox's secrets at their first save: the session keyring or the
// owner-only files. Kept in the sandbox beside its installation's own values (Library/Installation), so that a
// later launch reads from there and asks no keyring first. Used by Keychain only.

#include "Keychain.h"

#include <QString>
#include <optional>

class KeychainChoice {
public:
  KeychainChoice() = delete;

  // Nothing while no save has chosen (or the file is unreadable).
  static std::optional<KeychainStore> remembered();
  static void remember(KeychainStore store);
  static void forget();
  static QString path();
};
