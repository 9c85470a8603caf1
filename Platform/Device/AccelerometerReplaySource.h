#pragma once
// A recorded accelerometer played as if live. The recording holds timed lines "time,x,y,z" (g) and
// "time,error[,code]" (a failed sample). The source samples the recording every update interval on the main
// run loop: each tick hands over the newest recorded sample not yet delivered, so a long interval skips
// samples as a slow sensor would and a short one never delivers a sample before its recorded time. Errors
// passed over are all reported. At its end the recording starts again, as a walk goes on. Samples carry the
// run loop's time as their timestamp.

#include "AccelerometerSource.h"
#include "TimedRecording.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakPtrFactory.h"

#include <QList>
#include <memory>
#include <optional>

class AccelerometerReplaySource : public AccelerometerSource {
public:
  struct Sample {
    double time = 0.0;
    std::optional<CMAcceleration> acceleration;  // empty for a failed sample
    qint64 errorCode = CMErrorNULL;
  };

  explicit AccelerometerReplaySource(const QList<Sample>& samples);
  // Lines that are neither a sample nor an error are skipped.
  static QList<Sample> parse(const QList<TimedRecording::Line>& lines);
  // nullptr when the file cannot be read or holds no sample.
  static std::shared_ptr<AccelerometerReplaySource> fromFile(const QString& path);
  ~AccelerometerReplaySource() override;

  const QList<Sample>& samples() const { return samples_; }
  // Length of one pass: the last sample's time plus the spacing before it.
  double duration() const;

  // AccelerometerSource:
  void start(double interval, SampleHandler onSample, FailureHandler onFailure) override;
  void setUpdateInterval(double interval) override;
  void stop() override;

private:
  void scheduleTick(double fireTime);
  void tick();

  QList<Sample> samples_;
  double interval_ = 0.0;
  double startTime_ = 0.0;
  double lastTick_ = 0.0;
  double passStart_ = 0.0;  // run loop time of the current pass's time 0
  qsizetype next_ = 0;
  SampleHandler onSample_;
  FailureHandler onFailure_;
  Subscription pending_;
  // Tells a tick whether the handlers it called released the source.
  WeakPtrFactory<AccelerometerReplaySource> weakFactory_{this};
};
