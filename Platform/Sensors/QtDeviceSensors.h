#pragma once
// The device-sensors plugin's backend: the machine's positioning service through Qt Positioning and its
// accelerometer through Qt Sensors. It names Qt types only and links nothing of ours.

#include "Device/DeviceSensorsBackend.h"

class QtDeviceSensors : public DeviceSensorsBackend {
public:
  std::unique_ptr<PositionFeed> openPositionFeed() override;
  std::unique_ptr<AccelerationFeed> openAccelerometer() override;
};
