#pragma once
// Where fixes come from for a location manager: the device's positioning service (PositioningSource) or a
// recorded track played on the run loop's clock (LocationReplaySource). Handlers are called on the main
// thread.

#include "CLLocation.h"
#include "Foundation/NSError.h"

#include <functional>

class LocationSource {
public:
  using FixHandler = std::function<void(const CLLocation&)>;
  using FailureHandler = std::function<void(const NSError&)>;

  LocationSource() = default;
  LocationSource(const LocationSource&) = delete;
  LocationSource& operator=(const LocationSource&) = delete;
  virtual ~LocationSource() = default;

  virtual void start(FixHandler onFix, FailureHandler onFailure) = 0;
  virtual void stop() = 0;
  // Metres; a hint that a source may use to pick satellites over networks.
  virtual void setDesiredAccuracy(double accuracy) {}
};
