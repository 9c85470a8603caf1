/*
 * Checks how MessageBus judges, from environment variables and the presence of files, whether a
 * D-Bus bus may be reached. An address leading nowhere and an ordinary file both count, so a true
 * answer promises no working connection. Each session case gets its own environment and temporary
 * folder, and the system test passes in its socket path, which keeps the machine's real buses out
 * of the results.
 */
#include "Foundation/MessageBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SessionBusCase {
  const char* name;
  const char* address;
  bool runtimeDirectory;
  bool busSocket;
  const char* display;
  bool reachable;
};

TEST(MessageBus, TheSessionBusIsLookedForWhereDBusClientsLookForIt) {
  const SessionBusCase cases[] = {
      {"nothing at all", "", false, false, "", false},
      {"an address", "unix:path=/nowhere/bus", false, false, "", true},
      {"a runtime folder without a bus", "", true, false, "", false},
      {"a runtime folder with its bus", "", true, true, "", true},
      {"an X11 display to autolaunch a bus for", "", false, false, ":0", true},
  };
  for (const SessionBusCase& c : cases) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    if (c.busSocket) {
      // An empty ordinary file is enough here, as only something named "bus" in the runtime folder
      // is needed.
      QFile bus(runtime.filePath(QStringLiteral("bus")));
      ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment;
    // Set even when the text is empty, so an empty variable must count as an absent one.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(c.address));
    if (c.runtimeDirectory) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    EXPECT_EQ(MessageBus::sessionMayBeReached(environment), c.reachable) << c.name;
  }
}

TEST(MessageBus, TheSystemBusIsAnAddressOrTheWellKnownSocket) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString socket = folder.filePath(QStringLiteral("system_bus_socket"));
  const QProcessEnvironment none;
  QProcessEnvironment withAddress;
  withAddress.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nowhere/bus"));

  // Has to run before the file below is created.
  EXPECT_FALSE(MessageBus::systemMayBeReached(none, socket));
  EXPECT_TRUE(MessageBus::systemMayBeReached(withAddress, socket));
  QFile file(socket);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_TRUE(MessageBus::systemMayBeReached(none, socket));
}

}  // namespace
