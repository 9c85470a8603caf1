#pragma once
// Whether a D-Bus bus can be reached at all, told from the environment and the file system alone, the way D-Bus
// clients look for it. The session bus: an address in DBUS_SESSION_BUS_ADDRESS, the socket $XDG_RUNTIME_DIR/bus,
// or an X11 display to autolaunch a bus for. The system bus: an address in DBUS_SYSTEM_BUS_ADDRESS or the
// well-known socket. Where neither is there, a service behind the bus (a keyring, the network manager) cannot
// answer, and asking it only loads the libraries that ask.

#include <QProcessEnvironment>
#include <QString>

class MessageBus {
public:
  MessageBus() = delete;

  static constexpr char kSystemBusSocket[] = "/var/run/dbus/system_bus_socket";

  static bool sessionMayBeReached(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  static bool systemMayBeReached(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                                 const QString& socket = QString::fromLatin1(kSystemBusSocket));
};
