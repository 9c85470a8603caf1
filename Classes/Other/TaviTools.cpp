/*
 * Stateless helpers that count a string's composed characters, turn hex text into a colour and
 * build errors with an optional reason.
 */
#include "TaviTools.h"

#include "Foundation/StringMetrics.h"

static const QString kLocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");

qint64 TaviTools::getStringLengthWithString(const QString& string) {
  return StringMetrics::composedCharacterCount(string);
}

// The scanner reads leading hex digits and leaves the component at 0 when there are none.
static int leadingHexValue(QStringView pair) {
  int value = 0;
  for (QChar c : pair) {
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c);
    if (digit < 0) break;
    // "1G" gives 1, because reading stops at the first character that is not a hex digit.
    value = value * 16 + digit;
  }
  return value;
}

UIColor TaviTools::colorWithHexString(const QString& hex) {
  // Upper case is needed because the digit table holds only capitals. "#ff8000" gives 255, 128, 0,
  // while "#FFF" is too short and gives white.
  QString text = hex.trimmed().toUpper();
  if (text.size() < 6) return Qt::white;
  if (text.startsWith('#')) text.remove(0, 1);
  if (text.size() != 6) return Qt::white;
  const QStringView digits(text);
  return UIColor::colorWithRGB255(leadingHexValue(digits.mid(0, 2)), leadingHexValue(digits.mid(2, 2)),
                                  leadingHexValue(digits.mid(4, 2)));
}

NSError TaviTools::errorWithDomain(const QString& domain, qint64 Type, const QString& reason) {
  // An empty reason leaves the key out altogether.
  if (reason.isEmpty()) return NSError(domain, Type);
  return NSError(domain, Type, {{kLocalizedFailureReasonKey, reason}});
}
