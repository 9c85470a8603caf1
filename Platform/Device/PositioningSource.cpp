/*
 * Wraps a position feed from the sensors backend as a LocationSource, converting its readings to
 * CLLocation and its failures to NSError; without a backend or feed, createDefault() gives
 * nullptr.
 */
#include "PositioningSource.h"

#include "DeviceSensorsBackend.h"
#include "DeviceSensorsLoader.h"
#include "LocationManager.h"

#include <cmath>

std::shared_ptr<PositioningSource> PositioningSource::createDefault() {
  DeviceSensorsBackend* sensors = DeviceSensorsLoader::backend();
  auto feed = sensors ? sensors->openPositionFeed() : nullptr;
  if (!feed) return nullptr;
  return std::make_shared<PositioningSource>(std::move(feed));
}

PositioningSource::PositioningSource(std::unique_ptr<PositionFeed> feed) : feed_(std::move(feed)) {}

PositioningSource::~PositioningSource() { stop(); }

void PositioningSource::start(FixHandler onFix, FailureHandler onFailure) {
  feed_->start(
      [onFix](const PositionReading& r) {
        // CLLocation gets altitude 0 where the reading has none (NaN).
        onFix(CLLocation({r.latitude, r.longitude}, std::isnan(r.altitude) ? 0.0 : r.altitude, r.horizontalAccuracy,
                         r.verticalAccuracy, r.direction, r.groundSpeed, r.timestamp.toLocalTime()));
      },
      [onFailure](bool denied) {
        onFailure(NSError(kCLErrorDomain, denied ? kCLErrorDenied : kCLErrorLocationUnknown));
      });
}

void PositioningSource::stop() {
  if (feed_) feed_->stop();
}

// The negative markers -1 and -2 also fall below 100 and so ask for satellites;
// kCLLocationAccuracyHundredMeters does not.
void PositioningSource::setDesiredAccuracy(double accuracy) {
  // Anything finer than a city block needs satellites.
  feed_->preferSatellites(accuracy < 100.0);
}
