/*
 * Turns location speed and accelerometer samples into a motion type and queues reports of them to
 * the listeners. Each sample and each location update triggers a classification from the latest
 * speed and the latest shake verdict, which a repeating timer renews window by window. When the
 * activity service decides, its callbacks set the type instead and the speed rule is skipped. Both
 * paths meet in reportIfChanged, which lets through only a type that differs from the last one.
 */
#include "PdMotionDetector.h"

#include "PdLocationManager.h"

#include "Foundation/RunLoop.h"

#include <cmath>
#include <mutex>

namespace {

// Speeds are in metres per second. motionTypeForSpeed tests them in ascending order, so setters
// should keep minimum, walking and running limits in that order.
struct MotionTuning {
  double minimumSpeed = 0.3;
  double maximumWalkingSpeed = 1.9;
  double maximumRunningSpeed = 7.5;
  double minimumRunningAcceleration = 3.5;
};

MotionTuning& motionTuning() {
  static MotionTuning tuning;
  return tuning;
}

}  // namespace

std::unique_ptr<PdMotionDetector>& PdMotionDetector::instance() {
  // Never released: queued reports may still be on their way while the process ends.
  static auto* shared = new std::unique_ptr<PdMotionDetector>;
  return *shared;
}

PdMotionDetector& PdMotionDetector::sharedInstance() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto& shared = instance();
  if (!shared) shared.reset(new PdMotionDetector);
  return *shared;
}

std::optional<bool>& PdMotionDetector::hardwareAnswer() {
  static std::optional<bool> answer;
  return answer;
}

bool PdMotionDetector::motionHardwareAvailable() {
  // The optional separates "not asked yet" from a cached false, so a negative answer is not asked
  // for again.
  auto& answer = hardwareAnswer();
  if (!answer) answer = CMMotionActivityManager::isActivityAvailable();
  return *answer;
}

PdMotionDetector::PdMotionDetector() : motionManager_(std::make_shared<CMMotionManager>()) {
  // The subscription starts with the object, not with startDetection, so any standard location
  // update is classified and reported even while the sensors are stopped.
  locationSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      kLocationDidChangedNotification, nullptr,
      [this](const Notification& notification) { handleLocationChangedNotification(notification); });
}

PdMotionDetector::~PdMotionDetector() {
  if (isDetecting()) stopSensors();
}

void PdMotionDetector::setMinimumSpeed(double speed) { motionTuning().minimumSpeed = speed; }
void PdMotionDetector::setMaximumWalkingSpeed(double speed) { motionTuning().maximumWalkingSpeed = speed; }
void PdMotionDetector::setMaximumRunningSpeed(double speed) { motionTuning().maximumRunningSpeed = speed; }
void PdMotionDetector::setMinimumRunningAcceleration(double acceleration) {
  motionTuning().minimumRunningAcceleration = acceleration;
}

void PdMotionDetector::startDetection() {
  // The timer doubles as the detecting flag. Stopping first invalidates the old timer and drops a
  // half-filled window, so ticks are not counted twice.
  if (isDetecting()) stopSensors();
  PdLocationManager::sharedInstance().start();
  shakeDetectingTimer_ = NSTimer::scheduledTimer(kShakeTickInterval, true, [weak = weakFactory_.weakPtr()](NSTimer&) {
    if (auto* detector = weak.get()) detector->detectShaking();
  });
  // Samples are handled on the main queue, where everything else of the detector runs.
  motionManager_->startAccelerometerUpdatesToQueue(
      nullptr, [this](const std::optional<CMAccelerometerData>& data, const NSError&) {
        if (data) handleAccelerometerSample(data->acceleration);
      });
  // The accelerometer and shake timer run in either mode, as samples are still reported; only the
  // activity updates depend on this choice. useM7IfAvailable therefore has to be set before the
  // start.
  if (!activityServiceDecides()) return;
  if (!motionActivityManager_) motionActivityManager_ = std::make_shared<CMMotionActivityManager>();
  motionActivityManager_->startActivityUpdatesToQueue(
      nullptr, [this](const CMMotionActivity& activity) { handleActivity(activity); });
}

void PdMotionDetector::stopDetection() { stopSensors(); }

// Speed, shake verdict and last type survive a stop, so a restart that finds the same type reports
// no change. Only standard location updates end; significant-change monitoring continues.
void PdMotionDetector::stopSensors() {
  if (shakeDetectingTimer_) shakeDetectingTimer_->invalidate();
  shakeDetectingTimer_.reset();
  shakeTicks_ = 0;
  shakeWindow_.clear();
  PdLocationManager::sharedInstance().stop();
  motionManager_->stopAccelerometerUpdates();
  if (motionActivityManager_) motionActivityManager_->stopActivityUpdates();
}

bool PdMotionDetector::activityServiceDecides() const { return useM7IfAvailable && motionHardwareAvailable(); }

