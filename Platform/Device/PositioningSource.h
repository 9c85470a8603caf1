#pragma once
// Fixes from the machine's positioning service through Qt Positioning (QGeoPositionInfoSource), where a
// positioning plugin is installed; createDefault answers nullptr when there is none.

#include "LocationSource.h"

#include <QObject>
#include <memory>

class QGeoPositionInfoSource;

class PositioningSource : public LocationSource {
public:
  static std::shared_ptr<PositioningSource> createDefault();
  explicit PositioningSource(QGeoPositionInfoSource* source);
  ~PositioningSource() override;

  // LocationSource:
  void start(FixHandler onFix, FailureHandler onFailure) override;
  void stop() override;
  void setDesiredAccuracy(double accuracy) override;

private:
  std::unique_ptr<QGeoPositionInfoSource> source_;
  QObject context_;  // owns the signal connections
};
