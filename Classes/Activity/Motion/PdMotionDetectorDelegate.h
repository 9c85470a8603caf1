#pragma once
// What the motion detector reports to its delegate, on the main thread; every call is optional.

#include "PdMotionType.h"

#include "Device/CLLocation.h"
#include "Device/CMAccelerometerData.h"

class PdMotionDetector;

class PdMotionDetectorDelegate {
public:
  virtual ~PdMotionDetectorDelegate() = default;

  virtual void motionDetector(PdMotionDetector& detector, PdMotionType motionTypeChanged) {}
  virtual void motionDetector(PdMotionDetector& detector, const CLLocation& locationChanged) {}
  virtual void motionDetector(PdMotionDetector& detector, const CMAcceleration& accelerationChanged) {}
};
