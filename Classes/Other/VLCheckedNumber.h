#pragma once
// Numbers from the server that become integers on a screen or in a request: cut towards zero as the phone does,
// NaN as 0, and held to the range of the field they fill, so that 1e300, "1e999" or 2^40 show the field's
// largest value and never garbage or a negative number.

#include <QtGlobal>

#include <limits>

class VLCheckedNumber {
public:
  static constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

  VLCheckedNumber() = delete;

  static qint64 clamped(double number, qint64 lowest, qint64 highest);
  // A count shown as a 32-bit number: 0 ... 2^31 - 1.
  static qint32 count32(double number);
};
