#pragma once
// The phone's motion manager (CMMotionManager), accelerometer part. Samples (or the error of a failed sample)
// reach the handler on the operation queue the caller gives (the main queue for a null one), at most once per
// `accelerometerUpdateInterval`. The interval defaults to the phone's 0.01 s (100 samples a second); values
// below that run at 100 a second, the fastest the phone's sensor goes.
//
// As on the phone, starting again while active replaces the queue and handler and keeps the running sampling;
// stopping drops the handler, and when it returns no handler call is running or will begin (see QueuedDelivery).
// Samples come from the class-level source factory: by default the setting "accelerometerSource" chooses
// "sensor" (the machine's accelerometer through Qt Sensors, the default) or "replay" (the recording the setting
// "accelerometerRecording" names, by default the walking recording among the resources); "none", an unreadable
// recording or a machine without an accelerometer make the accelerometer unavailable, and then starting
// delivers nothing.

#include "AccelerometerSource.h"
#include "CMAccelerometerData.h"
#include "QueuedDelivery.h"

#include "Foundation/Dispatch.h"
#include "Foundation/NSError.h"
#include "Foundation/WeakPtrFactory.h"

#include <functional>
#include <memory>
#include <optional>

class CMMotionManager {
public:
  using SourceFactory = std::function<std::shared_ptr<AccelerometerSource>()>;
  // The sample, or nullopt with the error of a failed one.
  using CMAccelerometerHandler = std::function<void(const std::optional<CMAccelerometerData>&, const NSError&)>;

  static constexpr double kDefaultUpdateInterval = 0.01;
  static constexpr double kFastestUpdateInterval = 0.01;

  CMMotionManager();
  ~CMMotionManager();
  CMMotionManager(const CMMotionManager&) = delete;
  CMMotionManager& operator=(const CMMotionManager&) = delete;

  // An empty factory means the machine has no accelerometer.
  static void setSourceFactory(SourceFactory factory);
  static void useDefaultSource();
  // The default factory's choice, read from the settings.
  static std::shared_ptr<AccelerometerSource> defaultSource();

  bool isAccelerometerAvailable();
  bool isAccelerometerActive() const { return delivery_ != nullptr; }
  double accelerometerUpdateInterval() const { return updateInterval_; }
  void setAccelerometerUpdateInterval(double interval);
  // The latest sample delivered, as the phone keeps it for polling.
  std::optional<CMAccelerometerData> accelerometerData() const { return latest_; }

  void startAccelerometerUpdatesToQueue(std::shared_ptr<OperationQueue> queue, CMAccelerometerHandler handler);
  void stopAccelerometerUpdates();

private:
  double effectiveInterval() const;
  bool ensureSource();

  double updateInterval_ = kDefaultUpdateInterval;
  std::shared_ptr<AccelerometerSource> source_;
  bool sourceMade_ = false;
  std::unique_ptr<QueuedDelivery<std::optional<CMAccelerometerData>, NSError>> delivery_;
  std::optional<CMAccelerometerData> latest_;
  // The source may be shared and outlive the manager.
  WeakPtrFactory<CMMotionManager> weakFactory_{this};
};
