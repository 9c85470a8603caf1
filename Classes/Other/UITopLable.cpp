/*
 * Lets the base label measure the text, then shifts that rectangle vertically and has the base
 * label draw inside it.
 */
#include "UITopLable.h"

void UITopLable::setVerticalAlignment(int alignment) {
  verticalAlignment_ = alignment;
  setNeedsDisplay();
}

CGRect UITopLable::textRectForBounds(const CGRect& bounds, qint64 limitedToNumberOfLines) const {
  CGRect rect = UILabel::textRectForBounds(bounds, limitedToNumberOfLines);
  switch (verticalAlignment_) {
    case 0: rect.moveTop(bounds.y()); break;
    // With bounds at y 0, height 100 and text height 20, the top becomes 80; the default case
    // gives 40.
    case 2: rect.moveTop(bounds.y() + bounds.height() - rect.height()); break;
    default: rect.moveTop(bounds.y() + (bounds.height() - rect.height()) * 0.5); break;
  }
  return rect;
}

void UITopLable::drawTextInRect(QPainter& painter, const CGRect& rect) {
  UILabel::drawTextInRect(painter, textRectForBounds(rect, numberOfLines()));
}
