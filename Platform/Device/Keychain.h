#pragma once
// Secrets (passwords, access tokens) by service and account, kept apart from Documents and from the property
// lists the application writes. They live in the desktop's secret service where a session keyring stores them,
// and otherwise (headless machines, CI, a keyring that refuses) in owner-only files (KeychainFileStore). The
// setting "keychainStore" may force "secretService" or "files".
//
// Under "auto", the default, nothing asks a keyring before there is a secret to keep: the first save (a login's
// password and token) tries the keyring, where a prompt then answers what the user just did, and the sandbox
// remembers where that save went (KeychainChoice). Until then reads find only the files, so a launch with nobody
// logged in raises no keyring prompt. Later runs read and write where the sandbox remembers, without asking first.
// A sandbox on the files stays there until the next login (reconsiderStore); one on the keyring moves to the files
// when the keyring refuses a save, and the log says so once. A keyring that leaves a read unanswered
// (SecretServiceStore's time bound) hands over to the files for the rest of the run. An item left in the files
// moves into the keyring at its first read there. No keyring is asked where no session bus can be reached
// (MessageBus).
//
// Each sandbox is an installation of its own: in a keyring its items are filed under names of its own
// (InstallationId), so that programs of two sandboxes on one desktop never read each other's secrets. Calls
// block until the store has answered. Nothing here writes a secret to the log.
//
// A launch asks the keychain nothing before its first frame, since a locked keyring's prompt (or, without a
// display, its time bound) would come first: between holdReads() and releaseReads() the work handed to
// whenReadable waits, and runs in the order it came at the release.

#include "Foundation/TestResetKey.h"

#include <QByteArray>
#include <QString>
#include <functional>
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

  // A login: under "auto", a sandbox that went to the files tries the keyring again at its next save.
  static void reconsiderStore();

  // Where items are read now (the files while "auto" has not chosen).
  static KeychainStore store();

  // Work that reads a secret: at once, or at the release while reads are held. Main thread only.
  static void whenReadable(std::function<void()> work);
  static void holdReads();
  static void releaseReads();
  // The reads asked of the keychain in this run: tells whether anything asked it before a given moment.
  static int readCount();

  // No reads held, and the work that waited for them dropped.
  static void reset(TestResetKey);
};
