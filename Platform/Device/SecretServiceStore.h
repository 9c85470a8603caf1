#pragma once
// The keychain's store in the desktop's secret service (gnome-keyring, KWallet) through QtKeychain. Its jobs are
// asynchronous; each call here runs one on the keychain's own thread and blocks its caller until the job ends, as
// the phone's keychain calls do, and tells how it went in its reply: answered, or not, as the keyring was locked
// (or a store found none), or silent. A call never waits for a person, and none waits longer than kAnswerSeconds:
// one that goes unanswered that long is silent. Nothing is remembered from one call to the next; what the replies
// mean for later calls is Keychain's to decide. Any thread.
//
// A person is asked only through prepare(), which never blocks its caller: it makes the default keyring ready over
// the session bus (created for a store where there is none, unlocked where it is locked), shows that prompt and
// follows it here (SecretServicePrompt), not inside the library, while the caller's loop keeps turning, and tells
// the outcome on the main loop. While a prompt is on a display it waits for the person, however long they take;
// without one (no display to show it) it is dismissed after kAnswerSeconds.
// Items are filed under the service "Vorla/<service>" and the account as key. Used by Keychain only.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class SecretServiceStore {
public:
  static constexpr int kAnswerSeconds = 3;

  SecretServiceStore() = delete;

  enum class Reach { Answered, Locked, Silent };
  template <typename Value>
  struct Reply {
    Reach reach = Reach::Answered;
    Value value{};  // made by its default constructor (false, nothing) unless answered
  };

  static Reply<bool> setData(const QByteArray& data, const QString& service, const QString& account);
  static Reply<std::optional<QByteArray>> dataForService(const QString& service, const QString& account);
  // False when there was no such item.
  static Reply<bool> deleteItem(const QString& service, const QString& account);

  enum class Readiness { Ready, Refused, Silent };
  // Main thread. Makes the default keyring ready for calls (for a store: one is created where there is none),
  // asking the person where it takes a prompt; `done` runs once on the main loop, after this returns: Ready when
  // calls need nobody any more, Refused when the prompt was dismissed, refused or given up on, or the service
  // failed, Silent when it left a call unanswered.
  static void prepare(bool forStore, std::function<void(Readiness)> done);

  // Tests shorten the bound (milliseconds; 0 restores kAnswerSeconds) so that a service that never answers costs
  // them little time.
  static void setAnswerBoundForTests(int milliseconds);
};
