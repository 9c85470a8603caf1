/*
 * Declares a position feed that can be started again after a stop, with the same source.
 */
#pragma once
// Fixes from a QGeoPositionInfoSource.

#include "Device/DeviceSensorsBackend.h"

#include <QObject>

class QGeoPositionInfoSource;

class QtPositionFeed : public PositionFeed {
public:
  // Takes ownership of the source, which must not be null: even the destructor uses it.
  explicit QtPositionFeed(QGeoPositionInfoSource* source);
  ~QtPositionFeed() override;

  void start(ReadingHandler onReading, FailureHandler onFailure) override;
  void stop() override;
  void preferSatellites(bool satellites) override;

private:
  std::unique_ptr<QGeoPositionInfoSource> source_;
  QObject context_;  // owns the signal connections
};
