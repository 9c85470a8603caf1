/*
 * Plays recorded motion activities to a caller's handler. A process-wide factory makes the source,
 * which passes each record to the manager's current delivery, and that hands it to the queue. The
 * delivery's existence is what marks the manager as active.
 */
#include "CMMotionActivityManager.h"

#include "Foundation/Settings.h"

namespace {

CMMotionActivityManager::SourceFactory& activitySourceFactory() {
  static CMMotionActivityManager::SourceFactory f = CMMotionActivityManager::defaultSource;
  return f;
}

}  // namespace

std::shared_ptr<MotionActivityReplaySource> CMMotionActivityManager::defaultSource() {
  const QString path = Settings::stringValue(QStringLiteral("motionActivityRecording"));
  return path.isEmpty() ? nullptr : MotionActivityReplaySource::fromFile(path);
}

void CMMotionActivityManager::setSourceFactory(SourceFactory f) { activitySourceFactory() = std::move(f); }

void CMMotionActivityManager::useDefaultSource() { activitySourceFactory() = defaultSource; }

// Each call runs the factory and drops the source it made, so the answer is fresh and no manager's
// own source is touched.
bool CMMotionActivityManager::isActivityAvailable() {
  return activitySourceFactory() && activitySourceFactory()() != nullptr;
}

CMMotionActivityManager::~CMMotionActivityManager() { stopActivityUpdates(); }

void CMMotionActivityManager::startActivityUpdatesToQueue(std::shared_ptr<OperationQueue> queue,
                                                          CMMotionActivityHandler handler) {
  // A null result is not remembered: the next start asks the factory again.
  if (!source_) source_ = activitySourceFactory() ? activitySourceFactory()() : nullptr;
  if (!source_) return;
  const bool running = isActive();
  if (running) delivery_->close();
  delivery_ = std::make_unique<QueuedDelivery<CMMotionActivity>>(std::move(queue), std::move(handler));
  // The running source looks up delivery_ for each record, so it already feeds the new handler.
  if (running) return;
  source_->start([weak = weakFactory_.weakPtr()](const CMMotionActivity& activity) {
    if (weak && weak->delivery_) weak->delivery_->deliver(activity);
  });
}

// A delivery exists only once a source was found, so source_ needs no check.
void CMMotionActivityManager::stopActivityUpdates() {
  if (!delivery_) return;
  source_->stop();
  delivery_->close();
  delivery_.reset();
}
