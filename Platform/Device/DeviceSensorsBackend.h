#pragma once
// The machine's own sensors as the device-sensors plugin (Qt Positioning and Qt Sensors) offers them: position
// fixes and accelerometer readings, as Qt reports them. PositioningSource and SensorAccelerometerSource turn them
// into the phone's types; DeviceSensorsLoader opens the plugin the first time either asks, so that a launch maps
// neither Qt library. Callbacks come on the main thread. The plugin exports a single C function, named by
// kDeviceSensorsEntry, returning the process's backend.

#include <QDateTime>
#include <functional>
#include <memory>

// One fix; a value the service did not report is NaN (altitude) or -1 (the rest).
struct PositionReading {
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  double horizontalAccuracy = -1.0;
  double verticalAccuracy = -1.0;
  double direction = -1.0;
  double groundSpeed = -1.0;
  QDateTime timestamp;
};

class PositionFeed {
public:
  using ReadingHandler = std::function<void(const PositionReading&)>;
  // `denied` when the service refused access, else the position is unknown.
  using FailureHandler = std::function<void(bool denied)>;

  virtual ~PositionFeed() = default;
  virtual void start(ReadingHandler onReading, FailureHandler onFailure) = 0;
  virtual void stop() = 0;
  virtual void preferSatellites(bool satellites) = 0;
};

class AccelerationFeed {
public:
  // Metres per second squared, z pointing out of the screen.
  using ReadingHandler = std::function<void(double x, double y, double z)>;
  using ErrorHandler = std::function<void(int code)>;

  virtual ~AccelerationFeed() = default;
  virtual void start(ReadingHandler onReading, ErrorHandler onError) = 0;
  virtual void setDataRate(int hertz) = 0;
  virtual void stop() = 0;
};

class DeviceSensorsBackend {
public:
  virtual ~DeviceSensorsBackend() = default;
  // Null when the machine has no positioning service.
  virtual std::unique_ptr<PositionFeed> openPositionFeed() = 0;
  // Null when no backend measures the machine.
  virtual std::unique_ptr<AccelerationFeed> openAccelerometer() = 0;
};

using DeviceSensorsEntry = DeviceSensorsBackend* (*)();
inline constexpr char kDeviceSensorsEntry[] = "vorlaDeviceSensors";
