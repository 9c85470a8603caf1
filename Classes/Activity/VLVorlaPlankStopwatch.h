#pragma once
// The plank's stopwatch: a tick every 0.01 s in the common run-loop modes (it keeps running while a scroll is
// tracked) that reports the time elapsed since start on the run loop's clock, in whole hundredths of a second.
// The time is a difference of clock readings, so ticks the main thread misses do not shorten it. Stopping (or
// destroying) the stopwatch drops its next tick.

#include "Foundation/Subscription.h"

#include <QtGlobal>
#include <functional>

class VLVorlaPlankStopwatch {
public:
  using Clock = std::function<double()>;
  using Tick = std::function<void(qint64 hundredths)>;

  static constexpr double kTickInterval = 0.01;

  // Reads the main run loop's clock unless given another.
  explicit VLVorlaPlankStopwatch(Clock clock = {});
  VLVorlaPlankStopwatch(const VLVorlaPlankStopwatch&) = delete;
  VLVorlaPlankStopwatch& operator=(const VLVorlaPlankStopwatch&) = delete;

  // Does nothing while running.
  void start(Tick tick);
  // The time at the stop; 0 when it was not running.
  qint64 stop();
  bool isRunning() const { return nextTick_.isActive(); }
  qint64 elapsedHundredths() const;

private:
  void scheduleTick();

  Clock clock_;
  Tick tick_;
  double startedAt_ = 0;
  Subscription nextTick_;
};
