/*
 * Passes acceleration readings from a backend feed to the caller's handlers, converted to the
 * phone's units and stamped with the main run loop's time. start() ends the previous run before it
 * resets the interval and the delivery time, which the sample callback then uses to thin out
 * readings.
 */
#include "SensorAccelerometerSource.h"

#include "DeviceSensorsBackend.h"
#include "DeviceSensorsLoader.h"

#include "Foundation/RunLoop.h"

#include <cmath>

std::shared_ptr<SensorAccelerometerSource> SensorAccelerometerSource::createDefault() {
  DeviceSensorsBackend* sensors = DeviceSensorsLoader::backend();
  auto feed = sensors ? sensors->openAccelerometer() : nullptr;
  if (!feed) return nullptr;
  return std::make_shared<SensorAccelerometerSource>(std::move(feed));
}

SensorAccelerometerSource::SensorAccelerometerSource(std::unique_ptr<AccelerationFeed> feed) : feed_(std::move(feed)) {}

SensorAccelerometerSource::~SensorAccelerometerSource() { stop(); }

void SensorAccelerometerSource::start(double interval, SampleHandler onSample, FailureHandler onFailure) {
  stop();
  setUpdateInterval(interval);
  // Negative means nothing delivered yet, so the first sample passes whatever the interval.
  lastDelivery_ = -1.0;
  feed_->start(
      [this, onSample](double x, double y, double z) {
        const double now = RunLoop::main().now();
        // Backends may report faster than asked; the phone delivers at most once per interval.
        if (lastDelivery_ >= 0 && now - lastDelivery_ < interval_ * 0.9) return;
        // At an interval of 0.1 s a sample 0.08 s after the last delivery was dropped above, while
        // one after 0.095 s gets here.
        lastDelivery_ = now;
        if (!onSample) return;
        onSample({now, CMAcceleration{-x / kStandardGravity, -y / kStandardGravity, -z / kStandardGravity}});
      },
      [onFailure](int code) {
        if (onFailure) onFailure(NSError(CMErrorDomain, CMErrorNULL + code));
      });
}

void SensorAccelerometerSource::setUpdateInterval(double interval) {
  interval_ = interval;
  // 0.1 s asks for a rate of 10; zero would divide by zero, so the feed's rate stays as it was.
  if (interval > 0) feed_->setDataRate(int(std::lround(1.0 / interval)));
}

void SensorAccelerometerSource::stop() { feed_->stop(); }
