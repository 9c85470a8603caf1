/*
 * Truncates first and clamps the integer afterwards, so count32(-3.7) passes through -3 and ends
 * at 0.
 */
#include "VLCheckedNumber.h"

#include "Foundation/NumberText.h"

#include <algorithm>

qint64 VLCheckedNumber::clamped(double number, qint64 lowest, qint64 highest) {
  return std::clamp(NumberText::truncated<qint64>(number), lowest, highest);
}

qint32 VLCheckedNumber::count32(double number) { return qint32(clamped(number, 0, kInt32Max)); }
