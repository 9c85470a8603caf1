#include "VLVorlaPlankStopwatch.h"

#include "Foundation/NSTimer.h"
#include "Foundation/RunLoop.h"

#include <cmath>

VLVorlaPlankStopwatch::VLVorlaPlankStopwatch(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return RunLoop::main().now(); };
}

VLVorlaPlankStopwatch::~VLVorlaPlankStopwatch() { stop(); }

void VLVorlaPlankStopwatch::start(Tick tick) {
  if (timer_) return;
  startedAt_ = clock_();
  timer_ = NSTimer::timer(kTickInterval, true, [this, tick = std::move(tick)](NSTimer&) { tick(elapsedHundredths()); });
  timer_->addToRunLoop(TimerModes::Common);
}

qint64 VLVorlaPlankStopwatch::stop() {
  if (!timer_) return 0;
  const qint64 elapsed = elapsedHundredths();
  timer_->invalidate();
  timer_.reset();
  return elapsed;
}

qint64 VLVorlaPlankStopwatch::elapsedHundredths() const {
  if (!timer_) return 0;
  // A hair over the reading keeps 0.29999... s from reading as 29 hundredths.
  return qint64(std::floor((clock_() - startedAt_) * 100.0 + 1e-6));
}
