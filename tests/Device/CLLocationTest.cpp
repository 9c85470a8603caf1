/*
 * Runs a table of coordinate pairs through CLLocation and QGeoCoordinate and requires equal
 * distances, so the expected values come from Qt itself.
 */
#include "Device/CLLocation.h"

#include <QGeoCoordinate>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Distances are computed without Qt Positioning, which the program opens only with the device's sensors; they
// must stay the ones its coordinates give.
TEST(CLLocation, DistancesAreThoseOfQtPositioning) {
  // Qt gives 0 for a coordinate that is not valid, and CLLocation must do the same; a NaN result
  // would fail the comparison below.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Pair {
    const char* name;
    double fromLatitude, fromLongitude, toLatitude, toLongitude;
  } pairs[] = {
      {"the same place", 39.9042, 116.4074, 39.9042, 116.4074},
      {"a few metres on campus", 30.2638, 120.1211, 30.26384, 120.12115},
      {"Beijing to Shanghai", 39.9042, 116.4074, 31.2304, 121.4737},
      {"across the date line", 10.0, 179.9, -10.0, -179.9},
      {"pole to pole", 90.0, 0.0, -90.0, 0.0},
      {"antipodes", 0.0, 0.0, 0.0, 180.0},
      {"a latitude out of range", 91.0, 0.0, 0.0, 0.0},
      {"a longitude out of range", 0.0, 0.0, 0.0, -181.0},
      {"an unknown coordinate", nan, nan, 31.2304, 121.4737},
  };
  for (const Pair& p : pairs) {
    const double ours =
        CLLocation(p.fromLatitude, p.fromLongitude).distanceFromLocation(CLLocation(p.toLatitude, p.toLongitude));
    const double qts =
        QGeoCoordinate(p.fromLatitude, p.fromLongitude).distanceTo(QGeoCoordinate(p.toLatitude, p.toLongitude));
    // The tolerance is a millionth of the distance, 1 m in 1000 km, but never below a millionth of
    // a metre, so a distance of 0 still has some room.
    EXPECT_NEAR(ours, qts, 1e-6 * std::max(1.0, qts)) << p.name;
  }
}

}  // namespace
