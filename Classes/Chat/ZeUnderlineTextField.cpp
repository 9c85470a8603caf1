#include "ZeUnderlineTextField.h"

ZeUnderlineTextField::ZeUnderlineTextField(const CGRect& frame) : UITextField(frame) {}

void ZeUnderlineTextField::drawRect(QPainter& painter, const CGRect& rect) {
  UITextField::drawRect(painter, rect);
  const CGRect area = bounds();
  painter.save();
  painter.setPen(QPen(UIColor::colorWithRGB255(161, 163, 168, 0.2), 1));
  painter.drawLine(QPointF(area.x(), kUnderlineY), QPointF(area.x() + area.width() - kUnderlineRightInset, kUnderlineY));
  painter.restore();
}
