#pragma once
// The phone's location manager (CLLocationManager). Standard updates deliver every fix that moved at least
// `distanceFilter` metres from the last delivered one; significant-change monitoring delivers the first fix and
// then only moves of kSignificantChangeDistance or more. Authorization and whether location services are on
// are class-level, as on the phone, and settable for tests and settings: a request moves NotDetermined to the
// configured answer and every manager's delegate hears of each change.
//
// Fixes come from a source made by the class-level source factory (by default the machine's positioning
// service, see PositioningSource, or the NMEA log the setting "locationReplayLog" names; tests install a
// LocationReplaySource). Failures reach the delegate: no
// source gives kCLErrorLocationUnknown, refused authorization or services switched off kCLErrorDenied.
// Everything is delivered on the main run loop.

#include "CLLocation.h"
#include "CLLocationManagerDelegate.h"
#include "LocationSource.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

enum class CLAuthorizationStatus {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AuthorizedAlways = 3,
  AuthorizedWhenInUse = 4,
};

inline const QString kCLErrorDomain = QStringLiteral("kCLErrorDomain");
inline constexpr qint64 kCLErrorLocationUnknown = 0;
inline constexpr qint64 kCLErrorDenied = 1;

// Accuracy and filter constants, the phone's values (metres; negative ones are markers).
inline constexpr double kCLLocationAccuracyBestForNavigation = -2.0;
inline constexpr double kCLLocationAccuracyBest = -1.0;
inline constexpr double kCLLocationAccuracyNearestTenMeters = 10.0;
inline constexpr double kCLLocationAccuracyHundredMeters = 100.0;
inline constexpr double kCLLocationAccuracyKilometer = 1000.0;
inline constexpr double kCLDistanceFilterNone = -1.0;
inline constexpr double kSignificantChangeDistance = 500.0;

class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
public:
  using SourceFactory = std::function<std::shared_ptr<LocationSource>()>;

  static std::shared_ptr<CLLocationManager> create();
  CLLocationManager(const CLLocationManager&) = delete;
  CLLocationManager& operator=(const CLLocationManager&) = delete;
  ~CLLocationManager();

  // Class-level state.
  static CLAuthorizationStatus authorizationStatus();
  // Changes the status (the user in the settings); every manager's delegate is told.
  static void setAuthorizationStatus(CLAuthorizationStatus status);
  // What a request for authorization turns NotDetermined into; AuthorizedWhenInUse unless set.
  static CLAuthorizationStatus authorizationAnswer();
  static void setAuthorizationAnswer(CLAuthorizationStatus answer);
  static bool locationServicesEnabled();
  static void setLocationServicesEnabled(bool enabled);
  static bool significantLocationChangeMonitoringAvailable() { return true; }
  // An empty factory means the machine has no location source.
  static void setSourceFactory(SourceFactory factory);
  static void useDefaultSource();

  std::weak_ptr<CLLocationManagerDelegate> delegate() const { return delegate_; }
  // The delegate hears the current authorization status soon after it is set, as on the phone.
  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate);
  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double desiredAccuracy);
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double distanceFilter) { distanceFilter_ = distanceFilter; }
  bool allowsBackgroundLocationUpdates() const { return allowsBackgroundLocationUpdates_; }
  void setAllowsBackgroundLocationUpdates(bool allows) { allowsBackgroundLocationUpdates_ = allows; }
  // The last fix delivered to the delegate; empty before the first.
  std::optional<CLLocation> location() const { return location_; }

  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();

  void startUpdatingLocation();
  void stopUpdatingLocation();
  void startMonitoringSignificantLocationChanges();
  void stopMonitoringSignificantLocationChanges();
  bool isUpdatingLocation() const { return updating_; }
  bool isMonitoringSignificantLocationChanges() const { return monitoringSignificant_; }

private:
  CLLocationManager() = default;
  static void changeStatus(CLAuthorizationStatus status);
  // Starts the source when authorized, or reports why it cannot.
  void activate();
  void releaseSourceWhenIdle();
  void onAuthorizationChanged(CLAuthorizationStatus status);
  void onFix(const CLLocation& fix);
  void postFailure(qint64 code);
  void postStatus(CLAuthorizationStatus status);

  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  double desiredAccuracy_ = kCLLocationAccuracyBest;
  double distanceFilter_ = kCLDistanceFilterNone;
  bool allowsBackgroundLocationUpdates_ = false;
  bool updating_ = false;
  bool monitoringSignificant_ = false;
  std::optional<CLLocation> location_;
  std::shared_ptr<LocationSource> source_;
};
