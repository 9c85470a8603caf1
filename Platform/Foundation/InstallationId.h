#pragma once
// What makes a sandbox an installation of its own, as each phone is one: values made at random at their first use
// and kept in Library/Installation of the sandbox, so that two sandboxes on one machine never share a device token
// or the names of their keychain items. A file that is missing, unreadable or malformed gives a new value, written
// back; a value that cannot be written holds for the rest of the process.

#include <QByteArray>
#include <QString>

class InstallationId {
public:
  InstallationId() = delete;

  // `size` random bytes under `name` (a plain file name): the same at every later ask in this sandbox.
  static QByteArray value(const QString& name, int size);
  // Whether this process made the value: the sandbox had none before this run.
  static bool madeThisRun(const QString& name);
  // Whether the sandbox holds a value under `name` (made by this run or an earlier one); makes none.
  static bool exists(const QString& name);
};
