/*
 * Turns touches into control events and runs the actions registered for them. A touch that begins
 * while the control is enabled sets trackingTouches_, which keeps its later phases here instead of
 * passing them to UIView. tracking_ is separate and says whether the tracking hooks still follow
 * the touch. The enabled, selected and highlighted setters report and redraw only on a real
 * change.
 */
#include "UIKit/UIControl.h"

#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITouch.h"

#include <algorithm>

UIControl::UIControl(const CGRect& frame) : UIView(frame) {}

void UIControl::addTarget(const void* target, Action action, UIControlEvents events) {
  // Entries that could never fire are dropped. Duplicates are kept, so registering the same action
  // twice runs it twice.
  if (!action || events == UIControlEvents::None) return;
  registrations_.push_back({target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, UIControlEvents events) {
  for (auto& r : registrations_) {
    // A null target matches every registration.
    if (target && r.target != target) continue;
    // Removing TouchDown from an entry for TouchDown and TouchUpInside leaves it registered for
    // TouchUpInside. Entries with no events left are erased afterwards.
    r.events = UIControlEvents(unsigned(r.events) & ~unsigned(events));
  }
  registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                      [](const Registration& r) { return r.events == UIControlEvents::None; }),
                       registrations_.end());
}

UIControlEvents UIControl::allControlEvents() const {
  unsigned all = 0;
  for (const auto& r : registrations_) all |= unsigned(r.events);
  return UIControlEvents(all);
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
  // An action may remove the control or change the registrations; keep both alive for this round.
  auto keepAlive = weak_from_this().lock();
  // The copy fixes the round: an action removed by an earlier one still runs, and one added
  // meanwhile waits for the next send. An entry matching several of the sent events is copied once
  // and so runs once.
  std::vector<Action> actions;
  for (const auto& r : registrations_)
    if (r.events & events) actions.push_back(r.action);
  for (auto& action : actions) action(*this);
}

void UIControl::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Cleared directly, not through setHighlighted, so that stateDidChange runs once for both
  // changes. Enabling the control again does not bring the highlight back.
  if (!enabled) highlighted_ = false;
  stateDidChange();
  setNeedsDisplay();
}

void UIControl::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
  setNeedsDisplay();
}

void UIControl::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
  setNeedsDisplay();
}

UIControlState UIControl::state() const {
  // The states are bits and combine, so a control can be selected and disabled at once.
  unsigned s = 0;
  if (highlighted_) s |= unsigned(UIControlState::Highlighted);
  if (!enabled_) s |= unsigned(UIControlState::Disabled);
  if (selected_) s |= unsigned(UIControlState::Selected);
  return UIControlState(s);
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment) {
  horizontalAlignment_ = alignment;
  setNeedsLayout();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  setNeedsLayout();
}

bool UIControl::actsOnTap() const {
  return allControlEvents() &
         (UIControlEvents::TouchDown | UIControlEvents::TouchDownRepeat | UIControlEvents::TouchUpInside);
}

bool UIControl::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  // The control's own recognizers are not held back, nor are others when it is disabled or has no
  // action that a tap would trigger.
  if (recognizer.view() == this || !enabled_ || !actsOnTap()) return true;
  const auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
  // Refuses just a single-tap, single-finger recognizer on another view, which would compete with
  // the control for the same tap. Double taps, pans and the rest may begin.
  return !tap || tap->numberOfTapsRequired() != 1 || tap->numberOfTouchesRequired() != 1;
}

bool UIControl::touchIsInside(const UITouch& touch) const {
  return CGRectContainsPoint(bounds(), touch.locationInView(this));
}

void UIControl::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (!enabled_ || touches.empty()) {
    // Clearing the flag sends the later moves and the end of this touch to UIView as well, so it
    // sees a whole sequence.
    trackingTouches_ = false;
    UIView::touchesBegan(touches, event);
    return;
  }
  auto keepAlive = weak_from_this().lock();
  const UITouch& touch = *touches.front();
  trackingTouches_ = true;
  tracking_ = true;
  // Taken as inside without a test because the touch began here; touchesMoved compares its first
  // position against this.
  touchInside_ = true;
  setHighlighted(true);
  // A second tap sends both events in one call, so an action registered for both runs once.
  sendActionsForControlEvents(touch.tapCount() > 1 ? UIControlEvents::TouchDown | UIControlEvents::TouchDownRepeat
                                                   : UIControlEvents::TouchDown);
  // tracking_ is read again because an action just run may have ended the touch. A refusal stops
  // the tracking hooks only; control events continue.
  if (tracking_ && !beginTrackingWithTouch(touch, event)) tracking_ = false;
}

void UIControl::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (!trackingTouches_ || touches.empty()) {
    UIView::touchesMoved(touches, event);
    return;
  }
  auto keepAlive = weak_from_this().lock();
  const UITouch& touch = *touches.front();
  const bool inside = touchIsInside(touch);
  const bool wasInside = touchInside_;
  touchInside_ = inside;
  if (enabled_) setHighlighted(inside);
  // Crossing the edge sends one extra event before the regular one: leaving sends TouchDragExit
  // and then TouchDragOutside, and further moves outside send TouchDragOutside alone.
  if (inside != wasInside)
    sendActionsForControlEvents(inside ? UIControlEvents::TouchDragEnter : UIControlEvents::TouchDragExit);
  sendActionsForControlEvents(inside ? UIControlEvents::TouchDragInside : UIControlEvents::TouchDragOutside);
  if (tracking_ && !continueTrackingWithTouch(touch, event)) tracking_ = false;
}

void UIControl::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (!trackingTouches_ || touches.empty()) {
    UIView::touchesEnded(touches, event);
    return;
  }
  auto keepAlive = weak_from_this().lock();
  const UITouch& touch = *touches.front();
  // The flags are cleared before hooks and actions run, so code they call finds the touch already
  // over.
  trackingTouches_ = false;
  touchInside_ = touchIsInside(touch);
  setHighlighted(false);
  if (tracking_) {
    tracking_ = false;
    endTrackingWithTouch(&touch, event);
  }
  // Disabled during the touch (by an earlier action): nothing more is sent.
  if (!enabled_) return;
  sendActionsForControlEvents(touchInside_ ? UIControlEvents::TouchUpInside : UIControlEvents::TouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  // An empty touch list is accepted here, unlike in touchesEnded, because cancelling needs no
  // position.
  if (!trackingTouches_) {
    UIView::touchesCancelled(touches, event);
    return;
  }
  auto keepAlive = weak_from_this().lock();
  trackingTouches_ = false;
  setHighlighted(false);
  if (tracking_) {
    tracking_ = false;
    cancelTrackingWithEvent(event);
  }
  sendActionsForControlEvents(UIControlEvents::TouchCancel);
}
