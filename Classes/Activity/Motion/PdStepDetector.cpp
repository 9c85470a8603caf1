/*
 * Watches accelerometer samples on a background queue and calls the caller's block on the main
 * queue for each step or failed sample. The platform manager's active state is the only record of
 * running, so start and stop both consult it.
 */
#include "PdStepDetector.h"

#include "Foundation/RunLoop.h"

#include <cmath>
#include <mutex>

std::unique_ptr<PdStepDetector>& PdStepDetector::instance() {
  // Never released: a sample may still be on its way while the process ends.
  static auto* shared = new std::unique_ptr<PdStepDetector>;
  return *shared;
}

PdStepDetector& PdStepDetector::sharedInstance() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto& shared = instance();
  if (!shared) shared.reset(new PdStepDetector);
  return *shared;
}

PdStepDetector::PdStepDetector()
    : motionManager_(std::make_shared<CMMotionManager>()), queue_(std::make_shared<OperationQueue>(1)) {
  motionManager_->setAccelerometerUpdateInterval(kUpdateInterval);
}

// The manager must not be null, as its interval is set at once.
void PdStepDetector::setMotionManager(std::shared_ptr<CMMotionManager> manager) {
  motionManager_ = std::move(manager);
  motionManager_->setAccelerometerUpdateInterval(kUpdateInterval);
}

// One axis alone must exceed the limit, in either direction: (0.9, 0.9, 0.9) is no step, (0, -1.3,
// 0) is one. Equality does not count.
bool PdStepDetector::isStep(const CMAcceleration& a) {
  const double threshold = kStepThreshold;
  return std::fabs(a.x) > threshold || std::fabs(a.y) > threshold || std::fabs(a.z) > threshold;
}

void PdStepDetector::startDetectionWithUpdateBlock(UpdateBlock block) {
  if (motionManager_->isAccelerometerActive()) return;
  motionManager_->startAccelerometerUpdatesToQueue(
      queue_, [block = std::move(block)](const std::optional<CMAccelerometerData>& data, const NSError& error) {
        if (!block) return;
        if (!data) {
          RunLoop::main().post([block, error] { block(error); });
          return;
        }
        // Ordinary samples stay on the queue: only steps hop to the main queue.
        if (isStep(data->acceleration)) RunLoop::main().post([block] { block(std::nullopt); });
      });
}

void PdStepDetector::stopDetection() {
  if (motionManager_->isAccelerometerActive()) motionManager_->stopAccelerometerUpdates();
}
