/*
 * Reads numbers out of text by scanning the longest numeric prefix, and writes numbers back as
 * text. The integer readers share one template scanner, which works on the characters directly and
 * clamps instead of wrapping. The double reader first measures how far a valid number reaches,
 * then hands just that slice to Qt's C locale, so the user's locale has no influence. Nothing here
 * keeps state between calls.
 */
#include "NumberText.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skipBlanks(QStringView text, qsizetype i) {
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

// Scans blanks, sign and digits; saturates at the type's limits as strtol does, and says so in `saturated`.
template <typename Int>
Int scanInteger(QStringView text, bool* saturated = nullptr) {
  qsizetype i = skipBlanks(text, 0);
  bool negative = false;
  // The index moves past either sign, but just one: "+-5" stops at the "-" and reads as 0.
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // Accumulate as a negative number so that the minimum of the type fits.
  constexpr Int min = std::numeric_limits<Int>::min();
  constexpr Int max = std::numeric_limits<Int>::max();
  Int value = 0;
  bool overflow = false;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    const int digit = text[i].unicode() - u'0';
    if (overflow) continue;
    // Tests before multiplying, since signed overflow is undefined. For a 32-bit int and value
    // -214748364, digit 8 gives the limit -214748364 and passes, reaching exactly -2147483648;
    // digit 9 gives -214748363, so the value lies below it and overflow is set.
    if (value < (min + digit) / 10) {
      overflow = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (saturated) *saturated = overflow;
  if (overflow) return negative ? min : max;
  if (negative) return value;
  return value == min ? max : -value;
}

}  // namespace

int intValue(QStringView text) { return scanInteger<int>(text); }

qint64 integerValue(QStringView text) { return scanInteger<qint64>(text); }

std::optional<qint64> exactIntegerValue(QStringView text) {
  bool saturated = false;
  const qint64 value = scanInteger<qint64>(text, &saturated);
  if (saturated) return std::nullopt;
  return value;
}

double doubleValue(QStringView text) {
  const qsizetype start = skipBlanks(text, 0);
  qsizetype i = start;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." or a lone
  // sign gives 0.
  qsizetype digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it ("2e" reads as 2).
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    // A second index looks ahead, and the end of the number moves only once a digit is found:
    // "2e+" leaves it just after the 2.
    qsizetype j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(text.mid(start, i - start), &ok);
  if (ok) return value;
  // Out of range: the C library answers ±HUGE_VAL or 0.
  const bool negative = text[start] == u'-';
  const qsizetype e = text.mid(start, i - start).indexOf(u'e', 0, Qt::CaseInsensitive);
  const bool tiny = e >= 0 && text.mid(start + e + 1, i - start - e - 1).startsWith(u'-');
  if (tiny) return negative ? -0.0 : 0.0;
  return negative ? -HUGE_VAL : HUGE_VAL;
}

// Decides on the first character after the zeros: "-007" is true at the 7, while "00", "0.5" and
// "No" are false.
bool boolValue(QStringView text) {
  qsizetype i = skipBlanks(text, 0);
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  while (i < text.size() && text[i] == u'0') ++i;
  if (i >= text.size()) return false;
  const QChar c = text[i];
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QString stringValue(double number) {
  if (std::isnan(number)) return QStringLiteral("nan");
  if (std::isinf(number)) return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  // NSNumber writes a double with "%0.16g".
  return QString::number(number, 'g', 16);
}

QString stringValue(qint64 number) { return QString::number(number); }

}  // namespace NumberText
