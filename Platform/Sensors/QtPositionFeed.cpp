/*
 * Turns the position source's signals into calls of the two handlers given to start(). The
 * connections hang on context_, and both start() and stop() drop them there. The handlers are
 * called without a check, so both must be callable.
 */
#include "QtPositionFeed.h"

#include <QGeoPositionInfoSource>

namespace {

PositionReading readingOf(const QGeoPositionInfo& info) {
  const QGeoCoordinate c = info.coordinate();
  // An attribute the fix lacks becomes -1.0, which keeps a missing speed apart from a speed of 0.
  auto attribute = [&info](QGeoPositionInfo::Attribute a) { return info.hasAttribute(a) ? info.attribute(a) : -1.0; };
  return {c.latitude(),
          c.longitude(),
          c.altitude(),
          attribute(QGeoPositionInfo::HorizontalAccuracy),
          attribute(QGeoPositionInfo::VerticalAccuracy),
          attribute(QGeoPositionInfo::Direction),
          attribute(QGeoPositionInfo::GroundSpeed),
          info.timestamp()};
}

}  // namespace

QtPositionFeed::QtPositionFeed(QGeoPositionInfoSource* source) : source_(source) {}

QtPositionFeed::~QtPositionFeed() { stop(); }

void QtPositionFeed::start(ReadingHandler onReading, FailureHandler onFailure) {
  QObject::disconnect(source_.get(), nullptr, &context_, nullptr);
  QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, &context_,
                   [onReading](const QGeoPositionInfo& info) { onReading(readingOf(info)); });
  // The handler gets true for AccessError and false for other errors.
  QObject::connect(
      source_.get(), &QGeoPositionInfoSource::errorOccurred, &context_,
      [onFailure](QGeoPositionInfoSource::Error error) { onFailure(error == QGeoPositionInfoSource::AccessError); });
  // Comes after the connections, so that a fix or an error emitted at once finds its handler.
  source_->startUpdates();
}

void QtPositionFeed::stop() {
  source_->stopUpdates();
  QObject::disconnect(source_.get(), nullptr, &context_, nullptr);
}

// True allows satellites beside the other methods rather than requiring them; false leaves them
// out.
void QtPositionFeed::preferSatellites(bool satellites) {
  source_->setPreferredPositioningMethods(satellites ? QGeoPositionInfoSource::AllPositioningMethods
                                                     : QGeoPositionInfoSource::NonSatellitePositioningMethods);
}
