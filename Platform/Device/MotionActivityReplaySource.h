#pragma once
// A recorded motion-activity history played as if live: lines "time,kinds,confidence", the kinds joined by '+'
// from stationary, walking, running, automotive, cycling and unknown ("none" for a record without any), the
// confidence low, medium or high. Each record is delivered on the main run loop at its time after start, with
// the run loop's time as its start date; the recording plays once. No Linux service reports activities, so
// this is the only source.

#include "CMMotionActivity.h"
#include "TimedRecording.h"

#include "Foundation/RunLoop.h"

#include <QList>
#include <functional>
#include <memory>

class MotionActivityReplaySource {
public:
  using ActivityHandler = std::function<void(const CMMotionActivity&)>;
  struct Record {
    double time = 0.0;
    CMMotionActivity activity;
  };

  explicit MotionActivityReplaySource(const QList<Record>& records);
  // Lines with an unknown kind or confidence are skipped.
  static QList<Record> parse(const QList<TimedRecording::Line>& lines);
  // nullptr when the file cannot be read or holds no record.
  static std::shared_ptr<MotionActivityReplaySource> fromFile(const QString& path);
  ~MotionActivityReplaySource();
  MotionActivityReplaySource(const MotionActivityReplaySource&) = delete;
  MotionActivityReplaySource& operator=(const MotionActivityReplaySource&) = delete;

  const QList<Record>& records() const { return records_; }
  void start(ActivityHandler onActivity);
  void stop();

private:
  void scheduleNext();

  QList<Record> records_;
  qsizetype next_ = 0;
  double startTime_ = 0.0;
  ActivityHandler onActivity_;
  Subscription pending_;
};
