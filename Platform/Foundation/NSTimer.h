#pragma once
// The phone's timer: fires its block after an interval, once or repeatedly, in the run-loop modes it was added
// in. A scheduled timer is kept alive by the run loop until it is invalidated, as on the phone.

#include "RunLoop.h"

#include <functional>
#include <memory>

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
  using Block = std::function<void(NSTimer&)>;

  // Created and added to the main run loop in `modes` (the default mode unless told otherwise).
  static std::shared_ptr<NSTimer> scheduledTimer(double interval, bool repeats, Block block,
                                                 TimerModes modes = TimerModes::Default);
  // Created but not scheduled: add it with addToRunLoop.
  static std::shared_ptr<NSTimer> timer(double interval, bool repeats, Block block);

  NSTimer(const NSTimer&) = delete;
  NSTimer& operator=(const NSTimer&) = delete;
  ~NSTimer();

  void addToRunLoop(TimerModes modes);
  // Runs the block now; a one-shot timer is then invalid, a repeating one keeps its schedule.
  void fire();
  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Loop time of the next firing; setting it reschedules.
  double fireDate() const { return fireDate_; }
  void setFireDate(double loopTime);
  // A paused timer holds no task on the run loop, so it wakes nothing (a view's timer while nobody can see the
  // view), and only its holders keep it alive. Resumed, it fires on its own period again: at its fire date if that
  // is still to come, else at the first of its firing times after now.
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }

private:
  NSTimer(double interval, bool repeats, Block block);
  void scheduleAt(double loopTime);
  // The first firing time of the period after `now`.
  double firingAfter(double now) const;
  void onFire();

  double interval_ = 0.0;
  bool repeats_ = false;
  Block block_;
  bool valid_ = true;
  bool scheduled_ = false;
  bool paused_ = false;
  TimerModes modes_ = TimerModes::Default;
  double fireDate_ = 0.0;
  Subscription task_;
};
