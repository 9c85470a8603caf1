#pragma once
// Samples from the machine's accelerometer through the device-sensors plugin (Qt Sensors: laptops and tablets
// with a motion sensor expose one through iio-sensor-proxy or the generic backend). Qt reports metres per second
// squared with z pointing out of the screen and a resting device reading +9.8 on z; the phone reports g with the
// opposite sign (a phone face up reads z = -1), so readings are divided by standard gravity and negated.
// createDefault answers nullptr when no backend measures the machine (Qt's dummy and generic backends do not
// count).

#include "AccelerometerSource.h"

#include <memory>

class AccelerationFeed;

class SensorAccelerometerSource : public AccelerometerSource {
public:
  static constexpr double kStandardGravity = 9.80665;

  static std::shared_ptr<SensorAccelerometerSource> createDefault();
  explicit SensorAccelerometerSource(std::unique_ptr<AccelerationFeed> feed);
  ~SensorAccelerometerSource() override;

  // AccelerometerSource:
  void start(double interval, SampleHandler onSample, FailureHandler onFailure) override;
  void setUpdateInterval(double interval) override;
  void stop() override;

private:
  std::unique_ptr<AccelerationFeed> feed_;
  double interval_ = 0.0;
  double lastDelivery_ = -1.0;
};
