#pragma once
// A touch event: the touches whose phase changed at one instant, plus every other touch still down.

#include "UIResponder.h"

#include <memory>
#include <vector>

class UIView;
class UIWindow;

enum class UIEventType { Touches, Motion, RemoteControl };

class UIEvent {
public:
  UIEvent() = default;
  explicit UIEvent(UITouchList touches, double timestamp = 0) : touches_(std::move(touches)), timestamp_(timestamp) {}

  UIEventType type() const { return type_; }
  double timestamp() const { return timestamp_; }
  const UITouchList& allTouches() const { return touches_; }
  UITouchList touchesForView(const UIView* view) const;
  UITouchList touchesForWindow(const UIWindow* window) const;

  void setTimestamp(double timestamp) { timestamp_ = timestamp; }
  void setTouches(UITouchList touches) { touches_ = std::move(touches); }

private:
  UIEventType type_ = UIEventType::Touches;
  UITouchList touches_;
  double timestamp_ = 0;
};
