#include "WebEngineLoader.h"

#include "WebEngineBackend.h"

#include "Foundation/DebugCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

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

QStringList candidatePaths() {
  QStringList paths;
  if (QCoreApplication::instance()) {
    paths.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                 QStringLiteral(VORLA_WEB_ENGINE_PLUGIN_NAME));
  }
  paths.append(QStringLiteral(VORLA_WEB_ENGINE_PLUGIN_BUILT));
  return paths;
}

WebEngineBackend* open() {
  QStringList reasons;
  for (const QString& path : candidatePaths()) {
    if (!QFileInfo::exists(path)) continue;
    // Never unloaded: the engine's threads and pages live until the process ends.
    auto* library = new QLibrary(path);
    auto entry = reinterpret_cast<WebEngineBackendEntry>(library->resolve(kWebEngineBackendEntry));
    if (entry) return entry();
    reasons.append(library->errorString());
    delete library;
  }
  if (reasons.isEmpty()) reasons.append(QStringLiteral("no plugin at ") + candidatePaths().join(QStringLiteral(", ")));
  qWarning("web engine unavailable: %s", qPrintable(reasons.join(QStringLiteral("; "))));
  return nullptr;
}

}  // namespace

void WebEngineLoader::registerApplicationSchemes(const QStringList& schemes) {
  VL_DCHECK_MAIN_THREAD();
  for (const QString& scheme : schemes) {
    if (!state().schemes.contains(scheme, Qt::CaseInsensitive)) state().schemes.append(scheme.toLower());
  }
  if (state().backend) state().backend->registerApplicationSchemes(state().schemes);
}

QStringList WebEngineLoader::applicationSchemes() { return state().schemes; }

WebEngineBackend* WebEngineLoader::backend() {
  VL_DCHECK_MAIN_THREAD();
  LoaderState& loader = state();
  if (!loader.tried) {
    loader.tried = true;
    loader.backend = open();
    if (loader.backend) loader.backend->registerApplicationSchemes(loader.schemes);
  }
  return loader.backend;
}

bool WebEngineLoader::isLoaded() { return state().backend != nullptr; }
