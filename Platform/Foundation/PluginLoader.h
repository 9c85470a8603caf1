#pragma once
// Opens a plugin library of ours and resolves its one entry function: beside the program first, then where the
// build that made the program put it (test binaries and the bench run from there). The web engine, the camera and
// the device sensors are such plugins, opened at their first use so that a launch neither maps nor relocates their
// Qt libraries; the content server is one the program opens for its demo only.

#include <QString>

class PluginLoader {
public:
  PluginLoader() = delete;

  // The entry, or null with the reasons logged under `what`. A plugin that opens is never unloaded: its threads
  // and objects live until the process ends.
  static void* resolveEntry(const QString& fileName, const QString& builtPath, const char* entry, const char* what);
};
