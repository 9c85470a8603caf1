#pragma once
// Secrets (passwords, access tokens) by service and account, kept apart from Documents and from the property
// lists the application writes. They live in the desktop's secret service where a session keyring stores them,
// and otherwise (headless machines, CI, a locked or silent keyring) in owner-only files (KeychainFileStore), which
// the log says once. The setting "keychainStore" may force "secretService" or "files"; "auto", the default, asks
// the session once per run (the keyring must store an item and read it back), and not at all where no session bus
// can be reached (MessageBus). Under "auto", a keyring that later refuses to store or leaves a call unanswered
// (SecretServiceStore's time bound) hands over to the files for the rest of the run, and the log says so once.
// An item left in the files by a run without a keyring moves into the keyring at its first read there.
//
// Each sandbox is an installation of its own: in a keyring its items are filed under names of its own
// (InstallationId), so that programs of two sandboxes on one desktop never read each other's secrets. Calls
// block until the store has answered. Nothing here writes a secret to the log.

#include <QByteArray>
#include <QString>
#include <optional>

enum class KeychainStore { SecretService, Files };

class Keychain {
public:
  Keychain() = delete;

  static bool setPassword(const QString& password, const QString& service, const QString& account);
  static std::optional<QString> passwordForService(const QString& service, const QString& account);
  static bool deletePasswordForService(const QString& service, const QString& account);

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);

  // Before installations had names of their own, every sandbox filed its keyring items under one shared name.
  // In the run that gives this sandbox its own names, an item its own records still name (a login's password or
  // token) is looked for under the shared name once and moved to this installation's item; the caller asks only
  // for items its files show it had. Nothing outside that run, or in the files.
  static std::optional<QString> adoptSharedPassword(const QString& service, const QString& account);

  // Where items go now.
  static KeychainStore store();
  // Whether a session keyring answered this run's first question (asked once, then remembered).
  static bool sessionKeyringAnswers();
};
