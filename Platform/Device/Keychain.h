#pragma once
// Secrets (passwords, access tokens) by service and account, kept apart from Documents and from the property
// lists the application writes. They live in the desktop's secret service where a session keyring stores them,
// and otherwise (headless machines, CI, a keyring that refuses) in owner-only files (KeychainFileStore). The
// setting "keychainStore" may force "secretService" or "files".
//
// Under "auto", the default, nothing asks a keyring before there is a secret to keep: the first save (a login's
// password and token) tries the keyring, and the sandbox remembers where that save went (KeychainChoice). Until
// then reads find only the files, so a launch with nobody logged in raises no keyring prompt. Later runs read and
// write where the sandbox remembers, without asking first. A sandbox on the files stays there until the next login
// (reconsiderStore); one on the keyring moves to the files when the keyring refuses a save, and the log says so
// once. Items a sandbox once kept in the keyring are still read from there after such a move, where that needs
// nobody (a sandbox on the files asks no person for the keyring), and a delete removes them from both stores. A
// keyring that leaves a call unanswered (SecretServiceStore's time bound) hands over to the files for the rest of
// the run. An item left in the files moves into the keyring at its first read there. No keyring is asked where no
// session bus can be reached (MessageBus).
//
// What the keychain knows lives in one value, KeychainState: what the sandbox keeps across launches and what this
// run learnt of the keyring, changed only through its transitions.
//
// No call waits for a person. Where the keyring is locked (or a first save finds none), a person is asked in the
// background (SecretServiceStore::prepare) while the window keeps drawing and taking taps: the work handed to
// whenReadable waits for that one answer, all of it together, and then runs in the order it came; a save made
// meanwhile is kept in the files and moves to the keyring once it is unlocked; a delete that cannot reach the
// keyring takes the item out of every later read and out of the keyring at its next unlock, or at a later launch
// that finds it unlocked. A refused prompt is taken once: nothing asks again in that run before a login, and the
// keyring's items read as absent.
//
// Calls block until the store has answered, except deletePasswordInBackground: a keyring writes its file to disk at
// every change, which on a busy disk takes seconds. Its item is gone for every read at once, out of the keyring on a
// thread of its own, and every later call comes after that thread's work, as after deletes that waited. The keychain
// asks the keyring nothing on the main thread on its own account: the deletes and moves an unlock sets free run on
// that thread too.
//
// Each sandbox is an installation of its own: in a keyring its items are filed under names of its own
// (InstallationId), so that programs of two sandboxes on one desktop never read each other's secrets. Nothing here
// writes a secret to the log.
//
// A launch asks the keychain nothing before its first frame: between holdReads() and releaseReads() the work
// handed to whenReadable waits, and runs in the order it came at the release (once the keyring is ready). Main
// thread only.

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
  // The same for a caller that needs no answer (a logout): the files at once, the keyring in the background; where
  // that does not reach it (locked, silent), at its next unlock as any delete.
  static void deletePasswordInBackground(const QString& service, const QString& account);

  static bool setData(const QByteArray& data, const QString& service, const QString& account);
  static std::optional<QByteArray> dataForService(const QString& service, const QString& account);

  // Before installations had names of their own, every sandbox filed its keyring items under one shared name.
  // In the run that gives this sandbox its own names, an item its own records still name (a login's password or
  // token) is looked for under the shared name once and moved to this installation's item; the caller asks only
  // for items its files show it had. Nothing outside that run, or in the files.
  static std::optional<QString> adoptSharedPassword(const QString& service, const QString& account);

  // A login: under "auto", a sandbox that went to the files (or whose prompt was refused in this run) tries the
  // keyring again at its next save.
  static void reconsiderStore();

  // Where items are read now (the files while "auto" has not chosen).
  static KeychainStore store();

  // Work that reads a secret: at once, or at the release while reads are held, or once the keyring a read would ask
  // is ready (unlocked, or its prompt answered either way). Main thread only.
  static void whenReadable(std::function<void()> work);
  static void holdReads();
  static void releaseReads();
  // A person is being asked for the keyring (its prompt may be on screen).
  static bool isWaitingForKeyring();
  // A read now gives what the work handed to whenReadable gets: reads are not held and need no person.
  static bool isReadable();
  // The reads asked of the keychain in this run: tells whether anything asked it before a given moment.
  static int readCount();

  // A new run: no reads held, the work that waited for them dropped, and what this run learnt of the keyring
  // forgotten.
  static void reset(TestResetKey);
};
