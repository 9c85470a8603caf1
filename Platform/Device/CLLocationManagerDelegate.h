#pragma once
// What a location manager tells its delegate, always on the main run loop. The three callbacks share the
// phone's first selector keyword and are told apart by their argument types; each has an empty default. A
// delegate that overrides only some of them adds `using CLLocationManagerDelegate::locationManager;` so that
// the others stay visible.

#include "CLLocation.h"
#include "Foundation/NSError.h"

#include <QList>

class CLLocationManager;
enum class CLAuthorizationStatus;

class CLLocationManagerDelegate {
public:
  virtual ~CLLocationManagerDelegate() = default;

  // locationManager:didUpdateLocations: (oldest first, the newest last)
  virtual void locationManager(CLLocationManager& manager, const QList<CLLocation>& didUpdateLocations) {}
  // locationManager:didFailWithError:
  virtual void locationManager(CLLocationManager& manager, const NSError& didFailWithError) {}
  // locationManager:didChangeAuthorizationStatus:
  virtual void locationManager(CLLocationManager& manager, CLAuthorizationStatus didChangeAuthorizationStatus) {}
};
