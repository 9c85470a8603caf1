/*
 * Turns text and JSON values into bounded whole numbers. Two readers return nothing for unusable
 * input; the others build on them and either throw or fall back.
 */
#include "BoundedInteger.h"

#include <cmath>

namespace {

bool isIntegerText(QStringView text) {
  const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
  if (digits.isEmpty()) return false;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

std::optional<qint64> BoundedInteger::fromText(QStringView text) {
  // Checked first because toLongLong alone would also accept surrounding spaces or a plus sign.
  if (!isIntegerText(text)) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  // `ok` is false when the digits overflow 64 bits; the limit is narrower.
  if (!ok || value < -kLimit || value > kLimit) return std::nullopt;
  return value;
}

std::optional<qint64> BoundedInteger::fromJson(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // Compared as doubles: the limit and its negation are exact there, and NaN fails both.
  if (!(number >= -double(kLimit) && number <= double(kLimit)) || std::trunc(number) != number) return std::nullopt;
  return qint64(number);
}

qint64 BoundedInteger::argument(QStringView text) {
  const auto value = fromText(text);
  if (!value) throw OutOfRange();
  return *value;
}

qint64 BoundedInteger::field(const QJsonObject& body, const QString& key, qint64 fallback) {
  const QJsonValue value = body.value(key);
  if (!value.isDouble()) return fallback;
  const auto number = fromJson(value);
  if (!number) throw OutOfRange();
  return *number;
}

qint64 BoundedInteger::text(QStringView text, qint64 fallback) {
  // Only non-integer text such as "abc" or "-" gets the fallback; digits beyond the limit still
  // throw.
  if (!isIntegerText(text)) return fallback;
  return argument(text);
}

qint64 BoundedInteger::remainder(qint64 value, qint64 divisor) {
  const qint64 rest = value % divisor;
  // The % operator keeps the dividend's sign: -7 by 3 leaves -1, which becomes 2.
  return rest < 0 ? rest + divisor : rest;
}
