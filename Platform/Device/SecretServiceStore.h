#pragma once
// The keychain's store in the desktop's secret service (gnome-keyring, KWallet) through QtKeychain. Its jobs are
// asynchronous; each call here runs one on the keychain's own thread and blocks its caller until the job ends, as
// the phone's keychain calls do, so nothing else runs on the calling thread meanwhile.
//
// Before a job the default keyring is made ready over the session bus: a store creates it where there is none, and
// any call unlocks it where it is locked. Where that takes a prompt, the prompt is shown and followed here
// (SecretServicePrompt), not inside the library. While a prompt is on a display the caller waits for the person,
// however long they take; otherwise the service has kAnswerSeconds to answer each step. A prompt given up on (no
// display to show it) is dismissed, and its call fails. A service that leaves a call unanswered counts as silent
// for the rest of the run, and every later call fails at once. Not to be called from inside a job.
// Items are filed under the service "Vorla/<service>" and the account as key. Used by Keychain only.

#include <QByteArray>
#include <QString>
#include <optional>

class SecretServiceStore {
public:
  static constexpr int kAnswerSeconds = 3;

  SecretServiceStore() = delete;

  // Whether a call went unanswered within the bound.
  static bool isSilent();

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);
  static bool deleteItem(const QString& service, const QString& account);

  // Tests shorten the bound (milliseconds; 0 restores kAnswerSeconds) so that a service that never answers costs
  // them little time.
  static void setAnswerBoundForTests(int milliseconds);
};
