#include "VLServerNumber.h"

#include "Foundation/JSON.h"

#include <algorithm>

qint64 VLServerNumber::clamped(const QJsonValue& value, qint64 min, qint64 max) {
  return std::clamp(jsonInteger(value), min, max);
}

qint64 VLServerNumber::stepped(const QJsonValue& value, qint64 delta, qint64 max) {
  const qint64 count = clamped(value, 0, max);
  if (delta >= 0) return count > max - delta ? max : count + delta;
  return count < -delta ? 0 : count + delta;
}
