#pragma once
// Sizes of text as the renderer will draw it: the bounding rect of plain or attributed text within a size,
// a single line's size, and the height a label needs for a width.

#include "NSAttributedString.h"
#include "TextLayout.h"
#include "UIGeometry.h"

class TextMeasure {
public:
  TextMeasure() = delete;

  // Wrapped in size.width (unbounded when 0), as many lines as fit in size.height (unbounded when 0).
  static CGRect boundingRectWithSize(const QString& text, const CGSize& size, const UIFont& font,
                                     double lineSpacing = 0);
  static CGRect boundingRectWithSize(const NSAttributedString& text, const CGSize& size,
                                     const UIFont& defaultFont = UIFont::systemFontOfSize(12));
  // One unwrapped line.
  static CGSize sizeWithAttributes(const QString& text, const UIFont& font);
  // Height of a label's text at this width, rounded up as the label rounds its size.
  static double heightForWidth(const QString& text, const UIFont& font, double width, qint64 numberOfLines = 0,
                               double lineSpacing = 0);
  static double heightForWidth(const NSAttributedString& text, const UIFont& font, double width,
                               qint64 numberOfLines = 0);

private:
  static CGRect bounding(const NSAttributedString& text, const TextStyle& style, const CGSize& size);
};
