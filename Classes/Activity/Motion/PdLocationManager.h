#pragma once
// The process-wide location service of the application: one location manager for standard updates, read by the
// motion detector, and one for significant-change monitoring, switched on by the first-use guide. Updates,
// failures and authorization changes are broadcast as notifications; nothing is retried or shown here.

#include "Device/CLLocationManagerDelegate.h"
#include "Device/LocationManager.h"

#include <memory>
#include <optional>

// Object: the new location (const CLLocation*); user info "location": the CLLocation.
inline const QString kLocationDidChangedNotification = QStringLiteral("LOCATION_DID_CHANGED_NOTIFICATION");
// Object: the error (const NSError*); user info "error": the NSError.
inline const QString kLocationDidFailedNotification = QStringLiteral("LOCATION_DID_FAILED_NOTIFICATION");
// Object: the location manager; user info "status": the CLAuthorizationStatus as an integer.
inline const QString kLocationAuthorizationStatusChangedNotification =
    QStringLiteral("LOCATION_AUTHORIZATION_STATUS_CHANGED_NOTIFICATION");

class PdLocationManager : public CLLocationManagerDelegate, public std::enable_shared_from_this<PdLocationManager> {
public:
  // Bits of locationType.
  static constexpr qint32 kSignificantBit = 1;
  static constexpr qint32 kStandardBit = 16;

  // Made on first use, on the main thread, and kept for the life of the process.
  static PdLocationManager& sharedInstance();

  PdLocationManager(const PdLocationManager&) = delete;
  PdLocationManager& operator=(const PdLocationManager&) = delete;

  void start();
  void stop();
  void startSignificant();
  void stopSignificant();

  const std::shared_ptr<CLLocationManager>& locationManager() const { return locationManager_; }
  const std::shared_ptr<CLLocationManager>& significantLocationManager() const { return significantLocationManager_; }
  const std::optional<CLLocation>& lastLocation() const { return lastLocation_; }
  CLLocationCoordinate2D lastCoordinate() const { return lastCoordinate_; }
  bool allowsBackgroundLocationUpdates() const { return allowsBackgroundLocationUpdates_; }
  // Passed to both managers at once.
  void setAllowsBackgroundLocationUpdates(bool allows);
  qint32 locationType() const { return locationType_; }

  // CLLocationManagerDelegate:
  void locationManager(CLLocationManager& manager, const QList<CLLocation>& didUpdateLocations) override;
  void locationManager(CLLocationManager& manager, const NSError& didFailWithError) override;
  void locationManager(CLLocationManager& manager, CLAuthorizationStatus didChangeAuthorizationStatus) override;

private:
  friend class PdLocationManagerTestAPI;
  PdLocationManager() = default;
  static std::shared_ptr<PdLocationManager> make();
  static std::shared_ptr<PdLocationManager>& instance();
  // Accuracy best, no distance filter, this object as delegate.
  std::shared_ptr<CLLocationManager> makeManager();

  std::shared_ptr<CLLocationManager> locationManager_;
  std::shared_ptr<CLLocationManager> significantLocationManager_;
  std::optional<CLLocation> lastLocation_;
  CLLocationCoordinate2D lastCoordinate_;
  bool allowsBackgroundLocationUpdates_ = false;
  qint32 locationType_ = 0;
};
