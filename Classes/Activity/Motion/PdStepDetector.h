#pragma once
// The process-wide step counter behind the live stepping screen. It samples the accelerometer five times a
// second on its own serial queue; every sample with an axis beyond 1.2 g counts as one step and is reported by
// one call of the caller's block on the main queue (no error for a step, the error of a failed sample
// otherwise). It keeps no count: the caller counts the calls. Start and stop belong to the main thread.

#include "Device/CMMotionManager.h"
#include "Foundation/Dispatch.h"
#include "Foundation/NSError.h"

#include <functional>
#include <memory>
#include <optional>

class PdStepDetector {
public:
  // nullopt for a step, the platform's error for a failed sample.
  using UpdateBlock = std::function<void(const std::optional<NSError>&)>;

  static constexpr double kUpdateInterval = 0.2;
  // Held in single precision, as the rule was tuned with.
  static constexpr float kStepThreshold = 1.2f;

  static PdStepDetector& sharedInstance();

  PdStepDetector(const PdStepDetector&) = delete;
  PdStepDetector& operator=(const PdStepDetector&) = delete;

  // While the accelerometer is already delivering, a new start changes nothing: the running block stays.
  void startDetectionWithUpdateBlock(UpdateBlock block);
  void stopDetection();
  bool isDetecting() const { return motionManager_->isAccelerometerActive(); }

  static bool isStep(const CMAcceleration& acceleration);

  const std::shared_ptr<CMMotionManager>& motionManager() const { return motionManager_; }
  // The manager is set to the detector's rate: the rule was tuned on five samples a second.
  void setMotionManager(std::shared_ptr<CMMotionManager> manager);
  const std::shared_ptr<OperationQueue>& queue() const { return queue_; }
  void setQueue(std::shared_ptr<OperationQueue> queue) { queue_ = std::move(queue); }

private:
  friend class PdStepDetectorTestAPI;
  PdStepDetector();
  static std::unique_ptr<PdStepDetector>& instance();

  std::shared_ptr<CMMotionManager> motionManager_;
  std::shared_ptr<OperationQueue> queue_;
};
