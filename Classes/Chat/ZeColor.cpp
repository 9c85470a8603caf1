/*
 * Turns hexadecimal text into a colour and fills a one-pixel bitmap with a colour.
 */
#include "ZeColor.h"

#include "UIKit/ImageContext.h"

namespace {
// A pair that is not hexadecimal reads as 0, as the phone's scanner leaves it.
int hexPair(const QString& digits, int at) {
  bool ok = false;
  const int value = digits.mid(at, 2).toInt(&ok, 16);
  return ok ? value : 0;
}
} // namespace

UIColor ZeColor::colorWithHexString(const QString& text, double alpha) {
  QString digits = text.trimmed().toUpper();
  if (digits.size() < 6)
    return UIColor::clearColor();
  if (digits.startsWith(QLatin1String("0X")))
    digits.remove(0, 2);
  if (digits.startsWith(QLatin1Char('#')))
    digits.remove(0, 1);
  // The first length check ran before the prefix was cut, so the count is taken again: "#FF8000"
  // leaves six digits and gives 255, 128, 0, while "0XFF80" leaves four and gives the clear
  // colour.
  if (digits.size() != 6)
    return UIColor::clearColor();
  return UIColor::colorWithRGB255(hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4), alpha);
}

std::shared_ptr<UIImage> ZeColor::imageWithColor(const UIColor& color) {
  ImageContext context({1, 1}, false, 1);
  context.painter().fillRect(QRectF(0, 0, 1, 1), color);
  return context.image();
}
