/*
 * Judges from environment variables and file existence alone whether a bus could be there. No
 * connection is opened, so true means only that an attempt is worthwhile.
 */
#include "MessageBus.h"

#include <QFileInfo>

namespace {

bool busVariableIsSet(const QProcessEnvironment& environment, const char* name) {
  // An unset variable reads as an empty string, so one set to nothing counts as absent too.
  return !environment.value(QString::fromLatin1(name)).isEmpty();
}

}  // namespace

bool MessageBus::sessionMayBeReached(const QProcessEnvironment& environment) {
  if (busVariableIsSet(environment, "DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtimeDirectory = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
  if (!runtimeDirectory.isEmpty() && QFileInfo::exists(runtimeDirectory + QStringLiteral("/bus"))) return true;
  return busVariableIsSet(environment, "DISPLAY");
}

bool MessageBus::systemMayBeReached(const QProcessEnvironment& environment, const QString& socket) {
  return busVariableIsSet(environment, "DBUS_SYSTEM_BUS_ADDRESS") || QFileInfo::exists(socket);
}
