#include "CLLocation.h"

#include <QGeoCoordinate>
#include <cmath>

bool CLLocationCoordinate2DIsValid(const CLLocationCoordinate2D& coordinate) {
  return std::fabs(coordinate.latitude) <= 90.0 && std::fabs(coordinate.longitude) <= 180.0;
}

CLLocation::CLLocation(const CLLocationCoordinate2D& coordinate, double altitude, double horizontalAccuracy,
                       double verticalAccuracy, double course, double speed, const QDateTime& timestamp)
    : coordinate_(coordinate),
      altitude_(altitude),
      horizontalAccuracy_(horizontalAccuracy),
      verticalAccuracy_(verticalAccuracy),
      course_(course),
      speed_(speed),
      timestamp_(timestamp) {}

CLLocation::CLLocation(double latitude, double longitude)
    : coordinate_{latitude, longitude}, horizontalAccuracy_(0.0) {}

double CLLocation::distanceFromLocation(const CLLocation& other) const {
  const QGeoCoordinate from(coordinate_.latitude, coordinate_.longitude);
  const QGeoCoordinate to(other.coordinate_.latitude, other.coordinate_.longitude);
  return from.distanceTo(to);
}
