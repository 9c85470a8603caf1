#include "VLServerNumber.h"

#include "Foundation/JSON.h"
#include "Foundation/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Past 64 bits a count stands at the edge; jsonInteger refuses such a number (as 0), which suits ids, not counts.
qint64 saturatedCount(const QJsonValue& value) {
  if (value.isString()) return NumberText::integerValue(value.toString());
  if (value.isDouble() && !(std::fabs(value.toDouble()) < 0x1p63))
    return NumberText::truncated<qint64>(value.toDouble());
  return jsonInteger(value);
}

}  // namespace

qint64 VLServerNumber::clamped(const QJsonValue& value, qint64 min, qint64 max) {
  return std::clamp(saturatedCount(value), min, max);
}

qint64 VLServerNumber::stepped(const QJsonValue& value, qint64 delta, qint64 max) {
  const qint64 count = clamped(value, 0, max);
  if (delta >= 0) return count > max - delta ? max : count + delta;
  return count < -delta ? 0 : count + delta;
}
