#pragma once
// The phone's number-from-text rules (NSString intValue, integerValue, doubleValue, boolValue) and its decimal
// text of a number (NSNumber stringValue). Server replies carry numbers as JSON numbers or as strings, and the
// models read both the way the phone did: leading blanks skipped, the longest numeric prefix taken, anything
// else 0.

#include <QString>
#include <cmath>
#include <limits>
#include <optional>

namespace NumberText {

// " 7" -> 7, "-3" -> -3, "12abc" -> 12, "3.9" -> 3, "" -> 0; out-of-range values clamp to the type's limits.
int intValue(QStringView text);
qint64 integerValue(QStringView text);
// integerValue's reading, or nothing when the digits do not fit 64 bits (where integerValue clamps).
std::optional<qint64> exactIntegerValue(QStringView text);
// Decimal with optional fraction and exponent ("1.5e3"); no hex, inf or nan.
double doubleValue(QStringView text);
// YES for a leading "Y", "y", "T", "t" or a non-zero digit after blanks, a sign and leading zeros.
bool boolValue(QStringView text);

// A double cut towards zero into an integer type, as the phone converts: NaN gives 0 and values beyond the
// type's range give its limits (a plain cast of those is undefined).
template <typename Int>
Int truncated(double number) {
  if (std::isnan(number)) return 0;
  if (number >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (number <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return Int(number);
}

// As NSNumber writes it ("%0.16g" for doubles): 12 -> "12", 1.5 -> "1.5", 0.1 + 0.2 -> "0.3", 1e20 -> "1e+20".
QString stringValue(double number);
QString stringValue(qint64 number);

}  // namespace NumberText
