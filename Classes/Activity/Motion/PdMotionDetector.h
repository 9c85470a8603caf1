#pragma once
// The process-wide classifier of how the user moves (not moving, walking, running, in a vehicle). It combines
// the GPS speed of the location manager, a shake analysis of the accelerometer over windows of about a second
// and, when asked and where the hardware offers it, the platform's motion-activity service. Changes of the type,
// every location update and every accelerometer sample go to the optional delegate and blocks, always queued to
// the main queue.
//
// Everything runs on the main thread: samples are delivered to the main queue, so the classification reads a
// consistent speed, sample and verdict. A start while detecting restarts cleanly (one shake timer at a time);
// the screen that starts the detector stops it when it goes.
//
// Speed bands, inclusive at their top: below the minimum speed not moving; up to the maximum walking speed
// walking (running while shaking); up to the maximum running speed running (shaking) or else in a vehicle;
// above it in a vehicle. The limits are the decimal values as written (1.9 m/s is walking).

#include "PdMotionDetectorDelegate.h"
#include "PdMotionType.h"

#include "Device/CLLocation.h"
#include "Device/CMMotionActivityManager.h"
#include "Device/CMMotionManager.h"
#include "Foundation/Subscription.h"
#include "Foundation/WeakPtrFactory.h"
#include "Foundation/NSTimer.h"
#include "Foundation/NotificationCenter.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class PdMotionDetector {
public:
  using MotionTypeChangedBlock = std::function<void(PdMotionType)>;
  using LocationChangedBlock = std::function<void(const CLLocation&)>;
  using AccelerationChangedBlock = std::function<void(const CMAcceleration&)>;

  static constexpr double kShakeTickInterval = 0.01;
  // Ticks that collect samples; the next tick analyses them (a window of about 1.01 s).
  static constexpr int kSamplesPerShakeWindow = 100;

  static PdMotionDetector& sharedInstance();
  // Whether the motion-activity service exists; asked once per process.
  static bool motionHardwareAvailable();

  ~PdMotionDetector();
  PdMotionDetector(const PdMotionDetector&) = delete;
  PdMotionDetector& operator=(const PdMotionDetector&) = delete;

  void startDetection();
  void stopDetection();
  bool isDetecting() const { return shakeDetectingTimer_ != nullptr; }

  void calculateMotionType();
  void detectShaking();
  void handleLocationChangedNotification(const Notification& notification);

  // Process-wide tuning, shared by every detector.
  void setMinimumSpeed(double speed);
  void setMaximumWalkingSpeed(double speed);
  void setMaximumRunningSpeed(double speed);
  void setMinimumRunningAcceleration(double acceleration);
  // The band of a speed, shaking or not.
  static PdMotionType motionTypeForSpeed(double speed, bool shaking);
  // Whether any sample of a window reaches the minimum running acceleration.
  static bool windowIsShaking(const QList<CMAcceleration>& window);

  std::weak_ptr<PdMotionDetectorDelegate> delegate;
  MotionTypeChangedBlock motionTypeChangedBlock;
  LocationChangedBlock locationChangedBlock;
  AccelerationChangedBlock accelerationChangedBlock;
  bool useM7IfAvailable = false;

  PdMotionType motionType() const { return motionType_; }
  PdMotionType previousMotionType() const { return previousMotionType_; }
  double currentSpeed() const { return currentSpeed_; }
  const std::optional<CLLocation>& currentLocation() const { return currentLocation_; }
  const CMAcceleration& acceleration() const { return acceleration_; }
  bool isShaking() const { return isShaking_; }
  const std::shared_ptr<NSTimer>& shakeDetectingTimer() const { return shakeDetectingTimer_; }
  const std::shared_ptr<CMMotionManager>& motionManager() const { return motionManager_; }
  const std::shared_ptr<CMMotionActivityManager>& motionActivityManager() const { return motionActivityManager_; }

private:
  friend class PdMotionDetectorTestAPI;
  PdMotionDetector();
  static std::unique_ptr<PdMotionDetector>& instance();
  static std::optional<bool>& hardwareAnswer();
  bool activityServiceDecides() const;
  void handleAccelerometerSample(const CMAcceleration& sample);
  void handleActivity(const CMMotionActivity& activity);
  // Tell the delegate and the blocks, from the main queue.
  void reportAcceleration();
  void reportMotionType();
  void reportLocation(const CLLocation& reported);
  void reportIfChanged(PdMotionType type);
  void stopSensors();

  PdMotionType motionType_ = PdMotionTypeNone;
  PdMotionType previousMotionType_ = PdMotionTypeNone;
  double currentSpeed_ = 0.0;
  std::optional<CLLocation> currentLocation_;
  CMAcceleration acceleration_;
  bool isShaking_ = false;
  int shakeTicks_ = 0;
  QList<CMAcceleration> shakeWindow_;
  std::shared_ptr<NSTimer> shakeDetectingTimer_;
  std::shared_ptr<CMMotionManager> motionManager_;
  std::shared_ptr<CMMotionActivityManager> motionActivityManager_;
  Subscription locationSubscription_;
  // Queued reports and shake ticks must not reach a detector that a test replaced.
  WeakPtrFactory<PdMotionDetector> weakFactory_{this};
};
