#pragma once
// Where a motion manager's accelerometer samples come from: the machine's sensor (SensorAccelerometerSource) or
// a recording played on the run loop's clock (AccelerometerReplaySource). Handlers are called on the main
// thread, at most once per update interval.

#include "CMAccelerometerData.h"

#include "Foundation/NSError.h"

#include <functional>

class AccelerometerSource {
public:
  using SampleHandler = std::function<void(const CMAccelerometerData&)>;
  using FailureHandler = std::function<void(const NSError&)>;

  AccelerometerSource() = default;
  AccelerometerSource(const AccelerometerSource&) = delete;
  AccelerometerSource& operator=(const AccelerometerSource&) = delete;
  virtual ~AccelerometerSource() = default;

  // Seconds between samples; takes effect at once, also while running.
  virtual void start(double interval, SampleHandler onSample, FailureHandler onFailure) = 0;
  virtual void setUpdateInterval(double interval) = 0;
  virtual void stop() = 0;
};
