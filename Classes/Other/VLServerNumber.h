#pragma once
// Integers from server replies (JSON numbers or numeric text, read by the phone's rules), converted once and
// checked: a value beyond a field's range stands at the range's edge instead of wrapping or overflowing, and a
// count moved up or down stays between 0 and its type's largest value. Used wherever a server number becomes an
// integer that is shown or counted on.

#include <QJsonValue>
#include <QtGlobal>
#include <limits>

class VLServerNumber {
public:
  VLServerNumber() = delete;

  // The integer `value` stands for, within [min, max].
  static qint64 clamped(const QJsonValue& value, qint64 min, qint64 max);
  // `value` as a count (never below 0, at most `max`), moved by `delta` without leaving [0, max].
  static qint64 stepped(const QJsonValue& value, qint64 delta, qint64 max);

  template <typename Int = qint64>
  static Int integer(const QJsonValue& value) {
    return Int(clamped(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
  }
  template <typename Int = qint64>
  static Int count(const QJsonValue& value) {
    return Int(clamped(value, 0, std::numeric_limits<Int>::max()));
  }
  template <typename Int = qint64>
  static Int stepped(const QJsonValue& value, qint64 delta) {
    return Int(stepped(value, delta, std::numeric_limits<Int>::max()));
  }
};
