#pragma once
// What the phone's SystemConfiguration and CoreTelephony tell about the network: the reachability flags of a host
// name or an address, and the radio access technology of the cellular connection. On Linux the state comes from
// QNetworkInformation where a backend exists; without one (no network manager) the network counts as reachable
// over Wi-Fi. The backend comes with the network plugin, which a reading opens only where a backend may load.
// Tests and the program can force any state. Watchers hear of each change on the main run loop, in
// its default mode, as the phone delivers reachability callbacks to a run loop they were scheduled on.

#include "Foundation/Subscription.h"
#include "IPAddress.h"
#include "NetAccessBackend.h"

#include <QFlags>
#include <QString>
#include <functional>
#include <optional>

// The system's reachability flags, bit for bit.
enum class ReachabilityFlag : quint32 {
  TransientConnection = 1u << 0,
  Reachable = 1u << 1,
  ConnectionRequired = 1u << 2,
  ConnectionOnTraffic = 1u << 3,
  InterventionRequired = 1u << 4,
  ConnectionOnDemand = 1u << 5,
  IsLocalAddress = 1u << 16,
  IsDirect = 1u << 17,
  IsWWAN = 1u << 18,
};
Q_DECLARE_FLAGS(ReachabilityFlags, ReachabilityFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReachabilityFlags)

// The telephony network information's current radio access technology; None when none is reported.
enum class RadioAccessTechnology {
  None,
  GPRS,
  Edge,
  WCDMA,
  HSDPA,
  HSUPA,
  CDMA1x,
  CDMAEVDORev0,
  CDMAEVDORevA,
  CDMAEVDORevB,
  eHRPD,
  LTE
};

class NetworkState {
public:
  struct Status {
    bool reachable = true;
    bool viaWWAN = false;
    RadioAccessTechnology radioTechnology = RadioAccessTechnology::None;
    bool connectionRequired = false;
    bool transientConnection = false;
    bool operator==(const Status&) const = default;
  };

  static Status current();
  // Flags as the system gives them for a watcher of that host or address. Loopback is always reachable and
  // direct; the link-local network (169.254/16) is reachable and direct only over Wi-Fi.
  static ReachabilityFlags flagsForHostName(const QString& hostName);
  static ReachabilityFlags flagsForAddress(const IPAddress& address);
  static RadioAccessTechnology currentRadioAccessTechnology();

  // Replaces what the system says until useSystem(); watchers hear of it when the state differs.
  static void force(const Status& status);
  static void useSystem();
  static bool isForced();
  // Whether the system's own state was looked at, which loads its backend where one can answer: the first
  // reading of it or the first observer does, a forced state does not.
  static bool isSystemLoaded();

  // `changed` runs on the main run loop after each change of the state, for as long as the subscription is kept.
  [[nodiscard]] static Subscription addObserver(std::function<void()> changed);

  // The state a system reading stands for; no backend (nullopt) reads as reachable over Wi-Fi.
  using SystemReading = NetworkSystemReading;
  static Status statusForSystem(const std::optional<SystemReading>& reading);

private:
  NetworkState() = delete;
};
