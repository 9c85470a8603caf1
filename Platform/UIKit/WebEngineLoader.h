#pragma once
// Opens the web engine plugin when the first web view needs it, so that a launch neither maps nor relocates
// Qt WebEngine and the Quick, Qml and WebChannel libraries it pulls in. The plugin is looked for beside the
// program first, then where the build that made the program put it (test binaries and the bench run from there).
// Main thread only.

#include <QString>
#include <QStringList>

class WebEngineBackend;

class WebEngineLoader {
public:
  // Remembered, and handed to the engine when it loads; call before the first web view is made.
  static void registerApplicationSchemes(const QStringList& schemes);
  static QStringList applicationSchemes();
  // Loads the plugin on the first call. Null, with the reason logged once, when it cannot be loaded.
  static WebEngineBackend* backend();
  static bool isLoaded();
};
