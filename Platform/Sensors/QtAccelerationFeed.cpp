/*
 * Passes a QAccelerometer's readings and errors to the caller's handlers. The connections hang on
 * context_, so stop() cuts them together, and start() calls it first, since a second start would
 * otherwise deliver each reading twice.
 */
#include "QtAccelerationFeed.h"

#include <QAccelerometer>
#include <QAccelerometerReading>

QtAccelerationFeed::QtAccelerationFeed(std::unique_ptr<QAccelerometer> sensor) : sensor_(std::move(sensor)) {}

QtAccelerationFeed::~QtAccelerationFeed() { stop(); }

void QtAccelerationFeed::start(ReadingHandler onReading, ErrorHandler onError) {
  stop();
  QObject::connect(sensor_.get(), &QSensor::readingChanged, &context_, [this, onReading] {
    const QAccelerometerReading* reading = sensor_->reading();
    if (reading && onReading) onReading(reading->x(), reading->y(), reading->z());
  });
  QObject::connect(sensor_.get(), &QSensor::sensorError, &context_, [onError](int code) {
    if (onError) onError(code);
  });
  sensor_->start();
}

void QtAccelerationFeed::setDataRate(int hertz) { sensor_->setDataRate(hertz); }

void QtAccelerationFeed::stop() {
  // Cut before the sensor stops, so nothing it emits while stopping reaches the handlers.
  QObject::disconnect(sensor_.get(), nullptr, &context_, nullptr);
  if (sensor_->isActive()) sensor_->stop();
}
