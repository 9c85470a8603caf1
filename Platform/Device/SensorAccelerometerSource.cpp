#include "SensorAccelerometerSource.h"

#include "Foundation/RunLoop.h"

#include <QAccelerometer>
#include <QAccelerometerReading>
#include <cmath>

namespace {

// Qt's dummy backend feeds a constant reading and the generic one only derives readings from another sensor:
// neither measures the machine, so a step counter on them would count nothing and never say why.
bool measuresTheMachine(const QByteArray& identifier) {
  return !identifier.isEmpty() && !identifier.startsWith("dummy.") && !identifier.startsWith("generic.");
}

}  // namespace

std::shared_ptr<SensorAccelerometerSource> SensorAccelerometerSource::createDefault() {
  for (const QByteArray& identifier : QSensor::sensorsForType(QAccelerometer::sensorType)) {
    if (!measuresTheMachine(identifier)) continue;
    auto sensor = std::make_unique<QAccelerometer>();
    sensor->setIdentifier(identifier);
    if (sensor->connectToBackend()) return std::make_shared<SensorAccelerometerSource>(std::move(sensor));
  }
  return nullptr;
}

SensorAccelerometerSource::SensorAccelerometerSource(std::unique_ptr<QAccelerometer> sensor)
    : sensor_(std::move(sensor)) {}

SensorAccelerometerSource::~SensorAccelerometerSource() { stop(); }

void SensorAccelerometerSource::start(double interval, SampleHandler onSample, FailureHandler onFailure) {
  stop();
  setUpdateInterval(interval);
  lastDelivery_ = -1.0;
  QObject::connect(sensor_.get(), &QSensor::readingChanged, &context_, [this, onSample] {
    const double now = RunLoop::main().now();
    // Backends may report faster than asked; the phone delivers at most once per interval.
    if (lastDelivery_ >= 0 && now - lastDelivery_ < interval_ * 0.9) return;
    lastDelivery_ = now;
    const QAccelerometerReading* reading = sensor_->reading();
    if (!reading || !onSample) return;
    onSample({now, CMAcceleration{-reading->x() / kStandardGravity, -reading->y() / kStandardGravity,
                                  -reading->z() / kStandardGravity}});
  });
  QObject::connect(sensor_.get(), &QSensor::sensorError, &context_, [onFailure](int code) {
    if (onFailure) onFailure(NSError(CMErrorDomain, CMErrorNULL + code));
  });
  sensor_->start();
}

void SensorAccelerometerSource::setUpdateInterval(double interval) {
  interval_ = interval;
  if (interval > 0) sensor_->setDataRate(int(std::lround(1.0 / interval)));
}

void SensorAccelerometerSource::stop() {
  QObject::disconnect(sensor_.get(), nullptr, &context_, nullptr);
  if (sensor_->isActive()) sensor_->stop();
}
