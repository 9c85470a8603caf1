/*
 * Starts and stops one location source per manager and passes its fixes and failures to the
 * manager's delegate. Status, request answer, services switch and source factory sit in one
 * process-wide ClassState, which also holds weak references to the managers so that a status
 * change reaches them. Both start methods set a flag and go through activate(), which makes the
 * source once the status authorizes it; both stop methods let it go when neither flag is left.
 * Statuses and the manager's own failures are posted to the main run loop, while fixes and source
 * failures go to the delegate directly from the source's handlers.
 */
#include "LocationManager.h"

#include "LocationReplaySource.h"
#include "PositioningSource.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/WeakSelf.h"

#include <vector>

namespace {

// The setting "locationReplayLog" (VORLA_LOCATION_REPLAY_LOG) names an NMEA log to walk instead of asking
// the machine, for demonstrations on a desktop without positioning.
std::shared_ptr<LocationSource> defaultSource() {
  const QString replayLog = Settings::stringValue(QStringLiteral("locationReplayLog"));
  // A replay log that cannot be read or holds no fix gives nullptr here, with no fall back to the
  // machine's service, and activate() then reports kCLErrorLocationUnknown.
  if (!replayLog.isEmpty()) return LocationReplaySource::fromNmeaFile(replayLog);
  return PositioningSource::createDefault();
}

struct ClassState {
  CLAuthorizationStatus status = CLAuthorizationStatus::NotDetermined;
  CLAuthorizationStatus answer = CLAuthorizationStatus::AuthorizedWhenInUse;
  bool servicesEnabled = true;
  CLLocationManager::SourceFactory factory = defaultSource;
  std::vector<std::weak_ptr<CLLocationManager>> managers;
};

ClassState& state() {
  static ClassState s;
  return s;
}

bool isAuthorized(CLAuthorizationStatus status) {
  return status == CLAuthorizationStatus::AuthorizedAlways || status == CLAuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace

std::shared_ptr<CLLocationManager> CLLocationManager::create() {
  std::shared_ptr<CLLocationManager> manager(new CLLocationManager());
  auto& managers = state().managers;
  // Managers do not unregister when destroyed, so dead entries are swept here, or the list would
  // grow with every manager made.
  std::erase_if(managers, [](const auto& m) { return m.expired(); });
  managers.push_back(manager);
  return manager;
}

CLLocationManager::~CLLocationManager() {
  if (source_) source_->stop();
}

CLAuthorizationStatus CLLocationManager::authorizationStatus() { return state().status; }

void CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus status) { changeStatus(status); }

CLAuthorizationStatus CLLocationManager::authorizationAnswer() { return state().answer; }

void CLLocationManager::setAuthorizationAnswer(CLAuthorizationStatus answer) { state().answer = answer; }

bool CLLocationManager::locationServicesEnabled() { return state().servicesEnabled; }

void CLLocationManager::setLocationServicesEnabled(bool enabled) { state().servicesEnabled = enabled; }

void CLLocationManager::setSourceFactory(SourceFactory factory) { state().factory = std::move(factory); }

void CLLocationManager::useDefaultSource() { state().factory = defaultSource; }

void CLLocationManager::changeStatus(CLAuthorizationStatus status) {
  if (state().status == status) return;
  // Stored before the managers are told, because activate() reads the status back from the shared
  // state.
  state().status = status;
  // Copy first: a delegate may create or drop managers while it hears of the change.
  const auto managers = state().managers;
  for (const auto& weak : managers) {
    if (auto manager = weak.lock()) manager->onAuthorizationChanged(status);
  }
}

void CLLocationManager::setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) {
  delegate_ = std::move(delegate);
  if (!delegate_.expired()) postStatus(authorizationStatus());
}

void CLLocationManager::setDesiredAccuracy(double desiredAccuracy) {
  desiredAccuracy_ = desiredAccuracy;
  // Without a source the value only waits in desiredAccuracy_; activate() applies it to the next
  // one.
  if (source_) source_->setDesiredAccuracy(desiredAccuracy);
}

void CLLocationManager::requestWhenInUseAuthorization() {
  if (authorizationStatus() != CLAuthorizationStatus::NotDetermined) return;
  // Asked only for use while in use, a user cannot grant more.
  const CLAuthorizationStatus answer = authorizationAnswer();
  changeStatus(answer == CLAuthorizationStatus::AuthorizedAlways ? CLAuthorizationStatus::AuthorizedWhenInUse : answer);
}

