/*
 * Lets the text field draw itself, then lays a one-point line over it.
 */
#include "ZeUnderlineTextField.h"

#include "Other/VLPalette.h"

ZeUnderlineTextField::ZeUnderlineTextField(const CGRect& frame) : UITextField(frame) {}

void ZeUnderlineTextField::drawRect(QPainter& painter, const CGRect& rect) {
  UITextField::drawRect(painter, rect);
  const CGRect area = bounds();
  painter.save();
  painter.setPen(QPen(VLPalette::Chat::kUnderline, 1));
  // In a field 300 points wide the line runs from 0 to 290.
  painter.drawLine(QPointF(area.x(), kUnderlineY), QPointF(area.x() + area.width() - kUnderlineRightInset, kUnderlineY));
  painter.restore();
}
