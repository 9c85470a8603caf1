#pragma once
// The phone's accelerometer sample: x, y and z in units of g along the device's axes (a phone lying face up at
// rest reads about z = -1), stamped with the run loop's clock in seconds.

#include <QString>

inline const QString CMErrorDomain = QStringLiteral("CMErrorDomain");
// The phone's generic motion error, given to a recorded error without a code of its own.
inline constexpr qint64 CMErrorNULL = 100;

struct CMAcceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct CMAccelerometerData {
  double timestamp = 0.0;
  CMAcceleration acceleration;
};
