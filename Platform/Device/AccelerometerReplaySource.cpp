/*
 * Replays recorded accelerometer samples in an endless loop, timed by the main run loop. parse()
 * turns recording lines into readings and failures, start() sets the clock for the first pass, and
 * each tick() consumes what has come due and schedules the next. A tick reports its failures in
 * order but only the newest of its readings.
 */
#include "AccelerometerReplaySource.h"

#include <algorithm>

AccelerometerReplaySource::AccelerometerReplaySource(const QList<Sample>& samples) : samples_(samples) {}

AccelerometerReplaySource::~AccelerometerReplaySource() { stop(); }

QList<AccelerometerReplaySource::Sample> AccelerometerReplaySource::parse(const QList<TimedRecording::Line>& lines) {
  QList<Sample> samples;
  for (const auto& line : lines) {
    const auto& f = line.fields;
    if (!f.isEmpty() && f[0] == "error") {
      Sample failed{line.time, std::nullopt, CMErrorNULL};
      if (f.size() > 1) failed.errorCode = qint64(TimedRecording::number(f[1]).value_or(CMErrorNULL));
      samples.append(failed);
      continue;
    }
    // A line with too few fields or one that is not a number is skipped, without rejecting the
    // rest.
    if (f.size() < 3) continue;
    const auto x = TimedRecording::number(f[0]), y = TimedRecording::number(f[1]), z = TimedRecording::number(f[2]);
    if (x && y && z) samples.append({line.time, CMAcceleration{*x, *y, *z}, 0});
  }
  return samples;
}

std::shared_ptr<AccelerometerReplaySource> AccelerometerReplaySource::fromFile(const QString& path) {
  const auto lines = TimedRecording::read(path);
  if (!lines) return nullptr;
  const QList<Sample> samples = parse(*lines);
  return samples.isEmpty() ? nullptr : std::make_shared<AccelerometerReplaySource>(samples);
}

double AccelerometerReplaySource::duration() const {
  if (samples_.isEmpty()) return 0.0;
  const double last = samples_.last().time;
  // The last gap is repeated after the last sample: samples at 0, 0.1 and 0.2 give a pass of 0.3,
  // so the first follows the last in step.
  const double spacing = samples_.size() > 1 ? last - samples_[samples_.size() - 2].time : 0.0;
  // A pass never lasts zero time, or the loop would never move on.
  return last + std::max(spacing, 0.001);
}

void AccelerometerReplaySource::start(double interval, SampleHandler onSample, FailureHandler onFailure) {
  stop();
  onSample_ = std::move(onSample);
  onFailure_ = std::move(onFailure);
  interval_ = interval;
  startTime_ = passStart_ = lastTick_ = RunLoop::main().now();
  next_ = 0;
  scheduleTick(lastTick_ + interval_);
}

void AccelerometerReplaySource::setUpdateInterval(double interval) {
  interval_ = interval;
  // While stopped, only the value is stored. Otherwise the wait counts from the last tick:
  // changing to 0.02 when 0.05 has already passed fires without delay.
  if (!pending_.isActive()) return;
  pending_.reset();
  scheduleTick(lastTick_ + interval_);
}

void AccelerometerReplaySource::stop() { pending_.reset(); }

void AccelerometerReplaySource::scheduleTick(double fireTime) {
  const double delay = std::max(0.0, fireTime - RunLoop::main().now());
  // Held by the source: the tick cannot run once it is gone.
  pending_ = RunLoop::main().schedule(delay, TimerModes::Common, [this] {
    pending_.reset();
    tick();
  });
}

void AccelerometerReplaySource::tick() {
  const double now = RunLoop::main().now();
  lastTick_ = now;
  // Tick and sample times are sums of fractions: a sample recorded for this very tick belongs to it.
  const double due = now + 1e-9;
  QList<NSError> errors;
  std::optional<CMAcceleration> newest;
  while (!samples_.isEmpty() && passStart_ + samples_[next_].time <= due) {
    const Sample& sample = samples_[next_];
    if (sample.acceleration) {
      newest = sample.acceleration;
    } else {
      errors.append(NSError(CMErrorDomain, sample.errorCode));
    }
    if (++next_ == samples_.size()) {
      next_ = 0;
      // Advances by the pass length rather than to the current time, so late ticks do not shift
      // the recording.
      passStart_ += duration();
    }
  }
  // Scheduled before the handlers run, so that a stop() from one of them cancels it and shows
  // below as an inactive pending_.
  scheduleTick(now + interval_);
  // The handlers may stop and release this source: nothing of it is touched afterwards.
  const WeakPtr<AccelerometerReplaySource> alive = weakFactory_.weakPtr();
  // Copies, since a handler that calls start() or releases the source would replace or destroy the
  // function being run.
  const SampleHandler onSample = onSample_;
  const FailureHandler onFailure = onFailure_;
  for (const NSError& error : errors) {
    if (!alive || !pending_.isActive()) return;
    if (onFailure) onFailure(error);
  }
  if (newest && alive && pending_.isActive() && onSample) onSample({now, *newest});
}
