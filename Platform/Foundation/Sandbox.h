#pragma once
// The application's home: Documents, Library, Library/Caches, Library/Preferences and tmp under one root. The
// root is the setting "sandboxRoot" (a per-user data folder by default); tests give every case a fresh one.
// Directories exist whenever their path is asked for, as they do on the phone.

#include <QString>
#include <QStringList>

enum class SearchPathDirectory { Document, Library, Caches, Preferences };

class Sandbox {
public:
  Sandbox() = delete;

  static QString root();
  // An empty path returns to the configured root.
  static void setRoot(const QString& path);

  static QString documentsDirectory();
  static QString libraryDirectory();
  static QString cachesDirectory();
  static QString preferencesDirectory();
  static QString temporaryDirectory();

  static QString directory(SearchPathDirectory directory);
};

// The phone's search for the user-domain directories, expanded: one path.
QStringList NSSearchPathForDirectoriesInDomains(SearchPathDirectory directory);
QString NSHomeDirectory();
QString NSTemporaryDirectory();
