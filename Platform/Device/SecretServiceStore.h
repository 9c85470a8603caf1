#pragma once
// The keychain's store in the desktop's secret service (gnome-keyring, KWallet) through QtKeychain. Its jobs are
// asynchronous; each call here runs one on the keychain's own thread and blocks its caller until the job ends, as
// the phone's keychain calls do, so nothing else runs on the calling thread meanwhile. D-Bus time-outs end every
// job. Not to be called from inside a job.
// Items are filed under the service "Vorla/<service>" and the account as key. Used by Keychain only.

#include <QByteArray>
#include <QString>
#include <optional>

class SecretServiceStore {
public:
  SecretServiceStore() = delete;

  // Whether a session keyring answers at all (a missing item is an answer).
  static bool answers();

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);
  static bool deleteItem(const QString& service, const QString& account);
};
