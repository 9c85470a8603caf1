/*
 * Tries each candidate path in turn and returns the first address that resolves; what went wrong
 * at the others is gathered in a list and logged only when no path works.
 */
#include "PluginLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

void* PluginLoader::resolveEntry(const QString& fileName, const QString& builtPath, const char* entry,
                                 const char* what) {
  QStringList paths;
  // applicationDirPath() needs a QCoreApplication; before one exists, only builtPath is tried.
  if (QCoreApplication::instance()) paths.append(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName);
  paths.append(builtPath);
  QStringList reasons;
  for (const QString& path : paths) {
    if (!QFileInfo::exists(path)) continue;
    auto* library = new QLibrary(path);
    if (auto* resolved = reinterpret_cast<void*>(library->resolve(entry))) return resolved;
    reasons.append(library->errorString());
    delete library;
  }
  if (reasons.isEmpty()) reasons.append(QStringLiteral("no plugin at ") + paths.join(QStringLiteral(", ")));
  qWarning("%s unavailable: %s", what, qPrintable(reasons.join(QStringLiteral("; "))));
  return nullptr;
}
