#pragma once
// Secrets (passwords, access tokens) by service and account, kept apart from Documents and from the property
// lists the application writes. They live in the desktop's secret service where a session keyring answers, and
// otherwise (headless machines, CI) in owner-only files (KeychainFileStore), which the log says once. The setting
// "keychainStore" may force "secretService" or "files"; "auto", the default, asks the session once per run, and
// not at all where no session bus can be reached (MessageBus). An item left in the files by a run without a
// keyring moves into the keyring at its first read there. Calls block until the store has answered. Nothing here
// writes a secret to the log.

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

  // Where items go now.
  static KeychainStore store();
  // Whether a session keyring answered this run's first question (asked once, then remembered).
  static bool sessionKeyringAnswers();
};
