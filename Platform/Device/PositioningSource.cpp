#include "PositioningSource.h"

#include "LocationManager.h"

#include <QGeoPositionInfoSource>

std::shared_ptr<PositioningSource> PositioningSource::createDefault() {
  QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
  if (!source) return nullptr;
  return std::make_shared<PositioningSource>(source);
}

PositioningSource::PositioningSource(QGeoPositionInfoSource* source) : source_(source) {}

PositioningSource::~PositioningSource() { stop(); }

void PositioningSource::start(FixHandler onFix, FailureHandler onFailure) {
  QObject::disconnect(source_.get(), nullptr, &context_, nullptr);
  QObject::connect(
      source_.get(), &QGeoPositionInfoSource::positionUpdated, &context_, [onFix](const QGeoPositionInfo& info) {
        const QGeoCoordinate c = info.coordinate();
        auto attribute = [&info](QGeoPositionInfo::Attribute a) {
          return info.hasAttribute(a) ? info.attribute(a) : -1.0;
        };
        const CLLocation location({c.latitude(), c.longitude()}, std::isnan(c.altitude()) ? 0.0 : c.altitude(),
                                  attribute(QGeoPositionInfo::HorizontalAccuracy),
                                  attribute(QGeoPositionInfo::VerticalAccuracy), attribute(QGeoPositionInfo::Direction),
                                  attribute(QGeoPositionInfo::GroundSpeed), info.timestamp().toLocalTime());
        onFix(location);
      });
  QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, &context_,
                   [onFailure](QGeoPositionInfoSource::Error error) {
                     const bool denied = error == QGeoPositionInfoSource::AccessError;
                     onFailure(NSError(kCLErrorDomain, denied ? kCLErrorDenied : kCLErrorLocationUnknown));
                   });
  source_->startUpdates();
}

void PositioningSource::stop() {
  if (!source_) return;
  source_->stopUpdates();
  QObject::disconnect(source_.get(), nullptr, &context_, nullptr);
}

void PositioningSource::setDesiredAccuracy(double accuracy) {
  // Anything finer than a city block needs satellites.
  source_->setPreferredPositioningMethods(accuracy < 100.0 ? QGeoPositionInfoSource::AllPositioningMethods
                                                           : QGeoPositionInfoSource::NonSatellitePositioningMethods);
}
