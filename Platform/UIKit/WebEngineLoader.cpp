/*
 * Keeps one record for the whole process: the URL schemes registered so far, whether opening the
 * plugin was tried, and the backend that gave. Schemes may arrive before or after the plugin
 * opens. They are collected here, handed over in one go right after opening, and the full list is
 * handed over again on each later registration.
 */
#include "WebEngineLoader.h"

#include "Foundation/PluginLoader.h"
#include "WebEngineBackend.h"

#include "Foundation/DebugCheck.h"

namespace {

struct LoaderState {
  QStringList schemes;
  bool tried = false;
  WebEngineBackend* backend = nullptr;
};

LoaderState& state() {
  static LoaderState loader;
  return loader;
}

WebEngineBackend* open() {
  auto entry = reinterpret_cast<WebEngineBackendEntry>(
      PluginLoader::resolveEntry(QStringLiteral(VORLA_WEB_ENGINE_PLUGIN_NAME),
                                 QStringLiteral(VORLA_WEB_ENGINE_PLUGIN_BUILT), kWebEngineBackendEntry, "web engine"));
  return entry ? entry() : nullptr;
}

}  // namespace

void WebEngineLoader::registerApplicationSchemes(const QStringList& schemes) {
  VL_DCHECK_MAIN_THREAD();
  for (const QString& scheme : schemes) {
    // Compared without case and stored in lower case: "App" followed by "APP" leaves the single
    // entry "app".
    if (!state().schemes.contains(scheme, Qt::CaseInsensitive)) state().schemes.append(scheme.toLower());
  }
  if (state().backend) state().backend->registerApplicationSchemes(state().schemes);
}

QStringList WebEngineLoader::applicationSchemes() { return state().schemes; }

WebEngineBackend* WebEngineLoader::backend() {
  VL_DCHECK_MAIN_THREAD();
  LoaderState& loader = state();
  if (!loader.tried) {
    // Set before the attempt, so a failure is remembered too: later calls return null without
    // trying again.
    loader.tried = true;
    loader.backend = open();
    if (loader.backend) loader.backend->registerApplicationSchemes(loader.schemes);
  }
  return loader.backend;
}

bool WebEngineLoader::isLoaded() { return state().backend != nullptr; }
