#pragma once
// Secrets (passwords, access tokens) by service and account, kept apart from Documents and from the property
// lists the application writes. This is owner-only file storage, not encryption: each item is its own file
// (0600) in a directory only the user can enter (0700), Library/Keychain of the sandbox unless the setting
// "keychainDirectory" names another. Nothing here writes a secret to the log.

#include <QByteArray>
#include <QString>
#include <optional>

class Keychain {
public:
  Keychain() = delete;

  static bool setPassword(const QString& password, const QString& service, const QString& account);
  static std::optional<QString> passwordForService(const QString& service, const QString& account);
  static bool deletePasswordForService(const QString& service, const QString& account);

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);

  static QString directory();
  // The file an item lives in; its name is a digest, so no service or account text reaches the file system.
  static QString itemPath(const QString& service, const QString& account);
};
