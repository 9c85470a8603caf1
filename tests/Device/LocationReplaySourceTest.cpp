#include "Device/LocationReplaySource.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

quint8 checksum(const QByteArray& body) {
  quint8 sum = 0;
  for (char c : body) sum ^= quint8(c);
  return sum;
}

QByteArray sentence(const QByteArray& body, bool broken = false) {
  const quint8 sum = broken ? quint8(checksum(body) ^ 0xFF) : checksum(body);
  return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// A walk in Beijing, then a jump to the southern and western hemispheres; the third RMC has a broken checksum,
// the fourth is a void fix and the GSV is not a position.
const QByteArray kLog = sentence("GPRMC,060500.00,A,3959.1000,N,11623.4000,E,2.0,90.0,020326,,,A") +
                        sentence("GPGGA,060500.00,3959.1000,N,11623.4000,E,1,08,1.2,52.5,M,,M,,") +
                        sentence("GPRMC,060501.00,A,3959.1100,N,11623.4000,E,0.0,,020326,,,A") +
                        sentence("GPRMC,060503.00,A,3959.2000,N,11623.4000,E,0.0,,020326,,,A", true) +
                        sentence("GPRMC,060504.00,V,3959.3000,N,11623.4000,E,0.0,,020326,,,N") +
                        sentence("GPGSV,1,1,00") + "$GNRMC,060506.00,A,3358.5000,S,15112.0000,W,,,020326,,,A\n";

TEST(LocationReplaySource, ParsesRMCAndGGAIntoFixes) {
  const auto fixes = LocationReplaySource::parseNmea(kLog);
  ASSERT_EQ(fixes.size(), 3);
  const CLLocation& first = fixes[0].location;
  EXPECT_DOUBLE_EQ(fixes[0].offset, 0.0);
  EXPECT_NEAR(first.coordinate().latitude, 39.985, 1e-9);
  EXPECT_NEAR(first.coordinate().longitude, 116.39, 1e-9);
  EXPECT_DOUBLE_EQ(first.altitude(), 52.5);  // merged from the GGA of the same time
  EXPECT_DOUBLE_EQ(first.horizontalAccuracy(), 1.2 * LocationReplaySource::kUserEquivalentRangeError);
  EXPECT_NEAR(first.speed(), 2.0 * 0.514444, 1e-9);
  EXPECT_DOUBLE_EQ(first.course(), 90.0);
  EXPECT_DOUBLE_EQ(fixes[1].offset, 1.0);
  EXPECT_DOUBLE_EQ(fixes[1].location.course(), -1.0);
  // Southern and western hemispheres are negative; offsets follow the sentence times.
  EXPECT_DOUBLE_EQ(fixes[2].offset, 6.0);
  EXPECT_NEAR(fixes[2].location.coordinate().latitude, -33.975, 1e-9);
  EXPECT_NEAR(fixes[2].location.coordinate().longitude, -151.2, 1e-9);
  EXPECT_TRUE(LocationReplaySource::parseNmea("garbage\n$GPRMC,bad*00\n").isEmpty());
}

TEST(LocationReplaySource, PlaysOnTheRunLoopClockAndStops) {
  LocationReplaySource source(LocationReplaySource::parseNmea(kLog));
  QList<CLLocation> received;
  source.start([&](const CLLocation& fix) { received.append(fix); }, {});
  RunLoop::main().runFor(0.5);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].timestamp(), RunLoop::main().currentDate().addMSecs(-500));
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(received.size(), 2);
  source.stop();
  RunLoop::main().runFor(10.0);
  EXPECT_EQ(received.size(), 2);
  EXPECT_FALSE(source.isFinished());
}

}  // namespace
