#pragma once
// Watches whether a host or an address can be reached and over what kind of connection: none, Wi-Fi, or cellular
// by radio technology. The application delegate keeps one for the life of the process and turns its changes
// into the app-wide relogin and "NotReachable" notifications; screens ask it before a request goes out.

#include "Network/NetworkState.h"

#include <QString>
#include <memory>
#include <variant>

// Posted on the main run loop with the watcher as object whenever the flags of its target change.
inline const QString kNetworkReachabilityChangedNotification =
    QStringLiteral("kNetworkReachabilityChangedNotification");

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
  // The status codes of currentReachabilityStatus and the two status functions.
  enum NetworkStatus : int {
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 2,  // cellular, radio technology not reported
    ReachableVia2G = 3,
    ReachableVia3G = 4,
    ReachableVia4G = 5,
  };

  // nullptr when no watcher can be made for the target (empty host name, null address).
  static std::shared_ptr<Reachability> reachabilityWithHostName(const QString& hostName);
  static std::shared_ptr<Reachability> reachabilityWithAddress(const IPAddress& address);
  // The default route: 0.0.0.0.
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  // The link-local network 169.254.0.0; its status is the local Wi-Fi status of its flags.
  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

  // Posts kNetworkReachabilityChangedNotification on each change of the flags until stopped. True when listening.
  bool startNotifier();
  void stopNotifier();
  bool isNotifying() const { return observer_.isActive(); }

  int currentReachabilityStatus() const;
  // 1 when the flags say reachable and direct, else 0.
  int localWiFiStatusForFlags(ReachabilityFlags flags) const;
  // The connection kind the flags stand for; cellular asks the telephony information for the radio technology.
  int networkStatusForFlags(ReachabilityFlags flags) const;
  bool connectionRequired() const;

  bool alwaysReturnLocalWiFiStatus() const { return alwaysReturnLocalWiFiStatus_; }
  ReachabilityFlags reachabilityFlags() const;

private:
  using Target = std::variant<QString, IPAddress>;
  explicit Reachability(Target target);
  void flagsMayHaveChanged();

  Target target_;
  bool alwaysReturnLocalWiFiStatus_ = false;
  Subscription observer_;
  ReachabilityFlags lastFlags_;
};
