#pragma once
// The program's configuration: the server root, the kits' keys, where the sandbox and the resources live.
// A value comes from, in order: a value set at run time (tests), the environment ("serverRoot" is read from
// VORLA_SERVER_ROOT), the configuration file "vorla.conf" beside the program (INI; VORLA_CONFIG names another
// file), and finally the built-in default that the caller passes. Callers keep their defaults next to the one
// place that reads the key, never as literals scattered through the code.

#include "TestResetKey.h"

#include <QString>
#include <QVariant>

class Settings {
public:
  Settings() = delete;

  static QVariant value(const QString& key, const QVariant& builtInDefault = {});
  static QString stringValue(const QString& key, const QString& builtInDefault = {});

  // Overrides every other source until cleared; tests and demo tooling use it.
  static void setValue(const QString& key, const QVariant& value);
  static void removeValue(const QString& key);
  // Drops the run-time values and rereads the configuration file on next use.
  static void reset(TestResetKey);

  // "serverRoot" -> "VORLA_SERVER_ROOT".
  static QString environmentName(const QString& key);
  static QString configurationFilePath();
};
