/*
 * Turns a touch into a change of one boolean and paints the result. The tracking methods run in
 * order: the start records where the finger landed, moves turn its travel into a thumb fraction
 * from 0 to 1, and the end passes the chosen side to commit, the one place that sends
 * ValueChanged. While dragging_ is set the drawing follows dragPosition_, otherwise on_.
 */
#include "UIKit/UISwitch.h"

#include "UIKit/UITouch.h"

#include <algorithm>
#include <cmath>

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

double UISwitch::thumbTravel() {
  // At 51 x 31 with insets of 1.5 the thumb is 31 - 1 - 3 = 27 points wide, which leaves 51 - 1 -
  // 3 - 27 = 20 points of travel. The 1 matches the half point drawRect trims from both sides of
  // the track.
  const double thumb = fixedSize().height() - 1 - 2 * kThumbInset;
  return fixedSize().width() - 1 - 2 * kThumbInset - thumb;
}

bool UISwitch::beginTrackingWithTouch(const UITouch& touch, UIEvent* event) {
  dragging_ = false;
  // A touch held back by a scroll view arrives late: the drag is measured from where the finger landed.
  dragStartX_ = convertPointFromView(touch.initialLocationInWindow(), nullptr).x();
  return true;
}

bool UISwitch::continueTrackingWithTouch(const UITouch& touch, UIEvent* event) {
  const double travel = touch.locationInView(this).x() - dragStartX_;
  if (!dragging_ && std::abs(travel) < kDragThreshold) return true;
  dragging_ = true;
  // The drag starts from the end where the switch stands: from on, 12 points to the left give 1 -
  // 12 / 20 = 0.4, which ends as off.
  dragPosition_ = std::clamp((on_ ? 1.0 : 0.0) + travel / thumbTravel(), 0.0, 1.0);
  setNeedsDisplay();
  return true;
}

void UISwitch::endTrackingWithTouch(const UITouch* touch, UIEvent* event) {
  if (dragging_) {
    const bool on = dragPosition_ >= 0.5;
    // Cleared before commit, so a ValueChanged handler that reads thumbPosition gets the settled
    // end and not the drag.
    dragging_ = false;
    setNeedsDisplay();
    commit(on);
    return;
  }
  if (touch && CGRectContainsPoint(bounds(), touch->locationInView(this))) commit(!on_);
}

void UISwitch::cancelTrackingWithEvent(UIEvent* event) {
  dragging_ = false;
  setNeedsDisplay();
}

void UISwitch::commit(bool on) {
  if (!isEnabled() || on == on_) return;
  setOn(on);
  sendActionsForControlEvents(UIControlEvents::ValueChanged);
}

void UISwitch::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect track = CGRect(0, 0, fixedSize().width(), fixedSize().height()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = track.height() / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  const bool onSide = thumbPosition() >= 0.5;
  painter.setPen(onSide ? QPen(onTintColor_, 1) : QPen(QColor(229, 229, 229), 1.5));
  painter.setBrush(onSide ? onTintColor_ : (isHighlighted() ? QColor(229, 229, 229) : QColor(Qt::white)));
  painter.drawRoundedRect(track, radius, radius);
  const double thumb = track.height() - 2 * kThumbInset;
  const double x = track.left() + kThumbInset + thumbPosition() * thumbTravel();
  const CGRect thumbRect(x, track.top() + kThumbInset, thumb, thumb);
  painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
  painter.setBrush(thumbTintColor_);
  painter.drawEllipse(thumbRect);
  painter.restore();
}
