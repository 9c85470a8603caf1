/*
 * Parses recorded activity lines into records and plays them once through a chain of run-loop
 * tasks. Only one task is pending at a time: it takes the record at next_, schedules the following
 * one and then calls the handler. start() rewinds to the first record, and dropping pending_ ends
 * the playback.
 */
#include "MotionActivityReplaySource.h"

#include <optional>

namespace {

// Kinds accumulate in one activity, so walking+automotive sets two flags; "none" is accepted and
// sets nothing, while any other word gives false.
bool setKind(CMMotionActivity& activity, const QByteArray& kind) {
  if (kind == "stationary") {
    activity.stationary = true;
  } else if (kind == "walking") {
    activity.walking = true;
  } else if (kind == "running") {
    activity.running = true;
  } else if (kind == "automotive") {
    activity.automotive = true;
  } else if (kind == "cycling") {
    activity.cycling = true;
  } else if (kind == "unknown") {
    activity.unknown = true;
  } else {
    return kind == "none";
  }
  return true;
}

std::optional<CMMotionActivityConfidence> confidence(const QByteArray& text) {
  if (text == "low") return CMMotionActivityConfidence::Low;
  if (text == "medium") return CMMotionActivityConfidence::Medium;
  if (text == "high") return CMMotionActivityConfidence::High;
  return std::nullopt;
}

}  // namespace

MotionActivityReplaySource::MotionActivityReplaySource(const QList<Record>& records) : records_(records) {}

MotionActivityReplaySource::~MotionActivityReplaySource() { stop(); }

QList<MotionActivityReplaySource::Record> MotionActivityReplaySource::parse(const QList<TimedRecording::Line>& lines) {
  QList<Record> records;
  for (const auto& line : lines) {
    if (line.fields.size() != 2) continue;
    const auto sureness = confidence(line.fields[1]);
    Record record{line.time, {}};
    bool known = sureness.has_value();
    // The first unknown kind stops setKind() for the rest of the line; a trailing '+' leaves an
    // empty kind, which is unknown too.
    for (const QByteArray& kind : line.fields[0].split('+')) known = known && setKind(record.activity, kind.trimmed());
    if (!known) continue;
    // A record that gets here has a confidence, since known started from has_value().
    record.activity.confidence = *sureness;
    records.append(record);
  }
  return records;
}

std::shared_ptr<MotionActivityReplaySource> MotionActivityReplaySource::fromFile(const QString& path) {
  const auto lines = TimedRecording::read(path);
  if (!lines) return nullptr;
  const QList<Record> records = parse(*lines);
  return records.isEmpty() ? nullptr : std::make_shared<MotionActivityReplaySource>(records);
}

void MotionActivityReplaySource::start(ActivityHandler onActivity) {
  stop();
  onActivity_ = std::move(onActivity);
  next_ = 0;
  startTime_ = RunLoop::main().now();
  scheduleNext();
}

void MotionActivityReplaySource::stop() { pending_.reset(); }

void MotionActivityReplaySource::scheduleNext() {
  if (next_ >= records_.size()) return;
  // Times count from the start; a record already due gets delay 0, so late playback catches up.
  const double delay = std::max(0.0, startTime_ + records_[next_].time - RunLoop::main().now());
  // Held by the source: the next record cannot be played once it is gone.
  pending_ = RunLoop::main().schedule(delay, TimerModes::Common, [this] {
    pending_.reset();
    CMMotionActivity activity = records_[next_++].activity;
    activity.startDate = RunLoop::main().now();
    // Scheduled first so that a stop() in the handler cancels it.
    scheduleNext();
    // The handler may stop and release this source: nothing of it is touched afterwards.
    const ActivityHandler handler = onActivity_;
    if (handler) handler(activity);
  });
}
