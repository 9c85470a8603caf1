#include "VLVorlaPlankStopwatch.h"

#include "Foundation/RunLoop.h"

#include <cmath>

VLVorlaPlankStopwatch::VLVorlaPlankStopwatch(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return RunLoop::main().now(); };
}

void VLVorlaPlankStopwatch::start(Tick tick) {
  if (isRunning()) return;
  startedAt_ = clock_();
  tick_ = std::move(tick);
  scheduleTick();
}

// The next tick is held, so it ends with the stopwatch; a tick may stop the stopwatch.
void VLVorlaPlankStopwatch::scheduleTick() {
  nextTick_ = RunLoop::main().schedule(kTickInterval, TimerModes::Common, [this] {
    scheduleTick();
    tick_(elapsedHundredths());
  });
}

qint64 VLVorlaPlankStopwatch::stop() {
  if (!isRunning()) return 0;
  const qint64 elapsed = elapsedHundredths();
  nextTick_.reset();
  return elapsed;
}

qint64 VLVorlaPlankStopwatch::elapsedHundredths() const {
  if (!isRunning()) return 0;
  // A hair over the reading keeps 0.29999... s from reading as 29 hundredths.
  return qint64(std::floor((clock_() - startedAt_) * 100.0 + 1e-6));
}
