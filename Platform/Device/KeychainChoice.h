#pragma once
// What this sandbox's keychain remembers across launches, beside its installation's own values
// (Library/Installation): where the "auto" setting put its secrets at their first save (the session keyring or
// the owner-only files), so that a later launch reads from there and asks no keyring first; whether a save ever
// went to the keyring, so that items left there are still found after the sandbox moved to the files; and the
// items whose keyring copy is to go (deleted while the keyring was locked), by name only. Used by Keychain only.

#include "Keychain.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class KeychainChoice {
public:
  using Item = std::pair<QString, QString>;  // service and account

  KeychainChoice() = delete;

  // Nothing while no save has chosen (or the file is unreadable).
  static std::optional<KeychainStore> remembered();
  static void remember(KeychainStore store);
  static void forget();
  static QString path();

  static bool keyringHeldItems();
  static void noteKeyringItems();

  static QList<Item> removals();
  static void addRemoval(const Item& item);
  static void dropRemoval(const Item& item);
};
