#include "NSTimer.h"

#include <algorithm>
#include <cmath>

// The phone treats a non-positive interval as 0.1 ms; a zero interval would spin the loop in place.
static constexpr double kMinimumInterval = 0.0001;

NSTimer::NSTimer(double interval, bool repeats, Block block)
    : interval_(std::max(interval, kMinimumInterval)), repeats_(repeats), block_(std::move(block)) {}

NSTimer::~NSTimer() = default;

std::shared_ptr<NSTimer> NSTimer::timer(double interval, bool repeats, Block block) {
  return std::shared_ptr<NSTimer>(new NSTimer(interval, repeats, std::move(block)));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimer(double interval, bool repeats, Block block, TimerModes modes) {
  auto t = timer(interval, repeats, std::move(block));
  t->addToRunLoop(modes);
  return t;
}

void NSTimer::addToRunLoop(TimerModes modes) {
  if (!valid_) return;
  // Adding to the common modes widens where an already scheduled timer may fire.
  if (scheduled_ && modes_ == TimerModes::Common) return;
  modes_ = modes;
  scheduleAt(scheduled_ ? fireDate_ : RunLoop::main().now() + interval_);
}

void NSTimer::scheduleAt(double loopTime) {
  auto& loop = RunLoop::main();
  fireDate_ = loopTime;
  scheduled_ = true;
  if (paused_) return;
  // The run loop keeps a scheduled timer alive.
  auto self = shared_from_this();
  task_ = loop.schedule(loopTime - loop.now(), modes_, [self] { self->onFire(); });
}

void NSTimer::onFire() {
  task_.reset();
  if (!valid_) return;
  auto keepAlive = shared_from_this();
  if (repeats_) {
    scheduleAt(firingAfter(RunLoop::main().now()));
    block_(*this);
  } else {
    valid_ = false;
    scheduled_ = false;
    auto block = std::move(block_);
    block(*this);
  }
}

void NSTimer::fire() {
  if (!valid_) return;
  auto keepAlive = shared_from_this();
  if (repeats_) {
    block_(*this);
    return;
  }
  auto block = block_;
  invalidate();
  block(*this);
}

void NSTimer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  scheduled_ = false;
  task_.reset();
  block_ = nullptr;
}

double NSTimer::firingAfter(double now) const {
  // Missed firings are skipped, not queued: the next one is the first interval boundary after now.
  const double next = fireDate_ + interval_;
  if (next > now) return next;
  return fireDate_ + interval_ * (std::floor((now - fireDate_) / interval_) + 1.0);
}

void NSTimer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    task_.reset();
    return;
  }
  if (!valid_ || !scheduled_) return;
  const double now = RunLoop::main().now();
  scheduleAt(fireDate_ >= now || !repeats_ ? std::max(fireDate_, now) : firingAfter(now));
}

void NSTimer::setFireDate(double loopTime) {
  if (!valid_) return;
  fireDate_ = loopTime;
  if (scheduled_) scheduleAt(loopTime);
}
