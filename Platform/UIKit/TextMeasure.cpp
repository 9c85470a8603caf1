/*
 * Measures text by making a temporary TextLayout and reading its size, so the results follow the
 * same line breaking as drawing. The rect functions share one path that cuts the height to whole
 * lines, while the others read a single layout directly. Nothing is kept between calls, and empty
 * text gives zero without a layout.
 */
#include "TextMeasure.h"

#include <cmath>

CGRect TextMeasure::bounding(const NSAttributedString& text, const TextStyle& style, const CGSize& size) {
  if (text.isEmpty()) return CGRect();
  TextLayout layout(text, style, size.width());
  CGSize used = layout.size();
  if (size.height() > 0 && used.height() > size.height()) {
    // Only whole lines that fit count, as the phone measures.
    double height = 0;
    for (qint64 lines = 1; lines <= layout.lineCount(); ++lines) {
      TextStyle limited = style;
      limited.numberOfLines = lines;
      const double h = TextLayout(text, limited, size.width()).size().height();
      if (h > size.height()) break;
      height = h;
    }
    used.setHeight(height);
  }
  return CGRect(QPointF(0, 0), used);
}

CGRect TextMeasure::boundingRectWithSize(const QString& text, const CGSize& size, const UIFont& font,
                                         double lineSpacing) {
  TextStyle style;
  style.font = font;
  style.lineSpacing = lineSpacing;
  return bounding(NSAttributedString(text), style, size);
}

CGRect TextMeasure::boundingRectWithSize(const NSAttributedString& text, const CGSize& size,
                                         const UIFont& defaultFont) {
  TextStyle style;
  style.font = defaultFont;
  return bounding(text, style, size);
}

CGSize TextMeasure::sizeWithAttributes(const QString& text, const UIFont& font) {
  if (text.isEmpty()) return CGSize(0, 0);
  TextStyle style;
  style.font = font;
  style.numberOfLines = 1;
  // Width 0 means unbounded, so only a hard break ends the line, and text after it isn't measured.
  return TextLayout(NSAttributedString(text), style, 0).size();
}

double TextMeasure::heightForWidth(const QString& text, const UIFont& font, double width, qint64 numberOfLines,
                                   double lineSpacing) {
  if (text.isEmpty()) return 0;
  TextStyle style;
  style.font = font;
  style.numberOfLines = numberOfLines;
  style.lineSpacing = lineSpacing;
  // Rounded up, so 40.2 gives 41 and the last line isn't clipped.
  return std::ceil(TextLayout(NSAttributedString(text), style, width).size().height());
}

double TextMeasure::heightForWidth(const NSAttributedString& text, const UIFont& font, double width,
                                   qint64 numberOfLines) {
  if (text.isEmpty()) return 0;
  TextStyle style;
  style.font = font;
  style.numberOfLines = numberOfLines;
  return std::ceil(TextLayout(text, style, width).size().height());
}
