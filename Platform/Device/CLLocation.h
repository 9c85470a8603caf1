#pragma once
// One location fix as the phone's CoreLocation reports it: coordinate in degrees, altitude in metres, accuracy
// radii in metres (negative: unknown), speed in m/s and course in degrees (negative: unknown), and the time of
// the fix.

#include <QDateTime>
#include <QMetaType>

struct CLLocationCoordinate2D {
  double latitude = 0.0;
  double longitude = 0.0;
  bool operator==(const CLLocationCoordinate2D&) const = default;
};

bool CLLocationCoordinate2DIsValid(const CLLocationCoordinate2D& coordinate);

class CLLocation {
public:
  CLLocation() = default;
  CLLocation(const CLLocationCoordinate2D& coordinate, double altitude, double horizontalAccuracy,
             double verticalAccuracy, double course, double speed, const QDateTime& timestamp);
  CLLocation(double latitude, double longitude);

  CLLocationCoordinate2D coordinate() const { return coordinate_; }
  double altitude() const { return altitude_; }
  double horizontalAccuracy() const { return horizontalAccuracy_; }
  double verticalAccuracy() const { return verticalAccuracy_; }
  double course() const { return course_; }
  double speed() const { return speed_; }
  QDateTime timestamp() const { return timestamp_; }
  void setTimestamp(const QDateTime& timestamp) { timestamp_ = timestamp; }

  // Great-circle distance in metres.
  double distanceFromLocation(const CLLocation& other) const;

  bool operator==(const CLLocation&) const = default;

private:
  CLLocationCoordinate2D coordinate_;
  double altitude_ = 0.0;
  double horizontalAccuracy_ = -1.0;
  double verticalAccuracy_ = -1.0;
  double course_ = -1.0;
  double speed_ = -1.0;
  QDateTime timestamp_;
};

Q_DECLARE_METATYPE(CLLocation)
