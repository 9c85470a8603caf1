/*
 * Turns an NMEA log into timed fixes and plays them on the main run loop. parseNmea() first
 * gathers sentences into PartialFix entries, joining neighbours of one time, then converts their
 * times to offsets from the first. start() rewinds and scheduleNext() keeps one task pending at a
 * time; each task delivers a fix and arranges the next, and dropping pending_ ends the chain.
 */
#include "LocationReplaySource.h"

#include <QFile>
#include <QList>
#include <cmath>
#include <optional>

namespace {

constexpr double kMetresPerSecondPerKnot = 0.514444;

struct PartialFix {
  QByteArray time;
  std::optional<double> secondsOfDay;
  std::optional<double> latitude, longitude, altitude, hdop, speed, course;
};

std::optional<double> number(const QByteArray& field) {
  bool ok = false;
  const double value = field.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// "ddmm.mmmm" (or "dddmm.mmmm") with its hemisphere letter.
std::optional<double> degrees(const QByteArray& field, const QByteArray& hemisphere) {
  const auto raw = number(field);
  if (!raw) return std::nullopt;
  // For 4807.038 and N, whole is 48 and the remaining 7.038 minutes make 0.1173, so the result is
  // 48.1173 degrees; S gives -48.1173.
  const double whole = std::floor(*raw / 100.0);
  double value = whole + (*raw - whole * 100.0) / 60.0;
  if (hemisphere == "S" || hemisphere == "W") value = -value;
  return value;
}

std::optional<double> secondsOfDay(const QByteArray& field) {
  if (field.size() < 6) return std::nullopt;
  const auto h = number(field.mid(0, 2)), m = number(field.mid(2, 2)), s = number(field.mid(4));
  if (!h || !m || !s) return std::nullopt;
  // 123519 gives 43200 + 2100 + 19 = 45319; the seconds may carry a fraction.
  return *h * 3600.0 + *m * 60.0 + *s;
}

bool checksumMatches(const QByteArray& sentence, QByteArray* body) {
  const qsizetype star = sentence.indexOf('*');
  *body = sentence.mid(1, star < 0 ? -1 : star - 1);
  // A sentence without a checksum is accepted; with one, the XOR of the characters between '$' and
  // '*' must equal the two hex digits.
  if (star < 0) return true;
  quint8 sum = 0;
  for (char c : *body) sum ^= quint8(c);
  bool ok = false;
  const uint expected = sentence.mid(star + 1, 2).toUInt(&ok, 16);
  return ok && expected == sum;
}

}  // namespace

LocationReplaySource::LocationReplaySource(const QList<Fix>& fixes) : fixes_(fixes) {}

LocationReplaySource::~LocationReplaySource() { stop(); }

std::shared_ptr<LocationReplaySource> LocationReplaySource::fromNmea(const QByteArray& log) {
  return std::make_shared<LocationReplaySource>(parseNmea(log));
}

std::shared_ptr<LocationReplaySource> LocationReplaySource::fromNmeaFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  auto source = fromNmea(file.readAll());
  return source->fixes_.isEmpty() ? nullptr : source;
}

QList<LocationReplaySource::Fix> LocationReplaySource::parseNmea(const QByteArray& log) {
  QList<PartialFix> partials;
  for (const QByteArray& rawLine : log.split('\n')) {
    const QByteArray line = rawLine.trimmed();
    QByteArray body;
    if (!line.startsWith('$') || !checksumMatches(line, &body)) continue;
    const QList<QByteArray> f = body.split(',');
    // Two talker letters and a three-letter type: GPRMC and GNRMC both count as RMC.
    if (f.isEmpty() || f[0].size() != 5) continue;
    const QByteArray type = f[0].mid(2);
    PartialFix fix;
    if (type == "RMC" && f.size() >= 10) {
      if (f[2] != "A") continue;
      fix.time = f[1];
      fix.latitude = degrees(f[3], f[4]);
      fix.longitude = degrees(f[5], f[6]);
      if (const auto knots = number(f[7])) fix.speed = *knots * kMetresPerSecondPerKnot;
      fix.course = number(f[8]);
    } else if (type == "GGA" && f.size() >= 10) {
      if (number(f[6]).value_or(0) == 0) continue;
      fix.time = f[1];
      fix.latitude = degrees(f[2], f[3]);
      fix.longitude = degrees(f[4], f[5]);
      fix.hdop = number(f[8]);
      fix.altitude = number(f[9]);
    } else {
      continue;
    }
    if (!fix.latitude || !fix.longitude) continue;
    fix.secondsOfDay = secondsOfDay(fix.time);
    // Sentences of the same time describe the same fix.
    if (!partials.isEmpty() && !fix.time.isEmpty() && partials.last().time == fix.time) {
      // The first sentence's position stays; the later one only adds what it has, speed and course
      // from RMC or altitude and HDOP from GGA.
      PartialFix& merged = partials.last();
      if (fix.altitude) merged.altitude = fix.altitude;
      if (fix.hdop) merged.hdop = fix.hdop;
      if (fix.speed) merged.speed = fix.speed;
      if (fix.course) merged.course = fix.course;
    } else {
      partials.append(fix);
    }
  }

  QList<Fix> fixes;
  double offset = 0.0;
  for (qsizetype i = 0; i < partials.size(); ++i) {
    const PartialFix& p = partials[i];
    if (i > 0) {
      const auto& previous = partials[i - 1].secondsOfDay;
      double step = 1.0;
      if (p.secondsOfDay && previous) {
        step = *p.secondsOfDay - *previous;
        // From 235959 (86399) to 000001 (1) the step is -86398 + 86400 = 2 seconds.
        if (step < 0) step += 24 * 3600.0;  // past midnight
      }
      offset += step;
    }
    // HDOP 0.9 gives 4.5 m horizontally and 6.75 m vertically; without HDOP 5 m is assumed. Below,
    // -1 stands for a missing vertical accuracy, course or speed.
    const double horizontal = p.hdop ? *p.hdop * kUserEquivalentRangeError : kUserEquivalentRangeError;
    const CLLocation location({*p.latitude, *p.longitude}, p.altitude.value_or(0.0), horizontal,
                              p.altitude ? horizontal * 1.5 : -1.0, p.course.value_or(-1.0), p.speed.value_or(-1.0),
                              QDateTime());
    fixes.append({offset, location});
  }
  return fixes;
}

void LocationReplaySource::start(FixHandler onFix, FailureHandler) {
  stop();
  onFix_ = std::move(onFix);
  next_ = 0;
  startTime_ = RunLoop::main().now();
  scheduleNext();
}

void LocationReplaySource::stop() {
  pending_.reset();
}

void LocationReplaySource::scheduleNext() {
  if (isFinished()) return;
  // Measured from the start, not from the previous fix, so lateness does not add up: with start
  // 100, offset 10 and now 107 the delay is 3; at 112 it is 0.
  const double delay = std::max(0.0, startTime_ + fixes_[next_].offset - RunLoop::main().now());
  pending_ = RunLoop::main().schedule(delay, TimerModes::Common, [source = weakFactory_.weakPtr()] {
    if (!source) return;
    source->pending_.reset();
    CLLocation location = source->fixes_[source->next_++].location;
    location.setTimestamp(RunLoop::main().currentDate());
    // Done before the handler runs, so that a stop() inside it cancels this new task; scheduled
    // afterwards, playback would go on.
    source->scheduleNext();
    // The handler may stop and release this source: nothing of it is touched afterwards.
    const FixHandler handler = source->onFix_;
    if (handler) handler(location);
  });
}