void PdMotionDetector::handleAccelerometerSample(const CMAcceleration& sample) {
  acceleration_ = sample;
  // Classifying first queues a type change ahead of the report of the sample that caused it.
  calculateMotionType();
  RunLoop::main().post([weak = weakFactory_.weakPtr()] {
    if (auto* detector = weak.get()) detector->reportAcceleration();
  });
}

// With the default limits, 1.5 m/s is walking, or running while shaking; 5.0 m/s is automotive, or
// running while shaking; 8.0 m/s is automotive either way. Exactly 0.3 m/s already counts as
// walking.
PdMotionType PdMotionDetector::motionTypeForSpeed(double speed, bool shaking) {
  const MotionTuning& tuning = motionTuning();
  if (speed < tuning.minimumSpeed) return PdMotionTypeNotMoving;
  if (speed <= tuning.maximumWalkingSpeed) return shaking ? PdMotionTypeRunning : PdMotionTypeWalking;
  if (speed <= tuning.maximumRunningSpeed) return shaking ? PdMotionTypeRunning : PdMotionTypeAutomotive;
  return PdMotionTypeAutomotive;
}

void PdMotionDetector::calculateMotionType() {
  if (activityServiceDecides()) return;
  reportIfChanged(motionTypeForSpeed(currentSpeed_, isShaking_));
}

// After a change both fields hold the new type, so previousMotionType_ serves as the last type
// queued for reporting. The queued call carries no value: reportMotionType reads motionType_ when
// it runs.
void PdMotionDetector::reportIfChanged(PdMotionType type) {
  motionType_ = type;
  if (type == previousMotionType_) return;
  previousMotionType_ = type;
  RunLoop::main().post([weak = weakFactory_.weakPtr()] {
    if (auto* detector = weak.get()) detector->reportMotionType();
  });
}

bool PdMotionDetector::windowIsShaking(const QList<CMAcceleration>& window) {
  const double threshold = motionTuning().minimumRunningAcceleration;
  for (const CMAcceleration& a : window) {
    // Compares the length of the vector, not single axes: with the default 3.5, (2, 2, 2) gives
    // about 3.46 and does not count, while (2, 2, 2.1) gives about 3.52 and does. An empty window
    // is not shaking.
    if (std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z) >= threshold) return true;
  }
  return false;
}

void PdMotionDetector::detectShaking() {
  // Ticks 1 to 100 each append the latest sample, which may repeat if no new one arrived; tick 101
  // appends nothing, judges the window and resets the count. Until then the previous verdict stays
  // in force.
  if (++shakeTicks_ <= kSamplesPerShakeWindow) {
    shakeWindow_.append(acceleration_);
    return;
  }
  isShaking_ = windowIsShaking(shakeWindow_);
  shakeWindow_.clear();
  shakeTicks_ = 0;
}

void PdMotionDetector::handleActivity(const CMMotionActivity& activity) {
  PdMotionType type = PdMotionTypeNone;
  // Several flags can be set at once, so the order decides: walking wins over running, and
  // stationary counts only without movement. With none of these flags set nothing is reported and
  // the last type stands.
  if (activity.walking) {
    type = PdMotionTypeWalking;
  } else if (activity.running) {
    type = PdMotionTypeRunning;
  } else if (activity.automotive) {
    type = PdMotionTypeAutomotive;
  } else if (activity.stationary || activity.unknown) {
    type = PdMotionTypeNotMoving;
  }
  if (type != PdMotionTypeNone) reportIfChanged(type);
}

void PdMotionDetector::handleLocationChangedNotification(const Notification&) {
  const auto& location = PdLocationManager::sharedInstance().lastLocation();
  currentLocation_ = location;
  // The platform marks an unknown speed with a negative value; clamping turns -1 into 0, which
  // classifies as not moving.
  currentSpeed_ = location ? std::max(location->speed(), 0.0) : 0.0;
  if (currentLocation_) {
    // The location is copied into the closure, so each report delivers its own update even if a
    // newer one arrives first.
    RunLoop::main().post([weak = weakFactory_.weakPtr(), reported = *currentLocation_] {
      if (auto* detector = weak.get()) detector->reportLocation(reported);
    });
  }
  calculateMotionType();
}

void PdMotionDetector::reportAcceleration() {
  // Locking keeps the delegate alive during the call; an expired one is skipped and the block
  // still runs.
  if (auto listener = delegate.lock()) listener->motionDetector(*this, acceleration_);
  if (accelerationChangedBlock) accelerationChangedBlock(acceleration_);
}

void PdMotionDetector::reportMotionType() {
  if (auto listener = delegate.lock()) listener->motionDetector(*this, motionType_);
  if (motionTypeChangedBlock) motionTypeChangedBlock(motionType_);
}

void PdMotionDetector::reportLocation(const CLLocation& reported) {
  if (auto listener = delegate.lock()) listener->motionDetector(*this, reported);
  if (locationChangedBlock) locationChangedBlock(reported);
}
