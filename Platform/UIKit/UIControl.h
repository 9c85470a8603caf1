#pragma once
// The base of buttons, switches and the other controls: target-action for control events, and the enabled,
// selected and highlighted states. A touch highlights the control while it stays inside its bounds; lifting the
// finger inside sends touch-up-inside. A disabled control sends nothing and passes its touches on. A tap on an
// enabled control that acts on taps is the control's: a one-finger tap recognizer of a view around it does not
// begin for it, so a button in a row or card that takes taps still gets its own.

#include "UIView.h"

#include <functional>
#include <vector>

enum class UIControlEvents : unsigned {
  None = 0,
  TouchDown = 1u << 0,
  TouchDownRepeat = 1u << 1,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
  AllTouchEvents = 0x00000FFFu,
  AllEditingEvents = 0x000F0000u,
  AllEvents = 0xFFFFFFFFu,
};
inline UIControlEvents operator|(UIControlEvents a, UIControlEvents b) {
  return UIControlEvents(unsigned(a) | unsigned(b));
}
inline bool operator&(UIControlEvents a, UIControlEvents b) { return (unsigned(a) & unsigned(b)) != 0; }

// A set of flags; Normal is the empty set.
enum class UIControlState : unsigned {
  Normal = 0,
  Highlighted = 1u << 0,
  Disabled = 1u << 1,
  Selected = 1u << 2,
};
inline UIControlState operator|(UIControlState a, UIControlState b) {
  return UIControlState(unsigned(a) | unsigned(b));
}
inline bool operator&(UIControlState a, UIControlState b) { return (unsigned(a) & unsigned(b)) != 0; }

enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class UIControl : public UIView {
public:
  using Action = std::function<void(UIControl& sender)>;

  explicit UIControl(const CGRect& frame = {});

  // Target-action. `target` only identifies the registration for removeTarget; it may be null.
  void addTarget(const void* target, Action action, UIControlEvents events);
  void addTarget(Action action, UIControlEvents events) { addTarget(nullptr, std::move(action), events); }
  // Removes the target's actions for `events`; a null target removes every action for them.
  void removeTarget(const void* target, UIControlEvents events = UIControlEvents::AllEvents);
  UIControlEvents allControlEvents() const;
  // Runs the actions registered for any of `events`, in the order they were added.
  void sendActionsForControlEvents(UIControlEvents events);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  UIControlState state() const;

  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
  void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment);
  UIControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(UIControlContentVerticalAlignment alignment);

  // Tracking hooks for subclasses, in the control's bounds coordinates. beginTracking returning false ends the
  // tracking of this touch at once (no further continue or end calls).
  virtual bool beginTrackingWithTouch(const UITouch& touch, UIEvent* event) { return true; }
  virtual bool continueTrackingWithTouch(const UITouch& touch, UIEvent* event) { return true; }
  virtual void endTrackingWithTouch(const UITouch* touch, UIEvent* event) {}
  virtual void cancelTrackingWithEvent(UIEvent* event) {}

  // UIView:
  QString className() const override { return QStringLiteral("UIControl"); }
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;

protected:
  // Called after enabled, selected or highlighted changed, so that subclasses restyle.
  virtual void stateDidChange() {}
  // Whether a tap does something here: an action for the tap's events, or what the control does itself.
  virtual bool actsOnTap() const;

private:
  struct Registration {
    const void* target;
    Action action;
    UIControlEvents events;
  };
  bool touchIsInside(const UITouch& touch) const;

  std::vector<Registration> registrations_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  bool trackingTouches_ = false;  // this touch sequence belongs to the control (not passed on)
  UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignment::Center;
  UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignment::Center;
};
