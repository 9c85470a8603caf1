/*
 * Checks coordinates, builds location fixes and measures the distance between two of them on a
 * sphere. Both ends pass the range check before any trigonometry runs.
 */
#include "CLLocation.h"

#include <QtMath>
#include <cmath>

// Both bounds are inclusive, so the poles and the 180 degree meridian pass; a NaN fails its
// comparison and counts as invalid.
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

// Horizontal accuracy is a known radius of 0 here, while vertical accuracy, course and speed keep
// their -1 for unknown.
CLLocation::CLLocation(double latitude, double longitude)
    : coordinate_{latitude, longitude}, horizontalAccuracy_(0.0) {}

namespace {

// Qt Positioning's mean radius of the earth, so that distances are those its coordinates give.
constexpr double kEarthMeanRadius = 6371007.2;

bool isUsable(const CLLocationCoordinate2D& c) {
  return !std::isnan(c.latitude) && !std::isnan(c.longitude) && CLLocationCoordinate2DIsValid(c);
}

}  // namespace

// The haversine formula on a sphere; a coordinate out of range is no distance at all.
double CLLocation::distanceFromLocation(const CLLocation& other) const {
  const CLLocationCoordinate2D& from = coordinate_;
  const CLLocationCoordinate2D& to = other.coordinate_;
  // Callers cannot tell this 0 from that of two equal places.
  if (!isUsable(from) || !isUsable(to)) return 0.0;
  const double halfLatitude = std::sin(qDegreesToRadians(to.latitude - from.latitude) / 2.0);
  // Crossing the date line needs no special case: 179 to -179 gives a half angle of -179 degrees,
  // whose squared sine equals that of 1 degree.
  const double halfLongitude = std::sin(qDegreesToRadians(to.longitude - from.longitude) / 2.0);
  const double y = halfLatitude * halfLatitude + std::cos(qDegreesToRadians(from.latitude)) *
                                                     std::cos(qDegreesToRadians(to.latitude)) * halfLongitude *
                                                     halfLongitude;
  return 2.0 * std::asin(std::sqrt(y)) * kEarthMeanRadius;
}
