#pragma once
// Readings from a QAccelerometer connected to its backend.

#include "Device/DeviceSensorsBackend.h"

#include <QObject>

class QAccelerometer;

class QtAccelerationFeed : public AccelerationFeed {
public:
  explicit QtAccelerationFeed(std::unique_ptr<QAccelerometer> sensor);
  ~QtAccelerationFeed() override;

  void start(ReadingHandler onReading, ErrorHandler onError) override;
  void setDataRate(int hertz) override;
  void stop() override;

private:
  std::unique_ptr<QAccelerometer> sensor_;
  QObject context_;  // owns the signal connections
};
