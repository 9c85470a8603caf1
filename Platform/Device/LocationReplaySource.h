#pragma once
// A recorded track played as if live: each fix is delivered on the main run loop at its offset from start, so
// tests move virtual time to receive fixes and the demo can walk a route. Tracks come as a list of fixes or as
// an NMEA log ($xxRMC and $xxGGA sentences; sentences of one time merge into one fix, a bad checksum or a
// void fix is skipped). Delivered fixes carry the run loop's date as their timestamp, since a replayed log
// stands for the present.

#include "LocationSource.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakPtrFactory.h"

#include <QByteArray>
#include <QList>
#include <memory>

class LocationReplaySource : public LocationSource {
public:
  struct Fix {
    double offset = 0.0;  // seconds after start
    CLLocation location;
  };

  explicit LocationReplaySource(const QList<Fix>& fixes);
  static std::shared_ptr<LocationReplaySource> fromNmea(const QByteArray& log);
  // nullptr when the file cannot be read or holds no fix.
  static std::shared_ptr<LocationReplaySource> fromNmeaFile(const QString& path);
  // Offsets follow the sentences' times (a missing time counts one second); the first fix is at 0.
  static QList<Fix> parseNmea(const QByteArray& log);
  // Horizontal accuracy of an NMEA fix is HDOP times this range error, in metres.
  static constexpr double kUserEquivalentRangeError = 5.0;

  ~LocationReplaySource() override;

  QList<Fix> fixes() const { return fixes_; }
  bool isFinished() const { return next_ >= fixes_.size(); }

  // LocationSource:
  void start(FixHandler onFix, FailureHandler onFailure) override;
  void stop() override;

private:
  void scheduleNext();

  QList<Fix> fixes_;
  qsizetype next_ = 0;
  double startTime_ = 0.0;
  FixHandler onFix_;
  Subscription pending_;
  // Scheduled tasks hold these, since the run loop may outlive the source. Last member: invalidated first.
  WeakPtrFactory<LocationReplaySource> weakFactory_{this};
};
