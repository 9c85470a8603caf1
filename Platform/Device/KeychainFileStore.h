#pragma once
// The keychain's store where no session keyring answers (headless machines, CI): owner-only files, not
// encryption. Each item is its own file (0600) in a directory only the user can enter (0700), Library/Keychain of
// the sandbox unless the setting "keychainDirectory" names another. Used by Keychain only.

#include <QByteArray>
#include <QString>
#include <optional>

class KeychainFileStore {
public:
  KeychainFileStore() = delete;

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);
  static bool deleteItem(const QString& service, const QString& account);

  static QString directory();
  // The file an item lives in; its name is a digest, so no service or account text reaches the file system.
  static QString itemPath(const QString& service, const QString& account);
};
