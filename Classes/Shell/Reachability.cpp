/*
 * Answers how a target can be reached by fetching its flags from NetworkState and mapping them to
 * a status code. Each question fetches the flags anew; lastFlags_ serves only the notifier, which
 * compares against it to tell a real change from other network events. The factories are the way
 * to get a watcher, since the constructor is private.
 */
#include "Reachability.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"

namespace {

bool has(ReachabilityFlags flags, ReachabilityFlag flag) { return flags.testFlag(flag); }

}  // namespace

Reachability::Reachability(Target target) : target_(std::move(target)) {}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const QString& hostName) {
  if (hostName.trimmed().isEmpty()) return nullptr;
  // std::make_shared cannot reach the private constructor, hence the plain new. The object needs a
  // shared owner because startNotifier() takes a weak reference to it.
  return std::shared_ptr<Reachability>(new Reachability(hostName.trimmed()));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const IPAddress& address) {
  if (address.isNull()) return nullptr;
  return std::shared_ptr<Reachability>(new Reachability(address));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  return reachabilityWithAddress(IPAddress::anyIPv4());
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
  auto watcher = reachabilityWithAddress(IPAddress(QStringLiteral("169.254.0.0")));
  // This switch makes currentReachabilityStatus() use the local Wi-Fi rule, which needs the
  // IsDirect flag as well as Reachable.
  if (watcher) watcher->alwaysReturnLocalWiFiStatus_ = true;
  return watcher;
}

ReachabilityFlags Reachability::reachabilityFlags() const {
  if (const auto* host = std::get_if<QString>(&target_)) return NetworkState::flagsForHostName(*host);
  return NetworkState::flagsForAddress(std::get<IPAddress>(target_));
}

bool Reachability::startNotifier() {
  // A second start keeps the running subscription and its baseline.
  if (observer_.isActive()) return true;
  // The baseline is taken before listening starts; without it the first event would be compared
  // with default flags and could be posted as a change.
  lastFlags_ = reachabilityFlags();
  // The watcher holds the subscription, so a strong capture could let the callback keep its own
  // watcher alive.
  observer_ = NetworkState::addObserver([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->flagsMayHaveChanged();
  });
  return true;
}

void Reachability::stopNotifier() { observer_.reset(); }

void Reachability::flagsMayHaveChanged() {
  const ReachabilityFlags flags = reachabilityFlags();
  if (flags == lastFlags_) return;
  // Stored before posting, so an observer that causes another check meanwhile does not set off the
  // same notification again.
  lastFlags_ = flags;
  NotificationCenter::defaultCenter().postNotificationName(kNetworkReachabilityChangedNotification, this);
}

int Reachability::currentReachabilityStatus() const {
  const ReachabilityFlags flags = reachabilityFlags();
  return alwaysReturnLocalWiFiStatus_ ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags);
}

int Reachability::localWiFiStatusForFlags(ReachabilityFlags flags) const {
  return has(flags, ReachabilityFlag::Reachable) && has(flags, ReachabilityFlag::IsDirect) ? ReachableViaWiFi
                                                                                           : NotReachable;
}

int Reachability::networkStatusForFlags(ReachabilityFlags flags) const {
  if (!has(flags, ReachabilityFlag::Reachable)) return NotReachable;
  // A connection that must first be set up counts as not reachable, unless it comes up by itself:
  // ConnectionRequired with ConnectionOnDemand gives Wi-Fi again, but adding InterventionRequired
  // leaves NotReachable.
  int status = has(flags, ReachabilityFlag::ConnectionRequired) ? NotReachable : ReachableViaWiFi;
  const bool automatic =
      has(flags, ReachabilityFlag::ConnectionOnTraffic) || has(flags, ReachabilityFlag::ConnectionOnDemand);
  if (automatic && !has(flags, ReachabilityFlag::InterventionRequired)) status = ReachableViaWiFi;
  // For cellular the radio technology decides from here on and the status worked out above is
  // dropped.
  if (!has(flags, ReachabilityFlag::IsWWAN)) return status;

  switch (NetworkState::currentRadioAccessTechnology()) {
    // With no technology reported the flags decide: without TransientConnection the result is 2,
    // with it 3 if ConnectionRequired is set and 4 if not.
    case RadioAccessTechnology::None:
      if (!has(flags, ReachabilityFlag::TransientConnection)) return ReachableViaWWAN;
      return has(flags, ReachabilityFlag::ConnectionRequired) ? ReachableVia2G : ReachableVia3G;
    case RadioAccessTechnology::LTE: return ReachableVia4G;
    case RadioAccessTechnology::Edge:
    case RadioAccessTechnology::GPRS: return ReachableVia2G;
    // Any technology not named above counts as 3G.
    default: return ReachableVia3G;
  }
}

bool Reachability::connectionRequired() const { return has(reachabilityFlags(), ReachabilityFlag::ConnectionRequired); }
