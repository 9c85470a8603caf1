#pragma once
// The phone's motion-activity manager (CMMotionActivityManager). Activity records reach the handler on the
// operation queue the caller gives (the main queue for a null one). No Linux service reports activities: the
// records come from a recording that the setting "motionActivityRecording" names (see
// MotionActivityReplaySource); without one, or with an unreadable one, activity is unavailable and starting
// delivers nothing. Starting again while running replaces the queue and handler; stopping drops the handler,
// and when it returns no handler call is running or will begin.

#include "CMMotionActivity.h"
#include "MotionActivityReplaySource.h"
#include "QueuedDelivery.h"

#include "Foundation/Dispatch.h"
#include "Foundation/WeakPtrFactory.h"

#include <functional>
#include <memory>

class CMMotionActivityManager {
public:
  using SourceFactory = std::function<std::shared_ptr<MotionActivityReplaySource>()>;
  using CMMotionActivityHandler = std::function<void(const CMMotionActivity&)>;

  CMMotionActivityManager() = default;
  ~CMMotionActivityManager();
  CMMotionActivityManager(const CMMotionActivityManager&) = delete;
  CMMotionActivityManager& operator=(const CMMotionActivityManager&) = delete;

  static bool isActivityAvailable();
  static void setSourceFactory(SourceFactory factory);
  static void useDefaultSource();
  static std::shared_ptr<MotionActivityReplaySource> defaultSource();

  void startActivityUpdatesToQueue(std::shared_ptr<OperationQueue> queue, CMMotionActivityHandler handler);
  void stopActivityUpdates();
  bool isActive() const { return delivery_ != nullptr; }

private:
  std::shared_ptr<MotionActivityReplaySource> source_;
  std::unique_ptr<QueuedDelivery<CMMotionActivity>> delivery_;
  // The source may be the shared default one and outlive the manager.
  WeakPtrFactory<CMMotionActivityManager> weakFactory_{this};
};