void CLLocationManager::requestAlwaysAuthorization() {
  if (authorizationStatus() != CLAuthorizationStatus::NotDetermined) return;
  changeStatus(authorizationAnswer());
}

void CLLocationManager::startUpdatingLocation() {
  // The flag stays set even when activate() cannot start anything, so that a later authorization
  // can start the source without another call.
  updating_ = true;
  activate();
}

void CLLocationManager::stopUpdatingLocation() {
  updating_ = false;
  releaseSourceWhenIdle();
}

void CLLocationManager::startMonitoringSignificantLocationChanges() {
  monitoringSignificant_ = true;
  activate();
}

void CLLocationManager::stopMonitoringSignificantLocationChanges() {
  monitoringSignificant_ = false;
  releaseSourceWhenIdle();
}

void CLLocationManager::activate() {
  const CLAuthorizationStatus status = authorizationStatus();
  if (!locationServicesEnabled() || status == CLAuthorizationStatus::Denied ||
      status == CLAuthorizationStatus::Restricted) {
    postFailure(kCLErrorDenied);
    return;
  }
  // Until the user answers, nothing is delivered; an answer that authorizes starts the source.
  if (!isAuthorized(status) || source_) return;
  source_ = state().factory ? state().factory() : nullptr;
  if (!source_) {
    postFailure(kCLErrorLocationUnknown);
    return;
  }
  source_->setDesiredAccuracy(desiredAccuracy_);
  const auto weak = weakSelf(this);
  source_->start(
      [weak](const CLLocation& fix) {
        if (auto self = weak.lock()) self->onFix(fix);
      },
      [weak](const NSError& error) {
        if (auto self = weak.lock()) {
          if (auto delegate = self->delegate_.lock()) delegate->locationManager(*self, error);
        }
      });
}

void CLLocationManager::releaseSourceWhenIdle() {
  // One source serves both kinds of updates, so stopping one kind must leave it running for the
  // other.
  if (updating_ || monitoringSignificant_ || !source_) return;
  source_->stop();
  source_.reset();
}

void CLLocationManager::onAuthorizationChanged(CLAuthorizationStatus status) {
  postStatus(status);
  if (!updating_ && !monitoringSignificant_) return;
  if (isAuthorized(status)) {
    activate();
  } else if (status != CLAuthorizationStatus::NotDetermined) {
    // Authorization taken back: updates end and the delegate hears why.
    if (source_) source_->stop();
    // The flags are left as they are: if authorization returns, the branch above makes a new
    // source.
    source_.reset();
    postFailure(kCLErrorDenied);
  }
}

void CLLocationManager::onFix(const CLLocation& fix) {
  double minimumMove = 0.0;
  // Standard updates win when both kinds are on. A filter of 0 or less, such as
  // kCLDistanceFilterNone (-1), passes every fix.
  if (updating_) {
    minimumMove = distanceFilter_ > 0 ? distanceFilter_ : 0.0;
  } else if (monitoringSignificant_) {
    minimumMove = kSignificantChangeDistance;
  } else {
    return;
  }
  // Distance is measured from the last delivered fix, not the last received one, so small moves
  // add up: with a filter of 100, a straight walk from 0 m drops the fix at 60 m and delivers the
  // one at 120 m.
  if (location_ && minimumMove > 0 && fix.distanceFromLocation(*location_) < minimumMove) return;
  location_ = fix;
  if (auto delegate = delegate_.lock()) delegate->locationManager(*this, QList<CLLocation>{fix});
}

void CLLocationManager::postFailure(qint64 code) {
  // Posted rather than called, so the delegate is not entered from inside the start call; the weak
  // reference drops the message if the manager is gone by then.
  const auto weak = weakSelf(this);
  RunLoop::main().post([weak, code] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) {
      delegate->locationManager(*self, NSError(kCLErrorDomain, code));
    }
  });
}

void CLLocationManager::postStatus(CLAuthorizationStatus status) {
  const auto weak = weakSelf(this);
  RunLoop::main().post([weak, status] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) delegate->locationManager(*self, status);
  });
}
