/*
 * Wraps two platform location managers behind one lazily made, shared object that is the delegate
 * of both. Starting or stopping either one also updates a bit mask of what is running. Standard
 * updates are stored as the last location and then broadcast through the notification center,
 * which is how the motion detector learns of them. Failures and authorization changes from either
 * manager are broadcast too.
 */
#include "PdLocationManager.h"

#include "Foundation/NotificationCenter.h"

#include <QVariant>
#include <mutex>

std::shared_ptr<PdLocationManager>& PdLocationManager::instance() {
  // Never released: it must outlive whatever still calls it while the process ends.
  static auto* shared = new std::shared_ptr<PdLocationManager>;
  return *shared;
}

PdLocationManager& PdLocationManager::sharedInstance() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto& shared = instance();
  if (!shared) shared = make();
  return *shared;
}

std::shared_ptr<PdLocationManager> PdLocationManager::make() {
  // A shared_ptr must own the object before makeManager runs, because weak_from_this yields an
  // empty pointer until then and the managers would get no delegate.
  std::shared_ptr<PdLocationManager> manager(new PdLocationManager);
  manager->locationManager_ = manager->makeManager();
  manager->locationManager_->requestWhenInUseAuthorization();
  manager->significantLocationManager_ = manager->makeManager();
  return manager;
}

std::shared_ptr<CLLocationManager> PdLocationManager::makeManager() {
  auto manager = CLLocationManager::create();
  manager->setDesiredAccuracy(kCLLocationAccuracyBest);
  manager->setDistanceFilter(kCLDistanceFilterNone);
  manager->setDelegate(weak_from_this());
  return manager;
}

void PdLocationManager::start() {
  // Only a true flag is applied here; setAllowsBackgroundLocationUpdates pushes later changes,
  // including false, to both managers itself.
  if (allowsBackgroundLocationUpdates_) locationManager_->setAllowsBackgroundLocationUpdates(true);
  locationManager_->startUpdatingLocation();
  locationType_ |= kStandardBit;
}

void PdLocationManager::startSignificant() {
  if (allowsBackgroundLocationUpdates_) significantLocationManager_->setAllowsBackgroundLocationUpdates(true);
  significantLocationManager_->startMonitoringSignificantLocationChanges();
  locationType_ |= kSignificantBit;
}

void PdLocationManager::stop() {
  locationManager_->stopUpdatingLocation();
  // Keeps only the other service's bit: with both running the mask is 16 + 1 = 17, and 17 & 1
  // leaves 1. Stopping twice is harmless to the mask.
  locationType_ &= kSignificantBit;
}

void PdLocationManager::stopSignificant() {
  significantLocationManager_->stopMonitoringSignificantLocationChanges();
  locationType_ &= kStandardBit;
}

void PdLocationManager::setAllowsBackgroundLocationUpdates(bool allows) {
  allowsBackgroundLocationUpdates_ = allows;
  locationManager_->setAllowsBackgroundLocationUpdates(allows);
  significantLocationManager_->setAllowsBackgroundLocationUpdates(allows);
}

void PdLocationManager::locationManager(CLLocationManager& manager, const QList<CLLocation>& didUpdateLocations) {
  // Significant changes only keep the service alive; the motion detector reads standard updates.
  if (&manager != locationManager_.get() || didUpdateLocations.isEmpty()) return;
  // The platform delivers a batch oldest first, so the last entry is the newest. It must be stored
  // before the post, since the motion detector's handler reads lastLocation() and ignores the
  // notification's contents.
  lastLocation_ = didUpdateLocations.last();
  lastCoordinate_ = lastLocation_->coordinate();
  NotificationCenter::defaultCenter().postNotificationName(
      kLocationDidChangedNotification, &*lastLocation_,
      {{QStringLiteral("location"), QVariant::fromValue(*lastLocation_)}});
}

void PdLocationManager::locationManager(CLLocationManager&, const NSError& didFailWithError) {
  NotificationCenter::defaultCenter().postNotificationName(
      kLocationDidFailedNotification, &didFailWithError,
      {{QStringLiteral("error"), QVariant::fromValue(didFailWithError)}});
}

void PdLocationManager::locationManager(CLLocationManager&, CLAuthorizationStatus didChangeAuthorizationStatus) {
  // While the user has not decided, the wider permission is requested; the status is broadcast in
  // every case, this one included.
  if (didChangeAuthorizationStatus == CLAuthorizationStatus::NotDetermined) {
    locationManager_->requestAlwaysAuthorization();
  }
  NotificationCenter::defaultCenter().postNotificationName(
      kLocationAuthorizationStatusChangedNotification, this,
      {{QStringLiteral("status"), int(didChangeAuthorizationStatus)}});
}
