#include "NetworkState.h"

#include "Foundation/CallbackList.h"
#include "Foundation/MessageBus.h"
#include "Foundation/RunLoop.h"
#include "NetAccessLoader.h"

#include <QCoreApplication>
#include <QObject>

namespace {

using Status = NetworkState::Status;

struct Monitor {
  std::optional<Status> forced;
  Status lastSeen;
  bool systemLoaded = false;
  NetworkInformationSource* source = nullptr;
  QObject* context = nullptr;
  CallbackList<> observers;
};

Monitor& monitor() {
  static Monitor instance;
  return instance;
}

std::optional<NetworkState::SystemReading> readSystem() {
  const auto* source = monitor().source;
  return source ? source->reading() : std::nullopt;
}

Status effective() {
  auto& m = monitor();
  if (m.forced) return *m.forced;
  return NetworkState::statusForSystem(readSystem());
}

void notifyIfChanged() {
  auto& m = monitor();
  const Status now = effective();
  if (now == m.lastSeen) return;
  m.lastSeen = now;
  dispatchAfter(0.0, [] { monitor().observers.notify(); }, TimerModes::Default);
}

// Qt 6.4's default backend on Linux is NetworkManager's alone, which answers over the system bus: without a bus
// it fails to load, after loading the backends' plugins and trying to connect.
bool systemBackendMayLoad() {
#if defined(Q_OS_LINUX) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  return MessageBus::systemMayBeReached();
#else
  return true;
#endif
}

// Loads the system backend once, when an application object exists to carry its signals.
void ensureSystem() {
  auto& m = monitor();
  if (m.systemLoaded || !QCoreApplication::instance()) return;
  m.systemLoaded = true;
  NetAccessBackend* backend = systemBackendMayLoad() ? NetAccessLoader::backend() : nullptr;
  if (backend && backend->networkInformation().loadDefaultBackend()) {
    m.source = &backend->networkInformation();
    m.context = new QObject(QCoreApplication::instance());
    m.source->watch(m.context, [] { notifyIfChanged(); });
  }
  if (!m.forced) m.lastSeen = effective();
}

bool isLoopbackHost(const QString& hostName) {
  if (hostName.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  return IPAddress(hostName).isLoopback();
}

ReachabilityFlags localFlags() {
  return ReachabilityFlag::Reachable | ReachabilityFlag::IsLocalAddress | ReachabilityFlag::IsDirect;
}

ReachabilityFlags routeFlags(const Status& status) {
  if (!status.reachable) return {};
  ReachabilityFlags flags = ReachabilityFlag::Reachable;
  if (status.connectionRequired) flags |= ReachabilityFlag::ConnectionRequired;
  if (status.transientConnection) flags |= ReachabilityFlag::TransientConnection;
  if (status.viaWWAN) flags |= ReachabilityFlag::IsWWAN;
  return flags;
}

}  // namespace

NetworkState::Status NetworkState::statusForSystem(const std::optional<SystemReading>& reading) {
  Status status;  // reachable over Wi-Fi
  if (!reading) return status;
  using R = NetworkReachability;
  // "Local" is a network without a route out: the phone reports no reachability for that either.
  status.reachable = reading->reachability != R::Disconnected && reading->reachability != R::Local;
  status.viaWWAN = status.reachable && reading->transportMedium == NetworkTransportMedium::Cellular;
  return status;
}

NetworkState::Status NetworkState::current() {
  // A forced state is the answer whatever the system says, so the system's backend is not loaded for it.
  if (!monitor().forced) ensureSystem();
  return effective();
}

ReachabilityFlags NetworkState::flagsForHostName(const QString& hostName) {
  if (hostName.trimmed().isEmpty()) return {};
  if (isLoopbackHost(hostName)) return localFlags();
  return routeFlags(current());
}

ReachabilityFlags NetworkState::flagsForAddress(const IPAddress& address) {
  if (address.isNull()) return {};
  if (address.isLoopback()) return localFlags();
  const Status status = current();
  if (address.isInSubnet(IPAddress(QStringLiteral("169.254.0.0")), 16)) {
    if (!status.reachable || status.viaWWAN) return {};
    return ReachabilityFlag::Reachable | ReachabilityFlag::IsDirect;
  }
  return routeFlags(status);
}

RadioAccessTechnology NetworkState::currentRadioAccessTechnology() {
  const Status status = current();
  return status.viaWWAN ? status.radioTechnology : RadioAccessTechnology::None;
}

void NetworkState::force(const Status& status) {
  monitor().forced = status;
  notifyIfChanged();
}

// Observers exist only once the backend is loaded (addObserver loads it); without them there is no one to tell,
// and the next reading loads it.
void NetworkState::useSystem() {
  auto& m = monitor();
  m.forced.reset();
  if (m.systemLoaded) notifyIfChanged();
}

bool NetworkState::isSystemLoaded() { return monitor().systemLoaded; }

bool NetworkState::isForced() { return monitor().forced.has_value(); }

Subscription NetworkState::addObserver(std::function<void()> changed) {
  ensureSystem();
  return monitor().observers.add(std::move(changed));
}
