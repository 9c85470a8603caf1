#include "QtDeviceSensors.h"

#include "QtAccelerationFeed.h"
#include "QtPositionFeed.h"

#include <QAccelerometer>
#include <QGeoPositionInfoSource>

namespace {

// Qt's dummy backend feeds a constant reading and the generic one only derives readings from another sensor:
// neither measures the machine, so a step counter on them would count nothing and never say why.
bool measuresTheMachine(const QByteArray& identifier) {
  return !identifier.isEmpty() && !identifier.startsWith("dummy.") && !identifier.startsWith("generic.");
}

}  // namespace

std::unique_ptr<PositionFeed> QtDeviceSensors::openPositionFeed() {
  QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
  if (!source) return nullptr;
  return std::make_unique<QtPositionFeed>(source);
}

std::unique_ptr<AccelerationFeed> QtDeviceSensors::openAccelerometer() {
  for (const QByteArray& identifier : QSensor::sensorsForType(QAccelerometer::sensorType)) {
    if (!measuresTheMachine(identifier)) continue;
    auto sensor = std::make_unique<QAccelerometer>();
    sensor->setIdentifier(identifier);
    if (sensor->connectToBackend()) return std::make_unique<QtAccelerationFeed>(std::move(sensor));
  }
  return nullptr;
}

extern "C" Q_DECL_EXPORT DeviceSensorsBackend* vorlaDeviceSensors() {
  static QtDeviceSensors backend;
  return &backend;
}
