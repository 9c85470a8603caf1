#include "UIKit/UISwitch.h"

#include "UIKit/UITouch.h"

UISwitch::UISwitch(const CGRect& frame) : UIControl(CGRect(frame.topLeft(), fixedSize())) {}

void UISwitch::setOn(bool on, bool animated) {
  if (on_ == on) return;
  on_ = on;
  setNeedsDisplay();
}

void UISwitch::setOnTintColor(const QColor& color) {
  onTintColor_ = color;
  setNeedsDisplay();
}

void UISwitch::setThumbTintColor(const QColor& color) {
  thumbTintColor_ = color;
  setNeedsDisplay();
}

void UISwitch::endTrackingWithTouch(const UITouch* touch, UIEvent* event) {
  if (!touch || !isEnabled() || !CGRectContainsPoint(bounds(), touch->locationInView(this))) return;
  setOn(!on_);
  sendActionsForControlEvents(UIControlEvents::ValueChanged);
}

void UISwitch::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect track = CGRect(0, 0, fixedSize().width(), fixedSize().height()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = track.height() / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  painter.setPen(on_ ? QPen(onTintColor_, 1) : QPen(QColor(229, 229, 229), 1.5));
  painter.setBrush(on_ ? onTintColor_ : (isHighlighted() ? QColor(229, 229, 229) : QColor(Qt::white)));
  painter.drawRoundedRect(track, radius, radius);
  const double thumb = track.height() - 3;
  const double x = on_ ? track.right() - thumb - 1.5 : track.left() + 1.5;
  const CGRect thumbRect(x, track.top() + 1.5, thumb, thumb);
  painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
  painter.setBrush(thumbTintColor_);
  painter.drawEllipse(thumbRect);
  painter.restore();
}
