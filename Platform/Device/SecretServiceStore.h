#pragma once
// The keychain's store in the desktop's secret service (gnome-keyring, KWallet) through QtKeychain. Its jobs are
// asynchronous; each call here runs one on the keychain's own thread and blocks its caller until the job ends, as
// the phone's keychain calls do, so nothing else runs on the calling thread meanwhile, but never longer than
// kAnswerSeconds: a keyring that waits on a prompt nobody answers, or does not answer at all, counts as silent
// for the rest of the run, and every later call fails at once. Not to be called from inside a job.
// Items are filed under the service "Vorla/<service>" and the account as key. Used by Keychain only.

#include <QByteArray>
#include <QString>
#include <optional>

class SecretServiceStore {
public:
  static constexpr int kAnswerSeconds = 3;

  SecretServiceStore() = delete;

  // Whether a session keyring keeps secrets: it stores, reads back and deletes an item of its own.
  static bool answers();
  // Whether a call went unanswered within the bound.
  static bool isSilent();

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);
  static bool deleteItem(const QString& service, const QString& account);
};
