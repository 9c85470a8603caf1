#pragma once
// The one way the content server reads a number a request names: a path segment, a JSON field of a body or a
// number written in a text. Numbers are whole and within ±(2^53 − 1), the integers a JSON number carries exactly,
// so the routes' arithmetic on them (ids times ten, offsets, pages times their size) can never overflow. A number
// beyond that, or a fraction where an integer belongs, throws OutOfRange, which the server answers with 400.
// What is no number at all keeps each route's own answer (a fallback value, or no route matching).

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>

class BoundedInteger {
public:
  BoundedInteger() = delete;

  static constexpr qint64 kLimit = (qint64(1) << 53) - 1;

  class OutOfRange : public std::runtime_error {
  public:
    OutOfRange() : std::runtime_error("number out of range") {}
  };

  // Decimal digits with an optional minus sign, within the limit; nothing otherwise.
  static std::optional<qint64> fromText(QStringView text);
  // A whole JSON number within the limit; nothing otherwise.
  static std::optional<qint64> fromJson(const QJsonValue& value);

  // A path segment a route matched as an integer: throws OutOfRange unless it reads.
  static qint64 argument(QStringView text);
  // A field of a body: `fallback` when it is absent or no number; throws OutOfRange for a fraction or a number
  // beyond the limit.
  static qint64 field(const QJsonObject& body, const QString& key, qint64 fallback);
  // A number written in a text: `fallback` when the text is no integer; throws OutOfRange for one beyond the limit.
  static qint64 text(QStringView text, qint64 fallback);

  // `value` modulo `divisor` (> 0), never negative: picks a sample for any id, the smallest included.
  static qint64 remainder(qint64 value, qint64 divisor);
};
